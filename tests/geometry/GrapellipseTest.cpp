/*
 * Tests TGrapEllipse, which rasterizes the ellipse inscribed in a rectangle with the midpoint
 * algorithm into four quadrant lists, each running from the top or bottom of the ellipse to its
 * left or right end, and leaves the inherited list empty. The exports walk the quadrants as one
 * closed loop, reversing quadrants 0 and 2, so decimation with its shared nSkip phase, the flip
 * and Rotate all apply to that loop. A rectangle with no width, no height, a radius past
 * MAX_RADIUS or an outline past the int32 plane is refused and keeps the previous quadrants.
 * RefusalOf names the reason without building.
 */
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMax = TGrapEllipse::MAX_RADIUS;

// Quadrant 0 of the 8x4 rectangle, with centre (4, 2) and radii 4 and 2. Quadrant 1 mirrors it as
// 8 - x, quadrant 2 also mirrors y as 4 - y, and quadrant 3 mirrors only y.
const Points kQ0Of8x4 = {{4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 2}};
const Points kQ1Of8x4 = {{4, 0}, {3, 0}, {2, 0}, {1, 1}, {0, 2}};
const Points kQ2Of8x4 = {{4, 4}, {3, 4}, {2, 4}, {1, 3}, {0, 2}};
const Points kQ3Of8x4 = {{4, 4}, {5, 4}, {6, 4}, {7, 3}, {8, 2}};

// Each row names a rectangle by what it exercises and gives the points that
// quadrant 0 (and, where listed, quadrant 1) must receive.
struct QuadrantRow {
    const char* name;
    TRect rect;
    Points q0;
    Points q1;

    friend void PrintTo(const QuadrantRow& row, std::ostream* os) { *os << row.name; }
};

class QuadrantPointsTest : public ::testing::TestWithParam<QuadrantRow> {};

TEST_P(QuadrantPointsTest, MatchesTheMidpointAlgorithm)
{
    const QuadrantRow& row = GetParam();
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect(row.rect));
    EXPECT_EQ(QuadrantPoints(ellipse, 0), row.q0);
    if (!row.q1.empty()) {
        EXPECT_EQ(QuadrantPoints(ellipse, 1), row.q1);
    }
}

// Tall6x18 has centre (3, 9) and radii 3 and 9, so quadrant 0 runs from (3, 0) to (6, 9) in ten
// points, mostly straight down. Width 1 gives rx 0 and a column; height 1 gives ry 0 and only the
// centre. The upward drag spans y from -4 to 0, so its quadrant runs from (4, -4) to (8, -2). The
// leftward drags give the same points as the 8x4 rectangle drawn down and right.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, QuadrantPointsTest,
    ::testing::Values(
        QuadrantRow{"Wide8x4", {0, 0, 8, 4}, kQ0Of8x4, kQ1Of8x4},
        QuadrantRow{"Tall6x18", {0, 0, 6, 18},
                    {{3, 0}, {4, 1}, {5, 2}, {5, 3}, {5, 4}, {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}},
                    {}},
        // After the second point the region-1 decision value is exactly 0,
        // and 0 takes the diagonal step.
        QuadrantRow{"ZeroDecisionStepsDiagonally6x4", {0, 0, 6, 4}, {{3, 0}, {4, 0}, {5, 1}, {6, 2}}, {}},
        // Region 2 starts at the offset (5, 3) with the exact value 1/4,
        // truncated to 0, which takes the diagonal step.
        QuadrantRow{"QuarterStartTruncated12x10", {0, 0, 12, 10},
                    {{6, 0}, {7, 0}, {8, 0}, {9, 1}, {10, 1}, {11, 2}, {12, 3}, {12, 4}, {12, 5}},
                    {}},
        QuadrantRow{"ZeroRxIsAVerticalLine1x4", {0, 0, 1, 4}, {{0, 0}, {0, 1}, {0, 2}}, {{0, 0}, {0, 1}, {0, 2}}},
        // Region 2 starts with the value 0, so its last step moves one pixel
        // sideways although rx is 0.
        QuadrantRow{"ZeroRxUnitRy1x2", {0, 0, 1, 2}, {{0, 0}, {1, 1}}, {{0, 0}, {-1, 1}}},
        QuadrantRow{"UnitHeightStoresTheCentre", {0, 0, 8, 1}, {{4, 0}}, {{4, 0}}},
        QuadrantRow{"DraggedUpwardDraws", {0, 0, 8, -4},
                    {{4, -4}, {5, -4}, {6, -4}, {7, -3}, {8, -2}}, {}},
        QuadrantRow{"DraggedLeftward", {8, 0, 0, 4}, kQ0Of8x4, kQ1Of8x4},
        QuadrantRow{"DraggedLeftAndUp", {8, 4, 0, 0}, kQ0Of8x4, kQ1Of8x4}),
    RowName{});

