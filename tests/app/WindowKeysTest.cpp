/*
 * Checks the menus and their keys on a TForm1 provided by WindowFixture: menu titles, zoom
 * shortcuts, view toggles, the about text and quit. It also checks that no two items share a
 * mnemonic or key sequence, in the C locale and in German. Further tests check that a double-click
 * event still starts a drag, and that Space arms panning from the track bar but is forgotten when
 * it is released in another window. Drag, Viewport and form come from the fixture, and main runs
 * the tests under a GuardedApplication.
 */
#include "GuardedApplication.h"
#include "ProgramTranslation.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <optional>

#include <algorithm>
#include <memory>

// Lets TRect travel through Qt's meta-type system, as QTest may need.
Q_DECLARE_METATYPE(TRect)

// The menus and their keys, and the presses and keys the view takes:
// a double-click's press, Space for panning.
class WindowKeysTest : public WindowFixture {
    Q_OBJECT

private slots:
    void menusAndKeys();
    void noTwoItemsShareAMnemonicOrAKey_data();
    void noTwoItemsShareAMnemonicOrAKey();
    void everyPressStartsADragAlsoADoubleClick();
    void spaceHeldOverTheTrackBarPansTheCanvas();
    void spaceReleasedInAnotherWindowIsForgotten_data();
    void spaceReleasedInAnotherWindowIsForgotten();
};

void WindowKeysTest::menusAndKeys()
{
    QStringList menus;
    for (const QAction* action : form->menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                                 QStringLiteral("Examp&les"), QStringLiteral("&Help")}));
    QVERIFY(form->PaintView->PixelView());
    QVERIFY(!form->PaintView->IdealEllipseShown());

    // Keys are clicked on the form, but the focused view is what should receive the zoom keys that
    // are not menu shortcuts.
    form->PaintView->setFocus();
    const auto key = [&](QKeyCombination combination) {
        QTest::keyClick(form.get(), combination.key(), combination.keyboardModifiers());
    };
    // Zoom steps traced here: Ctrl++ goes from 1 to 1.5 and Ctrl+= from 1.5 to 2, so both keys
    // zoom in; Ctrl+- returns to 1.5. Fit leaves the zoom below 1, and Ctrl+0 resets it to 1.
    key(Qt::CTRL | Qt::Key_Plus);
    QCOMPARE(form->PaintView->Zoom(), 1.5);
    key(Qt::CTRL | Qt::Key_Equal);
    QCOMPARE(form->PaintView->Zoom(), 2.0);
    key(Qt::CTRL | Qt::Key_Minus);
    QCOMPARE(form->PaintView->Zoom(), 1.5);
    form->actFitCanvas.trigger();
    QVERIFY(form->PaintView->Zoom() < 1.0);
    key(Qt::CTRL | Qt::Key_0);
    QCOMPARE(form->PaintView->Zoom(), 1.0);
    // The status readout must follow the reset zoom, not just the view.
    QCOMPARE(form->Readouts().Shown().zoom, 1.0);

    form->actPixelView.trigger();
    QVERIFY(!form->PaintView->PixelView());
    form->actIdealEllipse.trigger();
    QVERIFY(form->PaintView->IdealEllipseShown());

    // The about text must pick up the application version at the time it is built, and the running
    // Qt version.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    QVERIFY(TForm1::AboutText().contains(QStringLiteral("9.8.7")));
    QVERIFY(TForm1::AboutText().contains(QString::fromLatin1(qVersion())));
    // Ctrl+Q must close the window, leaving it hidden.
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form->isVisible());
}

