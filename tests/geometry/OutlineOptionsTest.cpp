/*
 * Checks OutlineOf, which turns a rectangle, an angle and TOutlineOptions into an ordered outline
 * loop, against ClassicOutline, against TGrapEllipse's own exports and with MeasureJoins. Under
 * Normalised, the four drag directions of a rectangle must agree. Under Once, the repeated axis
 * pixels go while the pixel set and the loop order stay. EveryNthOfLoop must thin a whole loop
 * exactly as ExportDecimated thins the quadrant runs, advancing its phase argument just as nSkip
 * advances.
 */
#include "EllipseTestSupport.h"
#include "Grapellipse.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

// The outline request: every default gives the classic outline, the names
// of the values, the normalised rectangle and the axis points kept once.
namespace {

struct ClassicRow {
    std::string name;
    TRect rect;
    int position;
};

class DefaultOptions : public ::testing::TestWithParam<ClassicRow> {};

TEST_P(DefaultOptions, GiveTheClassicOutline)
{
    const ClassicRow& row = GetParam();
    // The classic outline is built from the same rectangle and position in degrees, so any option
    // that changes the default result fails here.
    EXPECT_EQ(OutlineOf(row.rect, RotationAngle(row.position)), ClassicOutline(row.rect, row.position));
}

// An odd up-left drag, a flat rectangle at a quarter turn, a 2000x3 rectangle at 333 degrees and a
// zero-width rectangle, which BuildFromRect refuses, must all match too.
INSTANTIATE_TEST_SUITE_P(Rows, DefaultOptions,
                         ::testing::Values(ClassicRow{"down_right_at_0", {100, 100, 400, 300}, 0},
                                           ClassicRow{"down_right_at_30", {100, 100, 400, 300}, 30},
                                           ClassicRow{"up_left_odd_at_30", {401, 303, 100, 100}, 30},
                                           ClassicRow{"flat_up_left_at_90", {400, 101, 100, 100}, 90},
                                           ClassicRow{"thin_at_333", {0, 0, 2000, 3}, 333},
                                           ClassicRow{"refused_empty", {5, 5, 5, 9}, 30}),
                         RowName{});

TEST(OutlineOptionNames, RoundTripAndRejectOthers)
{
    // Each name parses back to its own value.
    for (const ERounding v : {ERounding::Up, ERounding::Nearest})
        EXPECT_EQ(ParseRounding(NameOf(v)), v);
    for (const ERectAs v : {ERectAs::Dragged, ERectAs::Normalised})
        EXPECT_EQ(ParseRectAs(NameOf(v)), v);
    for (const EAxisPoints v : {EAxisPoints::Twice, EAxisPoints::Once})
        EXPECT_EQ(ParseAxisPoints(NameOf(v)), v);
    EXPECT_EQ(NameOf(ERounding::Up), "up");
    EXPECT_EQ(NameOf(ERectAs::Normalised), "normalised");
    EXPECT_EQ(NameOf(EAxisPoints::Once), "once");
    // Parsing is case-sensitive and takes only the exact names: "Up", "nearest " with its trailing
    // space and "normalized" all fail.
    for (const char* bad : {"", "Up", "ceil", "nearest ", "normalized", "two"}) {
        EXPECT_FALSE(ParseRounding(bad)) << bad;
        EXPECT_FALSE(ParseRectAs(bad)) << bad;
        EXPECT_FALSE(ParseAxisPoints(bad)) << bad;
    }
    // The defaults are Up, Dragged and Twice, the settings of the classic outline.
    EXPECT_EQ(TOutlineOptions{}, (TOutlineOptions{ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice}));
}

// The four drags spanning one rectangle: from each corner to the opposite.
std::array<TRect, 4> Drags(const TRect& r)
{
    // The first drag is the rectangle as given; the others swap its x sides, its y sides, or both.
    return {TRect{r.Left, r.Top, r.Right, r.Bottom}, TRect{r.Right, r.Top, r.Left, r.Bottom},
            TRect{r.Left, r.Bottom, r.Right, r.Top}, TRect{r.Right, r.Bottom, r.Left, r.Top}};
}

struct DragRow {
    std::string name;
    TRect rect;
    // Whether the classic (dragged) convention gives some drag another
    // ellipse: where a side is odd, its half rounds toward minus infinity.
    bool draggedDiffers;
};

class NormalisedRectangle : public ::testing::TestWithParam<DragRow> {};

TEST_P(NormalisedRectangle, GivesEveryDragDirectionTheSameEllipse)
{
    const DragRow& row = GetParam();
    const TOutlineOptions normalised{ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice};
    for (const int position : {0, 30, 90}) {
        const double angle = RotationAngle(position);
        const Points first = OutlineOf(row.rect, angle, normalised);
        ASSERT_FALSE(first.empty());
        // Set when the default Dragged convention gives any drag an outline different from the
        // rectangle as given.
        bool differs = false;
        for (const TRect& drag : Drags(row.rect)) {
            EXPECT_EQ(OutlineOf(drag, angle, normalised), first) << ::testing::PrintToString(drag);
            differs = differs || OutlineOf(drag, angle) != OutlineOf(row.rect, angle);
        }
        EXPECT_EQ(differs, row.draggedDiffers) << position;
    }
}

// A side of 1, 301 or 203 is odd, so under Dragged its half rounds differently for some drag. With
// both sides even, every drag already agrees.
INSTANTIATE_TEST_SUITE_P(Rows, NormalisedRectangle,
                         ::testing::Values(DragRow{"flat_300x1", {100, 100, 400, 101}, true},
                                           DragRow{"tall_1x300", {100, 100, 101, 400}, true},
                                           DragRow{"odd_301x203", {100, 100, 401, 303}, true},
                                           DragRow{"even_16x12", {0, 0, 16, 12}, false},
                                           DragRow{"even_300x200", {100, 100, 400, 300}, false}),
                         RowName{});

TEST(NormalisedRect, KeepsTheCornersInOrder)
{
    // Each axis is ordered on its own, smaller first: (-5, 7, -9, -2) becomes (-9, -2, -5, 7).
    EXPECT_EQ(NormalisedRect({400, 101, 100, 100}), (TRect{100, 100, 400, 101}));
    EXPECT_EQ(NormalisedRect({-5, 7, -9, -2}), (TRect{-9, -2, -5, 7}));
    EXPECT_EQ(NormalisedRect({1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
}

struct AxisRow {
    std::string name;
    TRect rect;
    std::int64_t twice;
    std::int64_t once;
};

class AxisPointsOnce : public ::testing::TestWithParam<AxisRow> {};

TEST_P(AxisPointsOnce, StoresEachPixelOnceAndKeepsTheLoop)
{
    const AxisRow& row = GetParam();
    // At angle 0 the classic loop stores each of the four axis pixels twice, so 16x12 has 44
    // points and Once keeps 40. The 8 points of the radius-1 circle are all such pairs, leaving 4.
    const Points twice = OutlineOf(row.rect, 0);
    const Points once = OutlineOf(row.rect, 0, {ERounding::Up, ERectAs::Dragged, EAxisPoints::Once});
    EXPECT_EQ(static_cast<std::int64_t>(twice.size()), row.twice);
    EXPECT_EQ(static_cast<std::int64_t>(once.size()), row.once);
    const TOutlineQuality q = MeasureJoins(once);
    EXPECT_EQ(q.extraOccurrences, 0);
    EXPECT_EQ(q.distinctPixels, MeasureJoins(twice).distinctPixels);
    EXPECT_EQ(q.breaks, 0);
    // The loop keeps its order: once is twice with points left out.
    std::size_t j = 0;
    for (std::size_t i = 0; i < twice.size() && j < once.size(); ++i)
        j += twice[i] == once[j] ? 1 : 0;
    EXPECT_EQ(j, once.size());
}

INSTANTIATE_TEST_SUITE_P(Rows, AxisPointsOnce,
                         ::testing::Values(AxisRow{"rect_16x12", {0, 0, 16, 12}, 44, 40},
                                           AxisRow{"rect_300x200", {100, 100, 400, 300}, 724, 720},
                                           AxisRow{"circle_r1", {0, 0, 2, 2}, 8, 4},
                                           AxisRow{"up_left_odd", {401, 303, 100, 100}, 732, 728},
                                           AxisRow{"flat_300x2", {0, 0, 300, 2}, 524, 520}),
                         RowName{});

// Over every small rectangle, at 0 degrees: no pixel twice, the same
// pixels as the classic, and, where both radii are at least 1, still one
// closed 8-connected loop. Turned, the points are the classic's turned
// points with the copies left out.
TEST(AxisPointsOnceSweep, EverySmallRectangle)
{
    const TOutlineOptions once{ERounding::Up, ERectAs::Dragged, EAxisPoints::Once};
    for (std::int32_t w = -15; w <= 15; ++w) {
        for (std::int32_t h = -15; h <= 15; ++h) {
            if (w == 0 || h == 0)
                continue;
            // Every width and height from -15 to 15 except 0, so all four drag directions and both
            // odd and even sides occur.
            const TRect rect{2, -3, 2 + w, -3 + h};
            const Points twice = OutlineOf(rect, 0);
            const Points kept = OutlineOf(rect, 0, once);
            const TOutlineQuality q = MeasureJoins(kept);
            ASSERT_EQ(q.extraOccurrences, 0) << w << " x " << h;
            ASSERT_EQ(q.distinctPixels, MeasureJoins(twice).distinctPixels) << w << " x " << h;
            // w >> 1 rounds toward minus infinity, so w = -1 gives radius -1 and counts here,
            // while w = 1 gives 0. Only loops with both radii nonzero must have no breaks.
            const bool bothRadii = std::abs(w >> 1) >= 1 && std::abs(h >> 1) >= 1;
            ASSERT_TRUE(!bothRadii || q.breaks == 0) << w << " x " << h;
            const double angle = RotationAngle(30);
            const Points turned = OutlineOf(rect, angle);
            const Points turnedOnce = OutlineOf(rect, angle, once);
            std::size_t j = 0;
            for (std::size_t i = 0; i < turned.size() && j < turnedOnce.size(); ++i)
                j += turned[i] == turnedOnce[j] ? 1 : 0;
            ASSERT_EQ(j, turnedOnce.size()) << w << " x " << h;
        }
    }
}

// Thinning a whole loop takes the points the classic export takes from its
// quadrant runs, for every step and starting phase (the phase left after
// the call included), and a phase carried across two exports of the loop.
TEST(EveryNthOfLoop, TakesWhatTheClassicExportTakes)
{
    const struct {
        TRect rect;
        int position;
    } cases[] = {{{100, 100, 400, 300}, 30}, {{0, 0, 16, 12}, 0}, {{7, 3, 2, 40}, 90}, {{0, 0, 3, 1}, 0}};
    for (const auto& c : cases) {
        TGrapEllipse ellipse(768);
        ASSERT_TRUE(ellipse.BuildFromRect(c.rect));
        if (c.position != 0)
            ellipse.Rotate(CentreOf(c.rect), RotationAngle(c.position));
        ellipse.ExportAll();
        // ExportAll supplies the whole loop; only its first nAll entries are points.
        const Points loop(ellipse.ptAll.begin(), ellipse.ptAll.begin() + ellipse.nAll);
        // Step 0 is included, which the exports treat like 1, along with steps longer than the
        // loop. Starts larger than the step check how a large leftover phase carries.
        for (std::int32_t step = 0; step <= 31; ++step) {
            for (std::int32_t start : {0, 1, 2, 5, 29, 40}) {
                // nSkip is set directly so each start can be tried. The local phase mirrors it,
                // and EveryNthOfLoop advances it in place.
                ellipse.nSkip = start;
                std::int32_t phase = start;
                // The second round starts from the phase the first round left, in both the store
                // and the local phase.
                for (int round = 0; round < 2; ++round) {
                    ellipse.ExportDecimated(step);
                    const Points taken = EveryNthOfLoop(loop, step, phase);
                    ASSERT_EQ(taken, Points(ellipse.ptDecimated.begin(),
                                            ellipse.ptDecimated.begin() + ellipse.nDecimated))
                        << c.rect.Right << " step " << step << " phase " << start << " round " << round;
                    ASSERT_EQ(phase, ellipse.nSkip) << "step " << step << " phase " << start;
                }
            }
        }
    }
    // An empty loop takes nothing and leaves the phase at 3.
    std::int32_t phase = 3;
    EXPECT_TRUE(EveryNthOfLoop({}, 5, phase).empty());
    EXPECT_EQ(phase, 3);
}

} // namespace
