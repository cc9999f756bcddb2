#include "EllipseTestSupport.h"
#include "OutlineQuality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <random>
#include <string>
#include <utility>
#include <vector>

void PrintTo(const TBreak& b, std::ostream* os)
{
    *os << "(" << b.from.x << ", " << b.from.y << ")-(" << b.to.x << ", " << b.to.y << ")";
}

void PrintTo(const TRepeat& r, std::ostream* os)
{
    *os << "(" << r.pixel.x << ", " << r.pixel.y << ") x" << r.count;
}

// The outline measures: distances to the true turned ellipse against an
// independent search in long double, the aggregates against a plain
// computation, and the figures of real outlines.
namespace {

using Real = long double;

// The distance from (X, Y) to the axis-aligned ellipse of radii a and b, in
// the ellipse's own frame, by a search over the angle parameter: the curve
// point (a cos th, b sin th) nearest among 1,024 samples, then each of the
// best few local minima refined by golden section and finished by Newton's
// method on the stationarity condition, all in long double. Signed:
// negative strictly inside. A radius of 0 is a segment (no inside).
Real ReferenceDistance(Real a, Real b, Real X, Real Y)
{
    if (a == 0 || b == 0) {
        const Real along = a == 0 ? std::fabs(Y) : std::fabs(X);
        const Real across = a == 0 ? std::fabs(X) : std::fabs(Y);
        const Real half = std::max(a, b);
        const Real beyond = std::max(Real{0}, along - half);
        return std::sqrt(beyond * beyond + across * across);
    }
    const auto squared = [&](Real th) {
        const Real dx = a * std::cos(th) - X;
        const Real dy = b * std::sin(th) - Y;
        return dx * dx + dy * dy;
    };
    constexpr int samples = 1024;
    const Real twoPi = 2 * std::numbers::pi_v<Real>;
    std::vector<std::pair<Real, int>> minima;
    std::vector<Real> value(samples);
    for (int k = 0; k < samples; ++k)
        value[static_cast<std::size_t>(k)] = squared(twoPi * k / samples);
    for (int k = 0; k < samples; ++k) {
        const Real v = value[static_cast<std::size_t>(k)];
        if (v <= value[static_cast<std::size_t>((k + 1) % samples)] &&
            v <= value[static_cast<std::size_t>((k + samples - 1) % samples)])
            minima.emplace_back(v, k);
    }
    std::sort(minima.begin(), minima.end());
    Real best = std::numeric_limits<Real>::infinity();
    for (std::size_t m = 0; m < std::min<std::size_t>(4, minima.size()); ++m) {
        Real lo = twoPi * (minima[m].second - 1) / samples;
        Real hi = twoPi * (minima[m].second + 1) / samples;
        const Real ratio = (std::sqrt(Real{5}) - 1) / 2;
        for (int i = 0; i < 120; ++i) {
            const Real x1 = hi - ratio * (hi - lo);
            const Real x2 = lo + ratio * (hi - lo);
            if (squared(x1) < squared(x2))
                hi = x2;
            else
                lo = x1;
        }
        Real th = (lo + hi) / 2;
        Real here = squared(th);
        for (int i = 0; i < 8; ++i) {
            const Real c = std::cos(th);
            const Real s = std::sin(th);
            const Real ex = a * c - X;
            const Real ey = b * s - Y;
            const Real g = -a * s * ex + b * c * ey;
            const Real dg = a * a * s * s - a * c * ex + b * b * c * c - b * s * ey;
            if (dg == 0)
                break;
            const Real next = th - g / dg;
            const Real there = squared(next);
            if (!(there <= here))
                break;
            th = next;
            here = there;
        }
        best = std::min(best, here);
    }
    const Real d = std::sqrt(best);
    return (X / a) * (X / a) + (Y / b) * (Y / b) < 1 ? -d : d;
}

// The reference distance of a bitmap point from the turned ellipse: into
// its frame with long double cos and sin of the angle.
Real ReferenceDistanceOf(const TTurnedEllipse& e, Real x, Real y)
{
    const Real c = std::cos(static_cast<Real>(e.angle));
    const Real s = std::sin(static_cast<Real>(e.angle));
    const Real u = x - e.cx;
    const Real v = y - e.cy;
    return ReferenceDistance(e.rx, e.ry, c * u + s * v, c * v - s * u);
}

// The distances are promised to 1e-9 px; they are checked to 1e-11, which
// a computation carried through in double alone misses at the largest
// radius (its last step, t = u - b^2 with u near b^2 = 2^40, keeps only
// about 2^-13 of t, 1e-10 px of distance).
constexpr Real kTolerance = 1e-11L;

// Checks the distance of p and its offset vector: the distance within
// the tolerance of the reference, the offset as long as the distance, and
// the point it leads back to on the curve.
::testing::AssertionResult DistanceAgrees(const TTurnedEllipse& e, const TPoint& p)
{
    const TCurveDistance got = DistanceToCurve(e, p);
    const Real want = ReferenceDistanceOf(e, p.x, p.y);
    const Real length = std::hypot(Real{got.offsetX}, Real{got.offsetY});
    const Real back = ReferenceDistanceOf(e, p.x - Real{got.offsetX}, p.y - Real{got.offsetY});
    // Far from the curve the results, doubles, are rounded to their own
    // precision: a relative 2^-50 more is allowed.
    const Real tolerance = kTolerance + std::fabs(want) * 0x1p-50L;
    if (std::fabs(got.signedDistance - want) <= tolerance && std::fabs(length - std::fabs(want)) <= tolerance &&
        std::fabs(back) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "point (" << p.x << ", " << p.y << ") of the ellipse at (" << e.cx << ", " << e.cy << "), radii "
        << e.rx << ", " << e.ry << ", angle " << e.angle << ": distance " << got.signedDistance << ", reference "
        << static_cast<double>(want) << ", offset length " << static_cast<double>(length)
        << ", its curve point " << static_cast<double>(back) << " off the curve";
}

struct DistanceRow {
    std::string name;
    TRect rect;
    double degrees;
};

class CurveDistance : public ::testing::TestWithParam<DistanceRow> {};

// Every (stride-th) pixel of the classic outline, random points around the
// ellipse and inside it, and the centre.
TEST_P(CurveDistance, MatchesAnIndependentSearch)
{
    const DistanceRow& row = GetParam();
    const double angle = RotationAngle(row.degrees);
    const TTurnedEllipse e = TTurnedEllipse::FromRect(row.rect, angle);
    const Points outline = ClassicOutline(row.rect, static_cast<int>(row.degrees));
    const std::size_t stride = std::max<std::size_t>(1, outline.size() / 300);
    for (std::size_t i = 0; i < outline.size(); i += stride)
        ASSERT_TRUE(DistanceAgrees(e, outline[i]));
    std::mt19937 rng(static_cast<std::uint32_t>(row.rect.Right * 31 + row.rect.Bottom));
    const auto reach = static_cast<std::int32_t>(std::max(e.rx, e.ry) + 3);
    std::uniform_int_distribution<std::int32_t> offset(-reach, reach);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(DistanceAgrees(e, {static_cast<std::int32_t>(e.cx) + offset(rng),
                                       static_cast<std::int32_t>(e.cy) + offset(rng)}));
    ASSERT_TRUE(DistanceAgrees(e, CentreOf(row.rect)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CurveDistance,
    ::testing::Values(DistanceRow{"circle_r100_at_30", {0, 0, 200, 200}, 30},
                      DistanceRow{"ellipse_150x100_at_30", {100, 100, 400, 300}, 30},
                      DistanceRow{"ellipse_150x100_at_0", {100, 100, 400, 300}, 0},
                      DistanceRow{"ellipse_odd_drag_up_left_at_123", {400, 301, 99, 100}, 123},
                      DistanceRow{"thin_1000x1_at_30", {0, 0, 2000, 2}, 30},
                      DistanceRow{"thin_1000x3_at_17", {-50, 7, 1950, 13}, 17},
                      DistanceRow{"thin_1x1000_at_30", {0, 0, 2, 2000}, 30},
                      DistanceRow{"thin_2x1000_at_77", {5, 5, 9, 2005}, 77},
                      DistanceRow{"segment_0x50_at_30", {10, 10, 11, 110}, 30},
                      DistanceRow{"segment_50x0_at_200", {10, 10, 110, 11}, 200},
                      DistanceRow{"point_0x0_at_45", {10, 10, 11, 11}, 45},
                      DistanceRow{"largest_at_30", {0, 0, 2097152, 2097152}, 30},
                      DistanceRow{"largest_4_to_1_at_331", {0, 0, 2097152, 524288}, 331},
                      DistanceRow{"largest_thin_at_59", {-1048576, 0, 1048576, 4}, 59}),
    RowName{});

// Seeded random rectangles (a third of them thin: one radius 1 to 3, the
// other up to 1,000) at random angles, including whole-degree ones.
TEST(CurveDistanceRandom, SeededRectanglesAndAngles)
{
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<std::int32_t> corner(-100000, 100000);
    std::uniform_int_distribution<std::int32_t> size(-3000, 3000);
    std::uniform_int_distribution<std::int32_t> thin(2, 7);
    std::uniform_int_distribution<std::int32_t> degrees(0, 359);
    std::uniform_real_distribution<double> anyAngle(-7, 7);
    const int count = ScaledCount(60);
    for (int i = 0; i < count; ++i) {
        const std::int32_t left = corner(rng);
        const std::int32_t top = corner(rng);
        std::int32_t w = size(rng);
        std::int32_t h = size(rng);
        if (i % 3 == 0)
            (i % 2 == 0 ? w : h) = thin(rng) * (w < 0 ? -1 : 1);
        if (w == 0 || h == 0)
            continue;
        const TRect rect{left, top, left + w, top + h};
        const double angle = i % 2 == 0 ? RotationAngle(degrees(rng)) : anyAngle(rng);
        const TTurnedEllipse e = TTurnedEllipse::FromRect(rect, angle);
        const TPoint centre = CentreOf(rect);
        const auto reach = static_cast<std::int32_t>(std::max(e.rx, e.ry) + 2);
        std::uniform_int_distribution<std::int32_t> offset(-reach, reach);
        std::uniform_int_distribution<std::int32_t> near(-2, 2);
        std::uniform_real_distribution<double> phase(0, 2 * std::numbers::pi);
        for (int k = 0; k < 30; ++k) {
            const TPoint anywhere{centre.x + offset(rng), centre.y + offset(rng)};
            ASSERT_TRUE(DistanceAgrees(e, anywhere)) << "case " << i;
            // A pixel within two of the curve.
            const double th = phase(rng);
            const double X = e.rx * std::cos(th);
            const double Y = e.ry * std::sin(th);
            const TPoint close{
                centre.x + static_cast<std::int32_t>(std::lround(X * std::cos(angle) - Y * std::sin(angle))) + near(rng),
                centre.y + static_cast<std::int32_t>(std::lround(X * std::sin(angle) + Y * std::cos(angle))) + near(rng)};
            ASSERT_TRUE(DistanceAgrees(e, close)) << "case " << i;
        }
    }
}

// Mirror images about either axis of the ellipse, and the same point seen
// after turning the ellipse by a half turn, have the same distance.
TEST(CurveDistanceProperties, SymmetricUnderTheEllipsesOwnSymmetries)
{
    const TTurnedEllipse e{0, 0, 300, 40, 0};
    const TTurnedEllipse half{0, 0, 300, 40, std::numbers::pi};
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int32_t> coordinate(-320, 320);
    for (int i = 0; i < 2000; ++i) {
        const TPoint p{coordinate(rng), coordinate(rng)};
        const double d = DistanceToCurve(e, p).signedDistance;
        EXPECT_NEAR(DistanceToCurve(e, {-p.x, p.y}).signedDistance, d, 1e-12);
        EXPECT_NEAR(DistanceToCurve(e, {p.x, -p.y}).signedDistance, d, 1e-12);
        EXPECT_NEAR(DistanceToCurve(half, p).signedDistance, d, 1e-9);
    }
}

// The joins of hand-made outlines.
struct JoinRow {
    std::string name;
    Points outline;
    std::int64_t breaks;
    std::int64_t largestJump;
    std::int64_t repeated;
    std::int64_t extra;
    std::int64_t distinct;
};

class OutlineJoins : public ::testing::TestWithParam<JoinRow> {};

TEST_P(OutlineJoins, CountBreaksAndRepeats)
{
    const JoinRow& row = GetParam();
    const TOutlineQuality q = MeasureJoins(row.outline);
    EXPECT_EQ(q.points, static_cast<std::int64_t>(row.outline.size()));
    EXPECT_EQ(q.breaks, row.breaks);
    EXPECT_EQ(q.largestJump, row.largestJump);
    EXPECT_EQ(q.repeatedPixels, row.repeated);
    EXPECT_EQ(q.extraOccurrences, row.extra);
    EXPECT_EQ(q.distinctPixels, row.distinct);
}

constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Rows, OutlineJoins,
    ::testing::Values(
        JoinRow{"empty", {}, 0, 0, 0, 0, 0},
        JoinRow{"one_point_closes_on_itself", {{5, 5}}, 0, 0, 0, 0, 1},
        JoinRow{"square_of_neighbours", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 1, 0, 0, 4},
        JoinRow{"diagonal_steps_are_joined", {{0, 0}, {1, 1}, {2, 0}, {1, -1}}, 0, 1, 0, 0, 4},
        JoinRow{"two_apart_both_ways", {{0, 0}, {2, 0}}, 2, 2, 0, 0, 2},
        JoinRow{"last_to_first_counts", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, 3, 0, 0, 4},
        JoinRow{"a_pixel_three_times", {{0, 0}, {0, 0}, {1, 0}, {0, 0}}, 0, 1, 1, 2, 2},
        JoinRow{"two_pixels_twice_each", {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, 0, 1, 2, 2, 2},
        JoinRow{"corners_of_the_plane_in_64_bits", {{kLow, kLow}, {kHigh, kHigh}, {kLow, kHigh}}, 3,
                std::int64_t{kHigh} - kLow, 0, 0, 3},
        JoinRow{"same_x_far_apart_ys", {{7, kLow}, {7, kHigh}, {7, kLow}}, 2, std::int64_t{kHigh} - kLow, 1, 1,
                2}),
    RowName{});

// The measures against a plain computation: breaks by a loop, repeats by a
// map, and the distance aggregates summed from DistanceToCurve.
struct MeasureRow {
    std::string name;
    TRect rect;
    int position;
};

class OutlineMeasures : public ::testing::TestWithParam<MeasureRow> {};

TEST_P(OutlineMeasures, MatchAPlainComputation)
{
    const MeasureRow& row = GetParam();
    const Points outline = ClassicOutline(row.rect, row.position);
    ASSERT_FALSE(outline.empty());
    const TTurnedEllipse e = TTurnedEllipse::FromRect(row.rect, RotationAngle(row.position));
    const TOutlineQuality q = MeasureOutline(outline, e);

    std::int64_t breaks = 0;
    std::int64_t jump = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> seen;
    double maxAbs = 0;
    Real sumAbs = 0;
    Real sumSquares = 0;
    Real sumSigned = 0;
    Real sumX = 0;
    Real sumY = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const TPoint& a = outline[i];
        const TPoint& b = outline[(i + 1) % outline.size()];
        const std::int64_t step = std::max(std::llabs(std::int64_t{b.x} - a.x), std::llabs(std::int64_t{b.y} - a.y));
        breaks += step > 1 ? 1 : 0;
        jump = std::max(jump, step);
        ++seen[{a.x, a.y}];
        const TCurveDistance d = DistanceToCurve(e, a);
        maxAbs = std::max(maxAbs, std::fabs(d.signedDistance));
        sumAbs += std::fabs(d.signedDistance);
        sumSquares += Real{d.signedDistance} * d.signedDistance;
        sumSigned += d.signedDistance;
        sumX += d.offsetX;
        sumY += d.offsetY;
    }
    std::int64_t repeated = 0;
    std::int64_t extra = 0;
    for (const auto& [pixel, times] : seen) {
        repeated += times > 1 ? 1 : 0;
        extra += times - 1;
    }
    const auto n = static_cast<Real>(outline.size());
    EXPECT_EQ(q.points, static_cast<std::int64_t>(outline.size()));
    EXPECT_EQ(q.breaks, breaks);
    EXPECT_EQ(q.largestJump, jump);
    EXPECT_EQ(q.repeatedPixels, repeated);
    EXPECT_EQ(q.extraOccurrences, extra);
    EXPECT_EQ(q.distinctPixels, static_cast<std::int64_t>(seen.size()));
    EXPECT_EQ(q.maxAbs, maxAbs);
    EXPECT_NEAR(q.meanAbs, static_cast<double>(sumAbs / n), 1e-12);
    EXPECT_NEAR(q.rms, static_cast<double>(std::sqrt(sumSquares / n)), 1e-12);
    EXPECT_NEAR(q.meanSigned, static_cast<double>(sumSigned / n), 1e-12);
    EXPECT_NEAR(q.meanOffsetX, static_cast<double>(sumX / n), 1e-12);
    EXPECT_NEAR(q.meanOffsetY, static_cast<double>(sumY / n), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Rows, OutlineMeasures,
                         ::testing::Values(MeasureRow{"ellipse_150x100_at_30", {100, 100, 400, 300}, 30},
                                           MeasureRow{"ellipse_150x100_at_0", {100, 100, 400, 300}, 0},
                                           MeasureRow{"drag_up_left_at_271", {900, 50, 20, -700}, 271},
                                           MeasureRow{"thin_1000x1_at_30", {0, 0, 2000, 2}, 30},
                                           MeasureRow{"circle_r20000_at_7", {0, 0, 40000, 40000}, 7},
                                           MeasureRow{"segment_at_45", {0, 0, 1, 300}, 45}),
                         RowName{});

// Figures of real outlines, classic method. At 30 degrees the rounding up
// moves every coordinate by half a pixel on average, which shows as a mean
// offset of the pixel centres from the curve.
struct FigureRow {
    std::string name;
    TRect rect;
    int position;
    std::int64_t points;
    std::int64_t breaks;
    std::int64_t repeated;
    std::int64_t extra;
    std::int64_t distinct;
    double roundX;
    double roundY;
    double offsetX;
    double offsetY;
};

class ClassicFigures : public ::testing::TestWithParam<FigureRow> {};

TEST_P(ClassicFigures, AreAsMeasured)
{
    const FigureRow& row = GetParam();
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect(row.rect));
    const Points unturned = Loop(ellipse);
    const Points outline = ClassicOutline(row.rect, row.position);
    const double angle = RotationAngle(row.position);
    const TOutlineQuality q = MeasureOutline(outline, TTurnedEllipse::FromRect(row.rect, angle));
    const TRoundingOffset r = MeanRoundingOffset(unturned, CentreOf(row.rect), angle);
    EXPECT_EQ(q.points, row.points);
    EXPECT_EQ(q.breaks, row.breaks);
    EXPECT_EQ(q.repeatedPixels, row.repeated);
    EXPECT_EQ(q.extraOccurrences, row.extra);
    EXPECT_EQ(q.distinctPixels, row.distinct);
    EXPECT_NEAR(r.meanX, row.roundX, 5e-4);
    EXPECT_NEAR(r.meanY, row.roundY, 5e-4);
    EXPECT_NEAR(q.meanOffsetX, row.offsetX, 5e-4);
    EXPECT_NEAR(q.meanOffsetY, row.offsetY, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClassicFigures,
    ::testing::Values(
        FigureRow{"rect_100_100_400_300_at_30", {100, 100, 400, 300}, 30, 724, 104, 32, 33, 691, 0.497, 0.500,
                  0.278, 0.355},
        // Unturned: no breaks; the four axis points are stored twice.
        FigureRow{"rect_100_100_400_300_at_0", {100, 100, 400, 300}, 0, 724, 0, 4, 4, 720, 0, 0, 0, 0},
        // A quarter turn of the classic: integers again, the same joins.
        FigureRow{"rect_100_100_400_300_at_90", {100, 100, 400, 300}, 90, 724, 0, 4, 4, 720, 0, 0, 0, 0},
        FigureRow{"rect_16x12_at_0", {0, 0, 16, 12}, 0, 44, 0, 4, 4, 40, 0, 0, 0, 0}),
    RowName{});

// The rounding offset of nearest is within half a pixel and, over a whole
// turned outline, close to 0; of ceil, within one and close to a half.
TEST(RoundingOffset, NearestIsCentredAndUpIsHalfAPixel)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 4000, 3000}));
    const Points unturned = Loop(ellipse);
    for (const int position : {13, 30, 45, 200}) {
        const double angle = RotationAngle(position);
        const TRoundingOffset up = MeanRoundingOffset(unturned, {2000, 1500}, angle, ERounding::Up);
        const TRoundingOffset nearest = MeanRoundingOffset(unturned, {2000, 1500}, angle, ERounding::Nearest);
        EXPECT_NEAR(up.meanX, 0.5, 0.01) << position;
        EXPECT_NEAR(up.meanY, 0.5, 0.01) << position;
        EXPECT_NEAR(nearest.meanX, 0, 0.01) << position;
        EXPECT_NEAR(nearest.meanY, 0, 0.01) << position;
    }
}

