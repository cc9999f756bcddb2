#include "DecisionRecord.h"
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

using Steps = std::vector<TDecisionStep>;

void PrintTo(const TDecisionStep& s, std::ostream* os)
{
    *os << "{region " << int{s.region} << ", (" << s.x << ", " << s.y << "), p " << s.p << ", "
        << MoveName(s.move) << "}";
}

namespace {

using enum EDecisionMove;

constexpr std::int32_t kMax = TGrapEllipse::MAX_RADIUS;

// The worked example of radii 8 and 6: rx^2/4 = 16 exactly, so the integer
// start equals the real one.
const Steps kSteps8x6 = {
    {-332, 0, 6, 1, E}, {-224, 1, 6, 1, E}, {-44, 2, 6, 1, E}, {208, 3, 6, 1, SE},
    {-108, 4, 5, 1, E}, {288, 5, 5, 1, SE}, {244, 6, 4, 1, SE}, {-23, 7, 3, 2, SE},
    {361, 8, 2, 2, S}, {297, 8, 1, 2, S}, {361, 8, 0, 2, S},
};

const Steps kSteps8x4 = {
    {-24, 0, 2, 1, E}, {-12, 1, 2, 1, E}, {8, 2, 2, 1, SE}, {4, 3, 1, 1, SE}, {33, 4, 0, 2, S},
};

TDecisionRecord Record(const TRect& rect)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    EXPECT_TRUE(ellipse.BuildFromRect(rect));
    return ellipse.Decisions();
}

TEST(DecisionRecord, WorkedExampleOfRadiiEightAndSix)
{
    const TDecisionRecord record = Record({0, 0, 16, 12});
    EXPECT_EQ(record.steps, kSteps8x6);
    EXPECT_EQ(record.rx, 8);
    EXPECT_EQ(record.ry, 6);
    EXPECT_EQ(record.start1, -332);
    EXPECT_EQ(record.start2, -23);
    EXPECT_EQ(record.start2Quarters, 0);
    EXPECT_EQ(record.x2, 7);
    EXPECT_EQ(record.y2, 3);
    EXPECT_TRUE(record.reachedRegion2);
    EXPECT_EQ(record.region2Begin, 7u);
}

TEST(DecisionRecord, FormulasShowTheNumbers)
{
    const TDecisionRecord record = Record({0, 0, 16, 12});
    EXPECT_EQ(record.Region1Formula(),
              "ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4 = 36 \u2212 64\u00b76 + 64/4 = 36 \u2212 384 + 16 = \u2212332");
    EXPECT_EQ(record.Region2Formula(),
              "ry\u00b2\u00b7(x + \u00bd)\u00b2 + rx\u00b2\u00b7(y \u2212 1)\u00b2 \u2212 rx\u00b2\u00b7ry\u00b2 = "
              "36\u00b7(7 + \u00bd)\u00b2 + 64\u00b7(3 \u2212 1)\u00b2 \u2212 64\u00b736 = 2025 + 256 \u2212 2304 = \u221223");
}

// A start value that is not an integer shows its exact value and the
// truncation toward zero, on either side of 0.
TEST(DecisionRecord, FormulasShowTheTruncation)
{
    const TDecisionRecord quarter = Record({0, 0, 12, 10});
    EXPECT_EQ(quarter.Region2Formula(),
              "ry\u00b2\u00b7(x + \u00bd)\u00b2 + rx\u00b2\u00b7(y \u2212 1)\u00b2 \u2212 rx\u00b2\u00b7ry\u00b2 = "
              "25\u00b7(5 + \u00bd)\u00b2 + 36\u00b7(3 \u2212 1)\u00b2 \u2212 36\u00b725 = 756.25 + 144 \u2212 900 = 0.25 \u2192 0");
    const TDecisionRecord tall = Record({0, 0, 6, 18});
    EXPECT_EQ(tall.Region1Formula(),
              "ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4 = 81 \u2212 9\u00b79 + 9/4 = 81 \u2212 81 + 2 = 2");
    EXPECT_EQ(tall.Region2Formula(),
              "ry\u00b2\u00b7(x + \u00bd)\u00b2 + rx\u00b2\u00b7(y \u2212 1)\u00b2 \u2212 rx\u00b2\u00b7ry\u00b2 = "
              "81\u00b7(1 + \u00bd)\u00b2 + 9\u00b7(8 \u2212 1)\u00b2 \u2212 9\u00b781 = 182.25 + 441 \u2212 729 = \u2212105.75 \u2192 \u2212105");
}

