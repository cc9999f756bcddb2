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
TurnedArguments TurnedArgumentsExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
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
    return {nx, ny};
}

namespace {

// ceil(v) lies in the int32 range exactly when v does in (-2^31 - 1, 2^31 - 1].
constexpr double kCeilLow = -2147483649.0;
constexpr double kCeilHigh = 2147483647.0;

bool CeilFitsInt32(double v)
{
    return v > kCeilLow && v <= kCeilHigh;
}

} // namespace

TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
    // ceil, saturated to int32; inside the range it is done on integers, as
    // baseline x86-64 has no rounding instruction and a call costs more.
    const auto ceilToInt32 = [](double v) {
        if (!CeilFitsInt32(v))
            return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
        const auto truncated = static_cast<std::int64_t>(v);
        return static_cast<std::int32_t>(truncated + (static_cast<double>(truncated) < v ? 1 : 0));
    };
    const TurnedArguments turned = TurnedArgumentsExact(p, cx, cy, c, s);
    return {ceilToInt32(turned.x), ceilToInt32(turned.y)};
}

// A double evaluation first: it lies within 2^-16 of the defined argument
// (see TGrapBasic::RotateChunk), so a value at least one away from either
// end of the range is certain; only the points near or past an end take the
// defining computation.
bool TurnStaysInInt32(const TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    const auto cd = static_cast<double>(c);
    const auto sd = static_cast<double>(s);
    const auto surelyInside = [](double v) { return v >= kCeilLow + 2 && v <= kCeilHigh - 1; };
    for (std::int32_t i = 0; i < count; ++i) {
        const double dx = points[i].x - cx;
        const double dy = points[i].y - cy;
        if (surelyInside((cx + cd * dx) - sd * dy) && surelyInside((cy + sd * dx) + cd * dy))
            continue;
        const TurnedArguments turned = TurnedArgumentsExact(points[i], cx, cy, c, s);
        if (!CeilFitsInt32(turned.x) || !CeilFitsInt32(turned.y))
            return false;
    }
    return true;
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