// The joins listed one by one, on hand-made loops.
struct JoinListRow {
    std::string name;
    Points loop;
    std::vector<TBreak> breaks;
    std::vector<TRepeat> repeats;
};

class JoinLists : public ::testing::TestWithParam<JoinListRow> {};

TEST_P(JoinLists, ListEachBreakAndRepeat)
{
    const JoinListRow& row = GetParam();
    EXPECT_EQ(BreaksOf(row.loop), row.breaks);
    EXPECT_EQ(RepeatsOf(row.loop), row.repeats);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JoinLists,
    ::testing::Values(
        JoinListRow{"empty", {}, {}, {}},
        JoinListRow{"one_point_closes_on_itself", {{5, 5}}, {}, {}},
        JoinListRow{"square_of_neighbours", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, {}},
        JoinListRow{"two_apart_break_both_ways", {{0, 0}, {2, 0}}, {{{0, 0}, {2, 0}}, {{2, 0}, {0, 0}}}, {}},
        JoinListRow{"last_to_first_is_from_last", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{{3, 0}, {0, 0}}}, {}},
        JoinListRow{"break_in_the_middle", {{0, 0}, {1, 1}, {1, 3}, {0, 2}, {0, 1}}, {{{1, 1}, {1, 3}}}, {}},
        JoinListRow{"a_pixel_three_times", {{0, 0}, {0, 0}, {1, 0}, {0, 0}}, {}, {{{0, 0}, 3}}},
        // (1, 0) is stored first, though (0, 0) sorts before it.
        JoinListRow{"first_appearance_orders_the_repeats",
                    {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 1}},
                    {},
                    {{{1, 0}, 2}, {{0, 0}, 2}}},
        JoinListRow{"far_corners_break_and_repeat",
                    {{kLow, kLow}, {kHigh, kHigh}, {kLow, kLow}, {kLow, kHigh}},
                    {{{kLow, kLow}, {kHigh, kHigh}},
                     {{kHigh, kHigh}, {kLow, kLow}},
                     {{kLow, kLow}, {kLow, kHigh}},
                     {{kLow, kHigh}, {kLow, kLow}}},
                    {{{kLow, kLow}, 2}}}),
    RowName{});

