/*
 * Feeds a table of extreme rectangles, decimation steps, angles and centres to an ellipse and
 * checks that each gets its stated outcome. It then checks that the largest and smallest radii
 * draw the same points as exact arithmetic. Each row pairs an action with a check that sees the
 * quadrants as they were before the action and the ellipse after it.
 */
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>

// Hostile arguments get a defined result, never undefined behaviour (the
// sanitizer build runs this table too). Each row acts on the ellipse built
// from (0, 0, 8, 4): 20 points about the centre (4, 2).
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// The largest radius a build accepts: a span of twice this across the rectangle is still built,
// and a span two wider is refused.
constexpr std::int32_t kMax = TGrapEllipse::MAX_RADIUS;
constexpr double kPi = std::numbers::pi;

using Check = std::function<::testing::AssertionResult(const Quadrants& before, TGrapEllipse& after)>;

// In a table row, act changes the ellipse and expect judges the result against the quadrants saved
// before act. PrintTo gives the row's name in test output.
struct BadInputRow {
    const char* name;
    std::function<void(TGrapEllipse&)> act;
    Check expect;

    friend void PrintTo(const BadInputRow& row, std::ostream* os) { *os << row.name; }
};

::testing::AssertionResult Verdict(bool ok, const char* what)
{
    // The message is attached only to a failure.
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// Rebuilds from rect. A refused build must leave the previous points untouched. An accepted one
// must pass OutlineDefect, and any non-empty text it returns becomes the failure message.
BadInputRow Build(const char* name, TRect rect, bool built)
{
    return {name, [rect](TGrapEllipse& e) { e.BuildFromRect(rect); },
            [rect, built](const Quadrants& before, TGrapEllipse& after) {
                if (!built)
                    return Verdict(AllQuadrants(after) == before, "the previous points changed");
                const std::string defect = OutlineDefect(after, rect, 997);
                return Verdict(defect.empty(), defect.c_str());
            }};
}

// Decimates the 20-point ellipse by step. The check wants the number of points taken, the phase
// left in nSkip, and an array still sized for all 20 points, whatever the step.
BadInputRow Export(const char* name, std::int32_t step, std::int32_t taken, std::int32_t skipAfter)
{
    return {name, [step](TGrapEllipse& e) { e.ExportDecimated(step); },
            [taken, skipAfter](const Quadrants&, TGrapEllipse& after) {
                return Verdict(after.nDecimated == taken && after.nSkip == skipAfter
                                   && after.ptDecimated.size() == 20u,
                               "wrong count, phase or array size");
            }};
}

// A rotation whose angle must leave every point where it was.
BadInputRow RotateKeeps(const char* name, double angle)
{
    return {name, [angle](TGrapEllipse& e) { e.Rotate({4, 2}, angle); },
            [](const Quadrants& before, TGrapEllipse& after) {
                return Verdict(AllQuadrants(after) == before, "a non-finite angle moved points");
            }};
}

// A multiple of pi/2 in double is off by a tiny amount, which ceil may lift:
// each coordinate is the exact quarter-turn image or one more.
BadInputRow QuarterTurns(const char* name, int quarters)
{
    return {name, [quarters](TGrapEllipse& e) { e.Rotate({4, 2}, quarters * (kPi / 2)); },
            [quarters](const Quadrants& before, TGrapEllipse& after) {
                const Quadrants turned = AllQuadrants(after);
                // Reduces quarters to 0..3 even when negative: -1 gives ((-1 % 4) + 4) % 4 = 3,
                // and 4 gives 0.
                const int k = ((quarters % 4) + 4) % 4;
                for (std::size_t q = 0; q < 4; ++q)
                    for (std::size_t i = 0; i < before[q].size(); ++i) {
                        std::int32_t dx = before[q][i].x - 4;
                        std::int32_t dy = before[q][i].y - 2;
                        // Each quarter turn maps (dx, dy) to (-dy, dx). For the point (8, 2), the
                        // offset (4, 0) becomes (0, 4), whose image is (4, 6).
                        for (int turn = 0; turn < k; ++turn) {
                            const std::int32_t old = dx;
                            dx = -dy;
                            dy = old;
                        }
                        const std::int32_t ex = turned[q][i].x - (4 + dx);
                        const std::int32_t ey = turned[q][i].y - (2 + dy);
                        // Only a lift of 0 or 1 in each coordinate is allowed.
                        if (ex < 0 || ex > 1 || ey < 0 || ey > 1)
                            return Verdict(false, "a point strayed from its quarter-turn image");
                    }
                return Verdict(true, "");
            }};
}

// -2 * kMax - 1 + 1 spells an upward span of exactly 2 * kMax; the next row's span is one more.
// The int32 corners span 2^32 - 1, which no int32 width can hold, while the 20-wide squares at
// either end of the range are built. Steps of 1 or less keep all 20 points with phase 0, and a
// step past the count takes none and carries 20 in nSkip.
const BadInputRow kRows[] = {
    Build("RadiusAtTheLimitIsBuilt", {0, 0, 2 * kMax, 2}, true),
    Build("RadiusJustPastTheLimitIsRefused", {0, 0, 2 * kMax + 2, 2}, false),
    Build("NegativeRadiusAtTheLimitIsBuilt", {0, 0, 6, -2 * kMax - 1 + 1}, true),
    Build("NegativeRadiusJustPastTheLimitIsRefused", {0, 0, 6, -2 * kMax - 1}, false),
    Build("Int32CornersAreRefused", {kInt32Min, kInt32Min, kInt32Max, kInt32Max}, false),
    Build("Int32CornersReversedAreRefused", {kInt32Max, kInt32Max, kInt32Min, kInt32Min}, false),
    Build("SmallRectangleInTheInt32MaxCorner", {kInt32Max - 20, kInt32Max - 20, kInt32Max, kInt32Max}, true),
    Build("SmallRectangleInTheInt32MinCorner", {kInt32Min, kInt32Min, kInt32Min + 20, kInt32Min + 20}, true),
    Build("OddLeftwardWidthReachingPastInt32Min", {kInt32Min + 5, 0, kInt32Min, 10}, false),
    Export("StepInt32Min", kInt32Min, 20, 0),
    Export("StepMinus1", -1, 20, 0),
    Export("Step0", 0, 20, 0),
    Export("Step1", 1, 20, 0),
    Export("StepCountMinus1", 19, 1, 1),
    Export("StepCountPlus1", 21, 0, 20),
    Export("StepInt32Max", kInt32Max, 0, 20),
    RotateKeeps("AngleNaN", std::numeric_limits<double>::quiet_NaN()),
    RotateKeeps("AnglePlusInfinity", std::numeric_limits<double>::infinity()),
    RotateKeeps("AngleMinusInfinity", -std::numeric_limits<double>::infinity()),
    QuarterTurns("AngleHalfPi", 1),
    QuarterTurns("AnglePi", 2),
    QuarterTurns("AngleThreeHalvesPi", 3),
    QuarterTurns("AngleTwoPi", 4),
    QuarterTurns("AngleMinusHalfPi", -1),
    {"Angle1e300TurnsByItsExactValue", [](TGrapEllipse& e) { e.Rotate({4, 2}, 1e300); },
     [](const Quadrants&, TGrapEllipse& after) {
         // Whatever 1e300 reduces to, the points stay on a ring about the
         // centre between the radii, give or take the upward rounding.
         for (const Points& quadrant : AllQuadrants(after))
             for (const TPoint& p : quadrant) {
                 const double d = std::hypot(p.x - 4.0, p.y - 2.0);
                 // 2 and 4 are the ellipse's radii, halves of the 4 by 8 rectangle, and 1.5 allows
                 // for the rounding.
                 if (d < 2 - 1.5 || d > 4 + 1.5)
                     return Verdict(false, "a point left the ring");
             }
         return Verdict(true, "");
     }},
    {"CentreFarAwaySaturates", [](TGrapEllipse& e) { e.Rotate({kInt32Max, kInt32Min}, kPi); },
     [](const Quadrants&, TGrapEllipse& after) {
         // A half turn maps p to 2c - p. With c = (INT32_MAX, INT32_MIN) and p = (4, 2), that is
         // (4294967290, -4294967298), so both coordinates clamp to the centre's.
         for (const Points& quadrant : AllQuadrants(after))
             for (const TPoint& p : quadrant)
                 if (p != TPoint{kInt32Max, kInt32Min})
                     return Verdict(false, "a far rotation did not saturate");
         return Verdict(true, "");
     }},
};

class BadInput : public ::testing::TestWithParam<BadInputRow> {};

TEST_P(BadInput, GetsADefinedResult)
{
    // Every row starts from the 8 by 4 ellipse, whose points are saved before the row acts.
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    const Quadrants before = AllQuadrants(ellipse);
    GetParam().act(ellipse);
    EXPECT_TRUE(GetParam().expect(before, ellipse));
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kRows), RowName{});

