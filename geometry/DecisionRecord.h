#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The move the midpoint algorithm chooses after a plot: E steps x + 1, S
// steps y - 1, SE both. Region 1 chooses between E and SE, region 2 between
// S and SE.
enum class EDecisionMove : std::uint8_t { E, SE, S };

// One plotted step of the first-quadrant offsets: the offset (x, y) that was
// plotted, the decision value p compared right after the plot, and the move
// that comparison chose. Its number k is its index in the record.
struct TDecisionStep {
    std::int64_t p = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t region = 1;
    EDecisionMove move = EDecisionMove::E;

    friend bool operator==(const TDecisionStep&, const TDecisionStep&) = default;
};
static_assert(sizeof(TDecisionStep) <= 24, "a record row takes at most 24 bytes");

// The decisions of one midpoint build, as TGrapEllipse records them when
// asked to. rx and ry are the radii's magnitudes, the ones the algorithm
// squares. Region 1 starts at ry^2 - rx^2*ry + rx^2/4 with the quarter
// truncated; region 2 starts at the offset (x2, y2) with the exact value
// ry^2*(x2 + 1/2)^2 + rx^2*(y2 - 1)^2 - rx^2*ry^2, a multiple of 1/4 that is
// truncated toward zero. steps[region2Begin] is the first row of region 2;
// a build that region 2 never reached (its allocation failed) has
// reachedRegion2 false and region2Begin equal to the number of rows.
struct TDecisionRecord {
    std::int64_t rx = 0;
    std::int64_t ry = 0;
    std::int64_t start1 = 0;
    std::int64_t start2 = 0;
    // The exact region-2 start is start2 + start2Quarters / 4, with
    // start2Quarters between -3 and 3 and of the sign of the exact value.
    std::int32_t start2Quarters = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    bool reachedRegion2 = false;
    std::size_t region2Begin = 0;
    std::vector<TDecisionStep> steps;

    // Forgets the build: no rows, every value 0. The row storage is kept.
    void Reset();

    // The region-1 start with the numbers filled in, for instance
    // "ry² − rx²·ry + rx²/4 = 36 − 64·6 + 64/4 = −332" (UTF-8).
    std::string Region1Formula() const;

    // The region-2 start with the numbers filled in and the truncation shown
    // where the exact value is not an integer, for instance
    // "ry²·(x + ½)² + rx²·(y − 1)² − rx²·ry² = 25·(5 + ½)² + 36·(3 − 1)² − 36·25 = 0.25 → 0".
    std::string Region2Formula() const;
};

// The letters of a move as the table shows them: "E", "SE" or "S".
const char* MoveName(EDecisionMove move);
