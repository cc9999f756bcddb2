// The time of one window update, from the handler call to a finished
// synchronous repaint of the view, on the offscreen platform: a mouse move
// during a drag and a track bar step, at 1x, at 1/16x with the largest
// ellipse a drag reaches (the pointer 3,000 px outside the view), and at 32x;
// the window's default options (pixel view on), and again with the ideal
// ellipse on as well at 1x, 8x, 32x and 1/16x, where a drag at 8x and 32x
// also reaches 3,000 px past the view; and with the Algorithm panel shown
// (the ellipse then records its decisions and the table takes up each
// build), at 1x and at 1/16x with the largest ellipse. Each benchmark runs a series of
// updates and reports their median, 99th percentile and worst time.
#include "Unit1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kUpdates = 120;

std::unique_ptr<TForm1> NewForm(bool overlay = false, bool panel = false)
{
    auto form = std::make_unique<TForm1>();
    form->actIdealEllipse.setChecked(overlay);
    form->panelAlgorithm->setVisible(panel);
    form->show();
    QCoreApplication::processEvents();
    return form;
}

void Report(benchmark::State& state, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
}

// Times `update` followed by a synchronous repaint, kUpdates times.
void Measure(benchmark::State& state, TForm1& form, const std::function<void(int)>& update)
{
    // A few updates first, so that one-time work (caches filled on the first
    // paint) is not counted.
    for (int i = 0; i < 5; ++i) {
        update(i);
        form.PaintView->viewport()->repaint();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kUpdates; ++i) {
            const auto start = std::chrono::steady_clock::now();
            update(i);
            form.PaintView->viewport()->repaint();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    Report(state, ms);
    state.counters["vertices"] =
        static_cast<double>(form.PaintView->Object(form.hobjOutline)->Points().size());
}

// A drag from the view's top-left corner whose pointer ends `beyond` pixels
// past the bottom-right corner, at the given zoom.
void StartDrag(TForm1& form, double zoom, int beyond, QPoint& end)
{
    form.PaintView->SetZoom(zoom, QPointF(0, 0));
    QWidget* viewport = form.PaintView->viewport();
    end = QPoint(viewport->width() + beyond, viewport->height() + beyond);
    form.PaintViewMouseDown(&form, Qt::LeftButton, {}, 2, 2);
    form.PaintViewMouseMove(&form, Qt::LeftButton, {}, end.x(), end.y());
}

void DragMove(benchmark::State& state, double zoom, int beyond, bool overlay = false, bool panel = false)
{
    auto form = NewForm(overlay, panel);
    QPoint end;
    StartDrag(*form, zoom, beyond, end);
    Measure(state, *form, [&](int i) { form->PaintViewMouseMove(form.get(), Qt::LeftButton, {}, end.x() - i % 7, end.y() - i % 5); });
}

void TrackBarStep(benchmark::State& state, double zoom, int beyond, bool overlay = false, bool panel = false)
{
    auto form = NewForm(overlay, panel);
    QPoint end;
    StartDrag(*form, zoom, beyond, end);
    form->PaintViewMouseUp(form.get(), Qt::LeftButton, {}, end.x(), end.y());
    if (panel)
        form->panelAlgorithm->SelectStep(0);
    Measure(state, *form, [&](int i) { form->trackRotate->setSliderPosition(1 + i % 180); });
}

// With the Quality panel shown and every mark on: each update is measured
// (at once up to 20,000 points, on the worker beyond), shaded, its joins
// marked and compared with the traced curve; the plot runs on its worker.
std::unique_ptr<TForm1> NewQualityForm()
{
    auto form = NewForm();
    form->panelQuality->show();
    form->panelQuality->ShadeSwitch().setChecked(true);
    form->panelQuality->JoinsSwitch().setChecked(true);
    form->panelQuality->CompareSwitch().setChecked(true);
    QCoreApplication::processEvents();
    return form;
}

void QualityDragMove(benchmark::State& state, double zoom, int beyond)
{
    auto form = NewQualityForm();
    QPoint end;
    StartDrag(*form, zoom, beyond, end);
    Measure(state, *form, [&](int i) { form->PaintViewMouseMove(form.get(), Qt::LeftButton, {}, end.x() - i % 7, end.y() - i % 5); });
}

void QualityTrackBarStep(benchmark::State& state, double zoom, int beyond)
{
    auto form = NewQualityForm();
    QPoint end;
    StartDrag(*form, zoom, beyond, end);
    form->PaintViewMouseUp(form.get(), Qt::LeftButton, {}, end.x(), end.y());
    Measure(state, *form, [&](int i) { form->trackRotate->setSliderPosition(1 + i % 180); });
}

// At 32x the view shows a small part of an outline drawn at 1x.
void TrackBarStepZoomedIn(benchmark::State& state)
{
    auto form = NewForm();
    QPoint end;
    StartDrag(*form, 1, -100, end);
    form->PaintViewMouseUp(form.get(), Qt::LeftButton, {}, end.x(), end.y());
    form->PaintView->SetZoom(32, QPointF(end.x(), (2 + end.y()) / 2.0));
    Measure(state, *form, [&](int i) { form->trackRotate->setSliderPosition(1 + i % 180); });
}

// The machine's own jitter: a fixed piece of arithmetic (under a
// millisecond) timed the same way, about as long in all as the window
// benchmarks together. Its worst case shows the stalls that come from the
// host, not from the program.
void MachineJitter(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            double sum = 0;
            for (int k = 0; k < 1'000'000; ++k)
                sum += k * 0.5;
            benchmark::DoNotOptimize(sum);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    Report(state, ms);
    state.counters["vertices"] = 0;
}

BENCHMARK(MachineJitter)->Name("MachineJitter/arithmetic")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, zoom_1x, 1.0, -100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, zoom_1x, 1.0, -100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, zoom_1_16x_largest, 1.0 / 16, 3000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, zoom_1_16x_largest, 1.0 / 16, 3000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, zoom_1_16x_whole_outline_in_view, 1.0 / 16, -100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, zoom_32x, 32.0, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackBarStepZoomedIn)->Name("TrackBarStep/zoom_32x")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, panel_zoom_1x, 1.0, -100, false, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, panel_zoom_1x, 1.0, -100, false, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityDragMove, quality_zoom_1x, 1.0, -100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityTrackBarStep, quality_zoom_1x, 1.0, -100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityDragMove, quality_zoom_8x, 8.0, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityTrackBarStep, quality_zoom_8x, 8.0, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityTrackBarStep, quality_zoom_1_16x_largest, 1.0 / 16, 3000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, panel_zoom_1_16x_largest, 1.0 / 16, 3000, false, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, panel_zoom_1_16x_largest, 1.0 / 16, 3000, false, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, overlay_zoom_1x, 1.0, -100, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, overlay_zoom_1x, 1.0, -100, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, overlay_zoom_8x_largest, 8.0, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, overlay_zoom_8x_largest, 8.0, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, overlay_zoom_32x_largest, 32.0, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, overlay_zoom_32x_largest, 32.0, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragMove, overlay_zoom_1_16x_largest, 1.0 / 16, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrackBarStep, overlay_zoom_1_16x_largest, 1.0 / 16, 3000, true)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
