/*
 * Gives the ellipse tests reference results and checks: a midpoint ellipse rasteriser in 32-bit or
 * 128-bit integers, helpers that flatten a TGrapEllipse's quadrant chunks and exported loop into
 * point lists, a distance from a point to the ideal ellipse, and OutlineDefect, which returns an
 * empty string for an outline that passes and otherwise a description of its first defect.
 * OutlineDefect calls ExportAll through Loop, so it changes the ellipse it checks. RotateReference
 * rotates points with each product and sum rounded to a 64-bit significand, in the manner of x87
 * extended arithmetic, even where long double is wider. ScaledCount lets an environment variable
 * shrink the tests' loop counts.
 */
#include "EllipseTestSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <sstream>
#include <utility>

// ELLIPSE_TEST_WORK must be a whole decimal from 1 to 100, and anything else gives the full count;
// with full 1000 and "25" the result is 250, and with full 3 and "10" the product rounds down to 0
// and is raised to 1.
int ScaledCount(int full)
{
    const char* text = std::getenv("ELLIPSE_TEST_WORK");
    if (text == nullptr)
        return full;
    char* end = nullptr;
    const long percent = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || percent < 1 || percent > 100)
        return full;
    return std::max(1, static_cast<int>(static_cast<long long>(full) * percent / 100));
}

double TrackBarAngle(int position)
{
    // Degrees become radians with the sign flipped, computed in long double and rounded once to
    // double: position 90 gives -pi/2.
    return static_cast<double>(static_cast<long double>(-position) * std::numbers::pi * (1.0L / 180));
}

void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << '(' << p.x << ',' << p.y << ')';
}

void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "rect(" << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}

template <class Int>
Quadrants ReferenceEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry)
{
    Quadrants q;
    const Int rx2 = Int{rx} * rx;
    const Int ry2 = Int{ry} * ry;
    Int x = 0;
    Int y = ry;
    const auto plot = [&] {
        const auto xr = static_cast<std::int32_t>(cx + x);
        const auto xl = static_cast<std::int32_t>(cx - x);
        const auto yu = static_cast<std::int32_t>(cy - y);
        const auto yd = static_cast<std::int32_t>(cy + y);
        q[0].push_back({xr, yu});
        q[1].push_back({xl, yu});
        q[2].push_back({xl, yd});
        q[3].push_back({xr, yd});
    };
    // rx2 / 4 truncates; for rx 2, ry 1 the start is 1 - 4 + 1 = -2, and the steps plot offsets
    // (0,1) and (1,1), then move to (2,0) with p = 6, where 2·ry2·x = 4 is no longer below 2·rx2·y
    // = 0.
    Int p = ry2 - rx2 * ry + rx2 / 4;
    while (2 * ry2 * x < 2 * rx2 * y) {
        plot();
        if (p < 0) {
            x += 1;
            const Int inc = 2 * ry2 * x + ry2;
            p += inc;
        } else {
            x += 1;
            y -= 1;
            const Int inc = 2 * ry2 * x + ry2 - 2 * rx2 * y;
            p += inc;
        }
    }
    // ry^2 (x + 1/2)^2 + rx^2 (y - 1)^2 - rx^2 ry^2, exactly, truncated.
    const Int128 twoX1 = 2 * Int128{x} + 1;
    const Int128 p4 = Int128{ry2} * twoX1 * twoX1 + 4 * Int128{rx2} * (Int128{y} - 1) * (Int128{y} - 1)
        - 4 * Int128{rx2} * Int128{ry2};
    p = static_cast<Int>(p4 / 4);
    // Region two plots down to y = 0 and stops once y becomes -1; in the example it plots (2,0)
    // and stops.
    while (y >= 0) {
        plot();
        if (p > 0) {
            y -= 1;
            const Int inc = rx2 - 2 * rx2 * y;
            p += inc;
        } else {
            y -= 1;
            x += 1;
            const Int inc = 2 * ry2 * x - 2 * rx2 * y + rx2;
            p += inc;
        }
    }
    return q;
}

