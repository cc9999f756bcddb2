/*
 * Tests TGrapBasic, a point store that keeps its points in a list of chunks and copies them into
 * three export arrays: all points, every step-th point, and every step-th point mirrored as
 * nFlipBase - y. The two decimating exports share the counter nSkip, so the phase one export
 * leaves decides which points the next one takes, while ExportAll leaves it alone. The fixture
 * appends points straight to listChunks through AddPoint. Rotate turns the stored points in place,
 * rounding each coordinate up and stopping at the int32 ends.
 */
#include "EllipseTestSupport.h"
#include "Grapbasic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Seven points on the diagonal: point k is (k, k), so each exported value shows which of the seven
// it is.
Points Seven()
{
    return {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
}

// A store of the base class holding the given points in its own list.
class StoreTest : public ::testing::Test {
protected:
    // A height of 768 gives nFlipBase 767, so the flipped exports map y to 767 - y.
    TGrapBasic store{768};

    // AddPoint takes the list and its current chunk by reference, so chunkCur follows onto a new
    // chunk when the last one fills.
    void Add(const Points& points)
    {
        for (const TPoint& p : points)
            store.AddPoint(store.listChunks, store.chunkCur, p.x, p.y);
    }

};

TEST_F(StoreTest, NewStoreExportsNothingAndHasNoShape)
{
    EXPECT_EQ(store.GetName(), "TGrapBasic");
    EXPECT_FALSE(store.BuildFromRect({0, 0, 10, 10}));
    store.ExportDecimated(1);
    store.ExportFlipped(1);
    store.ExportAll();
    EXPECT_EQ(store.nDecimated, 0);
    EXPECT_EQ(store.nFlipped, 0);
    EXPECT_EQ(store.nAll, 0);
    // nFlipBase is the height minus one: 768 - 1.
    EXPECT_EQ(store.nFlipBase, 767);
    // Even an empty store holds one chunk for AddPoint to fill.
    EXPECT_EQ(store.listChunks.size(), 1u);
}

// Each row exports the same seven points several times in a row; the phase
// of the decimation carries over from one export to the next.
struct PhaseRow {
    const char* name;
    std::int32_t step;
    std::vector<Points> expected;
    std::vector<std::int32_t> skipAfter;

    friend void PrintTo(const PhaseRow& row, std::ostream* os) { *os << row.name; }
};

class DecimationPhase : public StoreTest, public ::testing::WithParamInterface<PhaseRow> {};

TEST_P(DecimationPhase, CarriesOverBetweenExports)
{
    const PhaseRow& row = GetParam();
    Add(Seven());
    // nSkip counts the points seen since the last one taken, and a point is taken when that count
    // reaches step. With step 3 the first export takes points 3 and 6 and leaves nSkip 1 for point
    // 7, so the second export takes points 2 and 5.
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
        store.ExportDecimated(row.step);
        EXPECT_EQ(Exported(store.ptDecimated, store.nDecimated), row.expected[i]) << "export " << i;
        EXPECT_EQ(store.nSkip, row.skipAfter[i]) << "export " << i;
        // The array keeps one slot per stored point whatever the step; only its first nDecimated
        // entries are the export.
        EXPECT_EQ(store.ptDecimated.size(), 7u) << "the array holds one entry per point";
    }
}

// With step 10, seven points leave nSkip 7, so the second export takes point 3 (7 + 3 = 10) and
// leaves 4. Steps of 1 and below take every point. The int32 maximum takes none, and nSkip keeps
// growing: 7, then 14.
INSTANTIATE_TEST_SUITE_P(
    SevenPoints, DecimationPhase,
    ::testing::Values(
        PhaseRow{"Step3ThreeTimes",
                 3,
                 {{{3, 3}, {6, 6}}, {{2, 2}, {5, 5}}, {{1, 1}, {4, 4}, {7, 7}}},
                 {1, 2, 0}},
        PhaseRow{"Step10LargerThanCount", 10, {{}, {{3, 3}}}, {7, 4}},
        PhaseRow{"Step1", 1, {Seven(), Seven()}, {0, 0}},
        PhaseRow{"Step0", 0, {Seven()}, {0}},
        PhaseRow{"StepMinus1", -1, {Seven()}, {0}},
        PhaseRow{"StepInt32Min", kInt32Min, {Seven()}, {0}},
        PhaseRow{"StepInt32Max", kInt32Max, {{}, {}}, {7, 14}}),
    RowName{});

TEST_F(StoreTest, PhaseIsSharedByBothDecimatingExportsButNotByExportAll)
{
    Add(Seven());
    store.ExportDecimated(3);
    EXPECT_EQ(store.nSkip, 1);
    store.ExportAll();
    EXPECT_EQ(store.nSkip, 1);
    EXPECT_EQ(Exported(store.ptAll, store.nAll), Seven());
    store.ExportFlipped(3);
    // Starting from nSkip 1, points 2 and 5 are taken, with y mirrored to 767 - 2 and 767 - 5.
    EXPECT_EQ(Exported(store.ptFlipped, store.nFlipped), (Points{{2, 765}, {5, 762}}));
    EXPECT_EQ(store.nSkip, 2);
}

TEST_F(StoreTest, FlipMirrorsAboutTheBottomRow)
{
    // 767 - kInt32Min would be 2^31 + 767, beyond int32.
    Add({{5, 0}, {5, 767}, {5, kInt32Min}});
    store.ExportFlipped(1);
    EXPECT_EQ(Exported(store.ptFlipped, store.nFlipped),
              (Points{{5, 767}, {5, 0}, {5, kInt32Max}}))
        << "a flip past the int32 range saturates";
}

