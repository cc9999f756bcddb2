/*
 * Tests sessions and remembered settings on the main window, using the fixture's form and extra
 * windows made here. Data-driven slots feed Session values or raw file bytes to OpenSession and
 * OpenSessionFile. They then check the window's session, outline, undo history and geometry,
 * either against the state before or against a second window built by setting the same values by
 * hand. The settings slots share one INI file in a temporary folder: each clears it, makes a
 * remembering window, changes and closes it, then checks a second window made from the same file.
 * ClampedGeometry is also checked on its own with fixed rectangles.
 */
#include "GuardedApplication.h"
#include "Session.h"
#include "WindowPlacement.h"
#include "WindowTestSupport.h"

#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Session and TRect are used as data columns, and addColumn and QFETCH need them registered as
// metatypes.
Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(TRect)

// The window and its sessions and settings: a session opened is the window's
// state (the outline as a drag and the angle field make it, in one step of
// the history), a bad file changes nothing, and the settings a window saved
// on closing come back in the next one, on the screen.
class SessionWindowTest : public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void openedSessionIsTheWindowsState_data();
    void openedSessionIsTheWindowsState();
    void savedFileOpensTheSame();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void openOutlineZoomsOntoIt();
    void settingsPersistAcrossARestart();
    void firstStartWithoutSettingsIsCentred();
    void savedGeometryOffTheScreenIsBroughtBack();
    void clampedGeometry_data();
    void clampedGeometry();

private:
    // Every file the tests write goes into the one temporary folder, which QTemporaryDir removes
    // when the test object is destroyed.
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    std::unique_ptr<QSettings> Settings() const
    {
        // Each call opens the same settings.ini, which is how a second window reads what the first
        // one wrote; the pointer is returned by ownership so RememberSettingsIn can take it.
        return std::make_unique<QSettings>(Path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }
    // A window made as the program makes it: remembering its settings in
    // the test's file, then shown.
    std::unique_ptr<TForm1> RememberingWindow() const;

    // Checked once in initTestCase; all slots share it, so the settings slots clear the INI before
    // using it.
    QTemporaryDir m_folder;
};

void SessionWindowTest::initTestCase()
{
    // Without a usable folder no path would work, so the whole case stops here.
    QVERIFY(m_folder.isValid());
}

