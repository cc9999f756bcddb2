/*
 * Tests the Quality panel through the main window fixture: each test drags a rectangle, sets the
 * rotation track bar and flips the panel's switches, then compares the panel's measures, the
 * document snapshot and the view's marks with what the library functions give for the same
 * rectangle and angle. LibraryQuality builds the expected measures and CompareQuality checks them
 * field by field. An outline from DragALargeOutline is large enough to go to the worker, so those
 * tests poll with timeouts and watch Measuring() and Computing(). Every test opens the panel
 * itself through ShowPanel, because a hidden panel measures nothing.
 */
#include "OutlineQuality.h"
#include "WindowTestSupport.h"

#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

// Registers TRect with QMetaType so that QTest::addColumn<TRect> and QFETCH accept it as a data
// column type.
Q_DECLARE_METATYPE(TRect)

namespace {

// The expected measures: the library's outline for the rectangle at the track-bar position,
// measured against the turned ellipse made from the same rectangle, with both going through
// TrackBarAngle so the angle is converted as the window converts it.
TOutlineQuality LibraryQuality(const TRect& rect, int position)
{
    return MeasureOutline(LibraryEveryPoint(rect, position), TTurnedEllipse::FromRect(rect, TrackBarAngle(position)));
}

// Compares each field on its own so that a failure names the field that differs. A failing
// QCOMPARE returns from this helper only, so the calling test goes on, although it is already
// marked failed.
void CompareQuality(const TOutlineQuality& got, const TOutlineQuality& expected)
{
    QCOMPARE(got.points, expected.points);
    QCOMPARE(got.distinctPixels, expected.distinctPixels);
    QCOMPARE(got.breaks, expected.breaks);
    QCOMPARE(got.largestJump, expected.largestJump);
    QCOMPARE(got.repeatedPixels, expected.repeatedPixels);
    QCOMPARE(got.extraOccurrences, expected.extraOccurrences);
    QCOMPARE(got.maxAbs, expected.maxAbs);
    QCOMPARE(got.meanAbs, expected.meanAbs);
    QCOMPARE(got.meanSigned, expected.meanSigned);
}

} // namespace

// The Quality panel: its measures against the library's for the outline on
// screen, the worker thread for large outlines, and the switches.
class QualityPanelTest : public WindowFixture {
    Q_OBJECT

private slots:
    void measuresTheOutlineShown_data();
    void measuresTheOutlineShown();
    void measuresNothingWhileHidden();
    void aLargeOutlineIsMeasuredOnTheWorker();
    void aNewerOutlineDropsTheOlderMeasurement();
    void switchesMakeTheOutlineAsTheLibraryDoes_data();
    void switchesMakeTheOutlineAsTheLibraryDoes();
    void theDirectMethodCarriesThePhaseOn();
    void undoPutsTheSwitchesBack();
    void plotsBothMethodsAgainstTheAngle();
    void aClickOnThePlotTurnsTheOutline();
    void aNewRectangleCancelsThePlot();
    void theViewMarksWhatTheSwitchesAsk_data();
    void theViewMarksWhatTheSwitchesAsk();
    void closingThePanelDropsARunningMeasurement();
    void aMethodThatCannotMakeTheOutlineIsNotTaken();

private:
    // Each test reaches the panel through the fixture's form.
    QualityPanel& Panel() const { return *form->panelQuality; }
    // A drag across the whole view at the smallest zoom: an outline of
    // tens of thousands of points.
    void DragALargeOutline()
    {
        // At the smallest zoom one screen pixel covers many document pixels, so a drag from corner
        // to corner of the viewport makes a rectangle with tens of thousands of outline points.
        form->PaintView->SetZoom(VectorImageView::MIN_ZOOM, QPointF(0, 0));
        // Both ends sit a few pixels inside the viewport, so the press and the release land on it.
        const QPoint from(2, 2);
        const QPoint to(Viewport()->width() - 3, Viewport()->height() - 3);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Viewport(), to);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
    }
    void ShowPanel()
    {
        // The dock's toggle action flips visibility, so a second call would hide the panel again;
        // the QVERIFY catches a panel that was already shown.
        Panel().toggleViewAction()->trigger();
        QVERIFY(Panel().isVisible());
    }
};

