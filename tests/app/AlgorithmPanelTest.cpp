/*
 * Drives the main window through QtTest to check the algorithm panel: its step table and header
 * rows, the pixel marks and explanation for the selected step, playing the steps back, and
 * exporting them. Each test builds a fresh form in init and drags an ellipse's rectangle on the
 * view with real mouse events. It then compares what the panel, the paint view and the readouts
 * show with a reference from LibraryBuild for the same rectangle and turn. Steps are numbered from
 * 0, and the table puts a header row before each region, so row numbers and step numbers differ.
 * Every test that starts a play either stops it or waits for its end before cleanup destroys the
 * form.
 */
#include "AlgorithmPanel.h"
#include "DecisionCsv.h"
#include "DecisionTables.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>

// Lets TRect be a column type in the data-driven tests below.
Q_DECLARE_METATYPE(TRect)

namespace {

// Step k's pixel in each quadrant: the k-th point of each list.
Points StepPixels(const TGrapEllipse& ellipse, std::size_t k)
{
    Points pixels;
    for (const auto& list : ellipse.listQuadrant) {
        // Each quadrant list is held in chunks of CHUNK_POINTS points, so step k lies in chunk k /
        // CHUNK_POINTS at slot k % CHUNK_POINTS; the result has one pixel per list, in the lists'
        // order.
        const auto chunk = k / static_cast<std::size_t>(TGrapBasic::CHUNK_POINTS);
        const auto slot = k % static_cast<std::size_t>(TGrapBasic::CHUNK_POINTS);
        pixels.push_back(list[chunk]->pt[slot]);
    }
    return pixels;
}

} // namespace

// init and cleanup run around every test function and every data row, so no selection, play or
// convention carries over from one to the next.
class AlgorithmPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hiddenByDefaultAndRecordsOnlyWhileShown();
    void headerRowsShowTheStartValues_data();
    void headerRowsShowTheStartValues();
    void selectingARowMarksTheFourPixels_data();
    void selectingARowMarksTheFourPixels();
    void clickingARowMarksItsPixels();
    void keysStepThroughTheRows();
    void offScreenPixelsAreScrolledIntoView();
    void aTrackBarChangeKeepsTheSelectedStep();
    void playReachesTheEndAndShowsTheOutlineWhole_data();
    void playReachesTheEndAndShowsTheOutlineWhole();
    void dragDuringPlayStopsIt();
    void trackBarDuringPlayGoesOnAtTheNewTurn();
    void explanationFollowsTheSelectedRow_data();
    void explanationFollowsTheSelectedRow();
    void nextAndPreviousMoveOneRowAndPauseAPlay();
    void candidatesAreDrawnAt32x();
    void exportStepsWritesTheLibrarysTable_data();
    void exportStepsWritesTheLibrarysTable();
    void exportStepsFailureNamesTheFileAndWritesNothing();

private:
    AlgorithmPanel& Panel() const { return *form->panelAlgorithm; }
    QWidget* Viewport() const { return form->PaintView->viewport(); }
    QPoint Client(TPoint p) const
    {
        // Aims at the pixel's centre and floors the mapped point, so the event lands inside that
        // pixel at any zoom; with an identity transform, pixel (100, 100) maps to (100.5, 100.5)
        // and then back to (100, 100).
        const QPointF at = form->PaintView->viewportTransform().map(QPointF(p.x + 0.5, p.y + 0.5));
        return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    }
    void Drag(const TRect& rect)
    {
        // Presses at the first corner and releases at the second, as a user drags; the corners
        // keep their order, so a rectangle with Right < Left is a leftward drag.
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, Client({rect.Left, rect.Top}));
        QTest::mouseMove(Viewport(), Client({rect.Right, rect.Bottom}));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Client({rect.Right, rect.Bottom}));
        // Confirms the mouse landed on the intended pixels before the test relies on the
        // rectangle.
        QCOMPARE(form->document.rcDrag, rect);
    }
    void ShowPanel()
    {
        // Goes through the toggle action, as the View menu does, so recording starts as it would
        // for a user.
        form->panelAlgorithm->toggleViewAction()->trigger();
        QVERIFY(!Panel().isHidden());
        // Lets the events queued by showing the panel run before the test reads it.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TForm1> form;
};

void AlgorithmPanelTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    // Waits until the window is exposed, so the view has its size and transform before any mouse
    // event is aimed through Client.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void AlgorithmPanelTest::cleanup()
{
    // Destroys the form, so the next test function or data row starts from a new window.
    form.reset();
}

