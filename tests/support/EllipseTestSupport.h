#pragma once

#include "Grapellipse.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

using Points = std::vector<TPoint>;
using Quadrants = std::array<Points, 4>;

// The number of iterations a long seeded test runs: `full`, or the share of
// it set by the environment variable ELLIPSE_TEST_WORK (a percentage from 1
// to 100), at least 1. The arm64 cross test under emulation runs a few
// percent; everything else runs the full count.
int ScaledCount(int full);

// Names the rows of a parameterised test by their `name` field.
struct RowName {
    template <class Info>
    std::string operator()(const Info& row) const
    {
        return row.param.name;
    }
};

// The angle in radians the window turns by at a track bar position, formed
// independently of the library: (-position) * pi * (1/180) in long double,
// rounded to double.
double TrackBarAngle(int position);

void PrintTo(const TPoint& p, std::ostream* os);
void PrintTo(const TRect& r, std::ostream* os);

__extension__ using Int128 = __int128;

// The midpoint ellipse exactly as first written, with the decision value and
// its increments in 32-bit integers and the region-2 start value formed
// exactly, then truncated. It is only defined while both radii are at most
// 1,023 and ry is not negative; the tests compare the library's wider
// arithmetic with it there.
Quadrants ReferenceEllipse32(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry);

// The same algorithm in 128-bit integers, which no radius up to the
// library's limit can overflow: the reference for large radii.
Quadrants ReferenceEllipseExact(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry);

// The stored points of one quadrant list, in insertion order.
Points QuadrantPoints(const TGrapEllipse& ellipse, std::size_t quadrant);
Quadrants AllQuadrants(const TGrapEllipse& ellipse);

// The meaningful entries of an export array.
Points Exported(const std::vector<TPoint>& array, std::int32_t count);

// The ellipse's whole loop at step 1, without touching its decimation phase.
Points Loop(TGrapEllipse& ellipse);

// Euclidean distance from (px, py) to the ellipse with semi-axes a and b (both
// >= 0) centred at the origin; a zero semi-axis makes it a segment.
long double DistanceToEllipse(long double a, long double b, long double px, long double py);

// Checks what every outline built from `rect` must have: 4-fold symmetry
// about the centre, one closed 8-connected loop of 4n points, quadrant 0 on
// its own side, the rectangle's height (and no more than its width) and, for
// every `stride`-th point, a distance of at most one pixel to the ideal
// ellipse. Returns an empty string, or what is wrong. ExportAll is used.
std::string OutlineDefect(TGrapEllipse& ellipse, const TRect& rect, std::size_t stride = 1);

// The rotation as defined, one point at a time: offsets in double; cos, sin,
// products and sums in the x87 extended format (long double on x86, its
// roundings reproduced from the wider long double elsewhere, independently
// of the library's Extended); the whole argument rounded to double;
// ceil, saturated to int32. A non-finite angle leaves the points as they are.
void RotateReference(Points& points, const TPoint& centre, double angle);

// The classic turned outline: BuildFromRect, Rotate about CentreOf(rect) by
// RotationAngle(position) unless the position is 0, then every point in
// loop order. Empty when the rectangle is refused.
Points ClassicOutline(const TRect& rect, int position);
