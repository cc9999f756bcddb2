#include "DirectRaster.h"
#include "EllipseTestSupport.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// The directly traced raster of the turned ellipse: its promises as
// properties over sweeps of sizes and angles, seeded random rectangles and
// thin ellipses, its exact decisions, and its differences from the classic
// raster at 0 degrees.
namespace {

using Real = long double;

constexpr double kSqrt2 = std::numbers::sqrt2;

std::int64_t Chebyshev(const TPoint& p, const TPoint& q)
{
    return std::max(std::abs(std::int64_t{p.x} - q.x), std::abs(std::int64_t{p.y} - q.y));
}

std::string Describe(const TRect& r, double angle)
{
    std::ostringstream os;
    os << "rect {" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "} angle " << angle;
    return os.str();
}

// How far from a tip of the major axis, along it, the two sides of a thin
// ellipse can round to the same pixels: where the half-width
// minor * sqrt(1 - t^2) (t the position along the major axis, in radii) is
// at most 1/2, so both sides lie within 1/2 of one pixel centre, widened by
// a pixel and a half for the rounding.
double TipReach(double major, double minor)
{
    const double half = 1 / (2 * minor);
    return major * (1 - std::sqrt(std::max(0.0, 1 - half * half))) + 1.5;
}

// What the loop must have: closed and 8-connected, simple away from thin
// tips, every pixel within 1/2 of the curve, every sampled point of the
// curve (sampled eight times per pixel of its length) within sqrt(2) + 1
// of a pixel. Returns what is wrong, or nothing.
struct LoopFacts {
    std::string defect;
    double worstPixel = 0;
    double worstCoverage = 0;
    std::int64_t repeats = 0;
};

LoopFacts Check(const TRect& rect, double angle, const std::vector<TPoint>& loop, bool sampleCoverage = true)
{
    LoopFacts facts;
    std::ostringstream why;
    const TTurnedEllipse e = TTurnedEllipse::FromRect(rect, angle);
    if (loop.empty()) {
        facts.defect = "empty";
        return facts;
    }
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n && n > 1; ++i) {
        const TPoint& p = loop[i];
        const TPoint& q = loop[(i + 1) % n];
        if (Chebyshev(p, q) != 1) {
            why << "join " << i << " (" << p.x << "," << p.y << ")->(" << q.x << "," << q.y << "); ";
            break;
        }
    }
    // Pixels twice and droppable corners (a pixel whose neighbours in the
    // loop are 8-neighbours): only near a tip of the major axis, where the
    // sides close in.
    const double major = std::max(e.rx, e.ry);
    const double minor = std::min(e.rx, e.ry);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double tipX = e.rx >= e.ry ? c * major : -s * major;
    const double tipY = e.rx >= e.ry ? s * major : c * major;
    // The position of a pixel along the major axis, from the centre.
    const auto awayFromTips = [&](int x, int y) {
        const double along = std::fabs(((x - e.cx) * tipX + (y - e.cy) * tipY) / major);
        return minor > 0 && major - along > TipReach(major, minor);
    };
    for (std::size_t i = 0; i < n && n > 4; ++i) {
        const TPoint& prev = loop[(i + n - 1) % n];
        const TPoint& next = loop[(i + 1) % n];
        if (Chebyshev(prev, next) == 1 && awayFromTips(loop[i].x, loop[i].y)) {
            why << "droppable corner at " << i << " (" << loop[i].x << "," << loop[i].y << "); ";
            break;
        }
    }
    std::map<std::pair<int, int>, int> seen;
    for (const TPoint& p : loop)
        ++seen[{p.x, p.y}];
    for (const auto& [pixel, count] : seen) {
        if (count < 2)
            continue;
        facts.repeats += count - 1;
        if (awayFromTips(pixel.first, pixel.second)) {
            why << "pixel (" << pixel.first << "," << pixel.second << ") " << count << " times; ";
            break;
        }
    }
    for (const TPoint& p : loop)
        facts.worstPixel = std::max(facts.worstPixel, std::fabs(DistanceToCurve(e, p).signedDistance));
    if (facts.worstPixel > 0.5 + 1e-9)
        why << "a pixel " << facts.worstPixel << " from the curve; ";
    if (sampleCoverage) {
        // Points of the curve, eight per pixel of its length at least.
        std::unordered_set<std::int64_t> pixels;
        const auto key = [](std::int64_t x, std::int64_t y) { return x * (std::int64_t{1} << 32) + y; };
        for (const TPoint& p : loop)
            pixels.insert(key(p.x, p.y));
        const auto samples = static_cast<int>(std::min(4e6, 8 * (e.rx + e.ry) * std::numbers::pi + 64));
        for (int k = 0; k < samples; ++k) {
            const double phi = 2 * std::numbers::pi * k / samples;
            const double u = e.rx * std::cos(phi);
            const double v = e.ry * std::sin(phi);
            const double x = e.cx + c * u - s * v;
            const double y = e.cy + s * u + c * v;
            double best = std::numeric_limits<double>::infinity();
            const auto x0 = static_cast<int>(std::floor(x));
            const auto y0 = static_cast<int>(std::floor(y));
            for (int i = -3; i <= 4; ++i)
                for (int j = -3; j <= 4; ++j)
                    if (pixels.count(key(x0 + i, y0 + j)))
                        best = std::min(best, std::hypot(x - (x0 + i), y - (y0 + j)));
            facts.worstCoverage = std::max(facts.worstCoverage, best);
        }
        if (facts.worstCoverage > kSqrt2 + 1 + 1e-9)
            why << "a curve point " << facts.worstCoverage << " from every pixel; ";
    }
    facts.defect = why.str();
    return facts;
}

