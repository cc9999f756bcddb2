// Compiled with -mavx2 -mfma and called only where the processor has both.
// Built on x86-64 only.
#if defined(__x86_64__)

#include "RotationKernel.h"

namespace rotation {

void RotateFastAvx2(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    RotateFast<Avx2>(points, count, cx, cy, c, s);
}

} // namespace rotation

#endif
