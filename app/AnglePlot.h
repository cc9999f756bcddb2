#pragma once

#include "OutlineDocument.h"
#include "OutlineQuality.h"

#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QThreadPool>
#include <QValueAxis>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The chart view of the angle plot: a click anywhere in the plot area asks
// for the angle under it.
class AnglePlotView final : public QChartView {
    Q_OBJECT

public:
    using QChartView::QChartView;

signals:
    void AngleClicked(double degrees);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A measure of the outline against the track bar's angle, 0 to 180
// degrees, for the current rectangle: one line for the classic turn (with
// the rounding, rectangle and axis conventions in force) and one for the
// direct trace, and a mark at the angle shown.
//
// Every angle's outlines are made and measured on a worker thread, one
// angle after the other, and each result joins the lines as it arrives, so
// a large rectangle fills the plot from the left while the window stays
// responsive. A new rectangle or new conventions cancel the run (the worker
// stops before its next angle) and start another; a turn only moves the
// mark. A click on the plot asks for that angle (AngleWanted).
class AnglePlot final : public QWidget {
    Q_OBJECT

public:
    static constexpr int LAST_POSITION = 180;

    // The measures the plot can show, in the selector's order.
    enum Measure { MeasureMaxAbs, MeasureMeanAbs, MeasureRms, MeasureBreaks, MeasureExtra, MeasureCount };

    explicit AnglePlot(QWidget* parent = nullptr);
    ~AnglePlot() override;

    // Plots the snapshot's rectangle and conventions (unless they are the
    // ones plotted or being plotted) and marks its angle; a snapshot
    // without an outline clears the plot, and so does one of a drag in
    // progress, whose plot waits for the drag's end.
    void ShowOutline(const OutlineSnapshot& snapshot);

    // The measures computed so far for each angle, per method (classic 0,
    // direct 1); for the tests and the screenshots.
    const std::vector<std::optional<std::array<TOutlineQuality, 2>>>& Results() const { return m_results; }
    bool Computing() const { return m_running != nullptr; }
    int AnglesDone() const { return m_done; }
    // The angles the worker has measured, over every run.
    std::int64_t AnglesMeasured() const { return m_measured->load(); }
    QComboBox& MeasureSwitch() { return m_measure; }
    AnglePlotView& ChartView() { return m_view; }
    const QLineSeries& Line(int method) const { return *m_lines[static_cast<std::size_t>(method)]; }

    // The value of a measure, as plotted.
    static double ValueOf(const TOutlineQuality& quality, Measure measure);

signals:
    // A click on the plot asks for this track bar position.
    void AngleWanted(int position);
    // Every angle of the current rectangle is plotted.
    void Finished();

private:
    void Start(const TRect& rect, const OutlineConventions& conventions);
    void Cancel();
    void Clear();
    void TakeResult(std::uint64_t generation, int position, const std::array<TOutlineQuality, 2>& result);
    void Replot();
    void MarkAngle(int position);

    QComboBox m_measure;
    AnglePlotView m_view;
    // Owned by the chart once added.
    std::array<QLineSeries*, 2> m_lines{};
    QLineSeries* m_mark = nullptr;
    QValueAxis* m_axisX = nullptr;
    QValueAxis* m_axisY = nullptr;
    std::optional<TRect> m_rect;
    OutlineConventions m_conventions;
    int m_position = 0;
    std::vector<std::optional<std::array<TOutlineQuality, 2>>> m_results;
    int m_done = 0;
    std::uint64_t m_generation = 0;
    // The running computation's stop flag; null when none runs.
    std::shared_ptr<std::atomic<bool>> m_running;
    std::shared_ptr<std::atomic<std::int64_t>> m_measured = std::make_shared<std::atomic<std::int64_t>>(0);
    QThreadPool m_worker;
};