// On real outlines the lists agree with the counts, with a plain
// computation (a loop for the breaks, a map for the repeats), and each
// repeat is listed where its pixel first appears.
struct ListRow {
    std::string name;
    TRect rect;
    double degrees;
    TOutlineOptions options;
    std::int64_t breaks;   // -1: not pinned, only compared with MeasureJoins
    std::int64_t repeated;
    std::int64_t extra;
};

class JoinListsOfOutlines : public ::testing::TestWithParam<ListRow> {};

TEST_P(JoinListsOfOutlines, AgreeWithTheCounts)
{
    const ListRow& row = GetParam();
    const Points outline = OutlineOf(row.rect, RotationAngle(row.degrees), row.options);
    ASSERT_FALSE(outline.empty());
    const TOutlineQuality q = MeasureJoins(outline);
    const std::vector<TBreak> breaks = BreaksOf(outline);
    const std::vector<TRepeat> repeats = RepeatsOf(outline);
    if (row.breaks >= 0) {
        EXPECT_EQ(q.breaks, row.breaks);
        EXPECT_EQ(q.repeatedPixels, row.repeated);
        EXPECT_EQ(q.extraOccurrences, row.extra);
    }
    EXPECT_EQ(static_cast<std::int64_t>(breaks.size()), q.breaks);
    EXPECT_EQ(static_cast<std::int64_t>(repeats.size()), q.repeatedPixels);
    std::int64_t extra = 0;
    for (const TRepeat& r : repeats)
        extra += r.count - 1;
    EXPECT_EQ(extra, q.extraOccurrences);

    std::vector<TBreak> plainBreaks;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> seen;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const TPoint& a = outline[i];
        const TPoint& b = outline[(i + 1) % outline.size()];
        if (std::llabs(std::int64_t{b.x} - a.x) > 1 || std::llabs(std::int64_t{b.y} - a.y) > 1)
            plainBreaks.push_back({a, b});
        ++seen[{a.x, a.y}];
    }
    EXPECT_EQ(breaks, plainBreaks);
    std::vector<TRepeat> plainRepeats;
    std::set<std::pair<std::int32_t, std::int32_t>> listed;
    for (const TPoint& p : outline) {
        const std::int64_t times = seen[{p.x, p.y}];
        if (times > 1 && listed.insert({p.x, p.y}).second)
            plainRepeats.push_back({p, times});
    }
    EXPECT_EQ(repeats, plainRepeats);
}

