// Time per point of the turned outline made two ways: the classic build of
// the unturned ellipse and the turn of its pixels, and the direct trace of
// the turned curve (TraceTurnedEllipse), for circles, 4:1 ellipses and a
// thin one, turned by 30 degrees; and of the measures of each outline
// against the true curve (MeasureOutline), in the same run.
#include "DirectRaster.h"
#include "Grapellipse.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const double kAngle = RotationAngle(30);

// Arguments: the horizontal radius and the vertical one.
void Radii(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t r : {100, 1000, 10000, 100000}) {
        b->Args({r, r});
        b->Args({r, r / 4});
    }
    b->Args({1000, 1});
    b->ArgNames({"rx", "ry"});
}

TRect RectFor(const benchmark::State& state)
{
    const auto rx = static_cast<std::int32_t>(state.range(0));
    const auto ry = static_cast<std::int32_t>(state.range(1));
    return {0, 0, 2 * rx, 2 * ry};
}

void PerPoint(benchmark::State& state, std::size_t points)
{
    state.counters["points"] = static_cast<double>(points);
    state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(points) * 1e-9,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

// BuildFromRect and Rotate, the points left in the quadrant lists.
void BM_ClassicBuildTurn(benchmark::State& state)
{
    TGrapEllipse e(768);
    const TRect rect = RectFor(state);
    for (auto _ : state) {
        e.BuildFromRect(rect);
        e.Rotate(CentreOf(rect), kAngle);
        benchmark::ClobberMemory();
    }
    std::size_t points = 0;
    for (const auto& list : e.listQuadrant)
        points += static_cast<std::size_t>(e.CountList(list));
    PerPoint(state, points);
}

// The classic outline as a vector in loop order (OutlineOf, default options).
void BM_ClassicOutlineOf(benchmark::State& state)
{
    const TRect rect = RectFor(state);
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<TPoint> outline = OutlineOf(rect, kAngle);
        points = outline.size();
        benchmark::DoNotOptimize(outline.data());
    }
    PerPoint(state, points);
}

// The direct trace, a vector in loop order.
void BM_DirectTrace(benchmark::State& state)
{
    const TRect rect = RectFor(state);
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<TPoint> outline = TraceTurnedEllipse(rect, kAngle);
        points = outline.size();
        benchmark::DoNotOptimize(outline.data());
    }
    PerPoint(state, points);
}

// MeasureOutline of an outline made before the timing.
void Measure(benchmark::State& state, const std::vector<TPoint>& outline)
{
    const TTurnedEllipse curve = TTurnedEllipse::FromRect(RectFor(state), kAngle);
    for (auto _ : state) {
        const TOutlineQuality quality = MeasureOutline(outline, curve);
        benchmark::DoNotOptimize(quality.maxAbs);
    }
    PerPoint(state, outline.size());
}

void BM_MeasureClassic(benchmark::State& state)
{
    Measure(state, OutlineOf(RectFor(state), kAngle));
}

void BM_MeasureDirect(benchmark::State& state)
{
    Measure(state, TraceTurnedEllipse(RectFor(state), kAngle));
}

BENCHMARK(BM_ClassicBuildTurn)->Apply(Radii);
BENCHMARK(BM_ClassicOutlineOf)->Apply(Radii);
BENCHMARK(BM_DirectTrace)->Apply(Radii);
BENCHMARK(BM_MeasureClassic)->Apply(Radii);
BENCHMARK(BM_MeasureDirect)->Apply(Radii);

} // namespace

BENCHMARK_MAIN();
