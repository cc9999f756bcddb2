/*
 * Checks, through a real TForm1 window driven by QtTest, that undo and redo restore every earlier
 * outline state and that toggling views or changing the resolution redraws as expected. It also
 * checks that copy and export reach the right targets. Each test gets a fresh form and
 * WindowDriver from init, and cleanup destroys the driver before the form it refers to. Do turns a
 * short action string into mouse, key, slider or spin box input, and Now captures a Shown snapshot
 * so tests compare whole states at once. initTestCase points QSettings at a temporary folder, so
 * remembered values such as export folders stay within the test run.
 */
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// Lets TRect travel in a QVariant, which QtTest needs for any type used as a test-data column.
Q_DECLARE_METATYPE(TRect)

namespace {

// What one moment of the window shows and goes on from.
struct Shown {
    Points outline;
    // The ellipse's nSkip, so an undo that restores the points but not the phase still fails the
    // comparison.
    std::int32_t phase = 0;
    // Track bar position, which is the rotation the outline was drawn with.
    int position = 0;
    // Resolution spin box value.
    int step = 0;
    // The document's dragged rectangle, in the order Left, Top, Right, Bottom.
    TRect rect;

    // Defaulted equality compares every field, so QCOMPARE on two Shown values catches a change in
    // any one of them.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// QtTest calls this to print a failing QCOMPARE of Shown and frees the result with delete[], hence
// qstrdup; the outline is printed only as its point count.
char* toString(const Shown& s)
{
    return qstrdup(QStringLiteral("%1 points, phase %2, position %3, step %4, rect %5,%6,%7,%8")
                       .arg(s.outline.size())
                       .arg(s.phase)
                       .arg(s.position)
                       .arg(s.step)
                       .arg(s.rect.Left)
                       .arg(s.rect.Top)
                       .arg(s.rect.Right)
                       .arg(s.rect.Bottom)
                       .toUtf8()
                       .constData());
}

} // namespace

// The outline's history and the views that only look at it.
class OutlineHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoAndRedoStepThroughTheOutlines_data();
    void undoAndRedoStepThroughTheOutlines();
    void aTextFieldKeepsItsOwnUndo();
    void showingAViewKeepsTheOutline_data();
    void showingAViewKeepsTheOutline();
    void aResolutionChangeRedrawsAtOnce();
    void theStepTextLeavesTheReadouts();
    void copyTakesTheSelectedRowInTheTable();
    void exportDialogsShareOneRememberedFolder();

private:
    // Key clicks go to the native window, so shortcuts are resolved as they would be for real
    // input.
    QWindow* Window() const { return form->windowHandle(); }
    Shown Now() const
    {
        // Fields are listed in the order Shown declares them.
        return {OutlineOf(*form), form->document.Ellipse->nSkip, form->trackRotate->Position(),
                form->editResolution->value(), form->document.rcDrag};
    }
    void Do(const QString& action);

    // Holds the ini files for the whole run; it must outlive every form, since forms read and
    // write settings there.
    QTemporaryDir settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<WindowDriver> driver;
};