std::unique_ptr<TForm1> SessionWindowTest::RememberingWindow() const
{
    auto window = std::make_unique<TForm1>();
    // Ownership of the settings passes to the window before it is shown.
    window->RememberSettingsIn(Settings());
    window->show();
    // Waiting for exposure makes geometry and screen() real; a null result lets the caller's
    // QVERIFY fail instead of testing a hidden window.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void SessionWindowTest::openedSessionIsTheWindowsState_data()
{
    // Four sessions that between them vary the rectangle's direction, the step, a fractional
    // angle, the zoom rung, the conventions and the five toggles.
    QTest::addColumn<Session>("session");
    Session classic;
    classic.rect = TRect{100, 100, 300, 200};
    classic.step = 3;
    classic.degrees = 30;
    classic.zoom = 2;
    classic.toggles = {true, true, false, false, true};
    QTest::newRow("200x100 at 30 degrees, step 3, 200%") << classic;
    Session upward;
    // Left and Top are larger than Right and Bottom, so this is a drag that ends up and to the
    // left of its start.
    upward.rect = TRect{300, 400, 100, 200};
    upward.step = 1;
    upward.degrees = 12.3456;
    upward.zoom = 8;
    upward.conventions = {{ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once, EMethod::Classic}, true};
    upward.toggles = {false, false, true, true, false};
    QTest::newRow("dragged upward, fractional angle, other conventions, both panels, no rulers") << upward;
    Session direct;
    direct.rect = TRect{0, 0, 16, 12};
    direct.step = 2;
    direct.degrees = 179.5;
    direct.zoom = 32;
    direct.conventions.options.method = EMethod::Direct;
    QTest::newRow("textbook ellipse traced directly at 179.5 degrees, 3200%") << direct;
    // No rect is set, so the optional stays empty and the test expects no outline.
    Session empty;
    empty.zoom = 0.5;
    empty.toggles = {false, true, true, false, true};
    QTest::newRow("no outline at 50%") << empty;
}

void SessionWindowTest::openedSessionIsTheWindowsState()
{
    QFETCH(Session, session);
    // A drag comes first, so opening the session is a second step in the history and undo has a
    // distinct state to return to.
    Drag({50, 50}, {150, 120});
    const Points before = OutlineOf(*form);

    form->OpenSession(session);
    QCOMPARE(form->CurrentSession(), session);
    QCOMPARE(form->editResolution->value(), session.step);
    QCOMPARE(form->editAngle->value(), session.degrees);
    // The slider holds whole degrees through lround, which rounds halves away from zero: 12.3456
    // gives 12 and 179.5 gives 180.
    QCOMPARE(form->trackRotate->value(), static_cast<int>(std::lround(session.degrees)));
    QCOMPARE(form->PaintView->Zoom(), session.zoom);
    if (session.rect) {
        // The points a drag of the rectangle gives with that step and
        // typed angle set before it (as an example opens).
        TForm1 typed;
        typed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&typed));
        // Conventions, step and angle are set before the rectangle, so an equal outline shows the
        // opened session draws in that same order.
        typed.document.SetConventions(session.conventions);
        typed.editResolution->setValue(session.step);
        typed.editAngle->setValue(session.degrees);
        typed.SetRectangle(*session.rect);
        QCOMPARE(OutlineOf(*form), OutlineOf(typed));
        // Two empty outlines would also compare equal, so a non-empty one is required as well.
        QVERIFY(!OutlineOf(*form).empty());
    } else {
        QVERIFY(OutlineOf(*form).empty());
    }

    // One step of the history: undo brings back the outline before, and
    // the one before that is the empty canvas before the drag.
    form->actUndo.trigger();
    QCOMPARE(OutlineOf(*form), before);
    // {50, 50, 150, 120} is the drag from (50,50) to (150,120) made at the start.
    QCOMPARE(form->CurrentSession().rect, std::optional<TRect>(TRect{50, 50, 150, 120}));
    QCOMPARE(form->CurrentSession().conventions, OutlineConventions{});
    form->actUndo.trigger();
    QVERIFY(OutlineOf(*form).empty());
    // canUndo false after two undos shows the history held exactly the drag and the open.
    QVERIFY(!form->document.Snapshot().canUndo);
}

void SessionWindowTest::savedFileOpensTheSame()
{
    // The drag, fractional angle, toggle and zoom 4 move several parts of the session away from
    // their defaults, so the file has something to carry.
    Drag({100, 100}, {300, 200});
    form->editAngle->setValue(42.125);
    form->actIdealEllipse.setChecked(true);
    form->PaintView->SetZoom(4, {});
    const Session shown = form->CurrentSession();
    const QString file = Path(QStringLiteral("saved.ellipse-session"));
    // nullopt means no problem; these calls return a message only when they fail.
    QCOMPARE(form->SaveSessionFile(file), std::nullopt);
    const Points points = OutlineOf(*form);

    // The state is changed after saving, so a successful open has to replace it rather than leave
    // it as it was.
    Drag({10, 10}, {40, 90});
    form->actIdealEllipse.setChecked(false);
    QCOMPARE(form->OpenSessionFile(file), std::nullopt);
    QCOMPARE(form->CurrentSession(), shown);
    QCOMPARE(OutlineOf(*form), points);
}

void SessionWindowTest::badFileChangesNothing_data()
{
    // Each row spoils a valid session's JSON in one way and gives a fragment that the returned
    // message must contain.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    Session valid;
    valid.rect = TRect{0, 0, 16, 12};
    valid.zoom = 16;
    valid.toggles = {false, true, true, true, false};
    const QByteArray json = valid.ToJson();
    // Cutting ten bytes off the end leaves unclosed JSON.
    QTest::newRow("cut short") << json.left(json.size() - 10) << "not valid JSON";
    QTest::newRow("not JSON") << QByteArray("step=3\n") << "not valid JSON";
    // These replacements match the exact text ToJson writes, spaces included.
    QTest::newRow("newer version") << QByteArray(json).replace("\"version\": 1", "\"version\": 2") << "newer version";
    QTest::newRow("step as a string") << QByteArray(json).replace("\"step\": 1", "\"step\": \"1\"")
                                      << "\"step\" is not a number";
    QTest::newRow("rectangle without width") << QByteArray(json).replace("16,", "0,") << "no width";
    // The padding alone is MAX_FILE_BYTES, so the file is over the limit whatever the JSON's own
    // length.
    QTest::newRow("larger than 1 MiB") << json + QByteArray(Session::MAX_FILE_BYTES, ' ') << "larger than";
}