constexpr TOutlineOptions kDirect{ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice, EMethod::Direct};
constexpr TOutlineOptions kNearest{ERounding::Nearest, ERectAs::Dragged, EAxisPoints::Twice, EMethod::Classic};

INSTANTIATE_TEST_SUITE_P(
    Rows, JoinListsOfOutlines,
    ::testing::Values(ListRow{"classic_100_100_400_300_at_30", {100, 100, 400, 300}, 30, {}, 104, 32, 33},
                      ListRow{"classic_100_100_400_300_at_0", {100, 100, 400, 300}, 0, {}, 0, 4, 4},
                      ListRow{"classic_16x12_at_0", {0, 0, 16, 12}, 0, {}, 0, 4, 4},
                      ListRow{"classic_drag_up_left_at_271", {900, 50, 20, -700}, 271, {}, -1, 0, 0},
                      ListRow{"classic_circle_r20000_at_7", {0, 0, 40000, 40000}, 7, {}, -1, 0, 0},
                      ListRow{"nearest_100_100_400_300_at_30", {100, 100, 400, 300}, 30, kNearest, -1, 0, 0},
                      ListRow{"direct_100_100_400_300_at_30", {100, 100, 400, 300}, 30, kDirect, -1, 0, 0}),
    RowName{});

// The pixels of one set missing from another, on hand-made sets.
struct OnlyInRow {
    std::string name;
    Points a;
    Points b;
    Points only;
};