void OutlineHistoryTest::initTestCase()
{
    // Creating the folder can fail, and the settings redirect below would then point nowhere.
    QVERIFY(settings.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ellipse-rotation-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void OutlineHistoryTest::init()
{
    form = std::make_unique<TForm1>();
    driver = std::make_unique<WindowDriver>(*form);
    form->show();
    form->activateWindow();
    // Key clicks only reach an active window, so each test waits for activation before starting.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void OutlineHistoryTest::cleanup()
{
    // The driver is released first because it refers to the form.
    driver.reset();
    form.reset();
}

// "drag L,T,R,B", "click X,Y", "key" (an arrow key on the track bar),
// "thumb P" (a drag of the thumb through several positions to P), "step N".
void OutlineHistoryTest::Do(const QString& action)
{
    const QStringList words = action.split(QLatin1Char(' '));
    // For "thumb 40", words is {"thumb", "40"} and numbers is {"40"}; "key" has no numbers, and n
    // is never called for it.
    const QStringList numbers = words.size() > 1 ? words[1].split(QLatin1Char(',')) : QStringList();
    const auto n = [&numbers](int i) { return numbers[i].toInt(); };
    if (words[0] == QLatin1String("drag")) {
        driver->DragInWindow({n(0), n(1), n(2), n(3)});
    } else if (words[0] == QLatin1String("click")) {
        driver->PressInWindow({n(0), n(1)});
        driver->ReleaseInWindow({n(0), n(1)});
    } else if (words[0] == QLatin1String("key")) {
        form->trackRotate->setFocus();
        QTest::keyClick(Window(), Qt::Key_Right);
    } else if (words[0] == QLatin1String("thumb")) {
        // While the slider is held down, every intermediate position counts as one press. From 0
        // to 40 the loop sets 0 through 39 and then 40, so the undo test can check that a whole
        // drag forms a single step.
        form->trackRotate->setSliderDown(true);
        for (int p = form->trackRotate->Position(); p != n(0); p += p < n(0) ? 1 : -1)
            form->trackRotate->setSliderPosition(p);
        form->trackRotate->setSliderPosition(n(0));
        form->trackRotate->setSliderDown(false);
    } else if (words[0] == QLatin1String("step")) {
        form->editResolution->setValue(n(0));
    }
    // Focus goes back to the paint view so the next Ctrl+Z reaches the window's undo and not a
    // field that took focus.
    form->PaintView->setFocus();
}

// Each action that changed the outline is one step back; undo and redo put
// every earlier moment back exactly (points, phase, controls, rectangle).
void OutlineHistoryTest::undoAndRedoStepThroughTheOutlines_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("two drags") << QStringList{"drag 100,100,300,200", "drag 150,120,350,300"};
    QTest::newRow("a drag turned by arrow keys") << QStringList{"drag 100,100,300,200", "key", "key", "key"};
    QTest::newRow("a thumb drag is one step") << QStringList{"drag 100,100,300,200", "thumb 40", "thumb 10"};
    // Going to step 5 and back to 3 changes the outline twice; undoing each of them must bring
    // back the phase that belonged to that moment.
    QTest::newRow("resolution changes at step 3 keep their phases")
        << QStringList{"step 3", "drag 100,100,300,200", "key", "step 5", "step 3"};
    QTest::newRow("a click that clears the outline") << QStringList{"drag 100,100,300,200", "click 50,50",
                                                                    "drag 400,300,500,360"};
}

void OutlineHistoryTest::undoAndRedoStepThroughTheOutlines()
{
    QFETCH(QStringList, actions);
    // moments[0] is the state before any action, which is what a full run of undos must end on.
    std::vector<Shown> moments{Now()};
    for (const QString& action : actions) {
        Do(action);
        moments.push_back(Now());
        // Each action must change the visible state; otherwise an undo step could not be told
        // apart from the one before it.
        QVERIFY2(moments.back() != moments[moments.size() - 2], qPrintable(action));
    }
    QVERIFY(!form->actRedo.isEnabled());
    // Walks back from the last moment to the first; after the last undo, undo must be disabled.
    for (std::size_t i = moments.size() - 1; i > 0; --i) {
        QVERIFY(form->actUndo.isEnabled());
        QTest::keyClick(Window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Now(), moments[i - 1]);
    }
    QVERIFY(!form->actUndo.isEnabled());
    for (std::size_t i = 1; i < moments.size(); ++i) {
        QVERIFY(form->actRedo.isEnabled());
        // Ctrl+Shift+Z is redo here.
        QTest::keyClick(Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Now(), moments[i]);
    }
    QVERIFY(!form->actRedo.isEnabled());

    // After an undo, a new action forgets the steps that were undone; the
    // next outline goes on from the phase that was put back.
    QTest::keyClick(Window(), Qt::Key_Z, Qt::ControlModifier);
    const Shown back = Now();
    Do(QStringLiteral("key"));
    // Skipped when the restored moment has an empty rectangle, as after the clearing click;
    // otherwise one Right key adds 1 to the position and keeps the restored step and phase.
    if (back.rect.Right != back.rect.Left)
        QCOMPARE(OutlineOf(*form), LibraryOutline(back.rect, back.position + 1, back.step, back.phase));
    QVERIFY(!form->actRedo.isEnabled());
}

void OutlineHistoryTest::aTextFieldKeepsItsOwnUndo()
{
    Do(QStringLiteral("drag 100,100,300,200"));
    QSignalSpy undos(&form->actUndo, &QAction::triggered);
    form->editResolution->setFocus();
    // End and Backspace remove the last digit and the 4 replaces it, so the spin box records an
    // edit of its own.
    QTest::keyClick(Window(), Qt::Key_End);
    QTest::keyClick(Window(), Qt::Key_Backspace);
    QTest::keyClick(Window(), Qt::Key_4);
    QCOMPARE(form->editResolution->value(), 4);
    QTest::keyClick(Window(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z went to the spin box's own editor, so the window's undo action never fired.
    QCOMPARE(undos.count(), 0);
}

// Showing or hiding a view never moves the outline or its phase.
void OutlineHistoryTest::showingAViewKeepsTheOutline_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("position");
    // Three views, seven steps and three positions give 63 rows.
    for (const QString& view : {QStringLiteral("Algorithm panel"), QStringLiteral("Ideal Ellipse"),
                               QStringLiteral("Pixel View")})
        for (int step = 1; step <= 7; ++step)
            for (int position : {0, 30, 90})
                QTest::newRow(qPrintable(QStringLiteral("%1 at step %2 turned by %3").arg(view).arg(step).arg(position)))
                    << view << step << position;
}

void OutlineHistoryTest::showingAViewKeepsTheOutline()
{
    QFETCH(QString, view);
    QFETCH(int, step);
    QFETCH(int, position);
    form->editResolution->setValue(step);
    form->trackRotate->setValue(position);
    Do(QStringLiteral("drag 100,100,300,200"));
    const Shown before = Now();
    QAction* toggle = view == QLatin1String("Algorithm panel") ? form->panelAlgorithm->toggleViewAction()
                      : view == QLatin1String("Ideal Ellipse") ? &form->actIdealEllipse
                                                                : &form->actPixelView;
    // The first trigger shows the view and the second hides it; processEvents lets layout and
    // repaint run before each comparison.
    for (int i = 0; i < 2; ++i) {
        toggle->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Now(), before);
    }
}

void OutlineHistoryTest::aResolutionChangeRedrawsAtOnce()
{
    form->editResolution->setValue(3);
    form->trackRotate->setValue(20);
    Do(QStringLiteral("drag 100,100,300,200"));
    // The phase is read after the drag so the redraw at step 7 can be checked against the same
    // rectangle, position and phase.
    const std::int32_t phase = form->document.Ellipse->nSkip;
    form->editResolution->setValue(7);
    QCOMPARE(OutlineOf(*form), LibraryOutline({100, 100, 300, 200}, 20, 7, phase));
}

void OutlineHistoryTest::theStepTextLeavesTheReadouts()
{
    form->panelAlgorithm->toggleViewAction()->trigger();
    Do(QStringLiteral("drag 100,100,300,200"));
    form->panelAlgorithm->SelectStep(3);
    QVERIFY(form->Readouts().StepText().startsWith(QStringLiteral("Step 3, region 1")));
    QVERIFY(form->Readouts().Shown().rectangle.has_value());
    QCOMPARE(*form->Readouts().Shown().rectangle, (TRect{100, 100, 300, 200}));
    QVERIFY(form->Readouts().Shown().ellipse.has_value());
    form->panelAlgorithm->toggleViewAction()->trigger();
    // Hiding the Algorithm panel empties the step text.
    QCOMPARE(form->Readouts().StepText(), QString());
}

void OutlineHistoryTest::copyTakesTheSelectedRowInTheTable()
{
    form->panelAlgorithm->toggleViewAction()->trigger();
    Do(QStringLiteral("drag 100,100,116,112"));
    form->panelAlgorithm->Table().setFocus();
    form->panelAlgorithm->SelectStep(3);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    // With the table focused, Ctrl+C copies a header line and the selected row as CSV text, and no
    // image.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("k,region,x,y,p,move\n3,1,3,6,208,SE\n"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());

    form->PaintView->setFocus();
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    // With the paint view focused, Ctrl+C copies the whole canvas as an image.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(TForm1::CANVAS_WIDTH, TForm1::CANVAS_HEIGHT));
}

// Export Points, Save Image and Export Steps start where the last export of
// any of them went, also in a window opened later.
void OutlineHistoryTest::exportDialogsShareOneRememberedFolder()
{
    QTemporaryDir first;
    QTemporaryDir second;
    Do(QStringLiteral("drag 100,100,300,200"));
    QString suggested;
    form->outlineExport->SetImageFileAsker([&](const QString& name) {
        suggested = name;
        return std::optional<QString>(QDir(first.path()).filePath(QStringLiteral("picture.png")));
    });
    form->outlineExport->SetPointsFileAsker([&](const PointsFileChoice& choice, const PointCounts&) {
        suggested = choice.fileName;
        return std::optional<PointsFileChoice>(
            PointsFileChoice{QDir(second.path()).filePath(QStringLiteral("points.csv")), OutlineFormat::Csv,
                             ExportedPoints::Shown});
    });
    // Saving the image records first as the remembered folder, so the points dialog that follows
    // suggests outline.csv there.
    form->outlineExport->actSaveImage.trigger();
    form->outlineExport->actExportPoints.trigger();
    QCOMPARE(suggested, QDir(first.path()).filePath(QStringLiteral("outline.csv")));

    // The new window reads the folder through QSettings, which initTestCase redirected, so the
    // value outlives the old form.
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->panelAlgorithm->SetStepsFileAsker([&](const QString& name) {
        suggested = name;
        // An empty optional cancels the dialog, so only the suggested name is observed.
        return std::optional<QString>();
    });
    // A disabled QAction ignores trigger, and this fresh window has drawn nothing, so the action
    // is enabled by hand.
    form->panelAlgorithm->ExportAction().setEnabled(true);
    form->panelAlgorithm->ExportAction().trigger();
    // The points export went to second, so the steps dialog must start there too.
    QCOMPARE(suggested, QDir(second.path()).filePath(QStringLiteral("steps.csv")));
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(OutlineHistoryTest)
#include "OutlineHistoryTest.moc"