void SessionWindowTest::badFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // A drag and an angle give a non-default state that a failed open must leave exactly as it
    // was, history and geometry included.
    Drag({100, 100}, {300, 200});
    form->editAngle->setValue(20);
    const Session before = form->CurrentSession();
    const Points points = OutlineOf(*form);
    const bool canUndo = form->document.Snapshot().canUndo;
    const QRect geometry = form->geometry();

    const QString file = Path(QStringLiteral("bad.ellipse-session"));
    QFile out(file);
    // Truncate replaces the file an earlier row wrote under the same name.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    const std::optional<QString> problem = form->OpenSessionFile(file);
    QVERIFY(problem);
    // QVERIFY2 prints the actual message when the expected fragment is missing.
    QVERIFY2(problem->contains(message), qPrintable(*problem));
    QCOMPARE(form->CurrentSession(), before);
    QCOMPARE(OutlineOf(*form), points);
    QCOMPARE(form->document.Snapshot().canUndo, canUndo);
    QCOMPARE(form->geometry(), geometry);

    // The menu's way: the message in a box over the window.
    form->ShowSessionProblem(QStringLiteral("Open Session"), *problem);
    // findChildren finds the box only if it is parented to the window, and the count must be
    // exactly one.
    const QList<QMessageBox*> boxes = form->findChildren<QMessageBox*>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->text(), *problem);
    // Closed after the check so the box does not stay over the window.
    boxes.constFirst()->close();
}

// As --zoom opens it: that rung, the outline's centre in the middle of the
// view.
void SessionWindowTest::openOutlineZoomsOntoIt()
{
    // A 100x60 rectangle; halfway between its edges is (650,530) in bitmap pixels.
    const TRect rect{600, 500, 700, 560};
    // The assertions read these arguments as step 2, angle 10.5 and zoom 8.
    form->OpenOutline(rect, 2, 10.5, 8);
    QCOMPARE(form->PaintView->Zoom(), 8.0);
    QCOMPARE(form->document.Snapshot().degrees, 10.5);
    QCOMPARE(form->document.Snapshot().step, 2);
    const QPoint centre = Client(CentreOf(rect));
    const QPoint middle = Viewport()->rect().center();
    // Eight client pixels make one bitmap pixel at zoom 8, which leaves room for rounding when the
    // outline is centred.
    QVERIFY2(std::abs(centre.x() - middle.x()) <= 8 && std::abs(centre.y() - middle.y()) <= 8,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(centre.x()).arg(centre.y()).arg(middle.x()).arg(middle.y())));
}

void SessionWindowTest::settingsPersistAcrossARestart()
{
    // Emptying the shared INI keeps anything written by an earlier slot from being read back.
    Settings()->clear();
    std::unique_ptr<TForm1> first = RememberingWindow();
    QVERIFY(first);
    // Every switch away from its default, the zoom and the place changed.
    first->actPixelView.setChecked(false);
    first->actIdealEllipse.setChecked(true);
    first->viewActions->actRulers.setChecked(false);
    first->viewActions->actLargerText.setChecked(true);
    first->panelQuality->show();
    // The window's minimum size takes in the docked panel.
    QCoreApplication::processEvents();
    first->PaintView->SetZoom(3, {});
    const QRect available = first->screen()->availableGeometry();
    // Within the screen also with a frame around it.
    first->setGeometry(QRect(available.topLeft() + QPoint(40, 50), first->minimumSize() + QSize(50, 10)));
    // The adjustment allows 10 pixels of frame at the sides and bottom and 50 above for a title
    // bar.
    QVERIFY(available.contains(first->geometry().adjusted(-10, -50, 10, 10)));
    // Lets the move and resize take effect before the geometry is read back.
    QCoreApplication::processEvents();
    const QRect geometry = first->geometry();
    // The window is closed first, so it saves as it does on closing, then destroyed so the second
    // window alone reads the file.
    first->close();
    first.reset();

    const std::unique_ptr<TForm1> second = RememberingWindow();
    QVERIFY(second);
    QVERIFY(!second->actPixelView.isChecked());
    QVERIFY(!second->PaintView->PixelView());
    QVERIFY(second->actIdealEllipse.isChecked());
    QVERIFY(!second->viewActions->actRulers.isChecked());
    QVERIFY(second->viewActions->actLargerText.isChecked());
    QVERIFY(second->panelQuality->isVisible());
    // panelAlgorithm was never opened, so only the panel that was shown comes back.
    QVERIFY(!second->panelAlgorithm->isVisible());
    QCOMPARE(second->PaintView->Zoom(), 3.0);
    QCOMPARE(second->geometry(), geometry);
}

