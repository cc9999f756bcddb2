#pragma once

#include "GrapTypes.h"

#include <cstdint>

// The pieces of a chunk rotation: the defining computation for one point and
// the fast paths that reproduce it for most points (see RotateChunk).
namespace rotation {

// Offsets exact in double; cos, sin, the products and sums in long double;
// the whole argument rounded to double, then ceil, saturated to int32.
TPoint RotatePointExact(const TPoint& p, double cx, double cy, long double c, long double s);

// Rotate points [0, count) (the last few as one padded group) and return
// count. Points whose fast result is not certain are computed with
// RotatePointExact.
std::int32_t RotateFastSse2(TPoint* points, std::int32_t count, double cx, double cy, long double c,
                            long double s);
std::int32_t RotateFastAvx2(TPoint* points, std::int32_t count, double cx, double cy, long double c,
                            long double s);
std::int32_t RotateFastAvx512(TPoint* points, std::int32_t count, double cx, double cy, long double c,
                              long double s);

using FastKernel = std::int32_t (*)(TPoint*, std::int32_t, double, double, long double, long double);

// The widest kernel this processor runs.
FastKernel BestFastKernel();

} // namespace rotation
