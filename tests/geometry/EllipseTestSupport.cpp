/*
 * Provides gtest printers for points and rectangles, a 32-bit midpoint ellipse as reference, and
 * helpers that flatten TGrapEllipse's chunked quadrant lists and exported loop into plain point
 * vectors. A long-double distance from a point to an axis-aligned ellipse comes from a bisection
 * root.
 */
#include "EllipseTestSupport.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << '(' << p.x << ',' << p.y << ')';
}

void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "rect(" << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}

Quadrants ReferenceEllipse32(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry)
{
    Quadrants q;
    // At radii of 1023 the largest term, 2*rx2*y = 2*1046529*1023 = 2,141,198,334, still fits in
    // int32; at 1024 it reaches 2^31 and overflows.
    const std::int32_t rx2 = rx * rx;
    const std::int32_t ry2 = ry * ry;
    std::int32_t x = 0;
    std::int32_t y = ry;
    const auto plot = [&] {
        // Quadrant order is right-up, left-up, left-down, right-down. Points with x == 0 or y == 0
        // are pushed into more than one list.
        q[0].push_back({cx + x, cy - y});
        q[1].push_back({cx - x, cy - y});
        q[2].push_back({cx - x, cy + y});
        q[3].push_back({cx + x, cy + y});
    };
    // The quarter of rx2 is truncated by integer division.
    std::int32_t p = ry2 - rx2 * ry + rx2 / 4;
    // The first region runs while the outline's slope is shallower than 1.
    while (2 * ry2 * x < 2 * rx2 * y) {
        plot();
        if (p < 0) {
            x += 1;
            const std::int32_t inc = 2 * ry2 * x + ry2;
            p += inc;
        } else {
            x += 1;
            y -= 1;
            const std::int32_t inc = 2 * ry2 * x + ry2 - 2 * rx2 * y;
            p += inc;
        }
    }
    // The second region's decision is taken at the midpoint (x+0.5, y-1) in double, then truncated
    // toward zero.
    const double exact = double(ry2) * (x + 0.5) * (x + 0.5) + double(rx2) * (y - 1) * (y - 1)
        - double(rx2) * double(ry2);
    p = static_cast<std::int32_t>(exact);
    // Runs until y drops below 0, so the y == 0 point is plotted. With rx = ry = 0 the first loop
    // is skipped and the centre is plotted once per quadrant.
    while (y >= 0) {
        plot();
        if (p > 0) {
            y -= 1;
            const std::int32_t inc = rx2 - 2 * rx2 * y;
            p += inc;
        } else {
            y -= 1;
            x += 1;
            const std::int32_t inc = 2 * ry2 * x - 2 * rx2 * y + rx2;
            p += inc;
        }
    }
    return q;
}

Points QuadrantPoints(const TGrapEllipse& ellipse, std::size_t quadrant)
{
    Points out;
    // Only the first nCount entries of each chunk are used, and chunks are joined in list order.
    for (const auto& chunk : ellipse.listQuadrant[quadrant])
        out.insert(out.end(), chunk->pt.begin(), chunk->pt.begin() + chunk->nCount);
    return out;
}

Quadrants AllQuadrants(const TGrapEllipse& ellipse)
{
    return {QuadrantPoints(ellipse, 0), QuadrantPoints(ellipse, 1), QuadrantPoints(ellipse, 2),
            QuadrantPoints(ellipse, 3)};
}

Points Exported(const std::vector<TPoint>& array, std::int32_t count)
{
    // count must not exceed array.size().
    return {array.begin(), array.begin() + count};
}

Points Loop(TGrapEllipse& ellipse)
{
    // ExportAll has to run first to fill ptAll and nAll.
    ellipse.ExportAll();
    return Exported(ellipse.ptAll, ellipse.nAll);
}

namespace {

// Root of (r0*z0/(s + r0))^2 + (z1/(s + 1))^2 = 1 by bisection; see
// D. Eberly, "Distance from a Point to an Ellipse, an Ellipsoid, or a
// Hyperellipsoid".
long double EllipseRoot(long double r0, long double z0, long double z1, long double g)
{
    const long double n0 = r0 * z0;
    long double s0 = z1 - 1;
    // The bracket is [z1-1, hypot(n0,z1)-1], or [z1-1, 0] when the point lies inside (g < 0).
    long double s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1;
    long double s = 0;
    for (int i = 0; i < 20000; ++i) {
        s = (s0 + s1) / 2;
        // Stops once the midpoint equals an end, meaning no representable value lies between them.
        // The 20,000 steps are only a cap.
        if (s == s0 || s == s1)
            break;
        const long double ratio0 = n0 / (s + r0);
        const long double ratio1 = z1 / (s + 1);
        g = ratio0 * ratio0 + ratio1 * ratio1 - 1;
        // A positive g means s is still too small, so the lower end moves up.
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
    // Symmetry folds the point into the first quadrant, and the swap makes a the major semi-axis.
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
            if (g == 0)
                return 0;
            const long double r0 = (a / b) * (a / b);
            const long double s = EllipseRoot(r0, z0, z1, g);
            // The closest point on the ellipse is computed from the root s.
            const long double x0 = r0 * px / (s + r0);
            const long double x1 = py / (s + 1);
            return std::hypot(x0 - px, x1 - py);
        }
        // When px == 0 the nearest point is the minor vertex (0, b).
        return std::fabs(py - b);
    }
    const long double numer = a * px;
    const long double denom = a * a - b * b;
    // When py == 0 and a*px < a²-b², the nearest point lies off the axis. Otherwise it is the
    // vertex (a, 0).
    if (numer < denom) {
        const long double xde = numer / denom;
        const long double x0 = a * xde;
        const long double x1 = b * std::sqrt(1 - xde * xde);
        return std::hypot(x0 - px, x1);
    }
    return std::fabs(px - a);
}