void QualityPanelTest::measuresTheOutlineShown_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    // The expected break count, with -1 meaning the count is not pinned for that row.
    QTest::addColumn<qlonglong>("breaks");
    QTest::newRow("200x100 unturned: 8-connected") << TRect{100, 100, 300, 200} << 0 << 0ll;
    QTest::newRow("300x200 turned by 30: 104 breaks") << TRect{100, 100, 400, 300} << 30 << 104ll;
    // Left is greater than Right here, so the drag runs right to left, and the rectangle is passed
    // on as dragged, not normalised.
    QTest::newRow("200x100 dragged left and down, turned by 90") << TRect{300, 100, 100, 200} << 90 << -1ll;
}

void QualityPanelTest::measuresTheOutlineShown()
{
    QFETCH(TRect, rect);
    QFETCH(int, position);
    QFETCH(qlonglong, breaks);
    ShowPanel();
    form->trackRotate->setValue(position);
    // Dragging from (Left, Top) to (Right, Bottom) keeps the row's direction, so a reversed
    // rectangle is also dragged in reverse.
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    // Checked right after the drag with no wait: an outline this small is measured before the drag
    // returns.
    QVERIFY(Panel().Shown().has_value());
    const TOutlineQuality expected = LibraryQuality(rect, position);
    CompareQuality(*Panel().Shown(), expected);
    // Pins the library's own count as well, e.g. 104 breaks for 300x200 turned by 30, so a change
    // in the library shows here and not only as a mismatch with the panel.
    if (breaks >= 0)
        QCOMPARE(expected.breaks, breaks);
    // The points field is the plain integer, and the largest distance has three decimals followed
    // by " px".
    QCOMPARE(Panel().FieldText(QualityPanel::FieldPoints), QString::number(expected.points));
    QCOMPARE(Panel().FieldText(QualityPanel::FieldMaxAbs),
             QStringLiteral("%1 px").arg(QString::number(expected.maxAbs, 'f', 3)));
}

// The panel starts hidden, so the drag measures nothing; opening the panel afterwards measures the
// outline already on screen.
void QualityPanelTest::measuresNothingWhileHidden()
{
    Drag({100, 100}, {300, 200});
    QVERIFY(!Panel().Shown().has_value());
    ShowPanel();
    QVERIFY(Panel().Shown().has_value());
    CompareQuality(*Panel().Shown(), LibraryQuality({100, 100, 300, 200}, 0));
}

void QualityPanelTest::aLargeOutlineIsMeasuredOnTheWorker()
{
    ShowPanel();
    DragALargeOutline();
    // The rectangle is read back from the document, since the view's zoom decides which document
    // rectangle the drag made.
    const TRect rect = form->document.rcDrag;
    // Makes sure the outline really exceeds SYNC_POINTS, so the worker path is the one under test.
    QVERIFY(LibraryEveryPoint(rect, 0).size() > QualityPanel::SYNC_POINTS);
    QVERIFY(Panel().Measuring());
    // Nothing is shown until the worker's result arrives.
    QVERIFY(!Panel().Shown().has_value());
    // QTRY_VERIFY_WITH_TIMEOUT processes events while it polls, which lets the worker's result be
    // delivered, for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Panel().Shown().has_value(), 20000);
    QVERIFY(!Panel().Measuring());
    CompareQuality(*Panel().Shown(), LibraryQuality(rect, 0));
}

void QualityPanelTest::aNewerOutlineDropsTheOlderMeasurement()
{
    ShowPanel();
    DragALargeOutline();
    QVERIFY(Panel().Measuring());
    // Back at zoom 1, the next drag makes a small rectangle that is measured without the worker.
    form->PaintView->SetZoom(1, QPointF(0, 0));
    Drag({100, 100}, {300, 200});
    const TRect small = form->document.rcDrag;
    // The small outline's measurement ends the large one at once.
    QVERIFY(!Panel().Measuring());
    // The wait gives the dropped worker time to finish and post its result, so the checks that
    // follow show it did not replace the small outline's measures.
    QTest::qWait(300);
    QCoreApplication::processEvents();
    QVERIFY(Panel().Shown().has_value());
    CompareQuality(*Panel().Shown(), LibraryQuality(small, 0));
}