namespace {

// The letter after a single '&' of a menu text, lower-cased; none without.
std::optional<QChar> Mnemonic(const QString& text)
{
    // Stops one character short of the end, so a trailing single '&' gives no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // "&&" is a literal ampersand; both characters are skipped, so "Save && &Quit" yields 'q'.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Lower-cased so that '&S' and '&s' count as the same mnemonic.
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

} // namespace

void WindowKeysTest::noTwoItemsShareAMnemonicOrAKey_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English (C locale)") << QLocale::c();
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

// Within the menu bar and within each menu, every mnemonic leads to one
// item; the labels of the window and of both panels take letters of their
// own, apart from the menu bar's; across the window (menus, panels and
// their buttons), every key sequence to one command. In each language: the
// window is made again with its translation.
void WindowKeysTest::noTwoItemsShareAMnemonicOrAKey()
{
    QFETCH(QLocale, locale);
    // The old form is destroyed before the translation is installed, so the new form builds all
    // its texts in that language.
    form.reset();
    const ProgramTranslation translation(locale);
    // Only a real language loads a translation; the C locale keeps the built-in English.
    QCOMPARE(translation.ProgramTranslated(), locale.language() != QLocale::C);
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Within one list of actions, every item except separators must have a mnemonic and no letter
    // may be used twice.
    const auto checkMnemonics = [](const QList<QAction*>& actions, const QString& where) {
        QHash<QChar, QString> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const std::optional<QChar> letter = Mnemonic(action->text());
            QVERIFY2(letter.has_value(), qPrintable(where + QStringLiteral(": no mnemonic in ") + action->text()));
            QVERIFY2(!seen.contains(*letter),
                     qPrintable(where + QStringLiteral(": ") + action->text() + QStringLiteral(" and ") + seen[*letter]));
            seen.insert(*letter, action->text());
        }
    };
    checkMnemonics(form->menuBar()->actions(), QStringLiteral("menu bar"));
    // Each menu's items are checked separately, since mnemonics only need to be unique within one
    // menu.
    for (const QAction* item : form->menuBar()->actions())
        checkMnemonics(item->menu()->actions(), item->text());

    // The panels are shown so that their labels and buttons count as visible to the form below.
    form->panelAlgorithm->show();
    form->panelQuality->show();
    QHash<QChar, QString> altLetters;
    // Seeded with the menu bar's letters: Alt+letter on a label or button must not clash with
    // opening a menu, nor with another label or button.
    for (const QAction* item : form->menuBar()->actions())
        altLetters.insert(*Mnemonic(item->text()), item->text());
    QList<const QWidget*> labelled;
    // Only labels with a buddy and a mnemonic take an Alt key; hidden ones are skipped.
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() != nullptr && label->isVisibleTo(form.get()) && Mnemonic(label->text()))
            labelled << label;
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(form.get()) && Mnemonic(button->text()))
            labelled << button;
    for (const QWidget* widget : std::as_const(labelled)) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        // Each collected widget is either a QLabel or a QAbstractButton, so one of the two casts
        // succeeds.
        const QString text = label != nullptr ? label->text() : qobject_cast<const QAbstractButton*>(widget)->text();
        const std::optional<QChar> letter = Mnemonic(text);
        QVERIFY2(!altLetters.contains(*letter), qPrintable(text + QStringLiteral(" and ") + altLetters[*letter]));
        altLetters.insert(*letter, text);
    }

    QHash<QString, QString> keys;
    // A sequence may be claimed again by the same owner, such as one action reached through
    // several routes; empty sequences claim nothing.
    const auto claim = [&keys](const QKeySequence& sequence, const QString& owner) {
        if (sequence.isEmpty())
            return;
        // PortableText gives a locale-independent string, so the same key spelled in German and
        // English compares equal.
        const QString text = sequence.toString(QKeySequence::PortableText);
        QVERIFY2(!keys.contains(text) || keys[text] == owner,
                 qPrintable(text + QStringLiteral(": ") + owner + QStringLiteral(" and ") + keys[text]));
        keys.insert(text, owner);
    };
    // A set, because the same action can be found as a child, as a widget's action and as a form
    // action.
    QSet<const QAction*> actions;
    for (const QAction* action : form->findChildren<QAction*>())
        actions.insert(action);
    for (const QWidget* widget : form->findChildren<QWidget*>())
        for (const QAction* action : widget->actions())
            actions.insert(action);
    for (const QAction* action : form->actions())
        actions.insert(action);
    for (const QAction* action : std::as_const(actions))
        for (const QKeySequence& sequence : action->shortcuts())
            claim(sequence, action->text());
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        claim(button->shortcut(), button->objectName() + button->text());
}