TEST(EllipseBuild, WideRectangleFillsAllFourQuadrants)
{
    TGrapEllipse ellipse(768);
    EXPECT_EQ(ellipse.GetName(), "TGrapEllipse");
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    EXPECT_EQ(AllQuadrants(ellipse), (Quadrants{kQ0Of8x4, kQ1Of8x4, kQ2Of8x4, kQ3Of8x4}));
    EXPECT_EQ(ellipse.CountList(ellipse.listChunks), 0) << "the inherited list stays empty";
}

TEST(EllipseBuild, TallRectangleDependsOnTheExactRegionTwoStart)
{
    TGrapEllipse ellipse(768);
    // Centre (156, 329) and radii 156 and 329: on the row 177 above the centre, y = 152, quadrant
    // 0 must hold only the pixel at x = 287, which is 131 right of the centre.
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 312, 658}));
    Points row;
    for (const TPoint& p : QuadrantPoints(ellipse, 0))
        if (p.y == 329 - 177)
            row.push_back(p);
    EXPECT_EQ(row, (Points{{287, 152}}));
}

TEST(EllipseExport, JoinsTheQuadrantsIntoOneLoop)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    // Quadrants 0 and 2 are walked backwards and 1 and 3 forwards, so the loop starts and ends at
    // the right end (8, 2). Each axis point appears twice, once from each quadrant meeting there:
    // 4 x 5 = 20 points.
    const Points loop = {{8, 2}, {7, 1}, {6, 0}, {5, 0}, {4, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 1}, {0, 2},
                         {0, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 3}, {8, 2}};

    ellipse.ExportDecimated(1);
    EXPECT_EQ(Exported(ellipse.ptDecimated, ellipse.nDecimated), loop);

    ellipse.ExportAll();
    EXPECT_EQ(Exported(ellipse.ptAll, ellipse.nAll), loop);
    EXPECT_EQ(ellipse.nSkip, 0);

    ellipse.ExportFlipped(1);
    Points flipped = loop;
    for (TPoint& p : flipped)
        p.y = 767 - p.y;
    EXPECT_EQ(Exported(ellipse.ptFlipped, ellipse.nFlipped), flipped);
}

TEST(EllipseExport, DecimatesAlongTheLoopWithTheSharedPhase)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));

    // Step 2 from phase 0 takes loop points 2, 4, ..., 20 and leaves nSkip 0. Step 3 then takes
    // points 3, 6, ..., 18, and the last two points leave nSkip 2.
    ellipse.ExportDecimated(2);
    EXPECT_EQ(Exported(ellipse.ptDecimated, ellipse.nDecimated),
              (Points{{7, 1}, {5, 0}, {4, 0}, {2, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 4}, {6, 4}, {8, 2}}));
    EXPECT_EQ(ellipse.nSkip, 0);

    ellipse.ExportDecimated(3);
    EXPECT_EQ(Exported(ellipse.ptDecimated, ellipse.nDecimated),
              (Points{{6, 0}, {4, 0}, {1, 1}, {1, 3}, {4, 4}, {6, 4}}));
    EXPECT_EQ(ellipse.nSkip, 2);

    ellipse.ExportAll();
    EXPECT_EQ(ellipse.nSkip, 2) << "ExportAll leaves the phase alone";

    // The flipped export continues the same phase: 20 points from nSkip 2 at
    // step 3 take the 1st, 4th, ... points of the loop.
    ellipse.ExportFlipped(3);
    EXPECT_EQ(ellipse.nFlipped, 7);
    // The first point taken, (8, 2), flips to y = 767 - 2.
    EXPECT_EQ(ellipse.ptFlipped[0], (TPoint{8, 765}));
}