void AlgorithmPanelTest::hiddenByDefaultAndRecordsOnlyWhileShown()
{
    QVERIFY(Panel().isHidden());
    QVERIFY(form->menuView->actions().contains(Panel().toggleViewAction()));
    QVERIFY(!Panel().toggleViewAction()->isChecked());
    // While the panel is hidden, the drag builds the outline with no decision record and the model
    // stays empty.
    Drag({100, 100, 300, 200});
    QVERIFY(!form->document.Ellipse->GetRecordDecisions());
    QCOMPARE(Panel().Model().rowCount(), 0);

    // Shown after the drag: the outline gets its record without being
    // exported again, so its points and phase stay; later builds record.
    const Points before = OutlineOf(*form);
    const std::int32_t phase = form->document.Ellipse->nSkip;
    ShowPanel();
    QVERIFY(form->document.Ellipse->GetRecordDecisions());
    const auto library = LibraryBuild({100, 100, 300, 200}, 0, true);
    QVERIFY(form->document.Snapshot().decisions != nullptr);
    QCOMPARE(form->document.Snapshot().decisions->steps, library->Decisions().steps);
    QCOMPARE(OutlineOf(*form), before);
    QCOMPARE(form->document.Ellipse->nSkip, phase);
    // One row per step, plus the two region header rows.
    QCOMPARE(Panel().Model().rowCount(), static_cast<int>(library->Decisions().steps.size()) + 2);

    // Hiding switches recording off again and empties the table.
    Panel().toggleViewAction()->trigger();
    QVERIFY(Panel().isHidden());
    QVERIFY(!form->document.Ellipse->GetRecordDecisions());
    QCOMPARE(Panel().Model().rowCount(), 0);
}

void AlgorithmPanelTest::headerRowsShowTheStartValues_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<qlonglong>("start1");
    QTest::addColumn<qlonglong>("start2");
    QTest::addColumn<QString>("formula2End");

    // The radii are half the width and height. For 16 x 12, p = 36 − 64·6 + 64/4 = −332. For 12 x
    // 10 (radii 6 and 5), p = 25 − 36·5 + 36/4 = −146, and region 2's start is shown as 0.25
    // rounded to 0.
    QTest::newRow("radii 8 and 6, the textbook example") << TRect{0, 0, 16, 12} << -332LL << -23LL << QString("= −23");
    QTest::newRow("12x10, region 2 starts at a quarter") << TRect{0, 0, 12, 10} << -146LL << 0LL
                                                        << QString("= 0.25 → 0");
}

void AlgorithmPanelTest::headerRowsShowTheStartValues()
{
    QFETCH(TRect, rect);
    QFETCH(qlonglong, start1);
    QFETCH(qlonglong, start2);
    QFETCH(QString, formula2End);

    ShowPanel();
    // The rectangle is shifted by 200 in both axes, yet the expected start values are those of its
    // size alone.
    Drag({rect.Left + 200, rect.Top + 200, rect.Right + 200, rect.Bottom + 200});
    const AlgorithmStepsModel& model = Panel().Model();
    const int header2 = model.HeaderRow(2);
    QCOMPARE(model.HeaderRow(1), 0);
    QCOMPARE(model.data(model.index(0, 0), AlgorithmStepsModel::StartValueRole).toLongLong(), start1);
    QCOMPARE(model.data(model.index(header2, 0), AlgorithmStepsModel::StartValueRole).toLongLong(), start2);
    // The text writes minus signs as U+2212, so the hyphen in the expected "= -332" is replaced
    // before the comparison.
    QVERIFY2(model.data(model.index(0, 0)).toString().endsWith(QStringLiteral("= %1").arg(start1).replace('-', u'−')),
             qPrintable(model.data(model.index(0, 0)).toString()));
    QVERIFY2(model.data(model.index(header2, 0)).toString().endsWith(formula2End),
             qPrintable(model.data(model.index(header2, 0)).toString()));
    // The header rows span the table, so their formulas are read whole.
    QCOMPARE(Panel().Table().columnSpan(0, 0), static_cast<int>(AlgorithmStepsModel::ColumnCount));
    QCOMPARE(Panel().Table().columnSpan(header2, 0), static_cast<int>(AlgorithmStepsModel::ColumnCount));
    // Row 1 is step 0, an ordinary row with no span.
    QCOMPARE(Panel().Table().columnSpan(1, 0), 1);
}

