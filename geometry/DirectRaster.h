#pragma once

#include "GrapTypes.h"

#include <cstdint>
#include <vector>

// The raster of the turned ellipse traced directly, instead of turning the
// pixels of the unturned one (see DirectRaster.cpp for the algorithm).
//
// The curve is the one the classic outline stands for: centre CentreOf(rect),
// radii a = |w >> 1| and b = |h >> 1|, turned by `angle` with
// c = cos(long double(angle)) and s = sin(long double(angle)), the values the
// classic rotation uses (a non-finite angle leaves the outline unturned, as
// the classic rotation does). Pixel (x, y) has its centre at (x, y).
//
// What the outline promises:
//   - one closed loop, consecutive pixels (the last and the first included)
//     8-neighbours; a pixel never follows itself;
//   - every pixel centre within 1/2 px of the curve (the point of the curve
//     it was rounded from);
//   - every point of the curve within sqrt(2) + 1 px of an outline pixel;
//   - no droppable corner (a pixel whose two neighbours in the loop are
//     8-neighbours), and no pixel twice wherever the two sides of the curve
//     are more than a pixel apart; near thin tips, where both sides round to
//     the same pixels, the loop goes out and back along them;
//   - a radius of 0 gives the digital segment, out and back; both 0 give the
//     centre alone;
//   - the loop starts at the rightmost point of the curve (the classic's
//     start at 0 degrees) and goes up first, the way the classic loop goes.
// It is empty where the classic refuses the rectangle (a width or height of
// 0, a radius above DIRECT_MAX_RADIUS) and where a pixel could leave the
// int32 plane.
inline constexpr std::int32_t DIRECT_MAX_RADIUS = 1048576;

std::vector<TPoint> TraceTurnedEllipse(const TRect& rect, double angle);

// Whether TraceTurnedEllipse traces `rect` at every angle: a width and a
// height, radii up to DIRECT_MAX_RADIUS, and max(a, b) + 2 of room around
// the centre within the int32 plane.
bool TraceAdmits(const TRect& rect);

// The decisions of the tracer, for its tests: the sign of the conic
// 4F = b^2 (2u)^2 + a^2 (2v)^2 - 4 a^2 b^2 with 2u = c*p + s*q and
// 2v = -s*p + c*q at the doubled offsets (p, q) = (2 dx, 2 dy) from the
// centre, from the floating filter with the exact fallback (filtered) or
// from the exact arithmetic alone.
namespace direct_raster {
int ConicSign(std::int64_t a, std::int64_t b, long double c, long double s, std::int64_t p, std::int64_t q,
              bool filtered);
// The same for the sign of the gradient's x component (alongX) or y
// component, b^2 (2u) c - a^2 (2v) s or b^2 (2u) s + a^2 (2v) c.
int GradientSign(std::int64_t a, std::int64_t b, long double c, long double s, std::int64_t p, std::int64_t q,
                 bool alongX, bool filtered);
// The loop TraceTurnedEllipse traces about (0, 0) for radii a, b in
// [0, DIRECT_MAX_RADIUS] and any finite c, s not both 0 (the conic above,
// an ellipse whatever c and s are): the tests reach exact ties with it.
std::vector<TPoint> TraceConic(std::int64_t a, std::int64_t b, long double c, long double s);
// Whether the last ConicSign calls with filtered = true fell back to the
// exact arithmetic (counted per thread since the last reset).
std::int64_t ExactFallbacks();
void ResetExactFallbacks();
} // namespace direct_raster