// Radii at the top of the range and the smallest ones, in both orders: the
// 64-bit decision arithmetic stays in range (the sanitizer build checks every
// operation) and gives the points of exact 128-bit arithmetic.
class RadiiAtTheOverflowBudget : public ::testing::TestWithParam<std::pair<std::int32_t, std::int32_t>> {};

TEST_P(RadiiAtTheOverflowBudget, MatchExactArithmetic)
{
    const auto [rx, ry] = GetParam();
    TGrapEllipse ellipse(768);
    // DrawShape is given the centre and radii directly, the same four values the reference takes,
    // so no rectangle is involved.
    ellipse.DrawShape(0, 0, rx, ry);
    EXPECT_TRUE(AllQuadrants(ellipse) == ReferenceEllipseExact(0, 0, rx, ry));
}

INSTANTIATE_TEST_SUITE_P(Radii, RadiiAtTheOverflowBudget,
                         ::testing::Values(std::pair{kMax - 1, kMax}, std::pair{kMax, kMax - 1},
                                           std::pair{kMax, kMax}, std::pair{kMax, 1}, std::pair{1, kMax},
                                           std::pair{kMax, 0}, std::pair{0, kMax}),
                         [](const auto& row) {
                             // Names each case by its two radii joined with x.
                             return std::to_string(row.param.first) + "x" + std::to_string(row.param.second);
                         });

} // namespace
