// TGrapEllipse::TurnStaysInInt32: whether a turn keeps every point of the
// outline inside the int32 range, where Rotate would otherwise saturate it.
#include "EllipseTestSupport.h"
#include "Grapellipse.h"
#include "Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

enum class Edge { Right, Left, Bottom, Top };

// A rectangle and a turn in degrees. A row that fits reaches the int32
// range's end on `edge` exactly once turned; the row beside it, one pixel
// further out, would pass it by one.
struct TurnRow {
    const char* name;
    TRect rect;
    double degrees;
    bool fits;
    Edge edge;

    friend void PrintTo(const TurnRow& row, std::ostream* os) { *os << row.name; }
};

// The end of the range on an edge, and how far a point reaches toward it.
std::int64_t Limit(Edge edge)
{
    return edge == Edge::Right || edge == Edge::Bottom ? kInt32Max : kInt32Min;
}

std::int64_t Reach(const Points& points, Edge edge)
{
    std::int64_t reach = Limit(edge) == kInt32Max ? kInt32Min : kInt32Max;
    for (const TPoint& p : points) {
        const std::int64_t v = edge == Edge::Right || edge == Edge::Left ? p.x : p.y;
        reach = Limit(edge) == kInt32Max ? std::max(reach, v) : std::min(reach, v);
    }
    return reach;
}

class TurnAtTheEdge : public ::testing::TestWithParam<TurnRow> {};

TEST_P(TurnAtTheEdge, FitsExactlyUpToTheEndOfTheRange)
{
    const TurnRow& row = GetParam();
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect(row.rect));
    const Points before = Loop(ellipse);
    const TPoint centre = CentreOf(row.rect);
    const double angle = RotationAngle(row.degrees);
    EXPECT_EQ(ellipse.TurnStaysInInt32(centre, angle), row.fits);
    EXPECT_EQ(Loop(ellipse), before) << "the check leaves the points as they are";

    // The defined rotation of the same points reaches the end of the range
    // in both rows: exactly in the one that fits, saturated in the other.
    Points turned = before;
    RotateReference(turned, centre, angle);
    EXPECT_EQ(Reach(turned, row.edge), Limit(row.edge));
    if (row.fits) {
        ellipse.Rotate(centre, angle);
        EXPECT_EQ(Loop(ellipse), turned);
    }
}

// Tall (1001 x 2001) and wide (2001 x 1001) rectangles at every quarter
// turn and at two other angles, each placed where its turned outline just
// reaches an end of the range, and one pixel further.
INSTANTIATE_TEST_SUITE_P(
    EdgesAndQuarterTurns, TurnAtTheEdge,
    ::testing::Values(
        TurnRow{"Turn90ReachesTheRightEnd", {2147482147, 0, 2147483148, 2001}, 90, true, Edge::Right},
        TurnRow{"Turn90OnePixelPastTheRightEnd", {2147482148, 0, 2147483149, 2001}, 90, false, Edge::Right},
        TurnRow{"Turn90ReachesTheLeftEnd", {-2147483148, 0, -2147482147, 2001}, 90, true, Edge::Left},
        TurnRow{"Turn90OnePixelPastTheLeftEnd", {-2147483149, 0, -2147482148, 2001}, 90, false, Edge::Left},
        TurnRow{"Turn90ReachesTheBottomEnd", {0, 2147482147, 2001, 2147483148}, 90, true, Edge::Bottom},
        TurnRow{"Turn90OnePixelPastTheBottomEnd", {0, 2147482148, 2001, 2147483149}, 90, false, Edge::Bottom},
        TurnRow{"Turn90ReachesTheTopEnd", {0, -2147483148, 2001, -2147482147}, 90, true, Edge::Top},
        TurnRow{"Turn90OnePixelPastTheTopEnd", {0, -2147483149, 2001, -2147482148}, 90, false, Edge::Top},
        TurnRow{"Turn270ReachesTheRightEnd", {2147482147, 0, 2147483148, 2001}, 270, true, Edge::Right},
        TurnRow{"Turn270OnePixelPastTheRightEnd", {2147482148, 0, 2147483149, 2001}, 270, false, Edge::Right},
        TurnRow{"Turn270ReachesTheTopEnd", {0, -2147483148, 2001, -2147482147}, 270, true, Edge::Top},
        TurnRow{"Turn270OnePixelPastTheTopEnd", {0, -2147483149, 2001, -2147482148}, 270, false, Edge::Top},
        TurnRow{"TurnMinus90ReachesTheLeftEnd", {-2147483148, 0, -2147482147, 2001}, -90, true, Edge::Left},
        TurnRow{"TurnMinus90OnePixelPastTheLeftEnd", {-2147483149, 0, -2147482148, 2001}, -90, false, Edge::Left},
        TurnRow{"TurnMinus90ReachesTheBottomEnd", {0, 2147482147, 2001, 2147483148}, -90, true, Edge::Bottom},
        TurnRow{"TurnMinus90OnePixelPastTheBottomEnd", {0, 2147482148, 2001, 2147483149}, -90, false, Edge::Bottom},
        TurnRow{"Turn450ReachesTheRightEnd", {2147482147, 0, 2147483148, 2001}, 450, true, Edge::Right},
        TurnRow{"Turn450OnePixelPastTheRightEnd", {2147482148, 0, 2147483149, 2001}, 450, false, Edge::Right},
        // A half or whole turn keeps the outline within its rectangle, which
        // the build admits only inside the range: it fits at every end.
        TurnRow{"Turn180AtTheRightEnd", {2147481647, 0, 2147483647, 2000}, 180, true, Edge::Right},
        TurnRow{"Turn180AtTheLeftEnd", {-2147483648, 0, -2147481648, 2000}, 180, true, Edge::Left},
        TurnRow{"Turn180AtTheBottomEnd", {0, 2147481647, 2000, 2147483647}, 180, true, Edge::Bottom},
        TurnRow{"Turn180AtTheTopEnd", {0, -2147483648, 2000, -2147481648}, 180, true, Edge::Top},
        TurnRow{"Turn360AtTheRightEnd", {2147481647, 0, 2147483647, 2000}, 360, true, Edge::Right},
        TurnRow{"TurnMinus180AtTheTopEnd", {0, -2147483648, 2000, -2147481648}, -180, true, Edge::Top},
        TurnRow{"Turn45ReachesTheRightEnd", {2147482029, 0, 2147483029, 3000}, 45, true, Edge::Right},
        TurnRow{"Turn45OnePixelPastTheRightEnd", {2147482030, 0, 2147483030, 3000}, 45, false, Edge::Right},
        TurnRow{"TurnMinus30ReachesTheTopEnd", {0, -2147483282, 3000, -2147482282}, -30, true, Edge::Top},
        TurnRow{"TurnMinus30OnePixelPastTheTopEnd", {0, -2147483283, 3000, -2147482283}, -30, false, Edge::Top}),
    RowName{});