Quadrants ReferenceEllipse32(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry)
{
    return ReferenceEllipse<std::int32_t>(cx, cy, rx, ry);
}

Quadrants ReferenceEllipseExact(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry)
{
    return ReferenceEllipse<Int128>(cx, cy, rx, ry);
}

// Each chunk's first nCount points are taken, in the list's order; entries of pt past nCount are
// ignored.
Points QuadrantPoints(const TGrapEllipse& ellipse, std::size_t quadrant)
{
    Points out;
    for (const auto& chunk : ellipse.listQuadrant[quadrant])
        out.insert(out.end(), chunk->pt.begin(), chunk->pt.begin() + chunk->nCount);
    return out;
}

Quadrants AllQuadrants(const TGrapEllipse& ellipse)
{
    return {QuadrantPoints(ellipse, 0), QuadrantPoints(ellipse, 1), QuadrantPoints(ellipse, 2),
            QuadrantPoints(ellipse, 3)};
}

// The count must not exceed the vector's size.
Points Exported(const std::vector<TPoint>& array, std::int32_t count)
{
    return {array.begin(), array.begin() + count};
}

Points Loop(TGrapEllipse& ellipse)
{
    // ExportAll fills ptAll and nAll, so the ellipse is changed by this call.
    ellipse.ExportAll();
    return Exported(ellipse.ptAll, ellipse.nAll);
}

namespace {

// Root of (r0*z0/(s + r0))^2 + (z1/(s + 1))^2 = 1 by bisection; see
// D. Eberly, "Distance from a Point to an Ellipse, an Ellipsoid, or a
// Hyperellipsoid".
long double EllipseRoot(long double r0, long double z0, long double z1, long double g)
{
    // The bracket starts at z1 - 1 and, for a point outside (g not negative), at hypot(n0, z1) -
    // 1, else at 0; g only picks the bracket and is then reused for each midpoint's value.
    const long double n0 = r0 * z0;
    long double s0 = z1 - 1;
    long double s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1;
    long double s = 0;
    for (int i = 0; i < 20000; ++i) {
        s = (s0 + s1) / 2;
        // The search stops when the midpoint equals an end, so no further long double lies between
        // them, when g is exactly zero, or after 20000 halvings.
        if (s == s0 || s == s1)
            break;
        const long double ratio0 = n0 / (s + r0);
        const long double ratio1 = z1 / (s + 1);
        g = ratio0 * ratio0 + ratio1 * ratio1 - 1;
        if (g > 0)
            s0 = s;
        else if (g < 0)
            s1 = s;
        else
            break;
    }
    return s;
}

} // namespace

long double DistanceToEllipse(long double a, long double b, long double px, long double py)
{
    // The ellipse is symmetric in both axes, so the point is folded into the first quadrant, and
    // the swap makes a the longer radius, along x.
    px = std::fabs(px);
    py = std::fabs(py);
    if (a < b) {
        std::swap(a, b);
        std::swap(px, py);
    }
    if (b == 0) // a segment on the x axis
        return std::hypot(std::max(0.0L, px - a), py);
    if (py > 0) {
        if (px > 0) {
            const long double z0 = px / a;
            const long double z1 = py / b;
            const long double g = z0 * z0 + z1 * z1 - 1;
            // A point exactly on the curve is at distance 0, and the root search is skipped.
            if (g == 0)
                return 0;
            const long double r0 = (a / b) * (a / b);
            const long double s = EllipseRoot(r0, z0, z1, g);
            // The closest point on the curve follows from the root s; its distance to the point is
            // the result.
            const long double x0 = r0 * px / (s + r0);
            const long double x1 = py / (s + 1);
            return std::hypot(x0 - px, x1 - py);
        }
        // A point on the y axis, after the swap, is nearest to the vertex (0, b).
        return std::fabs(py - b);
    }
    const long double numer = a * px;
    const long double denom = a * a - b * b;
    // On the x axis the closest point leaves the axis while a·px < a² - b²; for a 5, b 3, px 0
    // this gives xde 0 and the point (0, 3), at distance 3; otherwise the vertex (a, 0) is
    // nearest.
    if (numer < denom) {
        const long double xde = numer / denom;
        const long double x0 = a * xde;
        const long double x1 = b * std::sqrt(1 - xde * xde);
        return std::hypot(x0 - px, x1);
    }
    return std::fabs(px - a);
}

