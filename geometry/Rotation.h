#pragma once

#include "GrapTypes.h"

#include <cstdint>

// The pieces of a chunk rotation: the defining computation for one point and
// the fast paths that reproduce it for most points (see RotateChunk).
namespace rotation {

// The turned coordinates before rounding to integers (the arguments of
// ceil in the defining computation): offsets exact in double; cos, sin, the
// products and sums in long double; each whole argument rounded to double.
struct TurnedArguments {
    double x = 0;
    double y = 0;
};
TurnedArguments TurnedArgumentsExact(const TPoint& p, double cx, double cy, long double c, long double s);

// The roundings of a turned coordinate, saturated to int32: ceil (the
// classic), and to nearest with ties upward.
std::int32_t CeilToInt32(double v);
std::int32_t NearestToInt32(double v);

// TurnedArgumentsExact, then ceil, saturated to int32: the defining computation.
TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s);

// Whether the defining computation takes every point of [0, count) into the
// int32 range as it is, with no coordinate saturated. The kernels give the
// same results as the defining computation wherever it does not saturate,
// so this also says whether any rotation of these points saturates.
bool TurnStaysInInt32(const TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);

// Rotates points [0, count) one at a time with RotatePointExact: the path
// of every processor without the kernels below.
void RotatePortable(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);

// TurnedArgumentsExact rounded to nearest, ties upward, saturated to int32, and
// the loop over points [0, count) with it.
TPoint RotatePointNearest(const TPoint& p, double cx, double cy, long double c, long double s);
void RotatePortableNearest(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);

// The same results, most points from a double evaluation whose rounding is
// certain (scalar, on every processor); a turn by 0 leaves the points.
void RotateNearest(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);

#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)
// Rotate points [0, count) (the last few as one padded group). Points whose
// fast result is not certain are computed with RotatePointExact.
void RotateFastSse2(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);
void RotateFastAvx2(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);
void RotateFastAvx512(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s);
#endif

using FastKernel = void (*)(TPoint*, std::int32_t, double, double, long double, long double);

// The widest kernel this processor runs (RotatePortable without kernels).
FastKernel BestFastKernel();

} // namespace rotation