void AlgorithmPanelTest::selectingARowMarksTheFourPixels_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    // The step column takes −1 for the last step and −2 for the first step of region 2; the test
    // resolves both once the record is known.
    QTest::addColumn<int>("step");

    QTest::newRow("16x12 at 0 degrees, step 3") << TRect{300, 300, 316, 312} << 0 << 3;
    QTest::newRow("200x100 turned by 30 degrees, first step") << TRect{100, 100, 300, 200} << 30 << 0;
    QTest::newRow("200x100 dragged upward, turned by 90, first step of region 2")
        << TRect{100, 300, 300, 200} << 90 << -2;
    QTest::newRow("301x201 dragged left, turned by 145, last step") << TRect{500, 150, 199, 351} << 145 << -1;
}

void AlgorithmPanelTest::selectingARowMarksTheFourPixels()
{
    QFETCH(TRect, rect);
    QFETCH(int, position);
    QFETCH(int, step);

    ShowPanel();
    // The turn is set before the drag, so the outline is built at that angle from the start.
    form->trackRotate->setSliderPosition(position);
    Drag(rect);
    const auto library = LibraryBuild(rect, position, true);
    const TDecisionRecord& record = library->Decisions();
    const std::size_t k = step == -1 ? record.steps.size() - 1 : step == -2 ? record.region2Begin : std::size_t(step);
    Panel().SelectStep(k);
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(k));
    const Points expected = StepPixels(*library, k);
    QCOMPARE(form->PaintView->StepMarks(), expected);
    const QString message = form->Readouts().StepText();
    // The readout names the step and its region, then the first quadrant's pixel with its place
    // among the outline's points, then the total of four per step. For the 16 x 12 case n = 11, so
    // step 3 reads "point 8 of 44".
    QVERIFY2(message.startsWith(QStringLiteral("Step %1, region %2,").arg(k).arg(record.steps[k].region)),
             qPrintable(message));
    const std::size_t n = record.steps.size();
    QVERIFY2(message.contains(QStringLiteral("(%1, %2) point %3").arg(expected[0].x).arg(expected[0].y).arg(n - k)),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(" of %1").arg(4 * n)), qPrintable(message));

    // The numbers are the points' places in the outline of every point.
    library->ExportAll();
    // With every point exported, the third quadrant's pixel of step k sits at index 3n − k − 1.
    // For n = 11 and k = 3 that is index 29, which ties the readout's numbering to the outline's
    // point order.
    const TPoint third = library->ptAll[static_cast<std::size_t>(3 * n - k - 1)];
    QCOMPARE(third, expected[2]);
}

void AlgorithmPanelTest::clickingARowMarksItsPixels()
{
    ShowPanel();
    // The same 16 x 12 size as the textbook ellipse, dragged elsewhere, so it has 11 steps,
    // numbered 0 to 10.
    const TRect rect{400, 300, 416, 312};
    Drag(rect);
    QTableView& table = Panel().Table();
    // RowOfStep gives the table row, which differs from the step number because of the header
    // rows; clicking a cell in column 2 shows that any cell of a row selects that row's step.
    const int row = Panel().Model().RowOfStep(5);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(Panel().Model().index(row, 2)).center());
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(5));
    QCOMPARE(form->PaintView->StepMarks(), StepPixels(*LibraryBuild(rect, 0, true), 5));

    // A header row marks nothing and names its start.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(Panel().Model().index(0, 0)).center());
    QVERIFY(form->PaintView->StepMarks().empty());
    QVERIFY(form->Readouts().StepText().startsWith(QStringLiteral("Region 1: p = ")));
}