// Each switch makes every point as the library's option does, and redraws
// at once.
void QualityPanelTest::switchesMakeTheOutlineAsTheLibraryDoes_data()
{
    // Which switch is set to index 1; the test mirrors it into the matching option field.
    QTest::addColumn<QString>("which");
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    QTest::newRow("rounding to nearest, half turn") << "rounding" << TRect{100, 100, 400, 300} << 180;
    QTest::newRow("rounding to nearest, 30 degrees") << "rounding" << TRect{100, 100, 401, 301} << 30;
    // Dragged from the lower right to the upper left, the case the normalised option is about.
    QTest::newRow("normalised, dragged up and left") << "rect" << TRect{401, 301, 100, 100} << 0;
    QTest::newRow("axis points once") << "axis" << TRect{100, 100, 116, 112} << 45;
    QTest::newRow("traced directly, 30 degrees") << "method" << TRect{100, 100, 400, 300} << 30;
    // A rectangle three pixels high, dragged upward, at position 111.
    QTest::newRow("traced directly, thin, dragged up") << "method" << TRect{400, 103, 100, 100} << 111;
}

void QualityPanelTest::switchesMakeTheOutlineAsTheLibraryDoes()
{
    QFETCH(QString, which);
    QFETCH(TRect, rect);
    QFETCH(int, position);
    ShowPanel();
    form->trackRotate->setValue(position);
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    // Options start at their defaults, and only the field of the switch under test changes.
    TOutlineOptions options;
    if (which == "rounding") {
        Panel().RoundingSwitch().setCurrentIndex(1);
        options.rounding = ERounding::Nearest;
    } else if (which == "rect") {
        Panel().RectSwitch().setCurrentIndex(1);
        options.rectAs = ERectAs::Normalised;
    } else if (which == "axis") {
        Panel().AxisSwitch().setCurrentIndex(1);
        options.axisPoints = EAxisPoints::Once;
    } else {
        Panel().MethodSwitch().setCurrentIndex(1);
        options.method = EMethod::Direct;
    }
    // The document records the same options as the switch.
    QCOMPARE(form->document.Snapshot().conventions.options, options);
    const std::vector<TPoint> expected = OutlineOf(rect, TrackBarAngle(position), options);
    const std::span<const TPoint> all = form->document.Snapshot().all;
    // The snapshot's points must match the library's in order.
    QCOMPARE(Points(all.begin(), all.end()), expected);
    // The view's cells are compared as sorted lists, so only which pixels are drawn matters, not
    // their order.
    QCOMPARE(Sorted(form->PaintView->PixelCells()), Sorted(expected));
}

// The direct method thins its loop with the phase the classic outline left,
// so a switch goes on from where the last update stopped; the switches that
// shape only the classic turn are off, and the Algorithm panel, whose table
// is the classic build's, is empty.
void QualityPanelTest::theDirectMethodCarriesThePhaseOn()
{
    ShowPanel();
    form->panelAlgorithm->toggleViewAction()->trigger();
    // Resolution 7 keeps every seventh point of the loop, so the starting phase decides which
    // points remain.
    form->editResolution->setValue(7);
    form->trackRotate->setValue(30);
    Drag({100, 100}, {300, 200});
    QVERIFY(form->panelAlgorithm->Model().rowCount() > 0);
    // The phase left by the classic build, taken before the switch.
    std::int32_t phase = form->document.Snapshot().phase;
    Panel().MethodSwitch().setCurrentIndex(1);
    const Points traced = OutlineOf(TRect{100, 100, 300, 200}, TrackBarAngle(30), {.method = EMethod::Direct});
    // The expected outline is the direct trace thinned to every seventh point, starting from that
    // phase.
    const Points expected = EveryNthOfLoop(traced, 7, phase);
    QCOMPARE(OutlineOf(*form), expected);
    // Switching the method does not move the phase.
    QCOMPARE(form->document.Snapshot().phase, phase);
    QVERIFY(!Panel().RoundingSwitch().isEnabled());
    QVERIFY(!Panel().AxisSwitch().isEnabled());
    QCOMPARE(form->panelAlgorithm->Model().rowCount(), 0);
    // Undo brings back the classic method, which enables the switches again and refills the
    // Algorithm table.
    form->actUndo.trigger();
    QVERIFY(Panel().RoundingSwitch().isEnabled());
    QVERIFY(form->panelAlgorithm->Model().rowCount() > 0);
}