// The second press of a quick second drag arrives as a double-click event.
void WindowKeysTest::everyPressStartsADragAlsoADoubleClick()
{
    // A prior drag makes the next press count as the second of a quick pair, which Qt delivers as
    // a double-click.
    Drag({100, 100}, {300, 200});
    const QPointF at(50, 60);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, Viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &doubleClick);
    const QPointF to(150, 120);
    // The buttons field holds the left button, so this is a move of a drag in progress.
    QMouseEvent move(QEvent::MouseMove, to, Viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(150, 120));
    // The double-click position, not the earlier drag, is the start of the new rectangle.
    QCOMPARE(form->document.rcDrag, (TRect{50, 60, 150, 120}));
    QVERIFY(OutlineOf(*form) == LibraryOutline({50, 60, 150, 120}, 0, 2));
}

void WindowKeysTest::spaceHeldOverTheTrackBarPansTheCanvas()
{
    // Zoom 4 makes the canvas larger than the viewport, so there is room to scroll.
    form->PaintView->SetZoom(4, QPointF(0, 0));
    // Space is pressed while the track bar has focus; it must still arm panning rather than act on
    // the slider.
    form->trackRotate->setFocus();
    QTest::keyPress(form->trackRotate, Qt::Key_Space);
    const int before = form->PaintView->horizontalScrollBar()->value();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(Viewport(), QPoint(240, 300));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(240, 300));
    QTest::keyRelease(form->trackRotate, Qt::Key_Space);
    // Dragging 60 pixels left, from 300 to 240, scrolls the view 60 right.
    QCOMPARE(form->PaintView->horizontalScrollBar()->value(), before + 60);
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{0});
    // Space neither moved the track bar nor let the drag draw an object.
    QCOMPARE(form->trackRotate->Position(), 0);
}

// Space pressed in the window and released after switching to another window
// (which receives the release): back in the window a plain drag draws. The
// keys go to the windows, as the platform would deliver them.

// Space pressed in the window and released after switching to another window
// (which receives the release): back in the window a plain drag draws. The
// keys go to the windows, as the platform would deliver them.
void WindowKeysTest::spaceReleasedInAnotherWindowIsForgotten_data()
{
    QTest::addColumn<bool>("canvasFocused");
    QTest::newRow("the track bar had the focus") << false;
    QTest::newRow("the canvas had the focus") << true;
}

void WindowKeysTest::spaceReleasedInAnotherWindowIsForgotten()
{
    QFETCH(bool, canvasFocused);
    // Zoom 4 gives scroll room, so an unwanted pan would show in the scroll bars.
    form->PaintView->SetZoom(4, QPointF(0, 0));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget* focused = canvasFocused ? static_cast<QWidget*>(form->PaintView) : form->trackRotate;
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    // Sent to the window handle as the platform would, so Qt routes it to whichever widget has
    // focus.
    QTest::keyPress(form->windowHandle(), Qt::Key_Space);
    QCOMPARE(Viewport()->cursor().shape(), Qt::OpenHandCursor); // held: a drag would pan

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The release goes to the other window; the form never sees Space go up.
    QTest::keyRelease(other.windowHandle(), Qt::Key_Space);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    const int left = form->PaintView->horizontalScrollBar()->value();
    const int top = form->PaintView->verticalScrollBar()->value();
    // A plain drag must draw: the scroll bars stay put, the rectangle is recorded and one object
    // exists.
    Drag({20, 20}, {60, 50});
    QCOMPARE(form->PaintView->horizontalScrollBar()->value(), left);
    QCOMPARE(form->PaintView->verticalScrollBar()->value(), top);
    QCOMPARE(form->document.rcDrag, (TRect{20, 20, 60, 50}));
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{1});
}

int main(int argc, char* argv[])
{
    // Runs the test object under a GuardedApplication instead of the usual QTEST_MAIN application.
    GuardedApplication app(argc, argv);
    WindowKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowKeysTest.moc"