TEST(StoreConstruction, FlipBaseOfAnyHeightIsInRange)
{
    // The height minus one would drop below int32 for kInt32Min, so nFlipBase stays at kInt32Min;
    // a height of 0 gives -1.
    EXPECT_EQ(TGrapBasic(kInt32Min).nFlipBase, kInt32Min);
    EXPECT_EQ(TGrapBasic(0).nFlipBase, -1);
}

TEST_F(StoreTest, ListCrossingTheChunkBoundaryKeepsInsertionOrderAndClears)
{
    // One point more than a chunk holds forces a second chunk.
    constexpr std::int32_t total = TGrapBasic::CHUNK_POINTS + 1;
    for (std::int32_t i = 0; i < total; ++i)
        store.AddPoint(store.listChunks, store.chunkCur, i, -i);
    ASSERT_EQ(store.listChunks.size(), 2u);
    EXPECT_EQ(store.chunkCur, store.listChunks.back().get());
    EXPECT_EQ(store.CountList(store.listChunks), total);

    store.ExportAll();
    ASSERT_EQ(store.nAll, total);
    store.ExportDecimated(1);
    ASSERT_EQ(store.nDecimated, total);
    for (std::int32_t i = 0; i < total; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ASSERT_EQ(store.ptAll[at], (TPoint{i, -i}));
        ASSERT_EQ(store.ptDecimated[at], (TPoint{i, -i}));
    }

    // ClearAll keeps one emptied chunk and points chunkCur at it, so the next AddPoint writes to
    // pt[0] again.
    store.ClearAll();
    ASSERT_EQ(store.listChunks.size(), 1u);
    EXPECT_EQ(store.chunkCur, store.listChunks.front().get());
    EXPECT_EQ(store.CountList(store.listChunks), 0);
    store.AddPoint(store.listChunks, store.chunkCur, 42, 43);
    EXPECT_EQ(store.chunkCur->nCount, 1);
    EXPECT_EQ(store.chunkCur->pt[0], (TPoint{42, 43}));
}

struct RotationRow {
    const char* name;
    TPoint point;
    TPoint centre;
    double angle;
    TPoint expected;

    friend void PrintTo(const RotationRow& row, std::ostream* os) { *os << row.name; }
};

class Rotation : public StoreTest, public ::testing::WithParamInterface<RotationRow> {};

TEST_P(Rotation, TurnsAboutTheCentreAndRoundsUp)
{
    const RotationRow& row = GetParam();
    // Rotate works on the stored list, so the turned point is read back from the first chunk.
    Add({row.point});
    store.Rotate(row.centre, row.angle);
    EXPECT_EQ(store.listChunks.front()->pt[0], row.expected);
}

constexpr double kHalfPi = std::numbers::pi / 2;

// For (10, 0) about (0, 0), a half turn gives x = 10 cos pi = -10 and y = 10 sin pi, a tiny
// positive value that ceil makes 1. A turn of -pi/2 gives a tiny positive x, which becomes 1, and
// y = -10. (kInt32Max, kInt32Max) turned half about (kInt32Min, kInt32Min) would land about 2^32
// below the centre, so both coordinates stop at kInt32Min.
INSTANTIATE_TEST_SUITE_P(
    Examples, Rotation,
    ::testing::Values(
        RotationRow{"ZeroAngleLeavesThePoint", {10, -3}, {4, 4}, 0.0, {10, -3}},
        // cos of the double nearest pi/2 is a tiny positive number: ceil lifts it to 1.
        RotationRow{"QuarterTurnLiftsTheCosineTerm", {10, 0}, {0, 0}, kHalfPi, {1, 10}},
        // Here the same tiny term is lost when the whole argument 100 + 6e-16 is
        // rounded to double, so ceil sees exactly 100.
        RotationRow{"QuarterTurnRoundsTheWholeArgumentToDouble", {110, 50}, {100, 50}, kHalfPi,
                    {100, 60}},
        RotationRow{"HalfTurnRoundsUp", {10, 0}, {0, 0}, std::numbers::pi, {-10, 1}},
        RotationRow{"NegativeQuarterTurnIsCounterClockwise", {10, 0}, {0, 0}, -kHalfPi, {1, -10}},
        RotationRow{"NaNLeavesThePoint", {7, 8}, {0, 0}, std::nan(""), {7, 8}},
        RotationRow{"InfinityLeavesThePoint", {7, 8}, {0, 0},
                    std::numeric_limits<double>::infinity(), {7, 8}},
        RotationRow{"ResultBelowInt32Saturates", {kInt32Max, kInt32Max}, {kInt32Min, kInt32Min},
                    std::numbers::pi, {kInt32Min, kInt32Min}},
        RotationRow{"ResultAboveInt32Saturates", {kInt32Min, kInt32Min}, {kInt32Max, kInt32Max},
                    std::numbers::pi, {kInt32Max, kInt32Max}}),
    RowName{});

TEST_F(StoreTest, RotatingTwiceTurnsTheRoundedPoints)
{
    Add({{10, 0}});
    // The first turn stores the rounded (1, 10), and the second turn starts from that point, not
    // from the exact (0, 10).
    store.Rotate({0, 0}, kHalfPi);
    store.Rotate({0, 0}, kHalfPi);
    EXPECT_EQ(store.listChunks.front()->pt[0], (TPoint{-10, 2})) << "(1, 10) turns to (-10, 1 + 6e-16)";
}

} // namespace