// Each row names what the rectangle exercises and gives every recorded step
// with both start values (the region-2 one truncated, with the quarters cut
// off).
struct RecordRow {
    const char* name;
    TRect rect;
    std::int64_t start1;
    std::int64_t start2;
    std::int32_t start2Quarters;
    Steps steps;

    friend void PrintTo(const RecordRow& row, std::ostream* os) { *os << row.name; }
};

class RecordedSteps : public ::testing::TestWithParam<RecordRow> {};

TEST_P(RecordedSteps, AreTheDecisionsOfTheBuild)
{
    const RecordRow& row = GetParam();
    const TDecisionRecord record = Record(row.rect);
    EXPECT_EQ(record.steps, row.steps);
    EXPECT_EQ(record.start1, row.start1);
    EXPECT_EQ(record.start2, row.start2);
    EXPECT_EQ(record.start2Quarters, row.start2Quarters);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RecordedSteps,
    ::testing::Values(
        RecordRow{"Wide8x4", {0, 0, 8, 4}, -24, 33, 0, kSteps8x4},
        RecordRow{"Tall6x18", {0, 0, 6, 18}, 2, -105, -3,
                  {{2, 0, 9, 1, SE}, {-105, 1, 8, 2, SE}, {102, 2, 7, 2, S}, {3, 2, 6, 2, S}, {-78, 2, 5, 2, SE},
                   {345, 3, 4, 2, S}, {300, 3, 3, 2, S}, {273, 3, 2, 2, S}, {264, 3, 1, 2, S}, {273, 3, 0, 2, S}}},
        // After the second plot the region-1 value is exactly 0, which takes
        // the diagonal step.
        RecordRow{"ZeroDecisionStepsDiagonally6x4", {0, 0, 6, 4}, -12, 22, 0,
                  {{-12, 0, 2, 1, E}, {0, 1, 2, 1, SE}, {2, 2, 1, 1, SE}, {22, 3, 0, 2, S}}},
        // Region 2 starts at (5, 3) with the exact value 1/4, truncated to 0,
        // which takes the diagonal step.
        RecordRow{"QuarterStartTruncated12x10", {0, 0, 12, 10}, -146, 0, 1,
                  {{-146, 0, 5, 1, E}, {-71, 1, 5, 1, E}, {54, 2, 5, 1, SE}, {-59, 3, 4, 1, E},
                   {166, 4, 4, 1, SE}, {0, 5, 3, 2, SE}, {192, 6, 2, 2, S}, {156, 6, 1, 2, S},
                   {192, 6, 0, 2, S}}},
        // An upward drag rasterizes by |ry|: the same decisions as downward.
        RecordRow{"DraggedUpward8x4", {0, 0, 8, -4}, -24, 33, 0, kSteps8x4},
        // With rx = 0 region 1 plots nothing and region 2 walks straight down.
        RecordRow{"ZeroRx1x4", {0, 0, 1, 4}, 4, 1, 0, {{1, 0, 2, 2, S}, {1, 0, 1, 2, S}, {1, 0, 0, 2, S}}},
        // Region 2 starts at 1/4, truncated to 0, so the last step moves one
        // pixel sideways although rx is 0.
        RecordRow{"ZeroRxUnitRy1x2", {0, 0, 1, 2}, 1, 0, 1, {{0, 0, 1, 2, SE}, {2, 1, 0, 2, S}}},
        RecordRow{"UnitHeightRecordsTheCentre", {0, 0, 8, 1}, 4, 16, 0, {{16, 0, 0, 2, S}}}),
    RowName{});

