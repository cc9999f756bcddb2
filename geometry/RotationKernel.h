#pragma once

// The fast rotation kernel, included by Rotation.cpp (SSE2) and
// RotationAvx2.cpp (compiled for AVX2). Everything here has internal linkage,
// so each translation unit keeps its own instructions.

#include "Rotation.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kInt32Low = -2147483648.0;
constexpr double kInt32High = 2147483647.0;

// The fast path's margin: for any int32 centre and point, M below is under
// 2^34 (|cx|, |cy| <= 2^31 and |dx|, |dy| <= 2^32), so M * 2^-50 <= 2^-16.
constexpr double kFastMargin = 0x1p-16;

// The vector operations of the fast path, for SSE2 (two lanes) and, in
// translation units compiled for them, AVX2 (four) and AVX-512 (eight).
struct Sse2 {
    static constexpr int Lanes = 2;
    static constexpr bool HasFma = false;
    using V = __m128d;
    using M = __m128d;

    static V Set(double v) { return _mm_set1_pd(v); }

    static void Load(const TPoint* p, V& x, V& y)
    {
        const __m128i xxyy = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                               _MM_SHUFFLE(3, 1, 2, 0));
        x = _mm_cvtepi32_pd(xxyy);
        y = _mm_cvtepi32_pd(_mm_srli_si128(xxyy, 8));
    }

    static void Store(TPoint* p, V x, V y)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi32(_mm_cvttpd_epi32(x), _mm_cvttpd_epi32(y)));
    }

    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static V And(V a, V b) { return _mm_and_pd(a, b); }
    static V Less(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V LessEqual(V a, V b) { return _mm_cmple_pd(a, b); }
    static int Mask(V m) { return _mm_movemask_pd(m); }

    // SSE2 has no rounding instruction: truncate (out-of-range lanes give
    // INT32_MIN and fail the range test) and step up where that fell short.
    static V Ceil(V v)
    {
        const V truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
        return _mm_add_pd(truncated, _mm_and_pd(_mm_cmplt_pd(truncated, v), _mm_set1_pd(1.0)));
    }
};

#if defined(__AVX2__)

struct Avx2 {
    static constexpr int Lanes = 4;
    static constexpr bool HasFma = false;
    using V = __m256d;
    using M = __m256d;

    static V Set(double v) { return _mm256_set1_pd(v); }

    static void Load(const TPoint* p, V& x, V& y)
    {
        const __m256i xy = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i split = _mm256_permutevar8x32_epi32(xy, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
        x = _mm256_cvtepi32_pd(_mm256_castsi256_si128(split));
        y = _mm256_cvtepi32_pd(_mm256_extracti128_si256(split, 1));
    }

    static void Store(TPoint* p, V x, V y)
    {
        const __m256i split = _mm256_set_m128i(_mm256_cvttpd_epi32(y), _mm256_cvttpd_epi32(x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                            _mm256_permutevar8x32_epi32(split, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
    }

    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static int Mask(V m) { return _mm256_movemask_pd(m); }
    static V Ceil(V v) { return _mm256_ceil_pd(v); }
};

#endif

#if defined(__AVX512F__)

struct Avx512 {
    static constexpr int Lanes = 8;
    static constexpr bool HasFma = true;
    using V = __m512d;
    using M = __mmask8;

    static V Set(double v) { return _mm512_set1_pd(v); }

    static void Load(const TPoint* p, V& x, V& y)
    {
        const __m512i xy = _mm512_loadu_si512(p);
        const __m512i split =
            _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15), xy);
        x = _mm512_cvtepi32_pd(_mm512_castsi512_si256(split));
        y = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(split, 1));
    }

    static void Store(TPoint* p, V x, V y)
    {
        const __m512i split =
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(x)), _mm512_cvttpd_epi32(y), 1);
        _mm512_storeu_si512(
            p, _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15), split));
    }

    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    static V Abs(V a) { return _mm512_abs_pd(a); }
    static M And(M a, M b) { return static_cast<M>(a & b); }
    static M Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M LessEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static int Mask(M m) { return m; }
    static V Ceil(V v) { return _mm512_roundscale_pd(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC); }

    // For the second tier, which needs exact products.
    static V Fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V Neg(V a) { return _mm512_sub_pd(_mm512_setzero_pd(), a); }
    static M Or(M a, M b) { return static_cast<M>(a | b); }
    static V Select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
    // Half the distance from j to the next double above it (0 at j = 0).
    static V HalfUlpAbove(V j)
    {
        const __m512i bits = _mm512_castpd_si512(j);
        const M positive = _mm512_cmp_pd_mask(j, _mm512_setzero_pd(), _CMP_GT_OQ);
        const __m512i step = _mm512_mask_blend_epi64(positive, _mm512_set1_epi64(-1), _mm512_set1_epi64(1));
        const V next = _mm512_castsi512_pd(_mm512_add_epi64(bits, step));
        const V half = _mm512_mul_pd(_mm512_sub_pd(next, j), _mm512_set1_pd(0.5));
        return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(j, _mm512_setzero_pd(), _CMP_NEQ_OQ), half);
    }
};