void QualityPanelTest::undoPutsTheSwitchesBack()
{
    ShowPanel();
    // Resolution 3, so restarting the phase gives a thinned outline different from the one before.
    form->editResolution->setValue(3);
    Drag({100, 100}, {300, 200});
    const Points before = OutlineOf(*form);
    // Index 1 of the phase switch sets restartPhase in the document.
    Panel().PhaseSwitch().setCurrentIndex(1);
    QVERIFY(form->document.Snapshot().conventions.restartPhase);
    // With the phase restarted, the outline equals LibraryOutline's for the same rectangle and
    // resolution.
    QCOMPARE(OutlineOf(*form), LibraryOutline({100, 100, 300, 200}, 0, 3, 0));
    // A single undo restores the switch, the document flag and the outline together.
    form->actUndo.trigger();
    QCOMPARE(Panel().PhaseSwitch().currentIndex(), 0);
    QVERIFY(!form->document.Snapshot().conventions.restartPhase);
    QCOMPARE(OutlineOf(*form), before);
}

// The plot's points are the library's measures of both methods at every
// whole degree; the direct trace stays joined and within half a pixel at
// every angle, where the classic turn breaks.
void QualityPanelTest::plotsBothMethodsAgainstTheAngle()
{
    ShowPanel();
    AnglePlot& plot = Panel().Plot();
    // Counts Finished signals, so the test can wait for exactly one run to end.
    QSignalSpy finished(&plot, &AnglePlot::Finished);
    const TRect rect{100, 100, 400, 300};
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // One result per whole-degree position from 0 to LAST_POSITION, with a point on each line for
    // each of them.
    QCOMPARE(plot.AnglesDone(), AnglePlot::LAST_POSITION + 1);
    QCOMPARE(plot.Line(0).count(), AnglePlot::LAST_POSITION + 1);
    QCOMPARE(plot.Line(1).count(), AnglePlot::LAST_POSITION + 1);
    // Sampled positions include both ends of the range and angles that are not multiples of 30.
    for (const int position : {0, 30, 90, 137, 180}) {
        // Results are indexed by track-bar position; element 0 of a result holds the classic
        // measures and element 1 the direct ones.
        const auto& result = plot.Results()[static_cast<std::size_t>(position)];
        QVERIFY(result.has_value());
        const TTurnedEllipse curve = TTurnedEllipse::FromRect(rect, TrackBarAngle(position));
        const TOutlineQuality classic = MeasureOutline(OutlineOf(rect, TrackBarAngle(position)), curve);
        const TOutlineQuality direct =
            MeasureOutline(OutlineOf(rect, TrackBarAngle(position), {.method = EMethod::Direct}), curve);
        CompareQuality((*result)[0], classic);
        CompareQuality((*result)[1], direct);
        // With the default measure, a line's y value is the largest distance.
        QCOMPARE(plot.Line(0).at(position).y(), classic.maxAbs);
    }
    // The classic method at position 30 gives the same 104 breaks as the matching row of
    // measuresTheOutlineShown.
    QCOMPARE(plot.Results()[30]->at(0).breaks, 104);
    // For every position the direct trace has no breaks and stays within half a pixel.
    for (const auto& result : plot.Results()) {
        QCOMPARE(result->at(1).breaks, 0);
        QVERIFY(result->at(1).maxAbs <= 0.5);
    }
    // Choosing another measure re-plots both lines from the stored results, with no new run.
    plot.MeasureSwitch().setCurrentIndex(AnglePlot::MeasureBreaks);
    QCOMPARE(plot.Line(0).at(30).y(), 104.0);
    QCOMPARE(plot.Line(1).at(30).y(), 0.0);
}

void QualityPanelTest::aClickOnThePlotTurnsTheOutline()
{
    ShowPanel();
    AnglePlot& plot = Panel().Plot();
    QSignalSpy finished(&plot, &AnglePlot::Finished);
    Drag({100, 100}, {300, 200});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QChart* chart = plot.ChartView().chart();
    // A data point at degree 120 is mapped to chart coordinates through the first series, then to
    // the scene and then to viewport pixels, so the click lands where that angle is drawn.
    const QPointF inChart = chart->mapToPosition(QPointF(120, 0.1), chart->series().front());
    const QPoint at = plot.ChartView().mapFromScene(chart->mapToScene(inChart));
    QTest::mouseClick(plot.ChartView().viewport(), Qt::LeftButton, {}, at);
    // The click sets the track bar to that degree, and the outline is rebuilt at the window's
    // current resolution.
    QCOMPARE(form->trackRotate->value(), 120);
    QCOMPARE(OutlineOf(*form), LibraryOutline({100, 100, 300, 200}, 120, form->editResolution->value()));
    // The turn from the click is one undo step.
    form->actUndo.trigger();
    QCOMPARE(form->trackRotate->value(), 0);

    // After a typed angle the track bar shows its whole degree; a click
    // there turns to that whole degree all the same.
    form->editAngle->setValue(44.6);
    // The typed 44.6 degrees shows on the track bar as 45.
    QCOMPARE(form->trackRotate->value(), 45);
    const QPointF at45 = chart->mapToPosition(QPointF(45, 0.1), chart->series().front());
    QTest::mouseClick(plot.ChartView().viewport(), Qt::LeftButton, {},
                      plot.ChartView().mapFromScene(chart->mapToScene(at45)));
    // The click replaces the typed fraction with exactly 45, both in the document and in the angle
    // field.
    QCOMPARE(form->document.Snapshot().degrees, 45.0);
    QCOMPARE(form->editAngle->value(), 45.0);
}