std::string OutlineDefect(TGrapEllipse& ellipse, const TRect& rect, std::size_t stride)
{
    const TPoint centre = CentreOf(rect);
    const std::int64_t cx = centre.x;
    const std::int64_t cy = centre.y;
    // The radii are half the rectangle's width and height, shifted first and then made positive.
    const std::int64_t a = std::abs(WidthOf(rect) >> 1);
    const std::int64_t b = std::abs(HeightOf(rect) >> 1);
    std::ostringstream defect;

    const Quadrants q = AllQuadrants(ellipse);
    const std::size_t n = q[0].size();
    for (std::size_t k = 1; k < 4; ++k)
        if (q[k].size() != n) {
            defect << "quadrant " << k << " has " << q[k].size() << " points, quadrant 0 has " << n;
            return defect.str();
        }
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t x = q[0][i].x;
        const std::int64_t y = q[0][i].y;
        // Quadrants 1 and 2 mirror x about cx, and quadrants 2 and 3 mirror y about cy, point by
        // point at the same index.
        const bool symmetric = q[1][i].x == 2 * cx - x && q[1][i].y == y && q[2][i].x == 2 * cx - x
            && q[2][i].y == 2 * cy - y && q[3][i].x == x && q[3][i].y == 2 * cy - y;
        if (!symmetric) {
            defect << "not symmetric at point " << i;
            return defect.str();
        }
    }

    const Points loop = Loop(ellipse);
    if (loop.size() != 4 * n) {
        defect << "loop of " << loop.size() << " points for " << n << " per quadrant";
        return defect.str();
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const TPoint& p = loop[i];
        const TPoint& next = loop[(i + 1) % loop.size()];
        // Consecutive loop points, including the last and the first, must differ by at most 1 in
        // each axis, so the loop is 8-connected and closed.
        if (std::abs(std::int64_t{next.x} - p.x) > 1 || std::abs(std::int64_t{next.y} - p.y) > 1) {
            defect << "gap after loop point " << i;
            return defect.str();
        }
    }

    std::int64_t maxDx = 0;
    std::int64_t maxDy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t dx = q[0][i].x - cx;
        const std::int64_t dy = cy - q[0][i].y;
        // Quadrant 0 lies right of and above the centre, so both offsets must be non-negative.
        if (dx < 0 || dy < 0) {
            defect << "quadrant 0 point " << i << " on the wrong side";
            return defect.str();
        }
        maxDx = std::max(maxDx, dx);
        maxDy = std::max(maxDy, dy);
        // Only every stride-th point has its distance checked; stride must be at least 1.
        if (i % stride != 0)
            continue;
        const long double d = DistanceToEllipse(static_cast<long double>(a), static_cast<long double>(b),
                                                static_cast<long double>(dx), static_cast<long double>(dy));
        // A point may lie up to one pixel from the ideal curve, with 1e-9 allowed for rounding.
        if (d > 1.0L + 1e-9L) {
            defect << "offset (" << dx << ',' << dy << ") lies " << static_cast<double>(d)
                   << " from the ideal ellipse";
            return defect.str();
        }
    }
    // The outline spans the rectangle's full height. Sideways it stays within
    // it, but for flat ellipses it ends short of the horizontal extremes: with
    // ry = 1 the last step leaves the row y = 1 where the ideal curve crosses
    // y = 1/2. Only the 1 x 2 ellipse steps one pixel past its radius of 0.
    const std::int64_t widest = (a == 0 && b == 1) ? 1 : a;
    // With a 0 and b 1 the outline may reach dx 1; otherwise the widest offset may not pass a, and
    // the highest must equal b.
    if (maxDx > widest || maxDy != b)
        defect << "extent (" << maxDx << ',' << maxDy << "), radii (" << a << ',' << b << ')';
    return defect.str();
}

