// The small target: decodes a byte string into a sequence of operations on
// one ellipse, as FuzzEllipse.cpp does, but with small outlines only (radii
// up to kMaxRadius, anywhere in the int32 plane), so that it runs a thousand
// times faster. After each operation it runs the same checks, and it checks
// more of each result than the large target can afford: every build against
// the properties of OutlineDefect, every turn against the defined rotation
// of each point (RotateReference), and TurnStaysInInt32 against the turned
// points.
#include "EllipseChecks.h"
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kMaxRadius = 300;

using namespace fuzzchecks;

// A side of up to twice the largest radius and one more, either way.
std::int32_t Side(FuzzedDataProvider& in)
{
    return in.ConsumeIntegralInRange<std::int32_t>(-2 * kMaxRadius - 1, 2 * kMaxRadius + 1);
}

// A corner anywhere, near either end of the int32 range often.
std::int32_t Corner(FuzzedDataProvider& in)
{
    constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.ConsumeIntegralInRange<std::int32_t>(-2000, 2000);
    case 1:
        return kLow + in.ConsumeIntegralInRange<std::int32_t>(0, 4 * kMaxRadius);
    case 2:
        return kHigh - in.ConsumeIntegralInRange<std::int32_t>(0, 4 * kMaxRadius);
    default:
        return in.ConsumeIntegral<std::int32_t>();
    }
}

void CheckTurn(TGrapEllipse& e, const TPoint& centre, double angle)
{
    Points expected = Loop(e);
    RotateReference(expected, centre, angle);
    const bool inside = e.TurnStaysInInt32(centre, angle);
    e.Rotate(centre, angle);
    const Points turned = Loop(e);
    Require(turned == expected, "a turn differs from the defined rotation");
    if (!inside) {
        // Refused: at least one point was saturated to an end of the range.
        bool atAnEnd = false;
        for (const TPoint& p : turned)
            atAnEnd = atAnEnd || p.x == std::numeric_limits<std::int32_t>::min()
                || p.x == std::numeric_limits<std::int32_t>::max() || p.y == std::numeric_limits<std::int32_t>::min()
                || p.y == std::numeric_limits<std::int32_t>::max();
        Require(atAnEnd, "a turn said to leave the range has no point at its end");
    }
}

// One ellipse serves every run: a new one allocates and zeroes five chunks
// of 512 KiB, which under ASan cost more than all the rest of a run. Each
// run starts it as a new ellipse of its height would be (small outlines
// never need a second chunk, so there are no spare chunks to carry over).
TGrapEllipse& FreshEllipse(std::int32_t height)
{
    static TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(false);
    ellipse.ClearAll();
    ellipse.nSkip = 0;
    ellipse.nFlipBase = SaturateToInt32(std::int64_t{height} - 1);
    for (auto* array : {&ellipse.ptAll, &ellipse.ptDecimated, &ellipse.ptFlipped})
        std::vector<TPoint>().swap(*array);
    ellipse.nAll = 0;
    ellipse.nDecimated = 0;
    ellipse.nFlipped = 0;
    return ellipse;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto height = in.ConsumeIntegral<std::int32_t>();
    TGrapEllipse& e = FreshEllipse(height);
    // Inputs with an odd height record the decisions of their builds.
    e.SetRecordDecisions(height % 2 != 0);
    TRect last;
    for (int op = 0; op < 32 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
        case 1: {
            const std::int32_t left = Corner(in);
            const std::int32_t top = Corner(in);
            const std::int32_t w = Side(in);
            const std::int32_t h = Side(in);
            last = {left, top, SaturateToInt32(std::int64_t{left} + w), SaturateToInt32(std::int64_t{top} + h)};
            // The distance to the ideal ellipse (the costliest check) for
            // every point of an outline with radii up to 64, every third
            // point of a larger one; every other property for all points.
            CheckBuild(e, last, kMaxRadius, std::abs(w) > 129 || std::abs(h) > 129 ? 3 : 1);
            break;
        }
        case 2:
            // About the last rectangle's centre, as the window turns.
            CheckTurn(e, CentreOf(last), Angle(in));
            break;
        case 3:
            CheckTurn(e, {Corner(in), Corner(in)}, Angle(in));
            break;
        case 4:
            CheckExport(e, false, in.ConsumeIntegralInRange<std::int32_t>(-3, 40));
            break;
        case 5:
            CheckExport(e, true, in.ConsumeIntegralInRange<std::int32_t>(-3, 40));
            break;
        case 6: {
            const std::int32_t skip = e.nSkip;
            e.ExportAll();
            Require(e.nAll == Total(e) && e.nSkip == skip, "ExportAll count or phase");
            break;
        }
        default:
            e.ClearAll();
            Require(Total(e) == 0, "ClearAll left points");
            break;
        }
        CheckStore(e);
    }
    return 0;
}
