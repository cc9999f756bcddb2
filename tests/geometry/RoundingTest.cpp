#include "EllipseTestSupport.h"
#include "Grapellipse.h"
#include "Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The turn's rounding to nearest (ties upward): the rounding itself, the
// whole turn against floor(v + 1/2) formed exactly in long double, the
// quarter and half turns that give back the unturned set exactly, and the
// default that stays the classic ceil.
namespace {

constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();

struct NearestRow {
    std::string name;
    double value;
    std::int32_t nearest;
};

class NearestToInt32 : public ::testing::TestWithParam<NearestRow> {};

TEST_P(NearestToInt32, RoundsTiesUpAndSaturates)
{
    EXPECT_EQ(rotation::NearestToInt32(GetParam().value), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NearestToInt32,
    ::testing::Values(NearestRow{"zero", 0.0, 0}, NearestRow{"minus_zero", -0.0, 0},
                      NearestRow{"half_goes_up", 0.5, 1},
                      // 1/2 - 2^-54: adding 1/2 in double would round to 1.
                      NearestRow{"just_below_half", 0.5 - 0x1p-54, 0},
                      NearestRow{"just_above_half", 0.5 + 0x1p-53, 1}, NearestRow{"minus_half_goes_up", -0.5, 0},
                      NearestRow{"just_below_minus_half", -0.5 - 0x1p-53, -1},
                      NearestRow{"one_and_a_half", 1.5, 2}, NearestRow{"two_and_a_half", 2.5, 3},
                      NearestRow{"minus_one_and_a_half", -1.5, -1}, NearestRow{"tiny_negative", -1e-300, 0},
                      NearestRow{"largest_below_a_tie", 1000000.5 - 0x1p-33, 1000000},
                      NearestRow{"top_of_the_range", 2147483647.25, kHigh},
                      NearestRow{"past_the_top", 2147483647.5, kHigh},
                      NearestRow{"bottom_tie_goes_up", -2147483648.5, kLow},
                      NearestRow{"past_the_bottom", -2147483649.0, kLow},
                      NearestRow{"plus_infinity", std::numeric_limits<double>::infinity(), kHigh},
                      NearestRow{"minus_infinity", -std::numeric_limits<double>::infinity(), kLow}),
    RowName{});

// floor(v + 1/2) of the double the rotation rounds, formed exactly in long
// double (v has 53 bits and |v| < 2^32 here), saturated to int32.
TPoint NearestReference(const TPoint& p, const TPoint& centre, double angle)
{
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    const rotation::TurnedArguments v = rotation::TurnedArgumentsExact(p, centre.x, centre.y, c, s);
    const auto round = [](double x) {
        const long double r = std::floor(static_cast<long double>(x) + 0.5L);
        return r > kHigh ? kHigh : (r < kLow ? kLow : static_cast<std::int32_t>(r));
    };
    return {round(v.x), round(v.y)};
}

Points Turned(const TRect& rect, int position, ERounding rounding)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRounding(rounding);
    if (!ellipse.BuildFromRect(rect))
        return {};
    if (position != 0)
        ellipse.Rotate(CentreOf(rect), RotationAngle(position));
    return Loop(ellipse);
}

TEST(NearestTurn, MatchesTheExactRoundingOfEveryPoint)
{
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<std::int32_t> any(kLow, kHigh);
    std::uniform_int_distribution<std::int32_t> near(-2000000, 2000000);
    std::uniform_real_distribution<double> angle(-7, 7);
    std::uniform_int_distribution<int> position(0, 359);
    TGrapBasic basic(768);
    const int scenarios = ScaledCount(400);
    for (int k = 0; k < scenarios; ++k) {
        const bool wide = k % 10 == 0;
        const TPoint centre = wide ? TPoint{any(rng), any(rng)} : TPoint{near(rng), near(rng)};
        // Every fifth scenario aims at the steps of the rounding: at 60, 120,
        // 240 and 300 degrees a cosine is 1/2 to within an ulp, so points
        // in line with the centre land next to half-integers.
        const bool aimed = k % 5 == 1;
        const double a = aimed ? RotationAngle(60 * (1 + 2 * (k / 5 % 2)) + 180 * (k / 10 % 2))
                               : (k % 2 == 0 ? RotationAngle(position(rng)) : angle(rng));
        Points points(1000);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::int32_t along = near(rng) / 2;
            if (aimed)
                points[i] = i % 2 == 0 ? TPoint{centre.x + along, centre.y} : TPoint{centre.x, centre.y + along};
            else
                points[i] = wide ? TPoint{any(rng), any(rng)}
                                 : TPoint{centre.x + along, centre.y + near(rng) / 2};
        }
        basic.ClearAll();
        for (const TPoint& p : points)
            basic.AddPoint(basic.listChunks, basic.chunkCur, p.x, p.y);
        TGrapBasic::ChunkList* lists = &basic.listChunks;
        struct Access : TGrapBasic {
            using TGrapBasic::RotateLists;
        };
        Access::RotateLists(std::span(lists, 1), centre, a, ERounding::Nearest);
        basic.ExportAll();
        const Points turned = Exported(basic.ptAll, basic.nAll);
        ASSERT_EQ(turned.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            ASSERT_EQ(turned[i], NearestReference(points[i], centre, a))
                << "scenario " << k << ", point " << i << ", angle " << a;
    }
}

// A quarter or half turn with rounding to nearest is exact: each point
// (cx + dx, cy + dy) goes to (cx + dy, cy - dx) at position 90, to
// (cx - dx, cy - dy) at 180 and to (cx - dy, cy + dx) at 270, about the
// rasterizer's centre, point for point.
::testing::AssertionResult ExactQuarterTurns(const TRect& rect)
{
    const Points unturned = Turned(rect, 0, ERounding::Nearest);
    const TPoint c = CentreOf(rect);
    for (const int position : {90, 180, 270}) {
        const Points turned = Turned(rect, position, ERounding::Nearest);
        if (turned.size() != unturned.size())
            return ::testing::AssertionFailure() << "sizes differ";
        for (std::size_t i = 0; i < turned.size(); ++i) {
            const std::int64_t dx = std::int64_t{unturned[i].x} - c.x;
            const std::int64_t dy = std::int64_t{unturned[i].y} - c.y;
            const std::int64_t x = position == 90 ? c.x + dy : (position == 180 ? c.x - dx : c.x - dy);
            const std::int64_t y = position == 90 ? c.y - dx : (position == 180 ? c.y - dy : c.y + dx);
            if (turned[i].x != x || turned[i].y != y)
                return ::testing::AssertionFailure()
                    << "position " << position << ", point " << i << ": (" << turned[i].x << ", " << turned[i].y
                    << ") instead of (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(NearestTurn, QuarterAndHalfTurnsAreExactForEverySmallRectangle)
{
    for (std::int32_t w = -13; w <= 13; ++w) {
        for (std::int32_t h = -13; h <= 13; ++h) {
            if (w == 0 || h == 0)
                continue;
            ASSERT_TRUE(ExactQuarterTurns({-5, 3, -5 + w, 3 + h})) << w << " x " << h;
        }
    }
}

TEST(NearestTurn, QuarterAndHalfTurnsAreExactForSeededRandomRectangles)
{
    std::mt19937 rng(90180);
    std::uniform_int_distribution<std::int32_t> corner(-1000000, 1000000);
    std::uniform_int_distribution<std::int32_t> size(-5001, 5001);
    const int count = ScaledCount(100);
    for (int i = 0; i < count; ++i) {
        const std::int32_t left = corner(rng);
        const std::int32_t top = corner(rng);
        const TRect rect{left, top, left + size(rng), top + size(rng)};
        if (rect.Left == rect.Right || rect.Top == rect.Bottom)
            continue;
        ASSERT_TRUE(ExactQuarterTurns(rect)) << ::testing::PrintToString(rect);
    }
}

// The classic rounding up is not exact at a quarter turn of an odd-sized
// rectangle: the property above belongs to nearest.
TEST(NearestTurn, TheClassicIsTheDefaultAndUnchanged)
{
    TGrapEllipse ellipse(768);
    EXPECT_EQ(ellipse.GetRounding(), ERounding::Up);
    for (const int position : {0, 30, 90, 180, 271}) {
        const TRect rect{100, 100, 401, 303};
        EXPECT_EQ(Turned(rect, position, ERounding::Up), ClassicOutline(rect, position)) << position;
    }
}

} // namespace