// The value the rasterizer compares, evaluated directly at the midpoint of
// the row in 128-bit integers (as four times the implicit function), minus
// the quarters its region's start value lost to truncation.
std::int64_t DirectDecision(const TDecisionRecord& record, const TDecisionStep& step)
{
    const Int128 A = Int128{record.rx} * record.rx;
    const Int128 B = Int128{record.ry} * record.ry;
    Int128 four = 0;
    Int128 lost = 0;
    if (step.region == 1) {
        const Int128 x1 = Int128{step.x} + 1;
        const Int128 twoY1 = 2 * Int128{step.y} - 1;
        four = 4 * B * x1 * x1 + A * twoY1 * twoY1 - 4 * A * B;
        lost = A % 4;
    } else {
        const Int128 twoX1 = 2 * Int128{step.x} + 1;
        const Int128 y1 = Int128{step.y} - 1;
        four = B * twoX1 * twoX1 + 4 * A * y1 * y1 - 4 * A * B;
        lost = record.start2Quarters;
    }
    // A remainder means the quarters were wrong; no recorded p is INT64_MIN.
    return (four - lost) % 4 == 0 ? static_cast<std::int64_t>((four - lost) / 4) : INT64_MIN;
}

// What every record must satisfy against the outline it was built with:
// the rows are quadrant 0's offsets in order, region 1 before region 2;
// replaying the moves from (0, ry) visits them; each p has the sign its move
// needs and equals the implicit function at the row's midpoint.
void ExpectConsistent(const TGrapEllipse& ellipse, const TRect& rect)
{
    const TDecisionRecord& record = ellipse.Decisions();
    const Points q0 = QuadrantPoints(ellipse, 0);
    ASSERT_EQ(record.steps.size(), q0.size()) << "one row per plotted step";
    const TPoint centre = CentreOf(rect);
    EXPECT_EQ(record.rx, std::abs(WidthOf(rect) >> 1));
    EXPECT_EQ(record.ry, std::abs(HeightOf(rect) >> 1));
    ASSERT_TRUE(record.reachedRegion2);
    std::int64_t x = 0;
    std::int64_t y = record.ry;
    // Checked without a gtest assertion per row (a million rows would take
    // seconds); the first wrong row is reported.
    for (std::size_t k = 0; k < record.steps.size(); ++k) {
        const TDecisionStep& s = record.steps[k];
        const TPoint plotted{static_cast<std::int32_t>(centre.x + x), static_cast<std::int32_t>(centre.y - y)};
        const bool signAgrees = s.region == 1 ? s.move == (s.p < 0 ? E : SE) : s.move == (s.p > 0 ? S : SE);
        const bool startAgrees = k == record.region2Begin
            ? s.x == record.x2 && s.y == record.y2 && s.p == record.start2
            : k != 0 || s.region != 1 || s.p == record.start1;
        if (s.region != (k < record.region2Begin ? 1 : 2) || s.x != x || s.y != y || q0[k] != plotted
            || !signAgrees || !startAgrees || s.p != DirectDecision(record, s)) {
            ADD_FAILURE() << "row " << k << " is " << ::testing::PrintToString(s) << "; the replay is at (" << x
                          << ", " << y << "), the point of quadrant 0 is " << ::testing::PrintToString(q0[k])
                          << ", the direct decision value is " << DirectDecision(record, s);
            return;
        }
        x += s.move != S;
        y -= s.move != E;
    }
    EXPECT_EQ(y, -1) << "the last step leaves the x axis";
}

