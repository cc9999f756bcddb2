#include "EllipseTestSupport.h"
#include "FailingAllocator.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <ostream>

// What the store leaves behind when memory runs out, and what a chunk taken
// from the spares looks like. The allocator of this test program fails on
// demand (FailingAllocator).
namespace {

using Chunk = TGrapBasic::structPtChunk;

// Every slot past the count is (0, 0), as in a new chunk.
::testing::AssertionResult LooksNew(const Chunk& chunk)
{
    const auto stale = std::find_if(chunk.pt.begin() + chunk.nCount, chunk.pt.end(),
                                    [](const TPoint& p) { return p != TPoint{}; });
    if (stale == chunk.pt.end())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "slot " << (stale - chunk.pt.begin()) << " past the count of "
                                         << chunk.nCount << " holds an old point";
}

// One export of each kind, on an ellipse: which array and count it fills.
struct ExportRow {
    const char* name;
    std::function<void(TGrapEllipse&)> run;
    std::vector<TPoint> TGrapEllipse::*array;
    std::int32_t TGrapEllipse::*count;

    friend void PrintTo(const ExportRow& row, std::ostream* os) { *os << row.name; }
};

class FailedExport : public ::testing::TestWithParam<ExportRow> {};

// The new array is larger than the old one, so it must be allocated; that
// fails after the old one was released. The field is left empty with a
// count of 0, and the next export works.
TEST_P(FailedExport, LeavesAnEmptyArrayAndACountOfZero)
{
    const ExportRow& row = GetParam();
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 8, 4}));
    row.run(ellipse);
    ASSERT_GT(ellipse.*row.count, 0);

    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 200, 100}));
    FailNextAllocationOf(452 * sizeof(TPoint));
    EXPECT_THROW(row.run(ellipse), std::bad_alloc);
    EXPECT_TRUE((ellipse.*row.array).empty());
    EXPECT_EQ(ellipse.*row.count, 0);

    row.run(ellipse);
    EXPECT_GT(ellipse.*row.count, 0);
    EXPECT_EQ((ellipse.*row.array).size(), 452u);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, FailedExport,
    ::testing::Values(
        ExportRow{"ExportDecimated", [](TGrapEllipse& e) { e.ExportDecimated(2); }, &TGrapEllipse::ptDecimated,
                  &TGrapEllipse::nDecimated},
        ExportRow{"ExportFlipped", [](TGrapEllipse& e) { e.ExportFlipped(2); }, &TGrapEllipse::ptFlipped,
                  &TGrapEllipse::nFlipped},
        ExportRow{"ExportAll", [](TGrapEllipse& e) { e.ExportAll(); }, &TGrapEllipse::ptAll,
                  &TGrapEllipse::nAll}),
    RowName{});

// A radius of 100,000 gives each quadrant three chunks. The allocation of a
// quadrant's second chunk fails after `pass` others succeeded: the build
// stops there, with every list ending in its current chunk, all four holding
// the same count of the outline's first points, a chunk appended before the
// failure empty and zeroed; the next build is whole.
class ChunkFailingMidBuild : public ::testing::TestWithParam<int> {};

TEST_P(ChunkFailingMidBuild, LeavesTheListsConsistent)
{
    const TRect rect{0, 0, 200000, 200000};
    const Quadrants reference = ReferenceEllipseExact(100000, 100000, 100000, 100000);
    TGrapEllipse ellipse(768);
    FailNextAllocationOf(sizeof(Chunk), GetParam());
    EXPECT_THROW(ellipse.BuildFromRect(rect), std::bad_alloc);

    const Quadrants stored = AllQuadrants(ellipse);
    for (std::size_t q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        const auto& list = ellipse.listQuadrant[q];
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(ellipse.chunkQuadrant[q], list.back().get());
        EXPECT_EQ(list.size(), q < static_cast<std::size_t>(GetParam()) ? 2u : 1u);
        EXPECT_EQ(stored[q].size(), static_cast<std::size_t>(TGrapBasic::CHUNK_POINTS));
        ASSERT_LE(stored[q].size(), reference[q].size());
        EXPECT_TRUE(std::equal(stored[q].begin(), stored[q].end(), reference[q].begin()));
        for (const auto& chunk : list)
            EXPECT_TRUE(LooksNew(*chunk));
    }

    ASSERT_TRUE(ellipse.BuildFromRect(rect));
    EXPECT_TRUE(AllQuadrants(ellipse) == reference);
}

INSTANTIATE_TEST_SUITE_P(Quadrant, ChunkFailingMidBuild, ::testing::Values(0, 1, 2, 3),
                         [](const auto& row) { return "Quadrant" + std::to_string(row.param); });

// A drag that shrinks: the second build takes its chunks from the spares of
// the first, which held points far past the new counts.
TEST(SpareChunks, LookNewWhenAnEllipseReusesThem)
{
    TGrapEllipse ellipse(768);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 200000, 200000}));
    ASSERT_EQ(ellipse.listQuadrant[0].size(), 3u);
    for (const TRect& smaller : {TRect{0, 0, 120000, 120000}, TRect{0, 0, 100000, 100000}}) {
        ASSERT_TRUE(ellipse.BuildFromRect(smaller));
        ASSERT_EQ(ellipse.listQuadrant[0].size(), 2u);
        for (const auto& list : ellipse.listQuadrant)
            EXPECT_TRUE(LooksNew(*list.back()));
    }
}

TEST(SpareChunks, LookNewWhenAStoreReusesThem)
{
    TGrapBasic store(768);
    for (std::int32_t i = 0; i < 2 * TGrapBasic::CHUNK_POINTS; ++i)
        store.AddPoint(store.listChunks, store.chunkCur, i, i + 1);
    store.ClearAll();
    for (std::int32_t i = 0; i < TGrapBasic::CHUNK_POINTS + 3; ++i)
        store.AddPoint(store.listChunks, store.chunkCur, -i, -i);
    ASSERT_EQ(store.listChunks.size(), 2u);
    EXPECT_TRUE(LooksNew(*store.listChunks.back()));
}

} // namespace
