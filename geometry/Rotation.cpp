#include "Rotation.h"

#include "RotationKernel.h"

#include <cmath>
#include <limits>

namespace rotation {

TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
    // ceil, saturated to int32; inside the range it is done on integers, as
    // baseline x86-64 has no rounding instruction and a call costs more.
    constexpr double int32Low = std::numeric_limits<std::int32_t>::min();
    constexpr double int32High = std::numeric_limits<std::int32_t>::max();
    const auto ceilToInt32 = [](double v) {
        if (!(v > int32Low - 1 && v <= int32High))
            return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
        const auto truncated = static_cast<std::int64_t>(v);
        return static_cast<std::int32_t>(truncated + (static_cast<double>(truncated) < v ? 1 : 0));
    };
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    const auto nx = static_cast<double>((cx + c * dx) - s * dy);
    const auto ny = static_cast<double>((cy + s * dx) + c * dy);
    return {ceilToInt32(nx), ceilToInt32(ny)};
}

void RotateFastSse2(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    RotateFast<Sse2>(points, count, cx, cy, c, s);
}

FastKernel BestFastKernel()
{
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        return &RotateFastAvx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return &RotateFastAvx2;
    return &RotateFastSse2;
}

} // namespace rotation