// A large rectangle's run is cancelled by the next rectangle: it stops
// before its next angle, and the plot ends with the small one's measures
// only.
void QualityPanelTest::aNewRectangleCancelsThePlot()
{
    ShowPanel();
    AnglePlot& plot = Panel().Plot();
    QSignalSpy finished(&plot, &AnglePlot::Finished);
    DragALargeOutline();
    // The large rectangle starts a plot run at once.
    QVERIFY(plot.Computing());
    // Back at actual size, the next drag makes the small 20x10 rectangle.
    form->PaintView->ActualSize();
    Drag({100, 100}, {120, 110});
    // Only one Finished arrives: the cancelled run ends without one.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    const TTurnedEllipse curve = TTurnedEllipse::FromRect({100, 100, 120, 110}, 0);
    // The result at position 0 holds the small rectangle's measures, not the large one's.
    QCOMPARE(plot.Results()[0]->at(0).points, MeasureOutline(OutlineOf({100, 100, 120, 110}, 0), curve).points);
    // Both methods at every position would make 2 * (LAST_POSITION + 1) measurements; fewer shows
    // the large run stopped early.
    QVERIFY(plot.AnglesMeasured() < 2 * (AnglePlot::LAST_POSITION + 1));
    // Waits 300 ms and expects no late Finished from the cancelled run.
    QVERIFY(!finished.wait(300));
    QCOMPARE(finished.count(), 1);
}

void QualityPanelTest::theViewMarksWhatTheSwitchesAsk_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    // Whether the direct method is switched on before the drag.
    QTest::addColumn<bool>("direct");
    QTest::newRow("300x200 turned by 30, classic") << TRect{100, 100, 400, 300} << 30 << false;
    QTest::newRow("300x200 turned by 30, traced") << TRect{100, 100, 400, 300} << 30 << true;
    QTest::newRow("thin up-left drag turned by 111, classic") << TRect{400, 103, 100, 100} << 111 << false;
    QTest::newRow("16x12 unturned, classic") << TRect{100, 100, 116, 112} << 0 << false;
}