void AlgorithmPanelTest::keysStepThroughTheRows()
{
    ShowPanel();
    Drag({400, 300, 416, 312});
    QTableView& table = Panel().Table();
    table.setFocus();
    // value_or(999) turns "no step selected" into a value that never matches, so each comparison
    // also shows that some step is selected.
    const auto selected = [this] { return Panel().SelectedStep().value_or(999); };
    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(selected(), std::size_t{0});
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(selected(), std::size_t{7}); // over the header of region 2
    QTest::keyClick(&table, Qt::Key_Up);
    // Up from step 7 passes the header row again and lands on step 6.
    QCOMPARE(selected(), std::size_t{6});
    // End and Home go to the last and first steps, and a further Down or Up past them leaves the
    // selection where it is.
    QTest::keyClick(&table, Qt::Key_End);
    QCOMPARE(selected(), std::size_t{10});
    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(selected(), std::size_t{10});
    QTest::keyClick(&table, Qt::Key_Home);
    QCOMPARE(selected(), std::size_t{0});
    QTest::keyClick(&table, Qt::Key_Up);
    QCOMPARE(selected(), std::size_t{0});
    // Ctrl with a region's number jumps to that region's first step, and Ctrl+End jumps to the
    // last step.
    QTest::keyClick(&table, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(selected(), std::size_t{7});
    QTest::keyClick(&table, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(selected(), std::size_t{0});
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(selected(), std::size_t{10});
    // The marks follow keyboard moves just as they follow clicks.
    QCOMPARE(form->PaintView->StepMarks(), StepPixels(*LibraryBuild({400, 300, 416, 312}, 0, true), 10));
}

void AlgorithmPanelTest::offScreenPixelsAreScrolledIntoView()
{
    ShowPanel();
    // The scene area the viewport shows, recomputed at each call.
    const auto visible = [this] { return form->PaintView->mapToScene(Viewport()->rect()).boundingRect(); };

    // Four pixels that fit the view together all come into view.
    const TRect small{600, 500, 640, 530};
    Drag(small);
    form->PaintView->SetZoom(4, QPointF(0, 0));
    const Points first = StepPixels(*LibraryBuild(small, 0, true), 0);
    const QRectF marks = AlgorithmOverlay::MarkArea(first.data(), first.size(), 4);
    // At 4x the marks start out of view, and this is asserted so that the scroll is really tested.
    QVERIFY(!visible().intersects(marks));
    Panel().SelectStep(0);
    QVERIFY(visible().contains(marks));
    // Selected again while in view, the view stays where it is.
    const QRectF before = visible();
    Panel().SelectStep(1);
    Panel().SelectStep(0);
    QCOMPARE(visible(), before);

    // Where they do not fit, the view centres on the step's own pixel.
    const TRect large{100, 100, 900, 700};
    Drag(large);
    form->PaintView->SetZoom(16, QPointF(0, 0));
    const auto library = LibraryBuild(large, 0, true);
    // A middle step of the 800 x 600 ellipse, whose pixel starts outside the zoomed view, as the
    // check below asserts.
    const std::size_t k = library->Decisions().steps.size() / 2;
    const Points pixels = StepPixels(*library, k);
    // The pixel's centre in scene coordinates, half a unit in from its top-left corner.
    const QPointF own(pixels[0].x + 0.5, pixels[0].y + 0.5);
    QVERIFY(!visible().contains(own));
    Panel().SelectStep(k);
    QVERIFY(visible().contains(own));
}

void AlgorithmPanelTest::aTrackBarChangeKeepsTheSelectedStep()
{
    ShowPanel();
    const TRect rect{100, 100, 300, 200};
    Drag(rect);
    Panel().SelectStep(40);
    form->trackRotate->setSliderPosition(60);
    // After the turn the same step stays selected, and its marks move to that step's pixels in the
    // build at 60.
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(40));
    QCOMPARE(form->PaintView->StepMarks(), StepPixels(*LibraryBuild(rect, 60, true), 40));

    // A new drag forgets it.
    Drag({50, 50, 150, 150});
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>());
    QVERIFY(form->PaintView->StepMarks().empty());
}

void AlgorithmPanelTest::playReachesTheEndAndShowsTheOutlineWhole_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("speed");

    QTest::newRow("16x12 at 0 degrees, 200 steps a second") << TRect{300, 300, 316, 312} << 0 << 200;
    // MAX_SPEED is cast to int to match the int column.
    QTest::newRow("200x100 turned by 30 degrees, fastest") << TRect{100, 100, 300, 200} << 30 << int{AlgorithmPanel::MAX_SPEED};
    // 701 x 501, dragged upward, is the largest play here; even at the fastest speed it must end
    // within the 10 s timeout below.
    QTest::newRow("701x501 dragged upward, turned by 120, fastest")
        << TRect{150, 620, 851, 119} << 120 << int{AlgorithmPanel::MAX_SPEED};
}

