/*
 * Holds the checks the fuzz targets run on a TGrapEllipse; Require calls Fail, which prints the
 * broken invariant and aborts. CheckStore inspects the chunked quadrant lists, the export counts
 * and the decision record. CheckExport first predicts with Decimation how many points an export
 * takes and the phase it leaves, then runs the export and compares. CheckBuild builds and demands
 * that a refused rectangle leaves the points as they were and that a small built outline passes
 * OutlineDefect.
 */
#include "EllipseChecks.h"

#include "EllipseTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

namespace {

// How many of `total` points a decimating export takes from the phase `skip`
// at `step`, and the phase it leaves.
std::pair<std::int64_t, std::int64_t> Decimation(std::int64_t total, std::int64_t skip, std::int64_t step)
{
    // A step of 1 or less takes every point, and the phase becomes 0 only when there were points;
    // with no points nothing is taken and the phase is kept.
    if (step <= 1 || total == 0)
        return {step <= 1 ? total : 0, step <= 1 && total > 0 ? 0 : skip};
    // Total 10, skip 5, step 3: 1 + 9/3 = 4 taken, phase 9 % 3 = 0.
    if (skip >= step) // the first point is taken at once
        return {1 + (total - 1) / step, (total - 1) % step};
    // The phase counts toward the next take: total 10, skip 1, step 3 gives 11/3 = 3 taken and
    // phase 11 % 3 = 2.
    return {(skip + total) / step, (skip + total) % step};
}

} // namespace

namespace fuzzchecks {


[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

void Require(bool ok, const char* what)
{
    if (!ok)
        Fail(what);
}

std::int64_t Total(const TGrapEllipse& e)
{
    std::int64_t total = 0;
    for (const auto& list : e.listQuadrant)
        total += e.CountList(list);
    return total;
}

void CheckStore(const TGrapEllipse& e)
{
    for (std::size_t q = 0; q < 4; ++q) {
        const auto& list = e.listQuadrant[q];
        // The current chunk pointer must be the last chunk of its list, and every list keeps at
        // least one chunk.
        Require(!list.empty() && e.chunkQuadrant[q] == list.back().get(), "current chunk is not the last");
        for (std::size_t c = 0; c + 1 < list.size(); ++c)
            Require(list[c]->nCount == TGrapBasic::CHUNK_POINTS, "a chunk before the last is not full");
        Require(e.CountList(list) == e.CountList(e.listQuadrant[0]), "quadrant counts differ");
    }
    Require(e.listChunks.size() == 1 && e.CountList(e.listChunks) == 0, "inherited list not empty");
    Require(e.nDecimated >= 0 && static_cast<std::size_t>(e.nDecimated) <= e.ptDecimated.size(),
            "decimated count");
    Require(e.nFlipped >= 0 && static_cast<std::size_t>(e.nFlipped) <= e.ptFlipped.size(), "flipped count");
    Require(e.nAll >= 0 && static_cast<std::size_t>(e.nAll) <= e.ptAll.size(), "full count");
    // The decision record holds one row per stored step while recording is
    // on, in two runs of regions, and nothing while it is off.
    const auto& record = e.Decisions();
    if (!e.GetRecordDecisions()) {
        Require(record.steps.empty(), "a record while recording is off");
        return;
    }
    // One row per point of quadrant 0, whose count equals every other quadrant's.
    Require(record.steps.size() == static_cast<std::size_t>(e.CountList(e.listQuadrant[0])),
            "record rows differ from the stored steps");
    Require(record.region2Begin <= record.steps.size(), "region 2 begins past the rows");
    if (!record.steps.empty()) {
        Require(record.steps.front().x == 0 && record.steps.front().y == record.ry, "first row is not (0, ry)");
        Require(record.steps.back().y == 0, "last row is not on the x axis");
        // region2Begin indexes the first region-2 row; the row before it, if any, is region 1.
        Require(record.region2Begin < record.steps.size(), "a complete build has a region-2 row");
        Require(record.steps[record.region2Begin].region == 2
                    && (record.region2Begin == 0 || record.steps[record.region2Begin - 1].region == 1),
                "regions do not meet at region2Begin");
    }
}

void CheckExport(TGrapEllipse& e, bool flipped, std::int32_t step)
{
    // Counted before the export, which moves nSkip.
    const std::int64_t total = Total(e);
    const auto [taken, skipAfter] = Decimation(total, e.nSkip, step);
    if (flipped)
        e.ExportFlipped(step);
    else
        e.ExportDecimated(step);
    const auto& array = flipped ? e.ptFlipped : e.ptDecimated;
    const std::int32_t count = flipped ? e.nFlipped : e.nDecimated;
    // The array is sized to every point, whatever the step; only the count reflects the
    // decimation.
    Require(array.size() == static_cast<std::size_t>(total), "export array not sized to the points");
    Require(count == taken && e.nSkip == skipAfter, "decimation count or phase");
    // At step 1 or less the plain export must equal the loop, point for point and in order.
    if (step <= 1 && !flipped) {
        const Points loop = Loop(e);
        Require(Points(array.begin(), array.begin() + count) == loop, "step 1 is not the loop");
    }
}

double Angle(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        // Whole quarter turns from -4π to 4π.
        return in.ConsumeIntegralInRange<int>(-8, 8) * (std::numbers::pi / 2);
    case 1:
        // Negative whole degrees, 0 to 180, converted to radians.
        return -in.ConsumeIntegralInRange<int>(0, 180) * std::numbers::pi / 180;
    case 2: {
        const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 1e300, -1e300, 0.0};
        return special[in.ConsumeIntegralInRange<std::size_t>(0, std::size(special) - 1)];
    }
    default:
        return in.ConsumeFloatingPoint<double>();
    }
}

void CheckBuild(TGrapEllipse& e, const TRect& rect, std::int64_t checkedRadius, std::size_t distanceStride)
{
    const std::int64_t before = Total(e);
    // Kept so that a refusal can be shown to leave the count and the first point unchanged.
    const TPoint firstBefore = before > 0 ? e.listQuadrant[0].front()->pt[0] : TPoint{};
    const bool built = e.BuildFromRect(rect);
    // Half of each side by arithmetic shift, taken as a magnitude.
    const std::int64_t rx = std::abs(WidthOf(rect) >> 1);
    const std::int64_t ry = std::abs(HeightOf(rect) >> 1);
    // Only these cases must be refused; a refusal for any other reason is still allowed here.
    if (WidthOf(rect) == 0 || HeightOf(rect) == 0 || rx > TGrapEllipse::MAX_RADIUS
        || ry > TGrapEllipse::MAX_RADIUS)
        Require(!built, "a zero-sized or too large rectangle was built");
    if (!built) {
        Require(Total(e) == before, "a refused rectangle changed the points");
        if (before > 0)
            Require(e.listQuadrant[0].front()->pt[0] == firstBefore, "a refused rectangle changed the points");
        return;
    }
    // OutlineDefect is costly, so it runs only when both radii are within checkedRadius.
    if (rx <= checkedRadius && ry <= checkedRadius) {
        const std::string defect = OutlineDefect(e, rect, distanceStride);
        if (!defect.empty())
            Fail(defect);
    }
}

} // namespace fuzzchecks
