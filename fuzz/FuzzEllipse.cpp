// The large target: decodes a byte string into a sequence of operations on
// one ellipse (builds from any int32 rectangle, up to the largest radius,
// rotations by any double about any centre, the three exports with any step,
// ClearAll, DrawShape) and checks after each one what must always hold. ASan
// and UBSan watch every access and operation. Outlines of up to a million
// points make it slow (tens of runs a second); FuzzEllipseSmall.cpp covers
// small outlines fast.
#include "EllipseChecks.h"
#include "Grapellipse.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr std::int64_t kCheckedRadius = 5000;

} // namespace

using namespace fuzzchecks;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto height = in.ConsumeIntegral<std::int32_t>();
    TGrapEllipse e(height);
    // Inputs with an odd height record the decisions of their builds.
    e.SetRecordDecisions(height % 2 != 0);
    for (int op = 0; op < 48 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange<int>(0, 8)) {
        case 0: {
            const TRect rect{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
                             in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
            CheckBuild(e, rect, kCheckedRadius);
            break;
        }
        case 1:
        case 2: {
            // A rectangle anywhere with radii up to the checked size, small
            // sizes (where the special cases live) more often than large.
            const auto left = in.ConsumeIntegral<std::int32_t>();
            const auto top = in.ConsumeIntegral<std::int32_t>();
            const auto side = [&in] {
                const std::int32_t limit = std::min<std::int32_t>(2 * kCheckedRadius + 1,
                                                                  1 << in.ConsumeIntegralInRange(1, 14));
                return in.ConsumeIntegralInRange<std::int32_t>(-limit, limit);
            };
            const std::int32_t w = side();
            const std::int32_t h = side();
            CheckBuild(e, {left, top, SaturateToInt32(std::int64_t{left} + w), SaturateToInt32(std::int64_t{top} + h)},
                       kCheckedRadius);
            break;
        }
        case 3: {
            const TPoint centre{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
            const std::int64_t before = Total(e);
            e.Rotate(centre, Angle(in));
            Require(Total(e) == before, "rotation changed the count");
            break;
        }
        case 4:
            CheckExport(e, false, in.ConsumeIntegral<std::int32_t>());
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
        case 7:
            e.ClearAll();
            Require(Total(e) == 0, "ClearAll left points");
            break;
        default: {
            // Radii of any size up to just past the limit, large ones rarely.
            const auto radius = [&in] {
                const std::int32_t limit = 1 << in.ConsumeIntegralInRange(0, 21);
                return in.ConsumeIntegralInRange<std::int32_t>(-limit - 1, limit + 1);
            };
            const auto cx = in.ConsumeIntegral<std::int32_t>();
            const auto cy = in.ConsumeIntegral<std::int32_t>();
            const std::int32_t rx = radius();
            const std::int32_t ry = radius();
            e.DrawShape(cx, cy, rx, ry);
            break;
        }
        }
        CheckStore(e);
    }
    return 0;
}
