// Time of the outline measures (MeasureOutline: distances to the true
// turned ellipse, breaks and repeats) of the classic outline turned by 30
// degrees, from radius 100 up to the largest admitted. Goal: the largest
// outline (5.9 million points) in under 1 s on one core.
#include "Grapellipse.h"
#include "OutlineQuality.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<TPoint> TurnedOutline(const TRect& rect, double angle)
{
    TGrapEllipse e(768);
    e.BuildFromRect(rect);
    e.Rotate(CentreOf(rect), angle);
    e.ExportAll();
    return {e.ptAll.begin(), e.ptAll.begin() + e.nAll};
}

void Radii(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t r : {100, 10000, int{TGrapEllipse::MAX_RADIUS}})
        b->Arg(r);
    b->ArgName("r");
    b->Unit(benchmark::kMillisecond);
}

void PerPoint(benchmark::State& state, std::size_t points)
{
    state.counters["points"] = static_cast<double>(points);
    state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(points) * 1e-9,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_MeasureOutline(benchmark::State& state)
{
    const auto r = static_cast<std::int32_t>(state.range(0));
    const TRect rect{0, 0, 2 * r, 2 * r};
    const double angle = RotationAngle(30);
    const std::vector<TPoint> outline = TurnedOutline(rect, angle);
    const TTurnedEllipse ellipse = TTurnedEllipse::FromRect(rect, angle);
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureOutline(outline, ellipse));
    PerPoint(state, outline.size());
}

// Only the joins (breaks, repeats, distinct pixels).
void BM_MeasureJoins(benchmark::State& state)
{
    const auto r = static_cast<std::int32_t>(state.range(0));
    const TRect rect{0, 0, 2 * r, 2 * r};
    const std::vector<TPoint> outline = TurnedOutline(rect, RotationAngle(30));
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureJoins(outline));
    PerPoint(state, outline.size());
}

} // namespace

BENCHMARK(BM_MeasureOutline)->Apply(Radii);
BENCHMARK(BM_MeasureJoins)->Apply(Radii);

BENCHMARK_MAIN();