TEST(EllipseRotate, TurnsEveryQuadrantAboutTheCentre)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    // A zero angle moves nothing, so quadrant 0 still equals kQ0Of8x4.
    ellipse.Rotate({4, 2}, 0.0);
    EXPECT_EQ(QuadrantPoints(ellipse, 0), kQ0Of8x4);

    ellipse.Rotate({4, 2}, std::numbers::pi);
    // A half turn maps each quadrant onto the opposite one; ceil lifts the
    // tiny sine term on the row of the centre.
    Points q0 = QuadrantPoints(ellipse, 0);
    // (4, 0), 2 above the centre, turns to (4, 4). (8, 2) turns to x = 0 and y = 2 + 4 sin pi,
    // just above 2.
    EXPECT_EQ(q0.front(), (TPoint{4, 4}));
    EXPECT_EQ(q0.back(), (TPoint{0, 3}));
}

// A zero-sized or refused rectangle returns false and keeps the points.
struct RefusalRow {
    const char* name;
    TRect rect;
    TGrapEllipse::ERefusal why;

    friend void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }
};

class RefusedRectangle : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(RefusedRectangle, KeepsThePreviousOutline)
{
    TGrapEllipse ellipse(768);
    // The first build succeeds, so a refusal can be seen to leave its quadrants in place.
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    EXPECT_FALSE(ellipse.BuildFromRect(GetParam().rect));
    EXPECT_EQ(AllQuadrants(ellipse), (Quadrants{kQ0Of8x4, kQ1Of8x4, kQ2Of8x4, kQ3Of8x4}));
    EXPECT_EQ(TGrapEllipse::RefusalOf(GetParam().rect), GetParam().why);
}

// RefusalOf says None exactly where BuildFromRect builds, near the ends of
// the int32 plane and of the radius range too.
TEST(EllipseLimits, RefusalOfAgreesWithTheBuild)
{
    TGrapEllipse ellipse(768);
    // The bases put the rectangle at either int32 end or just past twice the radius limit from 0.
    // Each far value stretches the width by twice itself in the width's own direction, so radii
    // just under and just past MAX_RADIUS both occur.
    for (const std::int32_t base : {0, kInt32Min, kInt32Max - 40, -2 * kMax - 3}) {
        for (std::int32_t w = -6; w <= 6; ++w) {
            for (const std::int32_t far : {0, 1, kMax, kMax + 1}) {
                // Summed in 64 bits so the sum cannot wrap; rectangles whose right side leaves
                // int32 are skipped.
                const std::int64_t right = std::int64_t{base} + w + (w < 0 ? -2 * std::int64_t{far} : 2 * std::int64_t{far});
                if (right < kInt32Min || right > kInt32Max)
                    continue;
                const TRect rect{base, 3, static_cast<std::int32_t>(right), 9};
                EXPECT_EQ(TGrapEllipse::RefusalOf(rect) == TGrapEllipse::ERefusal::None, ellipse.BuildFromRect(rect))
                    << base << " " << w << " " << far;
            }
        }
    }
}

// A width of 2 * MAX_RADIUS + 2 halves to MAX_RADIUS + 1. A height of -2 * MAX_RADIUS - 1 halves
// toward minus infinity to -(MAX_RADIUS + 1). The whole int32 width or height is also expected as
// RadiusTooLarge.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, RefusedRectangle,
    ::testing::Values(
        RefusalRow{"ZeroWidth", {5, 5, 5, 100}, TGrapEllipse::ERefusal::NoWidth},
        RefusalRow{"ZeroHeight", {5, 5, 100, 5}, TGrapEllipse::ERefusal::NoHeight},
        RefusalRow{"RadiusJustPastTheLimit", {0, 0, 2 * kMax + 2, 10}, TGrapEllipse::ERefusal::RadiusTooLarge},
        RefusalRow{"NegativeRadiusJustPastTheLimit", {0, 0, 10, -2 * kMax - 1}, TGrapEllipse::ERefusal::RadiusTooLarge},
        RefusalRow{"WholeInt32Width", {kInt32Min, 0, kInt32Max, 5}, TGrapEllipse::ERefusal::RadiusTooLarge},
        RefusalRow{"WholeInt32HeightUpward", {0, kInt32Max, 5, kInt32Min}, TGrapEllipse::ERefusal::RadiusTooLarge},
        // An odd leftward width rounds the radius away from the centre, so the
        // outline would reach one pixel past the rectangle, here past int32.
        RefusalRow{"OddLeftwardDragPastInt32Min", {kInt32Min + 5, 0, kInt32Min, 10}, TGrapEllipse::ERefusal::OutOfPlane},
        RefusalRow{"OddUpwardDragPastInt32Min", {0, kInt32Min + 5, 10, kInt32Min}, TGrapEllipse::ERefusal::OutOfPlane}),
    RowName{});

