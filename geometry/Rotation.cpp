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
    return {static_cast<double>((cx + c * dx) - s * dy), static_cast<double>((cy + s * dx) + c * dy)};
#else
    const Extended ec = Extended::FromLongDouble(c);
    const Extended es = Extended::FromLongDouble(s);
    const Extended ex = Extended::FromDouble(dx);
    const Extended ey = Extended::FromDouble(dy);
    return {((Extended::FromDouble(cx) + ec * ex) - es * ey).ToDouble(),
            ((Extended::FromDouble(cy) + es * ex) + ec * ey).ToDouble()};
#endif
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

// ceil, saturated to int32; inside the range it is done on integers, as
// baseline x86-64 has no rounding instruction and a call costs more.
std::int32_t CeilToInt32(double v)
{
    if (!CeilFitsInt32(v))
        return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    const auto truncated = static_cast<std::int64_t>(v);
    return static_cast<std::int32_t>(truncated + (static_cast<double>(truncated) < v ? 1 : 0));
}

TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s)
{
    const TurnedArguments turned = TurnedArgumentsExact(p, cx, cy, c, s);
    return {CeilToInt32(turned.x), CeilToInt32(turned.y)};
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

// floor(v + 1/2), saturated to int32, without forming v + 1/2 (which can
// round). With r = ceil(v) the nearest integer is r - 1 exactly when
// v < r - 1/2; r - 1/2 is exact (|r| < 2^52), so the comparison is too, and
// a tie (v = r - 1/2) keeps r, the upper one. Testing r - v > 1/2 instead
// is wrong at v = 1/2 - 2^-54, where r - v = 1/2 + 2^-54 rounds to 1/2.
std::int32_t NearestToInt32(double v)
{
    constexpr double low = -2147483648.0;
    constexpr double high = 2147483647.0;
    if (!(v > low - 1 && v <= high))
        return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    const auto truncated = static_cast<std::int64_t>(v);
    const std::int64_t up = truncated + (static_cast<double>(truncated) < v ? 1 : 0);
    const std::int64_t nearest = v < static_cast<double>(up) - 0.5 ? up - 1 : up;
    return SaturateToInt32(nearest);
}

TPoint RotatePointNearest(const TPoint& p, double cx, double cy, long double c, long double s)
{
    const TurnedArguments v = TurnedArgumentsExact(p, cx, cy, c, s);
    return {NearestToInt32(v.x), NearestToInt32(v.y)};
}

void RotatePortableNearest(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    for (std::int32_t i = 0; i < count; ++i)
        points[i] = RotatePointNearest(points[i], cx, cy, c, s);
}

// The double evaluation v of a coordinate (cos and sin rounded to double,
// two products and two sums, never fused in this library) is within
// M*2^-50 <= 2^-16 of the defined argument (see TGrapBasic::RotateChunk).
// The nearest integer changes only at half-integers, so where v lies
// farther than 2^-15 from every one of them, and well inside the int32
// range, floor(v + 1/2) of v is the defined result; v - floor(v) is exact
// enough there (at most one rounding of 2^-53 relative). The rest take
// RotatePointNearest.
void RotateNearest(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    if (c == 1 && s == 0)
        return;
    const auto dc = static_cast<double>(c);
    const auto ds = static_cast<double>(s);
    constexpr double margin = 0x1p-15;
    constexpr double limit = 2147483000.0;
    // floor on integers: baseline x86-64 has no rounding instruction, and
    // a call per coordinate costs more than the rest of the point.
    const auto floorOf = [](double v) {
        const auto truncated = static_cast<std::int64_t>(v);
        return truncated - (static_cast<double>(truncated) > v ? 1 : 0);
    };
    const auto certain = [&](double v) {
        return std::fabs(v) < limit && std::fabs(v - static_cast<double>(floorOf(v)) - 0.5) > margin;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        const double dx = points[i].x - cx;
        const double dy = points[i].y - cy;
        const double vx = (cx + dc * dx) - ds * dy;
        const double vy = (cy + ds * dx) + dc * dy;
        if (certain(vx) && certain(vy))
            points[i] = {static_cast<std::int32_t>(floorOf(vx + 0.5)), static_cast<std::int32_t>(floorOf(vy + 0.5))};
        else
            points[i] = RotatePointNearest(points[i], cx, cy, c, s);
    }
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
