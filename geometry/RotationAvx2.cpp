// Called only where the processor has AVX2 and FMA. The file is compiled
// for baseline x86-64 and only the kernel's own functions are built for
// AVX2 and FMA (a target pragma around them): the standard library's
// templates, included first, keep the baseline target wherever they are
// instantiated here, so the copy the linker keeps for every caller runs on
// any x86-64 processor. (clang has no such pragma and builds the whole file
// for AVX2 instead; it builds only the fuzzer.)
#if defined(__x86_64__)

#include "Rotation.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if !defined(__clang__)
#define ELLIPSE_TARGET_AVX2
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "RotationKernel.h"

namespace rotation {

void RotateFastAvx2(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    RotateFast<Avx2>(points, count, cx, cy, c, s);
}

} // namespace rotation

#if !defined(__clang__)
#pragma GCC pop_options
#endif

#endif