TEST(EllipseLimits, RadiiUpToTheLimitAreRasterized)
{
    TGrapEllipse ellipse(768);
    // A width of 2 * MAX_RADIUS + 1 halves to MAX_RADIUS, so quadrant 0 runs from the top
    // (MAX_RADIUS, 0) to the right end (2 * MAX_RADIUS, MAX_RADIUS).
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 2 * kMax + 1, 2 * kMax}));
    Points q0 = QuadrantPoints(ellipse, 0);
    EXPECT_EQ(q0.front(), (TPoint{kMax, 0}));
    EXPECT_EQ(q0.back(), (TPoint{2 * kMax, kMax}));
    // A height of -2 * MAX_RADIUS is exactly at the limit upward: the centre is at y = -MAX_RADIUS
    // and the top at -2 * MAX_RADIUS.
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 10, -2 * kMax}));
    q0 = QuadrantPoints(ellipse, 0);
    EXPECT_EQ(q0.front(), (TPoint{5, -2 * kMax}));
    EXPECT_EQ(q0.back(), (TPoint{10, -kMax}));
}

TEST(EllipseLimits, DrawShapeRefusesOutOfRangeRadiiAndKeepsThePoints)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    // The first two calls pass kInt32Min and MAX_RADIUS + 1, and the third starts at the int32
    // maximum; none of them replaces the 8x4 quadrants.
    ellipse.DrawShape(0, 0, kInt32Min, 3);
    ellipse.DrawShape(0, 0, 3, kMax + 1);
    ellipse.DrawShape(kInt32Max, 0, 3, 3);
    EXPECT_EQ(AllQuadrants(ellipse), (Quadrants{kQ0Of8x4, kQ1Of8x4, kQ2Of8x4, kQ3Of8x4}));
}

TEST(EllipseLimits, ClearAllEmptiesEveryQuadrantToOneCurrentChunk)
{
    TGrapEllipse ellipse(768);
    // A circle of radius 50,000 puts more than 65,536 points in each quadrant.
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 100000, 100000}));
    for (std::size_t q = 0; q < 4; ++q) {
        // Each quadrant spans more than one chunk, and its current chunk is the last one.
        EXPECT_GT(ellipse.listQuadrant[q].size(), 1u);
        EXPECT_EQ(ellipse.chunkQuadrant[q], ellipse.listQuadrant[q].back().get());
    }
    ellipse.ExportDecimated(1);
    const Points loop = Exported(ellipse.ptDecimated, ellipse.nDecimated);
    // The loop starts at the right end, (2 * 50000, 50000). Quadrant 0, walked backwards, ends at
    // the top after a quarter of the points.
    EXPECT_EQ(loop.front(), (TPoint{100000, 50000}));
    EXPECT_EQ(loop[loop.size() / 4 - 1], (TPoint{50000, 0})) << "the top, across chunk boundaries";

    // ClearAll trims each quadrant to one empty chunk and points its current chunk there, so the
    // next build fills from the front.
    ellipse.ClearAll();
    for (std::size_t q = 0; q < 4; ++q) {
        ASSERT_EQ(ellipse.listQuadrant[q].size(), 1u);
        EXPECT_EQ(ellipse.chunkQuadrant[q], ellipse.listQuadrant[q].front().get());
        EXPECT_EQ(ellipse.chunkQuadrant[q]->nCount, 0);
    }
}

} // namespace