namespace {

#if LDBL_MANT_DIG == 64

// The x87 extended format itself.
long double Product64(long double a, long double b)
{
    // Where long double already has a 64-bit significand, each operation rounds as needed by
    // itself.
    return a * b;
}

long double Sum64(long double a, long double b)
{
    return a + b;
}

long double Round64(long double v)
{
    return v;
}

#else

// The x87 extended format's roundings from a wider long double (IEEE quad):
// each exact result is held as a rounded value and its exact error (Knuth's
// sum, a fused product), and rounded once to a 64-bit significand with ties
// to even. The midpoints of the 64-bit grid are quad numbers, so the rounded
// value decides the direction, and only on a midpoint does the error's sign.
long double RoundTo64(long double v, long double error)
{
    if (v == 0)
        return v;
    int exponent = 0;
    // frexp and ldexp move the magnitude into [2^63, 2^64), so its whole part is the 64-bit
    // significand and rest is the part to round off.
    const long double scaled = std::ldexp(std::frexp(std::fabs(v), &exponent), 64);
    long double whole = std::trunc(scaled);
    const long double rest = scaled - whole;
    // The error moves the exact result away from zero when its sign matches v's, which resolves a
    // tie upwards, an opposite error resolves it downwards, and a zero error leaves ties to even.
    const bool errorUp = error != 0 && (error > 0) == (v > 0);
    const bool errorDown = error != 0 && !errorUp;
    if (rest > 0.5L || (rest == 0.5L && (errorUp || (!errorDown && std::fmod(whole, 2.0L) != 0))))
        whole += 1;
    return std::copysign(std::ldexp(whole, exponent - 64), v);
}

long double Product64(long double a, long double b)
{
    const long double p = a * b;
    // fma gives the exact error of the rounded product, as p's rounding leaves it.
    return RoundTo64(p, std::fma(a, b, -p));
}

long double Sum64(long double a, long double b)
{
    const long double s = a + b;
    const long double bPart = s - a;
    // The two-sum error is exact, so s plus it equals a + b.
    return RoundTo64(s, (a - (s - bPart)) + (b - bPart));
}

long double Round64(long double v)
{
    return RoundTo64(v, 0);
}

#endif

} // namespace

void RotateReference(Points& points, const TPoint& centre, double angle)
{
    // A non-finite angle leaves the points as they are.
    if (!std::isfinite(angle))
        return;
    // The cosine and sine are rounded to 64-bit significands before use, as the other operands
    // are.
    const long double c = Round64(std::cos(static_cast<long double>(angle)));
    const long double s = Round64(std::sin(static_cast<long double>(angle)));
    const double cx = centre.x;
    const double cy = centre.y;
    const auto ceilToInt32 = [](double v) {
        v = std::ceil(v);
        // Ceilings beyond the int32 range are clamped to its ends rather than converted.
        return v < -2147483648.0 ? INT32_MIN : v > 2147483647.0 ? INT32_MAX : static_cast<std::int32_t>(v);
    };
    for (TPoint& p : points) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        // Each point becomes centre + (c·dx - s·dy, s·dx + c·dy), each step rounded to 64 bits and
        // then to double; an angle of 0 gives c 1 and s 0 and leaves the point where it was.
        const auto x = static_cast<double>(Sum64(Sum64(cx, Product64(c, dx)), -Product64(s, dy)));
        const auto y = static_cast<double>(Sum64(Sum64(cy, Product64(s, dx)), Product64(c, dy)));
        p = {ceilToInt32(x), ceilToInt32(y)};
    }
}

Points ClassicOutline(const TRect& rect, int position)
{
    TGrapEllipse ellipse(768);
    // A rectangle the ellipse cannot be built from gives an empty outline.
    if (!ellipse.BuildFromRect(rect))
        return {};
    // Position 0 skips the rotation, so the outline is the unrotated one.
    if (position != 0)
        ellipse.Rotate(CentreOf(rect), RotationAngle(position));
    return Loop(ellipse);
}