#endif

// One group of points: the double evaluation and its ceil (stored in ux,
// uy), and a mask of the lanes that are certain: in the int32 range and
// farther than the margin from every integer.
template <class S>
[[gnu::always_inline]] inline int RotateGroup(const TPoint* p, typename S::V cx, typename S::V cy, typename S::V c,
                                              typename S::V s, typename S::V& ux, typename S::V& uy)
{
    using V = typename S::V;
    V x;
    V y;
    S::Load(p, x, y);
    const V dx = S::Sub(x, cx);
    const V dy = S::Sub(y, cy);
    const V vx = S::Sub(S::Add(cx, S::Mul(c, dx)), S::Mul(s, dy));
    const V vy = S::Add(S::Add(cy, S::Mul(s, dx)), S::Mul(c, dy));
    ux = S::Ceil(vx);
    uy = S::Ceil(vy);
    // Certain: both gaps ceil(v) - v within (margin, 1 - margin), that is
    // |gap - 1/2| < 1/2 - margin (the subtraction rounds by at most 2^-54,
    // far inside the margin's slack), and both results within
    // [-2^31, 2^31 - 1], that is |u + 1/2| <= 2^31 - 1/2.
    const V half = S::Set(0.5);
    const V gaps = S::Max(S::Abs(S::Sub(S::Sub(ux, vx), half)), S::Abs(S::Sub(S::Sub(uy, vy), half)));
    const V sizes = S::Max(S::Abs(S::Add(ux, half)), S::Abs(S::Add(uy, half)));
    const typename S::M certain =
        S::And(S::Less(gaps, S::Set(0.5 - kFastMargin)), S::LessEqual(sizes, S::Set(kInt32High + 0.5)));
    return S::Mask(certain);
}

// The second tier, where the processor has exact fused products: for the
// points the first tier could not decide, the exact value R = base + A*a + B*b
// (A and B the long double coefficients, each split exactly into two
// doubles; a and b the exact offsets) is carried as an unevaluated sum of
// doubles, and its place is found against the points where the defined
// result steps. The defined argument t of ceil comes from rounding R's long
// double evaluation (off by at most 4M*2^-64) to double, so ceil(RN(t)) is k
// for t in (J(k-1), J(k)], with J(k) = k + half the gap from k to the next
// double above it. A lane is decided where R lies farther from every such
// step than four times the long double evaluation's error bound (the
// unevaluated sum's own rounding, about 2^-100 of its terms, is far below).
template <class S>
struct SecondTier {
    using V = typename S::V;
    using M = typename S::M;

    // s = a + b exactly as s + err (Knuth).
    static V TwoSum(V a, V b, V& err)
    {
        const V sum = S::Add(a, b);
        const V bPart = S::Sub(sum, a);
        err = S::Add(S::Sub(a, S::Sub(sum, bPart)), S::Sub(b, bPart));
        return sum;
    }

    // R - J(j), rounded once at the end.
    static V Distance(V high, V low, V j)
    {
        V err;
        const V d = TwoSum(high, S::Neg(j), err);
        return S::Add(d, S::Sub(S::Add(err, low), S::HalfUlpAbove(j)));
    }

