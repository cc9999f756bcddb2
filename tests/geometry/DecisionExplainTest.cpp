/*
 * Checks the step explanations built from a recorded ellipse. For radii 8 and 6, chosen rows are
 * compared with hand-worked candidates, midpoint, update and loop-test texts. Region starts and
 * point texts are checked on their own. For seven rectangles, every step is compared with the
 * build's record and stored points.
 */
#include "DecisionExplain.h"
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

using enum EDecisionMove;

TDecisionRecord Record(const TRect& rect)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    EXPECT_TRUE(ellipse.BuildFromRect(rect));
    return ellipse.Decisions();
}

// "−224" for -224: the texts' numbers.
std::string Number(std::int64_t value)
{
    // std::to_string keeps the digits, and only the leading ASCII minus is swapped for U+2212, so
    // even INT64_MIN is written without negating it.
    return value < 0 ? "\u2212" + std::to_string(value).substr(1) : std::to_string(value);
}

// One row of the textbook ellipse of radii 8 and 6 (rectangle 0,0,16,12,
// centre (8, 6)), worked out by hand from the loop of DrawShape.
struct ExplainRow {
    const char* name;
    std::size_t k;
    // Empty for the last row, which has no next pixel to choose.
    std::optional<TStepCandidates> candidates;
    std::string decision;
    std::string update;
    std::string loopTest;
    // Whether the region's loop test passes after the update.
    bool loopGoesOn;

    friend void PrintTo(const ExplainRow& row, std::ostream* os) { *os << row.name; }
};

class TextbookStep : public ::testing::TestWithParam<ExplainRow> {};

// Every row explains a step of the same build about the centre (8, 6).
TEST_P(TextbookStep, NamesCandidatesMidpointUpdateAndTest)
{
    const ExplainRow& row = GetParam();
    const TDecisionRecord record = Record({0, 0, 16, 12});
    const std::optional<TExplainedStep> step = ExplainStep(record, row.k, {8, 6});
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->k, row.k);
    EXPECT_EQ(step->candidates, row.candidates);
    EXPECT_EQ(step->decision, row.decision);
    EXPECT_EQ(step->update, row.update);
    EXPECT_EQ(step->loopTest, row.loopTest);
    EXPECT_EQ(step->loopGoesOn, row.loopGoesOn);
}

// Candidates list the chosen and other move, their pixels in ellipse coordinates, the midpoint in
// doubled coordinates, then the same three on the canvas. In row 0, (1, 6) and (1, 5) have
// midpoint {2, 11} = (1, 5.5), and the centre (8, 6) puts them at canvas (9, 0) and (9, 1). An E
// step adds 2·ry²·x + ry² with the new x: −332 + 72 + 36 = −224. In region 2, p ≤ 0 goes SE: −23 +
// 576 − 256 + 64 = 361.
INSTANTIATE_TEST_SUITE_P(
    RadiiEightAndSix, TextbookStep,
    ::testing::Values(
        ExplainRow{"FirstStepGoesEast",
                   0,
                   TStepCandidates{E, SE, {1, 6}, {1, 5}, {2, 11}, {9, 0}, {9, 1}, {18, 1}},
                   "p = \u2212332 < 0",
                   "p = \u2212332 + 2\u00b736\u00b71 + 36 = \u2212224",
                   "2\u00b7ry\u00b2\u00b7x = 2\u00b736\u00b71 = 72 < 2\u00b7rx\u00b2\u00b7y = 2\u00b764\u00b76 = 768",
                   true},
        ExplainRow{"SecondStepGoesEast",
                   1,
                   TStepCandidates{E, SE, {2, 6}, {2, 5}, {4, 11}, {10, 0}, {10, 1}, {20, 1}},
                   "p = \u2212224 < 0",
                   "p = \u2212224 + 2\u00b736\u00b72 + 36 = \u221244",
                   "2\u00b7ry\u00b2\u00b7x = 2\u00b736\u00b72 = 144 < 2\u00b7rx\u00b2\u00b7y = 2\u00b764\u00b76 = 768",
                   true},
        ExplainRow{"ThirdStepGoesEastToAPositiveValue",
                   2,
                   TStepCandidates{E, SE, {3, 6}, {3, 5}, {6, 11}, {11, 0}, {11, 1}, {22, 1}},
                   "p = \u221244 < 0",
                   "p = \u221244 + 2\u00b736\u00b73 + 36 = 208",
                   "2\u00b7ry\u00b2\u00b7x = 2\u00b736\u00b73 = 216 < 2\u00b7rx\u00b2\u00b7y = 2\u00b764\u00b76 = 768",
                   true},
        ExplainRow{"NonNegativeValueStepsSouthEastAndSubtractsTheYTerm",
                   3,
                   TStepCandidates{SE, E, {4, 5}, {4, 6}, {8, 11}, {12, 1}, {12, 0}, {24, 1}},
                   "p = 208 \u2265 0",
                   "p = 208 + 2\u00b736\u00b74 + 36 \u2212 2\u00b764\u00b75 = \u2212108",
                   "2\u00b7ry\u00b2\u00b7x = 2\u00b736\u00b74 = 288 < 2\u00b7rx\u00b2\u00b7y = 2\u00b764\u00b75 = 640",
                   true},
        // The update is still made, then the test ends region 1; region 2
        // starts from -23, not from 400.
        ExplainRow{"LastStepOfRegionOneEndsIt",
                   6,
                   TStepCandidates{SE, E, {7, 3}, {7, 4}, {14, 7}, {15, 3}, {15, 2}, {30, 5}},
                   "p = 244 \u2265 0",
                   "p = 244 + 2\u00b736\u00b77 + 36 \u2212 2\u00b764\u00b73 = 400",
                   "2\u00b7ry\u00b2\u00b7x = 2\u00b736\u00b77 = 504 \u2265 2\u00b7rx\u00b2\u00b7y = 2\u00b764\u00b73 = 384",
                   false},
        ExplainRow{"FirstStepOfRegionTwoGoesSouthEast",
                   7,
                   TStepCandidates{SE, S, {8, 2}, {7, 2}, {15, 4}, {16, 4}, {15, 4}, {31, 8}},
                   "p = \u221223 \u2264 0",
                   "p = \u221223 + 2\u00b736\u00b78 \u2212 2\u00b764\u00b72 + 64 = 361",
                   "y = 2 \u2265 0",
                   true},
        ExplainRow{"PositiveValueInRegionTwoGoesSouth",
                   8,
                   TStepCandidates{S, SE, {8, 1}, {9, 1}, {17, 2}, {16, 5}, {17, 5}, {33, 10}},
                   "p = 361 > 0",
                   "p = 361 \u2212 2\u00b764\u00b71 + 64 = 297",
                   "y = 1 \u2265 0",
                   true},
        // After (8, 0) the loop stops: there is no next pixel to choose.
        ExplainRow{"LastRowStopsTheLoop", 10, std::nullopt, "", "", "y = \u22121 < 0", false}),
    RowName{});