void ExpectGood(const TRect& rect, double angle)
{
    const std::vector<TPoint> loop = TraceTurnedEllipse(rect, angle);
    const LoopFacts facts = Check(rect, angle, loop);
    EXPECT_EQ(facts.defect, "") << Describe(rect, angle);
}

// Sweeps of small sizes at a few angles.
struct SweepRow {
    std::string name;
    int maxSize;
    std::vector<int> positions;
};

class DirectSweep : public ::testing::TestWithParam<SweepRow> {};

TEST_P(DirectSweep, EveryLoopKeepsItsPromises)
{
    const SweepRow& row = GetParam();
    for (int w = 1; w <= row.maxSize; ++w)
        for (int h = 1; h <= row.maxSize; ++h)
            for (const int position : row.positions) {
                const TRect rect{100, 200, 100 + w, 200 + h};
                const double angle = RotationAngle(position);
                const LoopFacts facts = Check(rect, angle, TraceTurnedEllipse(rect, angle));
                ASSERT_EQ(facts.defect, "") << Describe(rect, angle);
            }
}

INSTANTIATE_TEST_SUITE_P(Rows, DirectSweep,
                         ::testing::Values(SweepRow{"small_at_0", 30, {0}}, SweepRow{"small_at_right_angles", 20, {90, 180}},
                                           SweepRow{"small_at_odd_angles", 24, {1, 17, 30, 45, 60, 89, 133}}),
                         RowName{});

// Every whole degree from 0 to 180 for a few sizes.
struct DegreeRow {
    std::string name;
    TRect rect;
};

class DirectEveryDegree : public ::testing::TestWithParam<DegreeRow> {};

TEST_P(DirectEveryDegree, EveryLoopKeepsItsPromises)
{
    for (int position = 0; position <= 180; ++position)
        ExpectGood(GetParam().rect, RotationAngle(position));
}

INSTANTIATE_TEST_SUITE_P(Rows, DirectEveryDegree,
                         ::testing::Values(DegreeRow{"circle_r40", {0, 0, 80, 80}},
                                           DegreeRow{"ellipse_300x200", {100, 100, 400, 300}},
                                           DegreeRow{"odd_up_left_drag", {401, 303, 100, 100}},
                                           DegreeRow{"flat_7x100", {0, 0, 100, 7}},
                                           DegreeRow{"thin_2000x3", {0, 0, 2000, 3}},
                                           DegreeRow{"needle_2000x2", {0, 0, 2000, 2}},
                                           DegreeRow{"segment_1x400", {0, 0, 1, 400}}),
                         RowName{});