// Shading, joins and the other method's raster, each while switched on and
// the panel shown: the library's distances, breaks, repeats and rasters.
void QualityPanelTest::theViewMarksWhatTheSwitchesAsk()
{
    QFETCH(TRect, rect);
    QFETCH(int, position);
    QFETCH(bool, direct);
    ShowPanel();
    // The method is switched before the drag, so the outline is built by it from the start.
    if (direct)
        Panel().MethodSwitch().setCurrentIndex(1);
    form->trackRotate->setValue(position);
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    const QualityLayer& marks = form->PaintView->Quality();
    // With the panel shown but every mark switch off, the view marks nothing.
    QVERIFY(marks.ShadedCells().empty() && marks.BreakCount() == 0 && marks.ComparedCells().empty());

    const double angle = TrackBarAngle(position);
    // The active method's outline and the other method's, for the compare raster.
    const Points all = OutlineOf(rect, angle, {.method = direct ? EMethod::Direct : EMethod::Classic});
    const Points other = OutlineOf(rect, angle, {.method = direct ? EMethod::Classic : EMethod::Direct});
    Panel().ShadeSwitch().setChecked(true);
    Panel().JoinsSwitch().setChecked(true);
    Panel().CompareSwitch().setChecked(true);
    const TTurnedEllipse curve = TTurnedEllipse::FromRect(rect, angle);
    // One shaded cell for each point of the outline.
    QCOMPARE(marks.ShadedCells().size(), all.size());
    for (const ShadedCell& cell : marks.ShadedCells())
        QCOMPARE(cell.distance, DistanceToCurve(curve, cell.pixel).signedDistance);
    // The library's join measures give the expected counts of breaks and of repeated pixels.
    const TOutlineQuality joins = MeasureJoins(all);
    QCOMPARE(static_cast<std::int64_t>(marks.BreakCount()), joins.breaks);
    QCOMPARE(static_cast<std::int64_t>(marks.Repeats().size()), joins.repeatedPixels);
    QCOMPARE(Sorted(marks.ComparedCells()), Sorted(other));
    // Each outline becomes a set of pixel pairs; std::set keeps them sorted and drops repeats, as
    // std::set_symmetric_difference needs.
    std::set<std::pair<std::int32_t, std::int32_t>> mine;
    std::set<std::pair<std::int32_t, std::int32_t>> theirs;
    for (const TPoint& p : all)
        mine.insert({p.x, p.y});
    for (const TPoint& p : other)
        theirs.insert({p.x, p.y});
    std::vector<std::pair<std::int32_t, std::int32_t>> differing;
    // Pixels drawn by one method but not by the other, in sorted order, as the sorted view cells
    // are compared.
    std::set_symmetric_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(differing));
    QCOMPARE(Sorted(marks.DifferingCells()), differing);
    // The distance legend is shown while shading is on.
    QVERIFY(!form->PaintView->DistanceLegendArea().isEmpty());

    // Turning joins off clears the breaks but leaves the shading.
    Panel().JoinsSwitch().setChecked(false);
    QCOMPARE(marks.BreakCount(), std::size_t{0});
    QCOMPARE(marks.ShadedCells().size(), all.size());
    // Hiding the panel clears every mark and the legend, even though the switches stay checked.
    Panel().toggleViewAction()->trigger();
    QVERIFY(marks.ShadedCells().empty() && marks.ComparedCells().empty());
    QVERIFY(form->PaintView->DistanceLegendArea().isEmpty());
}

// A measurement on the worker when the panel closes goes nowhere: the view
// keeps no marks of it, and the next outline is drawn without any.
void QualityPanelTest::closingThePanelDropsARunningMeasurement()
{
    ShowPanel();
    // Shading is on, so a result that got through would leave cells in the view.
    Panel().ShadeSwitch().setChecked(true);
    DragALargeOutline();
    QVERIFY(Panel().Measuring());
    // Hiding the panel stops the measurement at once.
    Panel().toggleViewAction()->trigger();
    QVERIFY(!Panel().Measuring());
    // Gives the worker time to post a result, which must leave no marks and no shown measures.
    QTest::qWait(300);
    QCoreApplication::processEvents();
    QVERIFY(form->PaintView->Quality().ShadedCells().empty());
    QVERIFY(!Panel().Shown().has_value());
}

// The direct trace needs room at the edge of the int32 plane that the
// classic does not: there the switch goes back and the outline stays.
void QualityPanelTest::aMethodThatCannotMakeTheOutlineIsNotTaken()
{
    ShowPanel();
    // Right is 2147483647, the largest int32 value, and the rectangle is 20x10.
    const TRect edge{2147483627, 0, 2147483647, 10};
    // The classic method accepts this rectangle, while the direct one refuses it as out of the
    // plane.
    QCOMPARE(RefusalOf(edge, {}), ERefusal::None);
    QCOMPARE(RefusalOf(edge, {.method = EMethod::Direct}), ERefusal::OutOfPlane);
    // Set directly, since no drag in the view reaches the edge of the plane.
    form->SetRectangle(edge);
    const Points before = OutlineOf(*form);
    QVERIFY(!before.empty());
    // Asking for the direct method here is refused.
    Panel().MethodSwitch().setCurrentIndex(1);
    QCOMPARE(form->document.Snapshot().conventions.options.method, EMethod::Classic);
    // The switch goes back to the classic index.
    QCOMPARE(Panel().MethodSwitch().currentIndex(), 0);
    QCOMPARE(OutlineOf(*form), before);
    // Either no undo step was recorded, or the one there still holds the classic method.
    QVERIFY(!form->document.CanUndo() || form->document.Snapshot().conventions.options.method == EMethod::Classic);
}

// QTEST_MAIN with widgets creates a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(QualityPanelTest)
#include "QualityPanelTest.moc"