void SessionWindowTest::firstStartWithoutSettingsIsCentred()
{
    Settings()->clear();
    const std::unique_ptr<TForm1> remembering = RememberingWindow();
    QVERIFY(remembering);
    // With the file cleared, the remembering window must open with the same geometry, zoom and
    // pixel view as the fixture's form.
    QCOMPARE(remembering->geometry(), form->geometry());
    QCOMPARE(remembering->PaintView->Zoom(), form->PaintView->Zoom());
    QCOMPARE(remembering->actPixelView.isChecked(), form->actPixelView.isChecked());
    QCOMPARE(remembering->viewActions->actLargerText.isChecked(), false);
}

void SessionWindowTest::savedGeometryOffTheScreenIsBroughtBack()
{
    Settings()->clear();
    std::unique_ptr<TForm1> first = RememberingWindow();
    QVERIFY(first);
    const QRect available = first->screen()->availableGeometry();
    // 500 pixels past the right edge and 300 past the bottom leave the saved position wholly
    // outside the available area.
    first->move(available.right() + 500, available.bottom() + 300);
    QCoreApplication::processEvents();
    first->close();
    first.reset();

    const std::unique_ptr<TForm1> second = RememberingWindow();
    QVERIFY(second);
    // The whole geometry must lie inside the available area, not just touch it.
    QVERIFY2(available.contains(second->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(second->geometry().x())
                            .arg(second->geometry().y())
                            .arg(second->width())
                            .arg(second->height())));
}

void SessionWindowTest::clampedGeometry_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // A 1600x1100 screen; because of the 30-pixel title bar, the client's top must be at least 30.
    const QRect screen(0, 0, 1600, 1100);
    QTest::newRow("inside: unchanged") << QRect(100, 130, 800, 600) << screen << QRect(100, 130, 800, 600);
    // 1500+800 passes 1600 by 700 and 1000+600 passes 1100 by 500, so the rectangle moves back to
    // (800,500).
    QTest::newRow("past the right and bottom: moved back in")
        << QRect(1500, 1000, 800, 600) << screen << QRect(800, 500, 800, 600);
    // x -300 becomes 0, and y 0 becomes 30 so that the title bar above it stays on the screen.
    QTest::newRow("past the left and top: the title bar on the screen")
        << QRect(-300, 0, 800, 600) << screen << QRect(0, 30, 800, 600);
    // x 5000 is wholly off to the right; it moves to 1600-800 = 800, and y is kept.
    QTest::newRow("on a screen that is gone (far right)") << QRect(5000, 200, 800, 600) << screen
                                                          << QRect(800, 200, 800, 600);
    // 2000x1500 shrinks to the full 1600 width and to 1100-30 = 1070 in height.
    QTest::newRow("larger than the screen: shrunk to it") << QRect(0, 30, 2000, 1500) << screen
                                                         << QRect(0, 30, 1600, 1070);
    // The area starts at y 40, so the client's top becomes 40+30 = 70.
    QTest::newRow("below a panel (area from y 40)") << QRect(10, 20, 800, 600) << QRect(0, 40, 1280, 700)
                                                    << QRect(10, 70, 800, 600);
    // A 300x200 area is smaller than 360x260, so the minimum size is kept and placed at (10,
    // 10+30).
    QTest::newRow("screen smaller than the minimum: minimum at the top-left")
        << QRect(50, 50, 800, 600) << QRect(10, 10, 300, 200) << QRect(10, 40, 360, 260);
}

// A 30-pixel title bar, minimum 360x260.
void SessionWindowTest::clampedGeometry()
{
    QFETCH(QRect, client);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    // QMargins(0, 30, 0, 0) is the frame: 30 pixels above the client and none at the sides or
    // below.
    QCOMPARE(ClampedGeometry(client, QSize(360, 260), available, QMargins(0, 30, 0, 0)), expected);
}

int main(int argc, char* argv[])
{
    // The application object must exist before the tests create any widget.
    GuardedApplication app(argc, argv);
    SessionWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SessionWindowTest.moc"
