#pragma once

// The checks both library fuzz targets run after each operation on their
// ellipse: what must always hold of the store, the exports and a build.
#include "Grapellipse.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzchecks {

[[noreturn]] void Fail(const std::string& what);
void Require(bool ok, const char* what);

// The points in the four quadrant lists.
std::int64_t Total(const TGrapEllipse& e);

// The shape of the store: every list keeps its chunks full but the last,
// which is current; the quadrants have equal counts; the inherited list stays
// empty; every export count fits its array; the decision record matches the
// stored steps while recording is on and is empty while it is off.
void CheckStore(const TGrapEllipse& e);

// Runs ExportFlipped or ExportDecimated at `step` and checks the count, the
// phase it leaves and, at step 1, that the export is the loop.
void CheckExport(TGrapEllipse& e, bool flipped, std::int32_t step);

// An angle in radians: a multiple of a quarter turn, a track bar position,
// a special value (NaN, infinities, huge, 0) or any double.
double Angle(FuzzedDataProvider& in);

// Builds from `rect` and checks that a zero-sized or too large rectangle is
// refused without a change to the points, and that a built outline with
// radii up to `checkedRadius` has every property OutlineDefect checks, the
// distance to the ideal ellipse for every `distanceStride`-th point.
void CheckBuild(TGrapEllipse& e, const TRect& rect, std::int64_t checkedRadius, std::size_t distanceStride = 1);

} // namespace fuzzchecks