TEST(TurnRange, ANonFiniteAngleOrNoTurnKeepsThePointsInside)
{
    // Radii 1000 and 2000 at the right end: a quarter turn would pass it.
    const TRect rect{2147481647, 0, 2147483647, 4000};
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect(rect));
    const TPoint centre = CentreOf(rect);
    EXPECT_TRUE(ellipse.TurnStaysInInt32(centre, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(ellipse.TurnStaysInInt32(centre, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(ellipse.TurnStaysInInt32(centre, 0.0));
    EXPECT_FALSE(ellipse.TurnStaysInInt32(centre, RotationAngle(90)));
}

// The double estimate that spares most points the exact computation must
// never decide otherwise than the exact computation of every point: seeded
// outlines near the ends of the range at random angles, many of them right
// at a quarter turn.
TEST(TurnRange, AgreesWithTheExactComputationOfEveryPoint)
{
    std::mt19937 random(20260417);
    std::uniform_int_distribution<std::int32_t> size(2, 3000);
    std::uniform_int_distribution<std::int32_t> inset(-2000, 4000);
    std::uniform_int_distribution<int> side(0, 3);
    std::uniform_real_distribution<double> degrees(-360, 360);
    int fitting = 0;
    int refused = 0;
    for (int k = 0; k < ScaledCount(400); ++k) {
        const std::int64_t w = size(random);
        const std::int64_t h = size(random);
        const std::int64_t near = inset(random);
        std::int64_t left = 0;
        std::int64_t top = 0;
        switch (side(random)) {
        case 0:
            left = kInt32Max - w - near;
            break;
        case 1:
            left = kInt32Min + near;
            break;
        case 2:
            top = kInt32Max - h - near;
            break;
        default:
            top = kInt32Min + near;
            break;
        }
        left = std::clamp(left, kInt32Min, kInt32Max - w);
        top = std::clamp(top, kInt32Min, kInt32Max - h);
        const TRect rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                         static_cast<std::int32_t>(left + w), static_cast<std::int32_t>(top + h)};
        TGrapEllipse ellipse(768);
        if (!ellipse.BuildFromRect(rect))
            continue;
        const double deg = k % 3 == 0 ? 90.0 * (k % 9 - 4) : degrees(random);
        const double angle = RotationAngle(deg);
        const long double c = std::cos(static_cast<long double>(angle));
        const long double s = std::sin(static_cast<long double>(angle));
        const TPoint centre = CentreOf(rect);
        bool inside = true;
        for (const TPoint& p : Loop(ellipse)) {
            const auto turned = rotation::TurnedArgumentsExact(p, centre.x, centre.y, c, s);
            for (const double v : {turned.x, turned.y})
                inside = inside && std::ceil(v) >= static_cast<double>(kInt32Min)
                    && std::ceil(v) <= static_cast<double>(kInt32Max);
        }
        SCOPED_TRACE(testing::PrintToString(rect) + " turned by " + std::to_string(deg));
        EXPECT_EQ(ellipse.TurnStaysInInt32(centre, angle), inside);
        ++(inside ? fitting : refused);
    }
    // The draw reaches both answers (in a full run; a short one may not).
    if (ScaledCount(400) == 400) {
        EXPECT_GT(fitting, 40);
        EXPECT_GT(refused, 40);
    }
}

} // namespace
