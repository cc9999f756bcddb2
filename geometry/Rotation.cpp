#include "Rotation.h"

#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)
#include "RotationKernel.h"
#endif

#include "Extended.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace rotation {

// The defined arithmetic is the x87 extended format's: a 64-bit significand.
// Where long double is that format the expression is written as it is;
// elsewhere (IEEE quad on arm64, for example) Extended rounds every step the
// same way. The cosine and sine come in already rounded by the caller's
// cosl and sinl, whose last bit may differ between C libraries.
TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
    // ceil, saturated to int32; inside the range it is done on integers, as
    // baseline x86-64 has no rounding instruction and a call costs more.
    const auto ceilToInt32 = [](double v) {
        constexpr double low = -2147483648.0;
        constexpr double high = 2147483647.0;
        if (!(v > low - 1 && v <= high))
            return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
        const auto truncated = static_cast<std::int64_t>(v);
        return static_cast<std::int32_t>(truncated + (static_cast<double>(truncated) < v ? 1 : 0));
    };
    const double dx = p.x - cx;
    const double dy = p.y - cy;
#if LDBL_MANT_DIG == 64
    const auto nx = static_cast<double>((cx + c * dx) - s * dy);
    const auto ny = static_cast<double>((cy + s * dx) + c * dy);
#else
    const Extended ec = Extended::FromLongDouble(c);
    const Extended es = Extended::FromLongDouble(s);
    const Extended ex = Extended::FromDouble(dx);
    const Extended ey = Extended::FromDouble(dy);
    const double nx = ((Extended::FromDouble(cx) + ec * ex) - es * ey).ToDouble();
    const double ny = ((Extended::FromDouble(cy) + es * ex) + ec * ey).ToDouble();
#endif
    return {ceilToInt32(nx), ceilToInt32(ny)};
}

void RotatePortable(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    for (std::int32_t i = 0; i < count; ++i)
        points[i] = RotatePointExact(points[i], cx, cy, c, s);
}

#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)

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

#else

FastKernel BestFastKernel()
{
    return &RotatePortable;
}

#endif

} // namespace rotation
