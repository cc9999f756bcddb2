#include "EllipseTestSupport.h"
#include "FailingAllocator.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// Every row is the offset of the quadrant-0 point stored at its index.
void ExpectRowsMatchThePoints(const TGrapEllipse& ellipse, const TPoint& centre)
{
    const auto& steps = ellipse.Decisions().steps;
    const Points q0 = QuadrantPoints(ellipse, 0);
    ASSERT_EQ(steps.size(), q0.size());
    for (std::size_t q = 1; q < 4; ++q)
        ASSERT_EQ(QuadrantPoints(ellipse, q).size(), q0.size());
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < steps.size(); ++k)
        wrong += q0[k] != TPoint{centre.x + steps[k].x, centre.y - steps[k].y};
    EXPECT_EQ(wrong, 0u);
}

// The rows are reserved before the first point: when that fails, the build
// has stored nothing and recorded nothing.
TEST(DecisionRecordAllocation, RowsThatCannotBeReservedLeaveAnEmptyOutline)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    // 141,425 rows of 24 bytes, more than any chunk.
    FailNextAllocationOf(3'000'000);
    EXPECT_THROW(ellipse.BuildFromRect({0, 0, 200000, 200000}), std::bad_alloc);
    EXPECT_TRUE(ellipse.Decisions().steps.empty());
    EXPECT_FALSE(ellipse.Decisions().reachedRegion2);
    ExpectRowsMatchThePoints(ellipse, {100000, 100000});

    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 16, 12}));
    EXPECT_EQ(ellipse.Decisions().steps.size(), 11u) << "the next build records again";
}

// Radii 46,021 and 46,658 take exactly 65,536 steps, one full chunk per
// quadrant; radii 46,000 and 46,679 take one step more with rows reserved
// for the same number. Their build reuses the rows and fails on the second
// chunk: the rows are the 65,536 stored steps.
TEST(DecisionRecordAllocation, ChunkThatCannotBeAllocatedLeavesTheRowsOfTheStoredSteps)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    ellipse.DrawShape(0, 0, 46021, 46658);
    ASSERT_EQ(ellipse.Decisions().steps.size(), 65536u);
    FailNextAllocationOf(sizeof(TGrapBasic::structPtChunk));
    EXPECT_THROW(ellipse.DrawShape(0, 0, 46000, 46679), std::bad_alloc);
    EXPECT_EQ(ellipse.Decisions().steps.size(), 65536u);
    EXPECT_EQ(ellipse.Decisions().rx, 46000);
    EXPECT_TRUE(ellipse.Decisions().reachedRegion2);
    EXPECT_LT(ellipse.Decisions().region2Begin, 65536u);
    ExpectRowsMatchThePoints(ellipse, {0, 0});

    ellipse.DrawShape(0, 0, 46000, 46679);
    EXPECT_EQ(ellipse.Decisions().steps.size(), 65537u) << "the next build records every step";
    ExpectRowsMatchThePoints(ellipse, {0, 0});
}

} // namespace