    static M Decide(V base, V ah, V al, V a, V bh, V bl, V b, V& result)
    {
        const V p1 = S::Mul(ah, a);
        const V e1 = S::Fma(ah, a, S::Neg(p1));
        const V p2 = S::Mul(bh, b);
        const V e2 = S::Fma(bh, b, S::Neg(p2));
        V t1;
        V t2;
        const V s1 = TwoSum(base, p1, t1);
        const V high = TwoSum(s1, p2, t2);
        const V low = S::Add(S::Add(S::Add(t1, t2), S::Add(e1, e2)), S::Add(S::Mul(al, a), S::Mul(bl, b)));
        // Each of the four long double operations is off by at most 2^-64 of
        // its result: the products (about p1, p2), the sum (s1) and the
        // difference (high). Four times that is the tolerance.
        const V tolerance = S::Mul(S::Add(S::Add(S::Abs(p1), S::Abs(p2)), S::Add(S::Abs(s1), S::Abs(high))),
                                   S::Set(0x1p-62));
        const V one = S::Set(1.0);
        const V k = S::Ceil(high);
        const V belowStep = Distance(high, low, S::Sub(k, one));
        const V atStep = Distance(high, low, k);
        const V negTolerance = S::Neg(tolerance);
        const M lower = S::Less(belowStep, negTolerance);
        const M middle = S::And(S::Less(tolerance, belowStep), S::Less(atStep, negTolerance));
        const M upper = S::Less(tolerance, atStep);
        result = S::Add(S::Sub(k, S::Select(lower, one, S::Set(0.0))), S::Select(upper, one, S::Set(0.0)));
        const M inRange = S::LessEqual(S::Abs(S::Add(result, S::Set(0.5))), S::Set(kInt32High + 0.5));
        return S::And(S::Or(S::Or(lower, middle), upper), inRange);
    }

    // Decides a group; returns the mask of lanes decided, with their results.
    static int Apply(const TPoint* p, V cx, V cy, V ch, V cl, V sh, V sl, V& rx, V& ry)
    {
        V x;
        V y;
        S::Load(p, x, y);
        const V dx = S::Sub(x, cx);
        const V dy = S::Sub(y, cy);
        const M decidedX = Decide(cx, ch, cl, dx, S::Neg(sh), S::Neg(sl), dy, rx);
        const M decidedY = Decide(cy, sh, sl, dx, ch, cl, dy, ry);
        return S::Mask(S::And(decidedX, decidedY));
    }
};

// Rotates points [0, count) with the fast path where it is certain and the
// defining computation elsewhere; returns how many points it handled (a
// whole number of groups).
template <class S>
std::int32_t RotateFast(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    using V = typename S::V;
    const V vcx = S::Set(cx);
    const V vcy = S::Set(cy);
    const V vc = S::Set(static_cast<double>(c));
    const V vs = S::Set(static_cast<double>(s));
    // The coefficients split exactly: the long double is its double plus a
    // remainder of at most 12 bits.
    const V ch = vc;
    const V cl = S::Set(static_cast<double>(c - static_cast<long double>(static_cast<double>(c))));
    const V sh = vs;
    const V sl = S::Set(static_cast<double>(s - static_cast<long double>(static_cast<double>(s))));
    constexpr int all = (1 << S::Lanes) - 1;
    // Next to a multiple of 90 degrees every coordinate lands next to an
    // integer and the first tier decides nothing: go to the second at once.
    const bool nearRightAngle = S::HasFma && std::min(std::fabs(c), std::fabs(s)) < 0x1p-20L;
    std::int32_t i = 0;
    for (; i + S::Lanes <= count; i += S::Lanes) {
        V ux;
        V uy;
        int decided = 0;
        if (!nearRightAngle) {
            decided = RotateGroup<S>(points + i, vcx, vcy, vc, vs, ux, uy);
            if (decided == all) {
                S::Store(points + i, ux, uy);
                continue;
            }
        }
        if constexpr (S::HasFma) {
            V rx;
            V ry;
            const int second = SecondTier<S>::Apply(points + i, vcx, vcy, ch, cl, sh, sl, rx, ry);
            if (nearRightAngle) {
                ux = rx;
                uy = ry;
            } else {
                const auto useSecond = static_cast<typename S::M>(second & ~decided);
                ux = S::Select(useSecond, rx, ux);
                uy = S::Select(useSecond, ry, uy);
            }
            decided |= second;
            if (decided == all) {
                S::Store(points + i, ux, uy);
                continue;
            }
        }
        TPoint original[S::Lanes];
        std::copy_n(points + i, S::Lanes, original);
        S::Store(points + i, ux, uy);
        for (int lane = 0; lane < S::Lanes; ++lane)
            if ((decided & (1 << lane)) == 0)
                points[i + lane] = rotation::RotatePointExact(original[lane], cx, cy, c, s);
    }
    return i;
}

} // namespace
