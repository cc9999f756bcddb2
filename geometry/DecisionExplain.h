#pragma once

#include "DecisionRecord.h"
#include "GrapTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The midpoint algorithm's steps explained with the numbers of one record:
// the two pixels a decision chooses between, the midpoint it tests, the
// update of p and the test that keeps or ends the loop, in the arithmetic
// TGrapEllipse uses. The texts are formulas only (UTF-8, with the minus
// sign U+2212 and the middle dot U+00B7), so that the window can put them
// into sentences of its own language.

// A point in whole pixels, wide enough for any offset or canvas pixel.
struct TPoint64 {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const TPoint64&, const TPoint64&) = default;
};

// A point in half pixels: (x2 / 2, y2 / 2), exact.
struct THalfPoint {
    std::int64_t x2 = 0;
    std::int64_t y2 = 0;

    friend bool operator==(const THalfPoint&, const THalfPoint&) = default;
};

// "(1, 6)" and "(1, 5.5)", negative numbers with U+2212.
std::string PointText(const TPoint64& p);
std::string HalfPointText(const THalfPoint& p);

// The pixels one decision chooses between. Offsets are the algorithm's
// (x, y): unturned, from the centre, y upward. Canvas pixels are those of
// the upper-right quadrant of the unturned build about `centre`,
// (cx + x, cy - y), the quadrant of a step's first marked pixel. The
// midpoint lies halfway between the two candidates' centres.
struct TStepCandidates {
    EDecisionMove chosenMove = EDecisionMove::E;
    EDecisionMove otherMove = EDecisionMove::SE;
    TPoint64 chosen;
    TPoint64 other;
    THalfPoint midpoint;
    TPoint64 chosenPixel;
    TPoint64 otherPixel;
    THalfPoint midpointPixel;

    friend bool operator==(const TStepCandidates&, const TStepCandidates&) = default;
};

// One step row k of the record. p of row k is compared right after the
// row's pixel was plotted and chooses the next pixel; the update forms the
// p of the next pixel; the loop test is made with that pixel's x and y.
// For the row of radii 8 and 6, k = 0:
//   decision  "p = −332 < 0"
//   rule      "p + 2·ry²·x + ry²"                 (x, y of the next pixel)
//   update    "p = −332 + 2·36·1 + 36 = −224"
//   loopTest  "2·ry²·x = 2·36·1 = 72 < 2·rx²·y = 2·64·6 = 768", loopGoesOn
// Region 1 decides E for p < 0 and SE for p >= 0, region 2 SE for p <= 0
// and S for p > 0; the update adds −2·rx²·y only where y moves (region 1)
// and 2·ry²·x only where x moves (region 2). Region 2's loop test is
// "y = 2 ≥ 0". Where the loop stops after the row (region 2 at y = 0)
// there is no next pixel: no candidates, decision, rule or update.
// Where region 1 ends after the row, the update is still made (the code
// makes it before the test) but region 2 starts from a value of its own.
struct TExplainedStep {
    std::size_t k = 0;
    int region = 1;
    TPoint64 pixel;
    // No row follows in the record.
    bool last = false;
    std::optional<TStepCandidates> candidates;
    std::string decision;
    std::string rule;
    std::string update;
    std::string loopTest;
    bool loopGoesOn = false;
};

// Row k of `record` (k < record.steps.size()), with canvas pixels about
// `centre`; none for a k out of range, and for a record with a radius
// outside [0, TGrapEllipse::MAX_RADIUS] (no build records one).
std::optional<TExplainedStep> ExplainStep(const TDecisionRecord& record, std::size_t k, const TPoint& centre);

// The start of a region: its first pixel, the midpoint its first decision
// tests, and the start value with its formula (Region1Formula or
// Region2Formula). Region 1 starts at (0, ry) testing (1, ry − ½); region 2
// at (x2, y2) testing (x2 + ½, y2 − 1).
struct TExplainedStart {
    int region = 1;
    TPoint64 start;
    THalfPoint midpoint;
    std::int64_t value = 0;
    std::string formula;
};

// None for a region other than 1 and 2, for region 2 where the record did
// not reach it, and for radii out of range as with ExplainStep.
std::optional<TExplainedStart> ExplainRegionStart(const TDecisionRecord& record, int region);
