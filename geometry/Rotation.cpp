#include "Rotation.h"

#include "RotationKernel.h"

#include <cmath>

namespace rotation {

TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
    const auto ceilToInt32 = [](double v) {
        v = std::ceil(v);
        return static_cast<std::int32_t>(v < kInt32Low ? kInt32Low : (v > kInt32High ? kInt32High : v));
    };
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    const auto nx = static_cast<double>((cx + c * dx) - s * dy);
    const auto ny = static_cast<double>((cy + s * dx) + c * dy);
    return {ceilToInt32(nx), ceilToInt32(ny)};
}

std::int32_t RotateFastSse2(TPoint* points, std::int32_t count, double cx, double cy, long double c,
                            long double s)
{
    return RotateFast<Sse2>(points, count, cx, cy, c, s);
}

} // namespace rotation