void AlgorithmPanelTest::playReachesTheEndAndShowsTheOutlineWhole()
{
    QFETCH(TRect, rect);
    QFETCH(int, position);
    QFETCH(int, speed);

    ShowPanel();
    form->trackRotate->setSliderPosition(position);
    Drag(rect);
    Panel().SetSpeed(speed);
    // Clicking the button, rather than calling Play, also covers the button's wiring. While the
    // play runs, the view reveals pixels step by step and hides the finished outline.
    QTest::mouseClick(&Panel().PlayButton(), Qt::LeftButton);
    QVERIFY(Panel().Playing());
    QVERIFY(form->PaintView->Revealing());
    QVERIFY(!form->PaintView->Object(form->hobjOutline)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().Playing(), 10000);
    QVERIFY(!Panel().PlayButton().isChecked());

    // At the end the outline is shown whole again, as it was before the play.
    const auto library = LibraryBuild(rect, position, true);
    QVERIFY(!form->PaintView->Revealing());
    QVERIFY(form->PaintView->Revealed().empty());
    QVERIFY(form->PaintView->Object(form->hobjOutline)->isVisible());
    // Both sides are sorted, since only which pixels are drawn matters here, not the order they
    // are drawn in.
    QCOMPARE(Sorted(form->PaintView->PixelCells()), Sorted(LibraryEveryPoint(rect, position)));
    // The selection is left on the last step the play reached.
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(library->Decisions().steps.size() - 1));
}