TEST(ExplainStep, RulesNameTheTermsOfEachBranch)
{
    const TDecisionRecord record = Record({0, 0, 16, 12});
    // The rule names only the terms of the branch taken. Every region 1 step adds ry², and a
    // region 1 SE step also subtracts 2·rx²·y. Region 2 adds rx² and subtracts 2·rx²·y, and adds
    // 2·ry²·x only when it goes SE. The last row has no rule.
    const auto rule = [&](std::size_t k) { return ExplainStep(record, k, {8, 6})->rule; };
    EXPECT_EQ(rule(0), "p + 2\u00b7ry\u00b2\u00b7x + ry\u00b2");
    EXPECT_EQ(rule(3), "p + 2\u00b7ry\u00b2\u00b7x + ry\u00b2 \u2212 2\u00b7rx\u00b2\u00b7y");
    EXPECT_EQ(rule(7), "p + 2\u00b7ry\u00b2\u00b7x \u2212 2\u00b7rx\u00b2\u00b7y + rx\u00b2");
    EXPECT_EQ(rule(8), "p \u2212 2\u00b7rx\u00b2\u00b7y + rx\u00b2");
    EXPECT_EQ(rule(10), "");
}

TEST(ExplainStep, NothingBeyondTheRecordOrForRadiiNoBuildHas)
{
    const TDecisionRecord record = Record({0, 0, 16, 12});
    // This build has 11 steps, so index 11 is past the end.
    EXPECT_FALSE(ExplainStep(record, 11, {8, 6}).has_value());
    EXPECT_FALSE(ExplainStep(TDecisionRecord{}, 0, {0, 0}).has_value());
    TDecisionRecord huge = record;
    // A radius no build can produce yields no explanation, neither for a step nor for a region
    // start.
    huge.rx = INT64_MAX;
    EXPECT_FALSE(ExplainStep(huge, 0, {8, 6}).has_value());
    EXPECT_FALSE(ExplainRegionStart(huge, 1).has_value());
}

TEST(ExplainRegionStart, GivesTheFirstPixelMidpointAndFormula)
{
    const TDecisionRecord record = Record({0, 0, 16, 12});
    const auto one = ExplainRegionStart(record, 1);
    ASSERT_TRUE(one.has_value());
    // Region 1 starts at (0, ry) with midpoint (1, ry − ½). Region 2 starts at its first recorded
    // pixel, (7, 3), with midpoint (x + ½, y − 1).
    EXPECT_EQ(one->start, (TPoint64{0, 6}));
    EXPECT_EQ(HalfPointText(one->midpoint), "(1, 5.5)");
    EXPECT_EQ(one->value, -332);
    EXPECT_EQ(one->formula, record.Region1Formula());
    const auto two = ExplainRegionStart(record, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->start, (TPoint64{7, 3}));
    EXPECT_EQ(HalfPointText(two->midpoint), "(7.5, 2)");
    EXPECT_EQ(two->value, -23);
    EXPECT_EQ(two->formula, record.Region2Formula());
    EXPECT_FALSE(ExplainRegionStart(record, 3).has_value());
    EXPECT_FALSE(ExplainRegionStart(TDecisionRecord{}, 2).has_value());
}

