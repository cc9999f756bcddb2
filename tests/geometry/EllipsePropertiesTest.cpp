/*
 * Checks rasterized outlines in two ways. OutlineDefect judges each outline that BuildFromRect
 * makes, over every small rectangle in all four corner orders, over seeded random rectangles and
 * over rectangles whose sides reach the radius limit. DrawShape is then compared quadrant by
 * quadrant with ReferenceEllipse32 for radii small enough that its 32-bit sums stay in range. One
 * TGrapEllipse is reused across each test's calls.
 */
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

::testing::AssertionResult HasOutlineProperties(TGrapEllipse& ellipse, const TRect& rect,
                                                std::size_t stride = 1)
{
    // OutlineDefect reports a defect as a non-empty message, which becomes the failure text.
    const std::string defect = OutlineDefect(ellipse, rect, stride);
    if (defect.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << defect;
}

TEST(OutlineProperties, EverySmallRectangleInEveryDirection)
{
    TGrapEllipse ellipse(768);
    // Negative w or h put Right left of Left or Bottom above Top, so all four corner orders are
    // covered: 82 values each, 6,724 rectangles, with a corner off the origin.
    for (std::int32_t w = -41; w <= 41; ++w) {
        for (std::int32_t h = -41; h <= 41; ++h) {
            // Zero-width or zero-height rectangles are skipped, because the next line requires a
            // successful build.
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
    // The fixed seed makes the sequence, and so any printed failing rectangle, repeatable.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<std::int32_t> corner(-1000000, 1000000);
    std::uniform_int_distribution<std::int32_t> size(-10000, 10000);
    TGrapEllipse ellipse(768);
    const int count = ScaledCount(300);
    for (int i = 0; i < count; ++i) {
        const std::int32_t left = corner(rng);
        const std::int32_t top = corner(rng);
        const std::int32_t w = size(rng);
        const std::int32_t h = size(rng);
        const TRect rect{left, top, left + w, top + h};
        if (!ellipse.BuildFromRect(rect)) {
            // A failed build is allowed only for a degenerate rectangle.
            ASSERT_TRUE(w == 0 || h == 0);
            continue;
        }
        ASSERT_TRUE(HasOutlineProperties(ellipse, rect)) << ::testing::PrintToString(rect);
    }
}

TEST(OutlineProperties, RadiiAtTheLimit)
{
    // Sides of 2*kMax (or 2*kMax+1) in either direction and corner order push the radii to kMax.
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
        // EXPECT rather than ASSERT, so every limit rectangle is reported.
        EXPECT_TRUE(HasOutlineProperties(ellipse, rect, 97)) << ::testing::PrintToString(rect);
    }
}

// Wherever the original 32-bit arithmetic stays in range (both radii at most
// 1,023), the 64-bit arithmetic must give exactly the same points.
::testing::AssertionResult SameAsReference(TGrapEllipse& ellipse, std::int32_t a, std::int32_t b)
{
    // The centre stays at (500, -200), and all four quadrant lists must match in order and in
    // count.
    ellipse.DrawShape(500, -200, a, b);
    if (AllQuadrants(ellipse) != ReferenceEllipse32(500, -200, a, b))
        return ::testing::AssertionFailure() << "radii " << a << ", " << b;
    return ::testing::AssertionSuccess();
}

TEST(ThirtyTwoBitEquivalence, AllSmallRadii)
{
    TGrapEllipse ellipse(768);
    // 91 × 91 = 8,281 pairs, including zero radii.
    for (std::int32_t a = 0; a <= 90; ++a)
        for (std::int32_t b = 0; b <= 90; ++b)
            ASSERT_TRUE(SameAsReference(ellipse, a, b));
}

TEST(ThirtyTwoBitEquivalence, SeededRandomRadiiAndTheCorners)
{
    TGrapEllipse ellipse(768);
    // Radii of 1023 and near it are the largest the reference handles without overflow.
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
    // The reference is given the magnitudes 37 and 81, so the sign of the radii must not change
    // any point.
    ellipse.DrawShape(500, -200, -37, -81);
    EXPECT_EQ(AllQuadrants(ellipse), ReferenceEllipse32(500, -200, 37, 81));
}

} // namespace