class PixelsOnlyInSets : public ::testing::TestWithParam<OnlyInRow> {};

TEST_P(PixelsOnlyInSets, AreTheDistinctMissingPixelsInRowOrder)
{
    const OnlyInRow& row = GetParam();
    EXPECT_EQ(PixelsOnlyIn(row.a, row.b), row.only);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PixelsOnlyInSets,
    ::testing::Values(
        OnlyInRow{"both_empty", {}, {}, {}},
        OnlyInRow{"nothing_in_a", {}, {{1, 1}}, {}},
        OnlyInRow{"nothing_in_b_sorts_and_merges_a", {{3, 1}, {0, 2}, {3, 1}, {1, 1}}, {}, {{1, 1}, {3, 1}, {0, 2}}},
        OnlyInRow{"the_same_set", {{0, 0}, {1, 0}}, {{1, 0}, {0, 0}, {0, 0}}, {}},
        OnlyInRow{"rows_before_columns", {{5, 0}, {0, 1}, {2, 2}, {9, 0}}, {{2, 2}}, {{5, 0}, {9, 0}, {0, 1}}},
        OnlyInRow{"b_reaches_further", {{0, 0}, {1, 0}}, {{-100, -100}, {1, 0}, {500, 500}}, {{0, 0}}},
        OnlyInRow{"far_corners", {{kLow, kLow}, {kHigh, kHigh}, {kHigh, kLow}}, {{kHigh, kHigh}},
                  {{kLow, kLow}, {kHigh, kLow}}},
        OnlyInRow{"one_column_negative_rows", {{7, -3}, {7, -1}, {7, -2}}, {{7, -1}}, {{7, -3}, {7, -2}}}),
    RowName{});

