// Time per point of the library's three steps, for circles and 4:1
// ellipses from radius 100 up to the largest admitted.
#include "Grapellipse.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

constexpr double kThirtyDegrees = -30 * std::numbers::pi / 180;

// Arguments: the horizontal radius and the ratio of the radii.
void Radii(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t r : {100, 1023, 10000, 100000, int{TGrapEllipse::MAX_RADIUS}})
        for (const std::int64_t ratio : {1, 4})
            b->Args({r, ratio});
    b->ArgNames({"r", "ratio"});
}

TRect RectFor(const benchmark::State& state)
{
    const auto rx = static_cast<std::int32_t>(state.range(0));
    const auto ry = static_cast<std::int32_t>(state.range(0) / state.range(1));
    return {0, 0, 2 * rx, 2 * ry};
}

std::int32_t PointCount(const TGrapEllipse& e)
{
    std::int32_t total = 0;
    for (const auto& list : e.listQuadrant)
        total += e.CountList(list);
    return total;
}

void PerPoint(benchmark::State& state, const TGrapEllipse& e)
{
    const auto points = static_cast<double>(PointCount(e));
    state.counters["points"] = points;
    state.counters["ns_per_point"] =
        benchmark::Counter(points * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildFromRect(benchmark::State& state)
{
    TGrapEllipse e(768);
    const TRect rect = RectFor(state);
    for (auto _ : state) {
        e.BuildFromRect(rect);
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

// The same build with its decisions recorded, one row per step.
void BM_BuildFromRectRecording(benchmark::State& state)
{
    TGrapEllipse e(768);
    e.SetRecordDecisions(true);
    const TRect rect = RectFor(state);
    for (auto _ : state) {
        e.BuildFromRect(rect);
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

// A drag: every build is a little larger or smaller than the one before, so
// the lists grow and shrink by chunks and the last chunk's count changes.
void BM_BuildWhileDragging(benchmark::State& state)
{
    TGrapEllipse e(768);
    const TRect rect = RectFor(state);
    const TRect smaller{rect.Left, rect.Top, rect.Right - rect.Right / 8, rect.Bottom - rect.Bottom / 8};
    bool large = true;
    for (auto _ : state) {
        e.BuildFromRect(large ? rect : smaller);
        large = !large;
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

void BM_Rotate(benchmark::State& state)
{
    TGrapEllipse e(768);
    const TRect rect = RectFor(state);
    e.BuildFromRect(rect);
    bool forward = true;
    for (auto _ : state) {
        e.Rotate(CentreOf(rect), forward ? kThirtyDegrees : -kThirtyDegrees);
        forward = !forward;
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

// At multiples of 90 degrees every rotated coordinate lies next to an integer,
// where the double fast path cannot decide the rounding and the quarter-turn
// path decides it instead. The turns alternate in direction, as in BM_Rotate.
void BM_RotateRightAngles(benchmark::State& state)
{
    TGrapEllipse e(768);
    const TRect rect{0, 0, 2 * static_cast<std::int32_t>(state.range(0)), 2 * static_cast<std::int32_t>(state.range(0))};
    const double angle = -static_cast<double>(state.range(1)) * std::numbers::pi / 180;
    e.BuildFromRect(rect);
    bool forward = true;
    for (auto _ : state) {
        e.Rotate(CentreOf(rect), forward ? angle : -angle);
        forward = !forward;
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

void BM_ExportDecimated(benchmark::State& state)
{
    TGrapEllipse e(768);
    e.BuildFromRect(RectFor(state));
    for (auto _ : state) {
        e.ExportDecimated(2);
        benchmark::ClobberMemory();
    }
    PerPoint(state, e);
}

BENCHMARK(BM_BuildFromRect)->Apply(Radii);
BENCHMARK(BM_BuildFromRectRecording)->Apply(Radii);
BENCHMARK(BM_BuildWhileDragging)->Apply(Radii);
BENCHMARK(BM_Rotate)->Apply(Radii);
BENCHMARK(BM_RotateRightAngles)->Args({10000, 90})->Args({10000, 180})->ArgNames({"r", "degrees"});
BENCHMARK(BM_ExportDecimated)->Apply(Radii);

} // namespace

BENCHMARK_MAIN();