// Thin ellipses: radii 1 to 3 against 1,000, at many angles.
struct ThinRow {
    std::string name;
    int minor;
};

class DirectThin : public ::testing::TestWithParam<ThinRow> {};

TEST_P(DirectThin, ClosedConnectedAndNoTipCutOff)
{
    std::mt19937_64 random(4242 + static_cast<unsigned>(GetParam().minor));
    std::uniform_real_distribution<double> degrees(0, 360);
    const int count = ScaledCount(40);
    for (int i = 0; i < count; ++i) {
        const int minor = GetParam().minor;
        const bool wide = i % 2 == 0;
        const int across = minor == 0 ? 1 : 2 * minor;
        const TRect rect = wide ? TRect{0, 0, 2000, across} : TRect{0, 0, across, 2000};
        const double angle = RotationAngle(i < 8 ? i * 45 / 2.0 : degrees(random));
        const std::vector<TPoint> loop = TraceTurnedEllipse(rect, angle);
        const LoopFacts facts = Check(rect, angle, loop);
        ASSERT_EQ(facts.defect, "") << Describe(rect, angle);
        // The measures see the same loop: no break, and the repeats out and
        // back near the tips.
        const TOutlineQuality q = MeasureOutline(loop, TTurnedEllipse::FromRect(rect, angle));
        EXPECT_EQ(q.breaks, 0);
        EXPECT_EQ(q.extraOccurrences, facts.repeats);
        EXPECT_LE(q.maxAbs, 0.5 + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DirectThin,
                         ::testing::Values(ThinRow{"minor_0", 0}, ThinRow{"minor_1", 1}, ThinRow{"minor_2", 2},
                                           ThinRow{"minor_3", 3}),
                         RowName{});

TEST(DirectThinTips, GoOutAndBackWhereTheSidesMeet)
{
    // Radii 1000 and 1 turned by 30 degrees: the sides are within a pixel
    // along most of the length, so most pixels are visited twice, and the
    // loop reaches both tips.
    const TRect rect{0, 0, 2000, 2};
    const double angle = RotationAngle(30);
    const std::vector<TPoint> loop = TraceTurnedEllipse(rect, angle);
    const TOutlineQuality q = MeasureOutline(loop, TTurnedEllipse::FromRect(rect, angle));
    EXPECT_EQ(q.breaks, 0);
    EXPECT_GT(q.extraOccurrences, 0);
    const TPoint centre = CentreOf(rect);
    std::int64_t far = 0;
    for (const TPoint& p : loop)
        far = std::max(far, std::abs(std::int64_t{p.x} - centre.x));
    EXPECT_EQ(far, static_cast<std::int64_t>(std::llround(1000 * std::cos(std::numbers::pi / 6))));
}

TEST(DirectSegment, ZeroRadiusGivesTheDigitalSegmentOutAndBack)
{
    // 1 x 9 at 0 degrees about (0, 0): a = 0, b = 4, the column x = 0 from
    // y = -4 to 4.
    const std::vector<TPoint> loop = TraceTurnedEllipse({0, -4, 1, 5}, 0.0);
    // It starts where the classic does, at the centre going up.
    const std::vector<TPoint> expected{{0, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}, {0, -3}, {0, -2}, {0, -1},
                                       {0, 0}, {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 3},  {0, 2},  {0, 1}};
    EXPECT_EQ(loop, expected);
    // Both radii 0: the centre alone.
    EXPECT_EQ(TraceTurnedEllipse({5, 6, 6, 7}, 0.3), (std::vector<TPoint>{{5, 6}}));
    // 9 x 1 turned by 45 degrees (screen counter-clockwise): the diagonal.
    const std::vector<TPoint> diagonal = TraceTurnedEllipse({-4, 0, 5, 1}, RotationAngle(45));
    // The ends (+-2.83, -+2.83) lie between the last rows and columns crossed.
    const std::vector<TPoint> expectedDiagonal{{2, -2}, {1, -1}, {0, 0}, {-1, 1}, {-2, 2}, {-1, 1}, {0, 0}, {1, -1}};
    EXPECT_EQ(diagonal, expectedDiagonal);
}

// Seeded random rectangles and angles.
TEST(DirectRandom, RectanglesAndAnglesKeepThePromises)
{
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> side(-300, 300);
    std::uniform_int_distribution<int> corner(-1000, 1000);
    std::uniform_real_distribution<double> angle(-10, 10);
    const int count = ScaledCount(300);
    for (int i = 0; i < count; ++i) {
        const int left = corner(random);
        const int top = corner(random);
        int w = side(random);
        int h = side(random);
        if (w == 0)
            w = 1;
        if (h == 0)
            h = -1;
        const TRect rect{left, top, left + w, top + h};
        const double a = angle(random);
        const LoopFacts facts = Check(rect, a, TraceTurnedEllipse(rect, a));
        ASSERT_EQ(facts.defect, "") << Describe(rect, a);
    }
}

// A few large ones, the coverage sampled less densely.
struct LargeRow {
    std::string name;
    TRect rect;
    int position;
};

class DirectLarge : public ::testing::TestWithParam<LargeRow> {};

TEST_P(DirectLarge, KeepsThePromises)
{
    const LargeRow& row = GetParam();
    const double angle = RotationAngle(row.position);
    const std::vector<TPoint> loop = TraceTurnedEllipse(row.rect, angle);
    ASSERT_FALSE(loop.empty());
    const TOutlineQuality q = MeasureJoins(loop);
    EXPECT_EQ(q.breaks, 0);
    EXPECT_EQ(q.largestJump, 1);
    const LoopFacts facts = Check(row.rect, angle, loop, false);
    EXPECT_EQ(facts.defect, "") << Describe(row.rect, angle);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DirectLarge,
    ::testing::Values(LargeRow{"r100000_circle_at_33", {0, 0, 200000, 200000}, 33},
                      LargeRow{"largest_radius_at_17", {-1048576, -1048576, 1048576, 1048576}, 17},
                      LargeRow{"largest_thin_at_1", {-1048576, -3, 1048576, 3}, 1},
                      LargeRow{"largest_by_1000_at_90", {-1048576, -1000, 1048576, 1000}, 90}),
    RowName{});

TEST(DirectRefuses, WhatTheClassicRefusesAndWhatLeavesTheInt32Plane)
{
    EXPECT_TRUE(TraceTurnedEllipse({5, 5, 5, 9}, 0.1).empty());
    EXPECT_TRUE(TraceTurnedEllipse({5, 5, 9, 5}, 0.1).empty());
    EXPECT_TRUE(TraceTurnedEllipse({0, 0, 2 * 1048576 + 2, 10}, 0.1).empty());
    EXPECT_FALSE(TraceTurnedEllipse({0, 0, 2 * 1048576, 10}, 0.1).empty());
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(TraceTurnedEllipse({top - 10, 0, top, 10}, 0.1).empty());
    EXPECT_FALSE(TraceTurnedEllipse({top - 20, 0, top - 10, 10}, 0.1).empty());
    // A non-finite angle leaves the ellipse unturned, as the classic does.
    EXPECT_EQ(TraceTurnedEllipse({0, 0, 20, 10}, std::numeric_limits<double>::quiet_NaN()),
              TraceTurnedEllipse({0, 0, 20, 10}, 0.0));
}

// At 0 degrees, against the classic raster (BuildFromRect and ExportAll,
// no turn). Pixels as offsets from the centre. Every class of difference:
struct ClassicRow {
    std::string name;
    TRect rect;
    // The pixels only the classic has and only the direct raster has.
    std::set<std::pair<int, int>> classicOnly;
    std::set<std::pair<int, int>> directOnly;
    // The classic's points beyond its distinct pixels, and whether both
    // start at the same pixel.
    std::size_t classicRepeats;
    bool sameStart;
    // What makes the difference.
    std::string why;
};

// The pixels (x, 0) and (-x, 0) for x from `from` to `to`.
std::set<std::pair<int, int>> AxisRuns(int from, int to)
{
    std::set<std::pair<int, int>> out;
    for (int x = from; x <= to; ++x) {
        out.insert({x, 0});
        out.insert({-x, 0});
    }
    return out;
}

class DirectAgainstClassic : public ::testing::TestWithParam<ClassicRow> {};

std::set<std::pair<int, int>> Offsets(const std::vector<TPoint>& loop, const TPoint& centre)
{
    std::set<std::pair<int, int>> out;
    for (const TPoint& p : loop)
        out.insert({p.x - centre.x, p.y - centre.y});
    return out;
}

TEST_P(DirectAgainstClassic, DiffersOnlyAsListed)
{
    const ClassicRow& row = GetParam();
    const std::vector<TPoint> classic = OutlineOf(row.rect, 0.0);
    const std::vector<TPoint> direct = TraceTurnedEllipse(row.rect, 0.0);
    ASSERT_FALSE(classic.empty());
    ASSERT_FALSE(direct.empty());
    const TPoint centre = CentreOf(row.rect);
    const auto c = Offsets(classic, centre);
    const auto d = Offsets(direct, centre);
    std::set<std::pair<int, int>> classicOnly;
    std::set<std::pair<int, int>> directOnly;
    std::set_difference(c.begin(), c.end(), d.begin(), d.end(), std::inserter(classicOnly, classicOnly.end()));
    std::set_difference(d.begin(), d.end(), c.begin(), c.end(), std::inserter(directOnly, directOnly.end()));
    EXPECT_EQ(classicOnly, row.classicOnly) << row.why;
    EXPECT_EQ(directOnly, row.directOnly) << row.why;
    EXPECT_EQ(classic.size() - c.size(), row.classicRepeats) << row.why;
    EXPECT_EQ(classic.front() == direct.front(), row.sameStart) << row.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DirectAgainstClassic,
    ::testing::Values(
        ClassicRow{"axis_points_twice_16x12", {0, 0, 16, 12}, {}, {}, 4, true,
                   "the classic stores the four axis pixels twice; the direct raster stores each pixel once"},
        ClassicRow{"axis_points_twice_up_left_odd_drag", {9, 7, 0, 0}, {}, {}, 4, true,
                   "a drag up and left halves its sides toward minus infinity in both (radii 5 and 4)"},
        ClassicRow{"corner_at_region_switch_r4", {0, 0, 8, 8}, {{-3, -3}, {-3, 3}, {3, -3}, {3, 3}}, {}, 4, true,
                   "the classic switches region at the plotted pixel (2, 3), leaving (2,3) (3,3) (3,2) with a "
                   "droppable corner; the direct raster drops L corners"},
        ClassicRow{"region2_start_truncated_4x6",
                   {0, 0, 4, 6},
                   {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}, {-1, -3}, {-1, 3}, {1, -3}, {1, 3}},
                   {{-1, -2}, {-1, 2}, {1, -2}, {1, 2}},
                   4,
                   true,
                   "radii 2 and 3: the classic truncates its region-2 start value 1/4 to 0 and steps out to "
                   "(2, 2), where the curve crosses y = 2 at x = 1.49; the crossing rounded is (1, 2), and "
                   "(1, 3) is then an L corner"},
        ClassicRow{"thin_tip_cut_2000x2",
                   {0, 0, 2000, 2},
                   {},
                   AxisRuns(868, 1000),
                   4,
                   false,
                   "radii 1000 and 1: the classic's region 1 ends where the slope reaches -1 near x = 707 and "
                   "region 2 ends its row at (867, 0), cutting each tip by 133 px; the direct raster goes out "
                   "to (1000, 0) and back"},
        ClassicRow{"ry_zero_9x1", {0, 0, 9, 1}, {}, {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                   3, false,
                   "ry = 0: the classic has no region 1 and plots the centre only; the direct raster is the "
                   "segment from (4, 0) out and back"},
        ClassicRow{"rx_zero_1x2", {0, 0, 1, 2}, {{-1, 0}, {1, 0}}, {{0, 0}}, 4, false,
                   "rx = 0, ry = 1: the classic's region 2 steps sideways to (1, 0); the direct raster is the "
                   "segment (0,-1) (0,0) (0,1) out and back"},
        ClassicRow{"rx_zero_1x9", {0, 0, 1, 9}, {}, {}, 11, true,
                   "rx = 0, ry = 4: the same column, out and back in both; the classic stores the ends and the "
                   "centre more often"}),
    RowName{});

// Every difference from the classic at 0 degrees, over a sweep of sizes with
// both radii at least 1, falls in one of the classes above. With offsets
// folded into the first quadrant, 4F = b^2 (2x)^2 + a^2 (2y)^2 - 4 a^2 b^2
// is exact in int64, and a pixel is a rounded crossing when the curve meets
// its column between its two midpoints (or its row likewise). A pixel only
// the classic has is a droppable corner of the classic loop, or not a
// rounded crossing at all (the truncated region-2 start, the cut tips), or
// a rounded crossing that the direct raster drops as the corner of an L; a
// pixel only the direct raster has lies beyond the classic's reach (a cut
// tip) or next to such a classic pixel along its row or column.
std::int64_t Folded4F(std::int64_t a, std::int64_t b, std::int64_t x2, std::int64_t y2)
{
    return b * b * x2 * x2 + a * a * y2 * y2 - 4 * a * a * b * b;
}

bool RoundedCrossing(std::int64_t a, std::int64_t b, std::int64_t x, std::int64_t y)
{
    x = std::abs(x);
    y = std::abs(y);
    const bool column = x <= a && Folded4F(a, b, 2 * x, 2 * y + 1) > 0 && (y == 0 || Folded4F(a, b, 2 * x, 2 * y - 1) < 0);
    const bool row = y <= b && Folded4F(a, b, 2 * x + 1, 2 * y) > 0 && (x == 0 || Folded4F(a, b, 2 * x - 1, 2 * y) < 0);
    return column || row;
}

TEST(DirectAgainstClassicSweep, EveryDifferenceIsOfAListedClass)
{
    std::map<std::string, int> classes;
    for (int w = 2; w <= 48; ++w)
        for (int h = 2; h <= 48; ++h) {
            const TRect rect{0, 0, w, h};
            const std::int64_t a = w >> 1;
            const std::int64_t b = h >> 1;
            const TPoint centre = CentreOf(rect);
            std::vector<TPoint> classic;
            for (const TPoint& p : OutlineOf(rect, 0.0))
                if (classic.empty() || !(classic.back() == p))
                    classic.push_back(p);
            while (classic.size() > 1 && classic.back() == classic.front())
                classic.pop_back();
            const std::vector<TPoint> direct = TraceTurnedEllipse(rect, 0.0);
            const auto c = Offsets(classic, centre);
            const auto d = Offsets(direct, centre);
            std::set<std::pair<int, int>> notCrossings;
            // The corners of the Ls the direct loop cuts: its diagonal steps.
            std::set<std::pair<int, int>> directCorners;
            for (std::size_t i = 0; i < direct.size(); ++i) {
                const TPoint& p = direct[i];
                const TPoint& q = direct[(i + 1) % direct.size()];
                if (p.x != q.x && p.y != q.y) {
                    directCorners.insert({p.x - centre.x, q.y - centre.y});
                    directCorners.insert({q.x - centre.x, p.y - centre.y});
                }
            }
            int reachX = 0;
            int reachY = 0;
            for (const auto& [x, y] : c) {
                reachX = std::max(reachX, std::abs(x));
                reachY = std::max(reachY, std::abs(y));
            }
            const std::size_t n = classic.size();
            for (std::size_t i = 0; i < n; ++i) {
                const TPoint& p = classic[i];
                const std::pair<int, int> offset{p.x - centre.x, p.y - centre.y};
                if (d.count(offset))
                    continue;
                if (Chebyshev(classic[(i + n - 1) % n], classic[(i + 1) % n]) == 1)
                    ++classes["classic droppable corner"];
                else if (!RoundedCrossing(a, b, offset.first, offset.second)) {
                    ++classes["classic pixel not a rounded crossing"];
                    notCrossings.insert(offset);
                } else if (directCorners.count(offset))
                    ++classes["rounded crossing the direct raster drops as an L corner"];
                else
                    ADD_FAILURE() << "classic pixel (" << offset.first << ", " << offset.second << ") of " << w << " x " << h;
            }
            for (const auto& [x, y] : d) {
                if (c.count({x, y}))
                    continue;
                if (std::abs(x) > reachX || std::abs(y) > reachY)
                    ++classes["direct pixel beyond the classic's tip"];
                else if (notCrossings.count({x + 1, y}) || notCrossings.count({x - 1, y}) ||
                         notCrossings.count({x, y + 1}) || notCrossings.count({x, y - 1}))
                    ++classes["direct pixel for a classic one not a rounded crossing"];
                else
                    ADD_FAILURE() << "direct pixel (" << x << ", " << y << ") of " << w << " x " << h;
            }
        }
    // Each class occurs in the sweep.
    EXPECT_EQ(classes.size(), 5u);
    for (const auto& [name, count] : classes)
        std::cout << name << ": " << count << "\n";
}

// A midpoint exactly on the curve counts as inside: the outer pixel is
// chosen. c = 2, s = 0 gives the conic 4 b^2 dx^2 + 4 a^2 dy^2 = a^2 b^2,
// radii a/2 and b/2: with a = 3, b = 5 its extremes (+-1.5, 0) and
// (0, +-2.5) lie on midpoints.
TEST(DirectTies, AMidpointOnTheCurveGivesTheOuterPixel)
{
    const std::vector<TPoint> loop = direct_raster::TraceConic(3, 5, 2, 0);
    const auto has = [&](int x, int y) { return std::find(loop.begin(), loop.end(), TPoint{x, y}) != loop.end(); };
    EXPECT_TRUE(has(2, 0));
    EXPECT_TRUE(has(-2, 0));
    EXPECT_TRUE(has(0, -3));
    EXPECT_TRUE(has(0, 3));
    EXPECT_FALSE(has(1, 0));
    EXPECT_FALSE(has(0, -2));
    EXPECT_EQ(MeasureJoins(loop).breaks, 0);
}

// The filtered sign equals the exact one, at points on and next to curves
// whose lattice points lie on them when s = 0, for tiny sines (where the
// long double evaluation cannot tell), and the exact path is taken there.
struct SignRow {
    std::string name;
    std::int64_t a;
    std::int64_t b;
    std::int64_t x;
    std::int64_t y;
};

class DirectExactSigns : public ::testing::TestWithParam<SignRow> {};

TEST_P(DirectExactSigns, FilterAgreesWithTheExactSign)
{
    const SignRow& row = GetParam();
    direct_raster::ResetExactFallbacks();
    int undecidedByFilter = 0;
    for (int e = 20; e <= 1100; e += (e < 80 ? 1 : 97))
        for (const long double s : {std::ldexp(1.0L, -e), -std::ldexp(1.0L, -e), std::ldexp(3.0L, -e)})
            for (const long double c : {1.0L, 1.0L - std::ldexp(1.0L, -63), -1.0L})
                for (int dp = -1; dp <= 1; ++dp)
                    for (int dq = -1; dq <= 1; ++dq) {
                        const std::int64_t p = 2 * row.x + dp;
                        const std::int64_t q = 2 * row.y + dq;
                        const int exact = direct_raster::ConicSign(row.a, row.b, c, s, p, q, false);
                        const std::int64_t before = direct_raster::ExactFallbacks();
                        EXPECT_EQ(direct_raster::ConicSign(row.a, row.b, c, s, p, q, true), exact)
                            << "s " << static_cast<double>(s) << " c " << static_cast<double>(c) << " at " << p
                            << ", " << q;
                        undecidedByFilter += direct_raster::ExactFallbacks() > before;
                    }
    EXPECT_GT(undecidedByFilter, 0);
    // On the curve exactly (s = 0): the sign is 0.
    EXPECT_EQ(direct_raster::ConicSign(row.a, row.b, 1, 0, 2 * row.x, 2 * row.y, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DirectExactSigns,
                         ::testing::Values(SignRow{"circle_5_at_3_4", 5, 5, 3, 4},
                                           SignRow{"ellipse_10_15_at_6_12", 10, 15, 6, 12},
                                           SignRow{"largest_at_3_4", 5 << 18, 5 << 18, 3 << 18, 4 << 18},
                                           SignRow{"largest_ellipse", 1048575, 1048576 - 16, 629145, 838848}),
                         RowName{});

// The gradient's signs likewise. With a = 2, b = 1, c = 3/4 and s = 1/2 the
// x component 1.5625 p - 1.125 q vanishes at (18, 25) and (-18, -25); c
// moved by a few units in its last place leaves it far below what the
// filter can resolve.
TEST(DirectExactGradient, FilterAgreesWithTheExactSign)
{
    int undecidedByFilter = 0;
    for (int e = 50; e <= 62; ++e)
        for (const long double dc : {0.0L, std::ldexp(1.0L, -e), -std::ldexp(3.0L, -e)})
            for (const std::int64_t k : {1, -1, 1000, 1 << 16})
                for (const bool alongX : {true, false}) {
                    const long double c = 0.75L + dc;
                    const std::int64_t p = 18 * k;
                    const std::int64_t q = 25 * k;
                    const int exact = direct_raster::GradientSign(2, 1, c, 0.5L, p, q, alongX, false);
                    const std::int64_t before = direct_raster::ExactFallbacks();
                    EXPECT_EQ(direct_raster::GradientSign(2, 1, c, 0.5L, p, q, alongX, true), exact)
                        << "c - 3/4 = " << static_cast<double>(dc) << " k " << k;
                    undecidedByFilter += direct_raster::ExactFallbacks() > before;
                    if (alongX && dc != 0) {
                        EXPECT_NE(exact, 0);
                    }
                }
    EXPECT_GT(undecidedByFilter, 0);
    EXPECT_EQ(direct_raster::GradientSign(2, 1, 0.75L, 0.5L, 18, 25, true, true), 0);
}

TEST(DirectOptions, MethodNamesAndDispatch)
{
    EXPECT_EQ(NameOf(EMethod::Classic), "classic");
    EXPECT_EQ(NameOf(EMethod::Direct), "direct");
    for (const EMethod v : {EMethod::Classic, EMethod::Direct})
        EXPECT_EQ(ParseMethod(NameOf(v)), v);
    for (const char* bad : {"", "Classic", "direct ", "turned"})
        EXPECT_FALSE(ParseMethod(bad)) << bad;
    EXPECT_EQ(TOutlineOptions{}.method, EMethod::Classic);
    TOutlineOptions direct;
    direct.method = EMethod::Direct;
    const TRect rect{401, 303, 100, 100};
    const double angle = RotationAngle(30);
    EXPECT_EQ(OutlineOf(rect, angle, direct), TraceTurnedEllipse(rect, angle));
    direct.rectAs = ERectAs::Normalised;
    EXPECT_EQ(OutlineOf(rect, angle, direct), TraceTurnedEllipse(NormalisedRect(rect), angle));
    EXPECT_TRUE(OutlineOf({5, 5, 5, 9}, angle, direct).empty());
}

} // namespace
