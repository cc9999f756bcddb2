/*
 * Plots two outline-quality measures against every track bar position from 0 to LAST_POSITION, one
 * line for the classic turn and one for the direct trace, and computes them on a one-thread pool.
 * ShowOutline decides whether the rectangle or conventions changed. If so, Start cancels any run,
 * clears the lines and launches a worker loop that posts each position's pair of results to
 * TakeResult on the GUI thread. A generation counter drops results from superseded runs, and a
 * per-run stop flag ends the old worker before its next angle. Replot rebuilds both lines from the
 * stored results when the measure changes, and MarkAngle redraws the dashed vertical mark up to
 * the current axis top.
 */
#include "AnglePlot.h"

#include "BackgroundPriority.h"
#include "OutlineOptions.h"
#include "Palette.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

void AnglePlotView::mousePressEvent(QMouseEvent* event)
{
    QChart* plot = chart();
    // Only a left click with at least one series present is taken; the point goes view to scene to
    // chart, then to values against the first series, which shares both axes with the others.
    if (event->button() == Qt::LeftButton && plot != nullptr && !plot->series().isEmpty()) {
        const QPointF inChart = plot->mapFromScene(mapToScene(event->position().toPoint()));
        if (plot->plotArea().contains(inChart)) {
            emit AngleClicked(plot->mapToValue(inChart, plot->series().front()).x());
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

AnglePlot::AnglePlot(QWidget* parent)
    : QWidget(parent)
    , m_view(new QChart)
{
    // With one thread, a new run's task queues behind a cancelled one rather than running beside
    // it, and the old one ends at its next angle once its stop flag is set.
    m_worker.setMaxThreadCount(1);
    // The items' order must match the Measure enum: TakeResult and Replot cast currentIndex
    // straight to Measure.
    m_measure.addItems({tr("Largest |d|"), tr("Mean |d|"), tr("RMS of d"), tr("Breaks"), tr("Extra occurrences")});
    m_measure.setAccessibleName(tr("Measure plotted against the angle"));

    QChart* chart = m_view.chart();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const std::array<QString, 2> names = {tr("Turned pixels"), tr("Traced curve")};
    const std::array<QColor, 2> colours = {Palette::OUTLINE, Palette::COMPARE};
    m_axisX = new QValueAxis;
    m_axisX->setRange(0, LAST_POSITION);
    m_axisX->setTickCount(7);
    m_axisX->setLabelFormat(QStringLiteral("%.0f"));
    m_axisX->setTitleText(tr("Angle (degrees)"));
    m_axisY = new QValueAxis;
    // The y range starts at 0 to 1 and only grows while results arrive; Clear and Replot set it
    // anew.
    m_axisY->setRange(0, 1);
    m_axisY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    // Index 0 is the classic line and 1 the direct one, the order of each result pair built in
    // Start.
    for (std::size_t method = 0; method < 2; ++method) {
        auto* line = new QLineSeries;
        line->setName(names[method]);
        line->setPen(QPen(colours[method], 2));
        chart->addSeries(line);
        line->attachAxis(m_axisX);
        line->attachAxis(m_axisY);
        m_lines[method] = line;
    }
    m_mark = new QLineSeries;
    m_mark->setPen(QPen(Palette::GRID, 1, Qt::DashLine));
    chart->addSeries(m_mark);
    m_mark->attachAxis(m_axisX);
    m_mark->attachAxis(m_axisY);
    // The mark has no name, so its legend marker is hidden.
    chart->legend()->markers(m_mark).front()->setVisible(false);

    m_view.setRenderHint(QPainter::Antialiasing);
    m_view.setMinimumHeight(200);
    m_view.setToolTip(tr("Click to turn the outline to that angle"));
    m_view.setAccessibleName(tr("Plot of the measure against the angle"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_measure);
    layout->addWidget(&m_view, 1);

    // A new measure redraws from the stored results without measuring again.
    connect(&m_measure, &QComboBox::currentIndexChanged, this, &AnglePlot::Replot);
    connect(&m_view, &AnglePlotView::AngleClicked, this, [this](double degrees) {
        // A non-finite value is ignored; any other is clamped and rounded to a position, so 181.7
        // asks for 180 and 42.5 for 43.
        if (std::isfinite(degrees))
            emit AngleWanted(static_cast<int>(std::lround(std::clamp(degrees, 0.0, double{LAST_POSITION}))));
    });
}

// A run still going is told to stop, and waited for: its results then go
// nowhere.
AnglePlot::~AnglePlot()
{
    Cancel();
    // Blocks until the worker's task returns, because that task uses this object to post its
    // results.
    m_worker.waitForDone();
}

double AnglePlot::ValueOf(const TOutlineQuality& quality, Measure measure)
{
    switch (measure) {
    case MeasureMaxAbs:
        return quality.maxAbs;
    case MeasureMeanAbs:
        return quality.meanAbs;
    case MeasureRms:
        return quality.rms;
    case MeasureBreaks:
        return static_cast<double>(quality.breaks);
    case MeasureExtra:
    case MeasureCount:
        break;
    }
    // MeasureExtra, and any value outside the enum, falls through to the extra occurrences.
    return static_cast<double>(quality.extraOccurrences);
}

void AnglePlot::ShowOutline(const OutlineSnapshot& snapshot)
{
    if (!snapshot.request) {
        Cancel();
        // Forgetting the rectangle makes the next request compare unequal and start a fresh run.
        m_rect.reset();
        Clear();
        return;
    }
    m_position = snapshot.position;
    OutlineConventions conventions = snapshot.conventions;
    // With the method forced to Classic and restartPhase off, a switch of either alone neither
    // restarts nor changes the plot.
    conventions.options.method = EMethod::Classic;
    conventions.restartPhase = false;
    if (m_rect != snapshot.request->rect || m_conventions != conventions) {
        // While a drag goes on, its rectangle changes with every move: the
        // old plot goes at once, the new one starts when the drag ends.
        if (snapshot.dragRect) {
            Cancel();
            // Clears only once per drag; with m_rect reset, the drag's final rectangle always
            // starts a run.
            if (m_rect) {
                m_rect.reset();
                Clear();
            }
            return;
        }
        Start(snapshot.request->rect, conventions);
    }
    MarkAngle(m_position);
}

// The classic line uses the conventions in force; the direct one only the
// rectangle's (rounding and axis points shape the classic turn alone). Both
// are measured against the curve of the rectangle they are built from.
void AnglePlot::Start(const TRect& rect, const OutlineConventions& conventions)
{
    Cancel();
    Clear();
    m_rect = rect;
    m_conventions = conventions;
    const TOutlineOptions classic = conventions.options;
    // The direct outline keeps only the rectangle convention; every other option takes its
    // default.
    const TOutlineOptions direct{.rectAs = classic.rectAs, .method = EMethod::Direct};
    // The reference ellipse is built from the normalised rectangle when that convention is on,
    // while the outlines get the rectangle as given.
    const TRect built = classic.rectAs == ERectAs::Normalised ? NormalisedRect(rect) : rect;
    // Each run gets its own flag, so stopping an old run can never stop the new one.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_running = stop;
    const std::uint64_t generation = ++m_generation;
    // Everything is captured by value; the counter is a shared pointer, so the worker's increments
    // reach AnglesMeasured.
    m_worker.start([this, stop, measured = m_measured, rect, built, classic, direct, generation] {
        LowerThisThreadPriority();
        // The stop flag is checked only between angles: the angle in progress is still measured
        // and posted.
        for (int position = 0; position <= LAST_POSITION && !stop->load(); ++position) {
            const double angle = RotationAngle(position);
            const TTurnedEllipse ellipse = TTurnedEllipse::FromRect(built, angle);
            const std::array<TOutlineQuality, 2> result = {MeasureOutline(OutlineOf(rect, angle, classic), ellipse),
                                                           MeasureOutline(OutlineOf(rect, angle, direct), ellipse)};
            ++*measured;
            // Queued, so TakeResult runs on this object's thread; results from a cancelled run
            // arrive with an old generation.
            QMetaObject::invokeMethod(
                this, [this, generation, position, result] { TakeResult(generation, position, result); },
                Qt::QueuedConnection);
        }
    });
}

void AnglePlot::Cancel()
{
    if (m_running)
        m_running->store(true);
    // The worker keeps its own copy of the flag; dropping this one makes Computing() report false
    // at once.
    m_running.reset();
}

void AnglePlot::Clear()
{
    // One empty slot per position, 181 in all, filled by TakeResult.
    m_results.assign(LAST_POSITION + 1, std::nullopt);
    m_done = 0;
    for (QLineSeries* line : m_lines)
        line->clear();
    m_axisY->setRange(0, 1);
    MarkAngle(m_position);
}

void AnglePlot::TakeResult(std::uint64_t generation, int position, const std::array<TOutlineQuality, 2>& result)
{
    // Results of an earlier run, or with a position outside 0 to LAST_POSITION, are dropped.
    if (generation != m_generation || position < 0 || position > LAST_POSITION)
        return;
    m_results[static_cast<std::size_t>(position)] = result;
    ++m_done;
    const auto measure = static_cast<Measure>(m_measure.currentIndex());
    double top = m_axisY->max();
    for (std::size_t method = 0; method < 2; ++method) {
        const double value = ValueOf(result[method], measure);
        m_lines[method]->append(position, value);
        // A value above the current top raises it with a tenth of headroom: 2.0 against a top of 1
        // gives 2.2.
        top = std::max(top, value * 1.1);
    }
    if (top > m_axisY->max()) {
        m_axisY->setMax(top);
        // The mark is redrawn so that it still reaches the new top.
        MarkAngle(m_position);
    }
    // Each position arrives once per run, so 181 results mean the run is complete.
    if (m_done == LAST_POSITION + 1) {
        m_running.reset();
        emit Finished();
    }
}

void AnglePlot::Replot()
{
    const auto measure = static_cast<Measure>(m_measure.currentIndex());
    std::array<QList<QPointF>, 2> points;
    double top = 0;
    for (std::size_t position = 0; position < m_results.size(); ++position) {
        if (!m_results[position])
            continue;
        for (std::size_t method = 0; method < 2; ++method) {
            const double value = ValueOf((*m_results[position])[method], measure);
            points[method].append(QPointF(static_cast<double>(position), value));
            top = std::max(top, value);
        }
    }
    // With no results, or only zeros, the range falls back to 0 to 1.
    m_axisY->setRange(0, top > 0 ? top * 1.1 : 1);
    // Breaks and extra occurrences, the enum values from MeasureBreaks on, are counts and get
    // whole-number labels.
    m_axisY->setLabelFormat(measure >= MeasureBreaks ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    for (std::size_t method = 0; method < 2; ++method)
        m_lines[method]->replace(points[method]);
    MarkAngle(m_position);
}

void AnglePlot::MarkAngle(int position)
{
    // The mark spans the y range as it is now, which is why every change of the axis top calls
    // this again.
    m_mark->replace({QPointF(position, 0), QPointF(position, m_axisY->max())});
}