void AlgorithmPanelTest::dragDuringPlayStopsIt()
{
    ShowPanel();
    Drag({100, 100, 300, 200});
    // Slow enough that a stalled machine does not reach the end (113 steps).
    Panel().SetSpeed(4);
    Panel().Play();
    // Waits until at least two steps (eight pixels) are revealed, so the play has really started.
    QTRY_VERIFY(form->PaintView->Revealed().size() >= 8);
    QVERIFY(Panel().Playing());

    // The press alone must stop the play and the reveal, before any move or release.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Client({50, 50}));
    QVERIFY(!Panel().Playing());
    QVERIFY(!form->PaintView->Revealing());
    QTest::mouseMove(Viewport(), Client({250, 150}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Client({250, 150}));
    QCOMPARE(form->document.rcDrag, (TRect{50, 50, 250, 150}));
    QVERIFY(form->PaintView->Object(form->hobjOutline)->isVisible());
    QCOMPARE(OutlineOf(*form), LibraryOutline({50, 50, 250, 150}, 0, 2));
    // Gives any pending play timer 200 ms to fire; afterwards the play must still be stopped and
    // nothing revealed.
    QTest::qWait(200);
    QVERIFY(!Panel().Playing());
    QVERIFY(form->PaintView->Revealed().empty());
}

void AlgorithmPanelTest::trackBarDuringPlayGoesOnAtTheNewTurn()
{
    ShowPanel();
    const TRect rect{100, 100, 300, 200};
    Drag(rect);
    Panel().SetSpeed(4);
    Panel().Play();
    QTRY_VERIFY(form->PaintView->Revealed().size() >= 12);
    // The play keeps running through the change of turn.
    form->trackRotate->setSliderPosition(45);
    QVERIFY(Panel().Playing());
    const Points revealed = form->PaintView->Revealed();
    const auto library = LibraryBuild(rect, 45, true);
    // Everything already revealed is redrawn at the new turn: each group of four revealed pixels
    // is that step's pixels in the build at 45.
    QCOMPARE(revealed.size() % 4, std::size_t{0});
    for (std::size_t k = 0; k < revealed.size() / 4; ++k)
        QCOMPARE(Points(revealed.begin() + static_cast<std::ptrdiff_t>(4 * k),
                        revealed.begin() + static_cast<std::ptrdiff_t>(4 * k + 4)),
                 StepPixels(*library, k));
    // Stopped here so that no play timer outlives the form.
    Panel().StopPlay();
    QVERIFY(!Panel().Playing());
}

// The textbook ellipse of radii 8 and 6 dragged at (300, 300), centre
// (308, 306): each row's explanation carries the numbers of its step.
void AlgorithmPanelTest::explanationFollowsTheSelectedRow_data()
{
    QTest::addColumn<int>("row"); // -2: the header of region 2, -1: the last row
    QTest::addColumn<QStringList>("parts");
    // Region 1's header comes first, so step k of region 1 is row k + 1; after region 2's header
    // at row 8, step 7 is row 9.
    QTest::newRow("header of region 1")
        << 0
        << QStringList{"Region 1 starts at (0, 6); its first decision tests the midpoint (1, 5.5).",
                       "p = ry² − rx²·ry + rx²/4 = 36 − 64·6 + 64/4 = 36 − 384 + 16 = −332"};
    // E keeps y, so p grows by 2·ry²·x + ry² with the next x = 1: −332 + 72 + 36 = −224.
    QTest::newRow("step 0: E, with its candidates on the canvas")
        << 1
        << QStringList{"Step 0, region 1: (0, 6) is plotted; p = −332 chooses the next pixel.",
                       "Candidates: E (1, 6) (plotted) and SE (1, 5) (not plotted); midpoint tested (1, 5.5).",
                       "On the canvas, upper-right quadrant: E (309, 300), SE (309, 301), midpoint (309, 300.5).",
                       "p = −332 < 0: E.", "\np = −332 + 2·36·1 + 36 = −224\n",
                       "2·ry²·x = 2·36·1 = 72 < 2·rx²·y = 2·64·6 = 768: region 1 goes on."};
    // SE also lowers y, so 2·rx²·y with the next y = 5 is subtracted: 208 + 288 + 36 − 640 = −108.
    QTest::newRow("step 3: SE subtracts the y term")
        << 4
        << QStringList{"p = 208 ≥ 0: SE.", "Update for SE, with x and y of the next pixel: p + 2·ry²·x + ry² − 2·rx²·y",
                       "p = 208 + 2·36·4 + 36 − 2·64·5 = −108"};
    // Region 1 ends once 2·ry²·x reaches 2·rx²·y, here 504 ≥ 384 at x = 7 and y = 3.
    QTest::newRow("step 6 ends region 1")
        << 7
        << QStringList{"p = 244 + 2·36·7 + 36 − 2·64·3 = 400",
                       "2·ry²·x = 2·36·7 = 504 ≥ 2·rx²·y = 2·64·3 = 384: region 1 ends"};
    QTest::newRow("header of region 2")
        << -2
        << QStringList{"Region 2 starts at (7, 3); its first decision tests the midpoint (7.5, 2).", "= −23"};
    // In region 2 the candidates are SE and S, and SE gives p = −23 + 576 − 256 + 64 = 361.
    QTest::newRow("step 7: region 2 SE")
        << 9
        << QStringList{"Candidates: SE (8, 2) (plotted) and S (7, 2) (not plotted); midpoint tested (7.5, 2).",
                       "p = −23 + 2·36·8 − 2·64·2 + 64 = 361", "y = 2 ≥ 0: the loop goes on."};
    QTest::newRow("the last row: the loop stopped")
        << -1 << QStringList{"Step 10, region 2: (8, 0) is the last pixel plotted.", "y = −1 < 0: the loop stopped."};
}

void AlgorithmPanelTest::explanationFollowsTheSelectedRow()
{
    QFETCH(int, row);
    QFETCH(QStringList, parts);
    ShowPanel();
    Drag({300, 300, 316, 312});
    const AlgorithmStepsModel& model = Panel().Model();
    const int target = row == -2 ? model.HeaderRow(2) : row == -1 ? model.rowCount() - 1 : row;
    // Moves the current index through the selection model, as the table's own navigation does, so
    // the label must follow the current row and not only SelectStep.
    Panel().Table().selectionModel()->setCurrentIndex(model.index(target, 0), QItemSelectionModel::ClearAndSelect);
    const QLabel& label = Panel().Explanation();
    QCOMPARE(label.text(), Panel().ExplanationOfRow(target));
    for (const QString& part : parts)
        QVERIFY2(label.text().contains(part), qPrintable(label.text() + QStringLiteral("\n  lacks: ") + part));
    // The label must be plain, selectable text with an accessible name, so the "<" of an
    // inequality shows as written and the text can be copied.
    QVERIFY(label.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QVERIFY(!label.accessibleName().isEmpty());
}

// Next and Previous move one row, header rows included, by button and by
// Alt+Right / Alt+Left anywhere in the window; during a play they pause it,
// and Play goes on from there.
void AlgorithmPanelTest::nextAndPreviousMoveOneRowAndPauseAPlay()
{
    ShowPanel();
    Drag({300, 300, 316, 312});
    const auto currentRow = [this] { return Panel().Table().currentIndex().row(); };
    QVERIFY(Panel().NextButton().toolTip().contains(QStringLiteral("Alt+Right")));
    QVERIFY(Panel().PreviousButton().toolTip().contains(QStringLiteral("Alt+Left")));
    // With nothing selected, Next goes to the first row, region 1's header, and a second Next goes
    // to step 0.
    QTest::mouseClick(&Panel().NextButton(), Qt::LeftButton);
    QCOMPARE(currentRow(), 0);
    QVERIFY(Panel().Explanation().text().startsWith(QStringLiteral("Region 1 starts")));
    QTest::mouseClick(&Panel().NextButton(), Qt::LeftButton);
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(0));
    QTest::mouseClick(&Panel().PreviousButton(), Qt::LeftButton);
    QCOMPARE(currentRow(), 0);
    QTest::mouseClick(&Panel().PreviousButton(), Qt::LeftButton);
    QCOMPARE(currentRow(), 0); // stays on the first row

    // Window shortcuts reach the form only while it is active, so the test waits for that before
    // sending keys.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Focus on the canvas shows that the shortcuts work outside the panel.
    form->PaintView->setFocus();
    // A button's shortcut clicks it at the end of a short animation.
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(Panel().SelectedStep(), std::optional<std::size_t>(0));
    // From step 6, Next lands on region 2's header row, which has no candidates to draw.
    Panel().SelectStep(6);
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(currentRow(), Panel().Model().HeaderRow(2));
    QVERIFY(Panel().Explanation().text().startsWith(QStringLiteral("Region 2 starts")));
    QVERIFY(!form->PaintView->StepCandidates().has_value());
    // Previous goes back over the header to step 6.
    QTest::keyClick(form.get(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(Panel().SelectedStep(), std::optional<std::size_t>(6));

    // During a play: paused on the next row, the revealed points kept.
    Panel().SetSpeed(4);
    Panel().Play();
    QTRY_VERIFY(form->PaintView->Revealed().size() >= 8);
    // The row the play has reached when Next is clicked.
    const int playing = currentRow();
    QTest::mouseClick(&Panel().NextButton(), Qt::LeftButton);
    // Next pauses the play: it stops and its button unchecks, yet the view keeps what it has
    // revealed.
    QVERIFY(!Panel().Playing());
    QVERIFY(!Panel().PlayButton().isChecked());
    QCOMPARE(currentRow(), playing + 1);
    QVERIFY(form->PaintView->Revealing());
    const std::size_t revealed = form->PaintView->Revealed().size();
    QTest::keyClick(form.get(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(currentRow(), playing);
    // Moving while paused leaves the revealed pixels as they were.
    QCOMPARE(form->PaintView->Revealed().size(), revealed);
    Panel().Play();
    QVERIFY(Panel().Playing());
    // Play resumes from the kept reveal rather than starting over.
    QVERIFY(form->PaintView->Revealed().size() >= revealed);
    Panel().StopPlay();
}

// Step 0 of the textbook ellipse at 3200%: its candidates (309, 300) and
// (309, 301) framed, the cross on their shared edge; a turned outline
// shows none.
void AlgorithmPanelTest::candidatesAreDrawnAt32x()
{
    ShowPanel();
    Drag({300, 300, 316, 312});
    form->PaintView->SetZoom(32, QPointF(300, 300));
    Panel().SelectStep(0);
    // The canvas midpoint (309, 300.5) becomes the scene point (309.5, 301), because pixel centres
    // sit half a unit in; it lies on the edge the two candidates share.
    const AlgorithmOverlay::CandidateMarks expected{{309, 300}, {309, 301}, QPointF(309.5, 301)};
    QCOMPARE(form->PaintView->StepCandidates(), std::optional(expected));
    // Centres the view on the cross, so both candidates are on screen for the grab.
    form->PaintView->centerOn(expected.midpoint);
    QCoreApplication::processEvents();
    const QImage image = Viewport()->grab().toImage();
    const QPoint cross = form->PaintView->viewportTransform().map(expected.midpoint).toPoint();
    const auto black = [](QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; };
    // Three screen pixels below and to each side of the cross's centre must be near black, with
    // each channel under 60.
    QVERIFY2(black(image.pixel(cross + QPoint(3, 3))), qPrintable(QString::number(image.pixel(cross + QPoint(3, 3)), 16)));
    QVERIFY(black(image.pixel(cross + QPoint(-3, 3))));
    const QRect chosen = form->PaintView->viewportTransform().mapRect(QRectF(309, 300, 1, 1)).toRect();
    int dashes = 0;
    // Scans the left edge of the chosen pixel's 32-pixel square, one pixel in and two short of
    // each end, counting pixels within 40 per channel of CHOSEN_COLOR; eight or more show that its
    // frame is drawn.
    for (int y = chosen.top() + 2; y < chosen.bottom() - 2; ++y) {
        const QRgb c = image.pixel(chosen.left() + 1, y);
        const QColor colour = AlgorithmOverlay::CHOSEN_COLOR;
        dashes += std::abs(qRed(c) - colour.red()) < 40 && std::abs(qGreen(c) - colour.green()) < 40
                && std::abs(qBlue(c) - colour.blue()) < 40 ? 1 : 0;
    }
    QVERIFY2(dashes >= 8, qPrintable(QString::number(dashes)));

    // After a turn the step stays selected, but its candidates are no longer drawn, and the
    // explanation places them on the canvas before the turn.
    form->trackRotate->setSliderPosition(30);
    QCOMPARE(Panel().SelectedStep(), std::optional<std::size_t>(0));
    QVERIFY(!form->PaintView->StepCandidates().has_value());
    QVERIFY(Panel().Explanation().text().contains(QStringLiteral("On the canvas before the turn")));
}

void AlgorithmPanelTest::exportStepsWritesTheLibrarysTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    // The format follows the extension in any letter case, and an unknown extension gives CSV.
    QTest::newRow("CSV") << "steps.csv" << int(EStepsFormat::Csv);
    QTest::newRow("Markdown") << "steps.md" << int(EStepsFormat::Markdown);
    QTest::newRow("LaTeX, upper-case extension") << "steps.TEX" << int(EStepsFormat::Latex);
    QTest::newRow("another extension writes CSV") << "steps.txt" << int(EStepsFormat::Csv);
    QTest::newRow("CSV of a normalised odd leftward drag") << "normalised.csv" << int(EStepsFormat::Csv);
}

void AlgorithmPanelTest::exportStepsWritesTheLibrarysTable()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    // There is nothing to export until a rectangle is dragged.
    QVERIFY(!Panel().ExportAction().isEnabled());
    QVERIFY(form->menuFile->actions().contains(&Panel().ExportAction()));
    // The table and the file describe the ellipse as built: of the
    // rectangle normalised first when the conventions ask for it.
    const bool normalised = name.startsWith(QLatin1String("normalised"));
    // 117 to 100 is a leftward drag 17 pixels wide; because that rectangle is normalised first,
    // the expected table is built from NormalisedRect of it.
    const TRect rect = normalised ? TRect{117, 100, 100, 112} : TRect{100, 100, 116, 112};
    if (normalised)
        form->document.SetConventions({{.rectAs = ERectAs::Normalised}, false});
    // The slider stands at 30, yet the expected table is built at turn 0, so the exported steps
    // are those of the unturned ellipse.
    form->trackRotate->setSliderPosition(30);
    Drag(rect);
    QVERIFY(Panel().ExportAction().isEnabled());
    // Written also while the panel is hidden and nothing is recorded.
    QVERIFY(Panel().isHidden());
    QTemporaryDir folder;
    const QString file = folder.filePath(name);
    // An empty string means the export succeeded; otherwise it holds the error.
    QCOMPARE(Panel().ExportStepsTo(file), QString());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    std::string expected;
    QVERIFY(WriteDecisions(static_cast<EStepsFormat>(format),
                           LibraryBuild(normalised ? NormalisedRect(rect) : rect, 0, true)->Decisions(),
                           [&expected](std::string_view piece) {
                               expected += piece;
                               return true;
                           }));
    QCOMPARE(written.readAll().toStdString(), expected);
    // Only the named file is left in the folder, with no temporary file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
}

void AlgorithmPanelTest::exportStepsFailureNamesTheFileAndWritesNothing()
{
    Drag({100, 100, 300, 200});
    QTemporaryDir folder;
    const QString sub = folder.filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkdir(sub));
    // The path is a folder, which cannot be written as a file, so the export fails.
    const QString error = Panel().ExportStepsTo(sub);
    // The error has the one-line form that names the file it could not write.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write \"%1\": ").arg(sub)), qPrintable(error));
    // The failed write leaves the folder empty, with no partial or temporary file.
    QCOMPARE(QDir(sub).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// Creates the application and runs every private slot in turn; each _data function gives its test
// one run per row.
QTEST_MAIN(AlgorithmPanelTest)
#include "AlgorithmPanelTest.moc"