// Seeded random sets against std::set; and on real outlines, the pixels only
// in either and those in both make up each one's distinct pixels.
TEST(PixelsOnlyInProperties, MatchASetDifference)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::int32_t> small(-20, 20);
    std::uniform_int_distribution<std::int32_t> wide(kLow, kHigh);
    std::uniform_int_distribution<int> size(0, 300);
    for (int i = 0; i < ScaledCount(200); ++i) {
        const bool far = i % 4 == 3;
        const auto draw = [&] { return TPoint{far ? wide(rng) : small(rng), far ? wide(rng) : small(rng)}; };
        Points a(static_cast<std::size_t>(size(rng)));
        Points b(static_cast<std::size_t>(size(rng)));
        std::generate(a.begin(), a.end(), draw);
        std::generate(b.begin(), b.end(), draw);
        if (far && !a.empty() && !b.empty())
            b[0] = a[0];
        std::set<std::pair<std::int32_t, std::int32_t>> inB;
        for (const TPoint& p : b)
            inB.insert({p.y, p.x});
        std::set<std::pair<std::int32_t, std::int32_t>> only;
        for (const TPoint& p : a)
            if (inB.count({p.y, p.x}) == 0)
                only.insert({p.y, p.x});
        Points want;
        for (const auto& [y, x] : only)
            want.push_back({x, y});
        ASSERT_EQ(PixelsOnlyIn(a, b), want) << "case " << i;
    }
}

