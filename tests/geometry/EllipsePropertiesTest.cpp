#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

// Properties every rasterized outline must have, checked over all small
// rectangles and over seeded random ones (the seeds make failures
// reproducible: the failing rectangle is printed).
namespace {

constexpr std::int32_t kMax = TGrapEllipse::MAX_RADIUS;

struct Geometry {
    std::int64_t cx, cy, a, b;
};

Geometry GeometryOf(const TRect& r)
{
    const TPoint centre = CentreOf(r);
    return {centre.x, centre.y, std::abs(WidthOf(r) >> 1), std::abs(HeightOf(r) >> 1)};
}

// Checks symmetry, the closed 8-connected loop, the count, the bounding box
// and, for every `stride`-th point, the distance to the ideal ellipse.
::testing::AssertionResult HasOutlineProperties(TGrapEllipse& ellipse, const TRect& rect,
                                                std::size_t stride = 1)
{
    const Geometry g = GeometryOf(rect);
    const Quadrants q = AllQuadrants(ellipse);
    const std::size_t n = q[0].size();
    for (std::size_t k = 1; k < 4; ++k)
        if (q[k].size() != n)
            return ::testing::AssertionFailure() << "quadrant " << k << " has " << q[k].size()
                                                 << " points, quadrant 0 has " << n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t x = q[0][i].x;
        const std::int64_t y = q[0][i].y;
        const bool symmetric = q[1][i].x == 2 * g.cx - x && q[1][i].y == y
            && q[2][i].x == 2 * g.cx - x && q[2][i].y == 2 * g.cy - y && q[3][i].x == x
            && q[3][i].y == 2 * g.cy - y;
        if (!symmetric)
            return ::testing::AssertionFailure() << "not symmetric at point " << i;
    }

    const Points loop = Loop(ellipse);
    if (loop.size() != 4 * n || loop.size() % 4 != 0)
        return ::testing::AssertionFailure() << "loop of " << loop.size() << " points";
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const TPoint& p = loop[i];
        const TPoint& next = loop[(i + 1) % loop.size()];
        if (std::abs(std::int64_t{next.x} - p.x) > 1 || std::abs(std::int64_t{next.y} - p.y) > 1)
            return ::testing::AssertionFailure() << "gap after loop point " << i;
    }

    std::int64_t maxDx = 0;
    std::int64_t maxDy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t dx = q[0][i].x - g.cx;
        const std::int64_t dy = g.cy - q[0][i].y;
        if (dx < 0 || dy < 0)
            return ::testing::AssertionFailure() << "quadrant 0 point " << i << " on the wrong side";
        maxDx = std::max(maxDx, dx);
        maxDy = std::max(maxDy, dy);
        if (i % stride != 0)
            continue;
        const long double d = DistanceToEllipse(static_cast<long double>(g.a), static_cast<long double>(g.b),
                                                static_cast<long double>(dx), static_cast<long double>(dy));
        if (d > 1.0L + 1e-9L)
            return ::testing::AssertionFailure() << "offset (" << dx << ',' << dy << ") lies " << d
                                                 << " from the ideal ellipse";
    }
    // The outline spans the rectangle's full height. Sideways it stays within
    // it, but for flat ellipses it ends short of the horizontal extremes: with
    // ry = 1 the last step leaves the row y = 1 where the ideal curve crosses
    // y = 1/2. Only the 1 x 2 ellipse steps one pixel past its radius of 0.
    const std::int64_t widest = (g.a == 0 && g.b == 1) ? 1 : g.a;
    if (maxDx > widest || maxDy != g.b)
        return ::testing::AssertionFailure() << "extent (" << maxDx << ',' << maxDy << "), radii ("
                                             << g.a << ',' << g.b << ')';
    return ::testing::AssertionSuccess();
}

TEST(OutlineProperties, EverySmallRectangleInEveryDirection)
{
    TGrapEllipse ellipse(768);
    for (std::int32_t w = -41; w <= 41; ++w) {
        for (std::int32_t h = -41; h <= 41; ++h) {
            if (w == 0 || h == 0)
                continue;
            const TRect rect{-3, 7, -3 + w, 7 + h};
            ASSERT_TRUE(ellipse.BuildFromRect(rect));
            ASSERT_TRUE(HasOutlineProperties(ellipse, rect)) << ::testing::PrintToString(rect);
        }
    }
}

TEST(OutlineProperties, SeededRandomRectangles)
{
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<std::int32_t> corner(-1000000, 1000000);
    std::uniform_int_distribution<std::int32_t> size(-10000, 10000);
    TGrapEllipse ellipse(768);
    for (int i = 0; i < 300; ++i) {
        const std::int32_t left = corner(rng);
        const std::int32_t top = corner(rng);
        const std::int32_t w = size(rng);
        const std::int32_t h = size(rng);
        const TRect rect{left, top, left + w, top + h};
        if (!ellipse.BuildFromRect(rect)) {
            ASSERT_TRUE(w == 0 || h == 0);
            continue;
        }
        ASSERT_TRUE(HasOutlineProperties(ellipse, rect)) << ::testing::PrintToString(rect);
    }
}

TEST(OutlineProperties, RadiiAtTheLimit)
{
    const TRect rects[] = {
        {0, 0, 2 * kMax, 2 * kMax},
        {2 * kMax, 0, 0, 2},
        {-5, 2 * kMax, 0, 0},
        {0, 0, 2 * kMax + 1, -1},
        {1000, 1000, 1000 - 2 * kMax, 1000 + 3000},
    };
    TGrapEllipse ellipse(768);
    for (const TRect& rect : rects) {
        ASSERT_TRUE(ellipse.BuildFromRect(rect)) << ::testing::PrintToString(rect);
        EXPECT_TRUE(HasOutlineProperties(ellipse, rect, 97)) << ::testing::PrintToString(rect);
    }
}

// Wherever the original 32-bit arithmetic stays in range (both radii at most
// 1,023), the 64-bit arithmetic must give exactly the same points.
::testing::AssertionResult SameAsReference(TGrapEllipse& ellipse, std::int32_t a, std::int32_t b)
{
    ellipse.DrawShape(500, -200, a, b);
    if (AllQuadrants(ellipse) != ReferenceEllipse32(500, -200, a, b))
        return ::testing::AssertionFailure() << "radii " << a << ", " << b;
    return ::testing::AssertionSuccess();
}

TEST(ThirtyTwoBitEquivalence, AllSmallRadii)
{
    TGrapEllipse ellipse(768);
    for (std::int32_t a = 0; a <= 90; ++a)
        for (std::int32_t b = 0; b <= 90; ++b)
            ASSERT_TRUE(SameAsReference(ellipse, a, b));
}

TEST(ThirtyTwoBitEquivalence, SeededRandomRadiiAndTheCorners)
{
    TGrapEllipse ellipse(768);
    for (const auto& [a, b] : {std::pair{1023, 1023}, {1023, 0}, {0, 1023}, {1023, 1}, {1, 1023}, {1022, 1023}})
        ASSERT_TRUE(SameAsReference(ellipse, a, b));
    std::mt19937 rng(1023);
    std::uniform_int_distribution<std::int32_t> radius(0, 1023);
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(SameAsReference(ellipse, radius(rng), radius(rng)));
}

TEST(ThirtyTwoBitEquivalence, NegativeRadiiGiveTheOffsetsOfTheirMagnitudes)
{
    TGrapEllipse ellipse(768);
    ellipse.DrawShape(500, -200, -37, -81);
    EXPECT_EQ(AllQuadrants(ellipse), ReferenceEllipse32(500, -200, 37, 81));
}

} // namespace