TEST(PointTexts, HalvesAndSigns)
{
    EXPECT_EQ(PointText({-3, 0}), "(\u22123, 0)");
    EXPECT_EQ(HalfPointText({-1, 3}), "(\u22120.5, 1.5)");
    // Halving INT64_MIN gives −4611686018427387904 without overflow.
    EXPECT_EQ(HalfPointText({-4, INT64_MIN}), "(\u22122, \u22124611686018427387904)");
}

// Properties over rectangles of every shape: the chosen candidate is the
// next row's pixel and, in canvas pixels, the next point of the upper-right
// quadrant list; the other differs by one in the step's free coordinate;
// the midpoint lies halfway between them; the update ends in the next row's
// p where the region goes on; the loop test goes on exactly while the next
// row is of the same region; and the last row has no candidates.
struct ShapeRow {
    const char* name;
    TRect rect;

    friend void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }
};

class ExplainedSteps : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(ExplainedSteps, AgreeWithTheBuild)
{
    const TRect rect = GetParam().rect;
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ASSERT_TRUE(ellipse.BuildFromRect(rect));
    const TDecisionRecord& record = ellipse.Decisions();
    const Points quadrant0 = QuadrantPoints(ellipse, 0);
    const TPoint centre = CentreOf(rect);
    // The upper-right quadrant holds one point per recorded step, so index k names the same pixel
    // in both.
    ASSERT_EQ(quadrant0.size(), record.steps.size());
    for (std::size_t k = 0; k < record.steps.size(); ++k) {
        SCOPED_TRACE(k);
        const auto step = ExplainStep(record, k, centre);
        ASSERT_TRUE(step.has_value());
        const TDecisionStep& s = record.steps[k];
        EXPECT_EQ(step->pixel, (TPoint64{s.x, s.y}));
        // The loop test must pass exactly when the next row stays in the same region. Region 2
        // restarts p, so the update's ending is checked only within a region.
        const bool sameRegionNext = k + 1 < record.steps.size() && record.steps[k + 1].region == s.region;
        EXPECT_EQ(step->loopGoesOn, sameRegionNext);
        if (k + 1 == record.steps.size()) {
            EXPECT_TRUE(step->last);
            EXPECT_FALSE(step->candidates.has_value());
            continue;
        }
        ASSERT_TRUE(step->candidates.has_value());
        const TStepCandidates& c = *step->candidates;
        const TDecisionStep& next = record.steps[k + 1];
        EXPECT_EQ(c.chosen, (TPoint64{next.x, next.y}));
        EXPECT_EQ(c.chosenMove, s.move);
        // In canvas coordinates, the chosen pixel is the next stored point of the quadrant.
        EXPECT_EQ(c.chosenPixel, (TPoint64{quadrant0[k + 1].x, quadrant0[k + 1].y}));
        // The two candidates differ by one in a single coordinate.
        EXPECT_EQ(std::abs(c.chosen.x - c.other.x) + std::abs(c.chosen.y - c.other.y), 1);
        // Midpoints are kept doubled, as the plain sum of both candidates.
        EXPECT_EQ(c.midpoint, (THalfPoint{c.chosen.x + c.other.x, c.chosen.y + c.other.y}));
        EXPECT_EQ(c.midpointPixel, (THalfPoint{c.chosenPixel.x + c.otherPixel.x, c.chosenPixel.y + c.otherPixel.y}));
        if (sameRegionNext) {
            const std::string ending = " = " + Number(next.p);
            EXPECT_TRUE(step->update.ends_with(ending)) << step->update << " should end in " << ending;
        }
    }
}

// The rectangles cover wide, tall and large shapes, corners given up and to the left, and a width
// of 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ExplainedSteps,
    ::testing::Values(ShapeRow{"Textbook16x12", {0, 0, 16, 12}}, ShapeRow{"Wide200x60", {10, 20, 210, 80}},
                      ShapeRow{"Tall30x180", {300, 10, 330, 190}},
                      ShapeRow{"DraggedUpLeft121x77", {400, 300, 279, 223}},
                      ShapeRow{"QuarterStart12x10", {0, 0, 12, 10}}, ShapeRow{"ZeroRx1x4", {5, 5, 6, 9}},
                      ShapeRow{"Large700x500", {20, 20, 720, 520}}),
    RowName{});

} // namespace