TEST(PixelsOnlyInProperties, ClassicAndDirectOutlinesSplitIntoTheirDistinctPixels)
{
    const TRect rect{100, 100, 400, 300};
    for (const int degrees : {0, 13, 30, 45, 200}) {
        const Points classic = OutlineOf(rect, RotationAngle(degrees));
        const Points direct = OutlineOf(rect, RotationAngle(degrees), kDirect);
        const Points onlyClassic = PixelsOnlyIn(classic, direct);
        const Points onlyDirect = PixelsOnlyIn(direct, classic);
        const Points none = PixelsOnlyIn(classic, classic);
        EXPECT_TRUE(none.empty()) << degrees;
        // Pixels of the classic not only in it are in both.
        const Points inBoth = PixelsOnlyIn(classic, onlyClassic);
        EXPECT_TRUE(PixelsOnlyIn(inBoth, direct).empty()) << degrees;
        EXPECT_EQ(static_cast<std::int64_t>(inBoth.size() + onlyClassic.size()),
                  MeasureJoins(classic).distinctPixels)
            << degrees;
        EXPECT_EQ(static_cast<std::int64_t>(inBoth.size() + onlyDirect.size()), MeasureJoins(direct).distinctPixels)
            << degrees;
        if (degrees == 30) {
            EXPECT_FALSE(onlyClassic.empty() && onlyDirect.empty());
        }
    }
}

} // namespace