TEST(DecisionRecordProperties, SeededRandomRectangles)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::int32_t> corner(-3000, 3000);
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    for (int i = 0; i < 400; ++i) {
        const TRect rect{corner(random), corner(random), corner(random), corner(random)};
        SCOPED_TRACE(::testing::Message() << "rectangle " << rect.Left << ", " << rect.Top << ", " << rect.Right
                                          << ", " << rect.Bottom);
        if (!ellipse.BuildFromRect(rect))
            continue;
        ExpectConsistent(ellipse, rect);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(DecisionRecordProperties, SeededRandomLargeAndFlatRadii)
{
    std::mt19937 random(1307);
    std::uniform_int_distribution<std::int32_t> radius(0, kMax);
    std::uniform_int_distribution<std::int32_t> small(0, 40);
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    for (int i = 0; i < 12; ++i) {
        const std::int32_t rx = i % 3 == 1 ? small(random) : radius(random);
        const std::int32_t ry = i % 3 == 2 ? small(random) : radius(random);
        const TRect rect{0, 0, 2 * rx + 1, 2 * ry + 1};
        SCOPED_TRACE(::testing::Message() << "radii " << rx << ", " << ry);
        ASSERT_TRUE(ellipse.BuildFromRect(rect));
        ExpectConsistent(ellipse, rect);
        if (::testing::Test::HasFailure())
            return;
    }
}

// The largest admitted circle: 1,482,911 steps (a quarter of its 5,931,644
// points), with the rows reserved close to that.
TEST(DecisionRecordProperties, LargestRadiusRecordsEveryStep)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    const TRect rect{0, 0, 2 * kMax, 2 * kMax};
    ASSERT_TRUE(ellipse.BuildFromRect(rect));
    const TDecisionRecord& record = ellipse.Decisions();
    EXPECT_EQ(record.steps.size(), 1482911u);
    EXPECT_LE(record.steps.capacity(), record.steps.size() + 8) << "no more room than the steps need";
    EXPECT_EQ(record.steps.front(), (TDecisionStep{record.start1, 0, kMax, 1, E}));
    EXPECT_EQ(record.steps.back().y, 0);
    ExpectConsistent(ellipse, rect);
}

TEST(DecisionRecording, OffByDefaultAndWhenTurnedOff)
{
    TGrapEllipse ellipse(768);
    EXPECT_FALSE(ellipse.GetRecordDecisions());
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_TRUE(ellipse.Decisions().steps.empty());

    ellipse.SetRecordDecisions(true);
    EXPECT_TRUE(ellipse.Decisions().steps.empty()) << "recording starts with the next build";
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_EQ(ellipse.Decisions().steps, kSteps8x6);

    ellipse.SetRecordDecisions(false);
    EXPECT_TRUE(ellipse.Decisions().steps.empty());
    EXPECT_EQ(ellipse.Decisions().steps.capacity(), 0u) << "the rows are freed";
    EXPECT_EQ(ellipse.Decisions().start1, 0);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_TRUE(ellipse.Decisions().steps.empty());
}

TEST(DecisionRecording, ANewBuildReplacesTheRecord)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 2000, 1000}));
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_EQ(ellipse.Decisions().steps, kSteps8x6);
    EXPECT_EQ(ellipse.Decisions().region2Begin, 7u);
    EXPECT_LE(ellipse.Decisions().steps.capacity(), 100u) << "a much smaller build does not keep the large rows";
}

// A refused build keeps the previous outline and with it its record; ClearAll
// empties both; a rotation turns the points but the record keeps the offsets
// from the centre.
TEST(DecisionRecording, FollowsTheStoredPoints)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_FALSE(ellipse.BuildFromRect({0, 0, 0, 12}));
    EXPECT_FALSE(ellipse.BuildFromRect({0, 0, 16, 0}));
    ellipse.DrawShape(0, 0, kMax + 1, 5);
    EXPECT_EQ(ellipse.Decisions().steps, kSteps8x6);
    EXPECT_EQ(ellipse.Decisions().start2, -23);

    ellipse.Rotate({8, 6}, 1.0);
    EXPECT_EQ(ellipse.Decisions().steps, kSteps8x6);

    ellipse.ClearAll();
    EXPECT_TRUE(ellipse.Decisions().steps.empty());
    EXPECT_EQ(ellipse.Decisions().start1, 0);
    EXPECT_FALSE(ellipse.Decisions().reachedRegion2);
}

TEST(DecisionRecording, DrawShapeRecordsTheMagnitudesOfNegativeRadii)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ellipse.DrawShape(100, 100, -8, -6);
    EXPECT_EQ(ellipse.Decisions().steps, kSteps8x6);
    EXPECT_EQ(ellipse.Decisions().rx, 8);
    EXPECT_EQ(ellipse.Decisions().ry, 6);
}

} // namespace
