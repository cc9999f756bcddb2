// Compiled with -mavx512f -mavx512dq and called only where the processor has both.
// Built on x86-64 only.
#if defined(__x86_64__)

#include "RotationKernel.h"

namespace rotation {

void RotateFastAvx512(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    RotateFast<Avx512>(points, count, cx, cy, c, s);
}

} // namespace rotation

#endif
