#pragma once

// The fast rotation kernel, included by three files: Rotation.cpp (SSE2),
// RotationAvx2.cpp (compiled for AVX2 and FMA) and RotationAvx512.cpp
// (compiled for AVX-512F and DQ). Everything here has internal linkage, so
// each translation unit keeps its own instructions.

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
// translation units compiled for them, AVX2 with FMA (four) and AVX-512
// (eight).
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
    static V MulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static V MaxAbs(V a, V b) { return _mm_max_pd(Abs(a), Abs(b)); }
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

    // For the quarter turn.
    static V Min(V a, V b) { return _mm_min_pd(a, b); }
    static M Or(M a, M b) { return _mm_or_pd(a, b); }
    static V AddOneWhere(M m, V v) { return _mm_add_pd(v, _mm_and_pd(m, _mm_set1_pd(1.0))); }
    // floor of v in [0, 2^52): round to nearest through 2^52, step down where that went up.
    static V FloorNonNegative(V v)
    {
        const V big = _mm_set1_pd(0x1p52);
        const V nearest = _mm_sub_pd(_mm_add_pd(v, big), big);
        return _mm_sub_pd(nearest, _mm_and_pd(_mm_cmplt_pd(v, nearest), _mm_set1_pd(1.0)));
    }
    // The gap from v (not -0) to the next double above it.
    static V UlpAbove(V v)
    {
        const __m128i bits = _mm_castpd_si128(v);
        const __m128i sign = _mm_shuffle_epi32(_mm_srai_epi32(bits, 31), _MM_SHUFFLE(3, 3, 1, 1));
        const __m128i next = _mm_add_epi64(bits, _mm_or_si128(sign, _mm_set1_epi64x(1)));
        return _mm_sub_pd(_mm_castsi128_pd(next), v);
    }
};

#if defined(__AVX2__) || defined(ELLIPSE_TARGET_AVX2)

struct Avx2 {
    static constexpr int Lanes = 4;
    static constexpr bool HasFma = true;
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
    static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    static V MaxAbs(V a, V b) { return _mm256_max_pd(Abs(a), Abs(b)); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static int Mask(V m) { return _mm256_movemask_pd(m); }
    static V Ceil(V v) { return _mm256_ceil_pd(v); }

    // For the quarter turn.
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    static M Or(M a, M b) { return _mm256_or_pd(a, b); }
    static V AddOneWhere(M m, V v) { return _mm256_add_pd(v, _mm256_and_pd(m, _mm256_set1_pd(1.0))); }
    static V FloorNonNegative(V v) { return _mm256_floor_pd(v); }

    // For the second tier.
    static V Fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V Neg(V a) { return _mm256_sub_pd(_mm256_setzero_pd(), a); }
    static V Select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    static M FromBits(int bits)
    {
        const __m256i lanes = _mm256_setr_epi64x(1, 2, 4, 8);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lanes), lanes));
    }
    static V UlpAbove(V v)
    {
        const __m256i bits = _mm256_castpd_si256(v);
        const __m256i sign = _mm256_shuffle_epi32(_mm256_srai_epi32(bits, 31), _MM_SHUFFLE(3, 3, 1, 1));
        const __m256i next = _mm256_add_epi64(bits, _mm256_or_si256(sign, _mm256_set1_epi64x(1)));
        return _mm256_sub_pd(_mm256_castsi256_pd(next), v);
    }
};

#endif

#if defined(__AVX512F__) || defined(ELLIPSE_TARGET_AVX512)

struct Avx512 {
    static constexpr int Lanes = 8;
    static constexpr bool HasFma = true;
    using V = __m512d;
    using M = __mmask8;

    static V Set(double v) { return _mm512_set1_pd(v); }

    // A point is one 64-bit lane: x in its low half, y in its high half.
    static void Load(const TPoint* p, V& x, V& y)
    {
        const __m512i xy = _mm512_loadu_si512(p);
        x = _mm512_cvtepi64_pd(_mm512_srai_epi64(_mm512_slli_epi64(xy, 32), 32));
        y = _mm512_cvtepi64_pd(_mm512_srai_epi64(xy, 32));
    }

    // The low halves of the converted lanes, x and y interleaved.
    static void Store(TPoint* p, V x, V y)
    {
        const __m512i pick = _mm512_setr_epi32(0, 16, 2, 18, 4, 20, 6, 22, 8, 24, 10, 26, 12, 28, 14, 30);
        _mm512_storeu_si512(p, _mm512_permutex2var_epi32(_mm512_cvttpd_epi64(x), pick, _mm512_cvttpd_epi64(y)));
    }

    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    // Rounded once; the fast path's error bound allows for a rounding after
    // each product as well.
    static V MulAdd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    static V Abs(V a) { return _mm512_abs_pd(a); }
    // The larger magnitude, with its sign cleared, in one instruction.
    static V MaxAbs(V a, V b) { return _mm512_range_pd(a, b, 0x0B); }
    static M And(M a, M b) { return static_cast<M>(a & b); }
    static M Or(M a, M b) { return static_cast<M>(a | b); }
    static M Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M LessEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static int Mask(M m) { return m; }
    static V Ceil(V v) { return _mm512_roundscale_pd(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC); }

    // For the quarter turn.
    static V Min(V a, V b) { return _mm512_min_pd(a, b); }
    static V AddOneWhere(M m, V v) { return _mm512_mask_add_pd(v, m, v, _mm512_set1_pd(1.0)); }
    static V FloorNonNegative(V v) { return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static V UlpAbove(V v)
    {
        const __m512i bits = _mm512_castpd_si512(v);
        const __m512i step = _mm512_or_si512(_mm512_srai_epi64(bits, 63), _mm512_set1_epi64(1));
        return _mm512_sub_pd(_mm512_castsi512_pd(_mm512_add_epi64(bits, step)), v);
    }

    // For the second tier, which needs exact products.
    static V Fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V Neg(V a) { return _mm512_sub_pd(_mm512_setzero_pd(), a); }
    static V Select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
    static M FromBits(int bits) { return static_cast<M>(bits); }
};

#endif

// One group of points: the double evaluation and its ceil (stored in ux,
// uy), and the mask of the lanes that are certain: both coordinates farther
// than the margin from every integer. The gaps (gx, gy) let a caller tell
// the two coordinates apart. The evaluation is clamped to the int32 range first; ceil
// commutes with that, and a clamped lane lies on an integer, so it is never
// certain and takes the defining computation, which saturates it.
template <class S>
[[gnu::always_inline]] inline int RotateGroup(const TPoint* p, typename S::V cx, typename S::V cy, typename S::V c,
                                              typename S::V s, typename S::V ns, typename S::V& ux,
                                              typename S::V& uy, typename S::V& gx, typename S::V& gy)
{
    using V = typename S::V;
    V x;
    V y;
    S::Load(p, x, y);
    const V dx = S::Sub(x, cx);
    const V dy = S::Sub(y, cy);
    const V low = S::Set(kInt32Low);
    const V high = S::Set(kInt32High);
    const V vx = S::Min(S::Max(S::MulAdd(ns, dy, S::MulAdd(c, dx, cx)), low), high);
    const V vy = S::Min(S::Max(S::MulAdd(c, dy, S::MulAdd(s, dx, cy)), low), high);
    ux = S::Ceil(vx);
    uy = S::Ceil(vy);
    // Certain: both gaps ceil(v) - v within (margin, 1 - margin), that is
    // |gap - 1/2| < 1/2 - margin (the subtraction rounds by at most 2^-54,
    // far inside the margin's slack).
    const V half = S::Set(0.5);
    gx = S::Sub(S::Sub(ux, vx), half);
    gy = S::Sub(S::Sub(uy, vy), half);
    return S::Mask(S::Less(S::MaxAbs(gx, gy), S::Set(0.5 - kFastMargin)));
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

    // Half the distance from j to the next double above it: 0 at j = 0 (a
    // -0 from ceil is made +0 first; half the least subnormal rounds to 0).
    static V HalfUlpAbove(V j) { return S::Mul(S::UlpAbove(S::Add(j, S::Set(0.0))), S::Set(0.5)); }

    // R - J(j), rounded once at the end.
    static V Distance(V high, V low, V j)
    {
        V err;
        const V d = TwoSum(high, S::Neg(j), err);
        return S::Add(d, S::Sub(S::Add(err, low), HalfUlpAbove(j)));
    }

    // R = base + A*a + B*b with A = ah + al and B = bh + bl. The products
    // ah*a and bh*b are p1 and p2 rounded, e1 and e2 what that rounding lost;
    // base + p1 + p2 is high rounded, sumError1 and sumError2 what its two
    // additions lost; low gathers every lost part and the small al*a, bl*b.
    static M Decide(V base, V ah, V al, V a, V bh, V bl, V b, V& result)
    {
        const V p1 = S::Mul(ah, a);
        const V e1 = S::Fma(ah, a, S::Neg(p1));
        const V p2 = S::Mul(bh, b);
        const V e2 = S::Fma(bh, b, S::Neg(p2));
        V sumError1;
        V sumError2;
        const V s1 = TwoSum(base, p1, sumError1);
        const V high = TwoSum(s1, p2, sumError2);
        const V low = S::Add(S::Add(S::Add(sumError1, sumError2), S::Add(e1, e2)),
                             S::Add(S::Mul(al, a), S::Mul(bl, b)));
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

    // Decides the coordinates asked for (their results in rx, ry) and
    // returns the masks of the lanes decided (none for one not asked for).
    static void Apply(const TPoint* p, V cx, V cy, V ch, V cl, V sh, V sl, bool needX, bool needY, V& rx, V& ry,
                      int& decidedX, int& decidedY)
    {
        V x;
        V y;
        S::Load(p, x, y);
        const V dx = S::Sub(x, cx);
        const V dy = S::Sub(y, cy);
        decidedX = needX ? S::Mask(Decide(cx, ch, cl, dx, S::Neg(sh), S::Neg(sl), dy, rx)) : 0;
        decidedY = needY ? S::Mask(Decide(cy, sh, sl, dx, ch, cl, dy, ry)) : 0;
    }
};

// The quarter turn: where one coefficient is exactly +-1 in long double (u)
// and the other tiny (2^-60 <= |t| <= 2^-40, or 0), as at the track bar's
// multiples of 90 degrees, every coordinate is an integer K plus a residual
// from one product t*d (|t*d| <= 2^-7), and the defined result is K, or K + 1
// exactly when the residual is positive and survives every rounding of the
// chain. In one coordinate the chain is RN64(K + RN64(t*d)) then RN53 (the
// centre and u*d add exactly); in the other it is RN64(RN64(A + RN64(t*d)) +
// B) then RN53, with A the centre and K = A + B. Every rounding is monotone,
// integers are even at these spacings (so ties never survive), and near an
// integer the long double grid is 2^-11 of the double one; so the chain
// carries a positive residual through exactly when RN64(t*d) > Z, where, with
// h half the double spacing above K, X = h + h*2^-11 (the residual must round
// past h on the long double grid of K) and Z = X for a single rounding, or Z =
// (floor(X/g) + 1/2)*g for the grid g above A. All of these are powers of two
// or short multiples of them, exact in double (at K = 0, X comes out as the
// least subnormal instead of 0, far below any |t*d| >= 2^-60). t*d is known to
// 2^-52 in double, so a lane is decided where it lies beyond 2^-50 of Z on
// either side; the few others take the defining computation.
template <class S>
struct QuarterTurn {
    using V = typename S::V;
    using M = typename S::M;

    // Whether (c, s) is a quarter turn this path decides.
    static bool Applies(long double c, long double s)
    {
        const bool unitCos = std::fabs(c) == 1.0L;
        const long double t = std::fabs(unitCos ? s : c);
        return (unitCos || std::fabs(s) == 1.0L) && t <= 0x1p-40L && (t == 0 || t >= 0x1p-60L);
    }

    // One coordinate: its integer K (whole) and the product t*d in double
    // (tinyProduct); for a chain that rounds at A first, the long double grid
    // above A (grid > 0) and its inverse. x and z are X and Z above.
    template <bool RoundsAtCentreFirst>
    static M Decide(V whole, V tinyProduct, V grid, V invGrid, V& result)
    {
        const V x = S::Mul(S::UlpAbove(whole), S::Set(0.5 + 0x1p-12));
        V z = x;
        if constexpr (RoundsAtCentreFirst)
            z = S::Mul(S::Add(S::FloorNonNegative(S::Mul(x, invGrid)), S::Set(0.5)), grid);
        const M up = S::Less(S::Mul(z, S::Set(1 + 0x1p-50)), tinyProduct);
        const M down = S::LessEqual(tinyProduct, S::Mul(z, S::Set(1 - 0x1p-50)));
        result = S::Min(S::Max(S::AddOneWhere(up, whole), S::Set(kInt32Low)), S::Set(kInt32High));
        return S::Or(up, down);
    }
};

// Stores a group's results and recomputes the lanes not decided (clear
// bits of `decided`) with the defining computation.
template <class S>
[[gnu::always_inline]] inline void Finish(TPoint* p, typename S::V ux, typename S::V uy, int decided, double cx,
                                          double cy, long double c, long double s)
{
    constexpr int all = (1 << S::Lanes) - 1;
    if (decided == all) {
        S::Store(p, ux, uy);
        return;
    }
    TPoint original[S::Lanes];
    std::copy_n(p, S::Lanes, original);
    S::Store(p, ux, uy);
    for (int lane = 0; lane < S::Lanes; ++lane)
        if ((decided & (1 << lane)) == 0)
            p[lane] = rotation::RotatePointExact(original[lane], cx, cy, c, s);
}

// Runs `group` over whole groups of points, then over the last few copied
// into a full group (padded with copies of the last point). The points of a
// large outline come from the last-level cache or memory; asking for them
// 2 KiB ahead hides that wait, which the hardware prefetchers leave exposed
// (measured: 0.9 instead of 1.7 to 2.7 ns per point at the largest radius).
template <class S, class Group>
void ForEachGroup(TPoint* points, std::int32_t count, Group group)
{
    constexpr std::size_t prefetchBytes = 2048;
    std::int32_t i = 0;
    for (; i + S::Lanes <= count; i += S::Lanes) {
        // Formed as an integer: the address may lie past the chunk, where
        // pointer arithmetic would not be defined (a prefetch never faults).
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(points + i) + prefetchBytes),
                     _MM_HINT_T0);
        group(points + i);
    }
    if (i < count) {
        TPoint tail[S::Lanes];
        const auto rest = static_cast<std::size_t>(count - i);
        std::copy_n(points + i, rest, tail);
        std::fill(tail + rest, tail + S::Lanes, points[count - 1]);
        group(tail);
        std::copy_n(tail, rest, points + i);
    }
}

// UnitCos: cos is the coefficient of magnitude 1 (a half turn or none),
// else sin is. RoundsAtCentreFirst: the chained coordinate's centre A is not
// 0, so its first rounding is not exact.
template <class S, bool UnitCos, bool RoundsAtCentreFirst>
void RotateQuarterTurn(TPoint* points, std::int32_t count, double cx, double cy, long double c,
                               long double s)
{
    using V = typename S::V;
    const double u = static_cast<double>(UnitCos ? c : s);
    const double t = static_cast<double>(UnitCos ? s : c);
    // The coordinate with a single rounding: K = centreSingle + unitSingle*dx
    // and the product tinySingle*dy. The chained one: K = centreChained +
    // unitChained*dy and the product tinyChained*dx, rounded at
    // A = centreChained first.
    const V centreSingle = S::Set(UnitCos ? cx : cy);
    const V unitSingle = S::Set(u);
    const V tinySingle = S::Set(UnitCos ? -t : t);
    const double a = UnitCos ? cy : cx;
    const V centreChained = S::Set(a);
    const V unitChained = S::Set(UnitCos ? u : -u);
    const V tinyChained = S::Set(t);
    const double g = RoundsAtCentreFirst ? (std::nextafter(a, HUGE_VAL) - a) * 0x1p-11 : 1.0;
    const V grid = S::Set(g);
    const V invGrid = S::Set(1 / g);
    const V vcx = S::Set(cx);
    const V vcy = S::Set(cy);
    ForEachGroup<S>(points, count, [&](TPoint* p) {
        V x;
        V y;
        S::Load(p, x, y);
        const V dx = S::Sub(x, vcx);
        const V dy = S::Sub(y, vcy);
        V resultSingle;
        V resultChained;
        using Q = QuarterTurn<S>;
        const auto decidedSingle = Q::template Decide<false>(S::Add(centreSingle, S::Mul(unitSingle, dx)),
                                                             S::Mul(tinySingle, dy), grid, invGrid, resultSingle);
        const auto decidedChained = Q::template Decide<RoundsAtCentreFirst>(
            S::Add(centreChained, S::Mul(unitChained, dy)), S::Mul(tinyChained, dx), grid, invGrid, resultChained);
        const int decided = S::Mask(S::And(decidedSingle, decidedChained));
        if constexpr (UnitCos)
            Finish<S>(p, resultSingle, resultChained, decided, cx, cy, c, s);
        else
            Finish<S>(p, resultChained, resultSingle, decided, cx, cy, c, s);
    });
}

// Rotates points [0, count) with the fast paths where they are certain and
// the defining computation elsewhere.
template <class S>
void RotateFast(TPoint* points, std::int32_t count, double cx, double cy, long double c, long double s)
{
    using V = typename S::V;
    if (QuarterTurn<S>::Applies(c, s)) {
        // The coordinate whose chain starts at the centre's A; at A = 0 that
        // first rounding is exact.
        const bool unitCos = std::fabs(c) == 1.0L;
        const bool roundsAtCentreFirst = (unitCos ? cy : cx) != 0;
        if (unitCos && roundsAtCentreFirst)
            RotateQuarterTurn<S, true, true>(points, count, cx, cy, c, s);
        else if (unitCos)
            RotateQuarterTurn<S, true, false>(points, count, cx, cy, c, s);
        else if (roundsAtCentreFirst)
            RotateQuarterTurn<S, false, true>(points, count, cx, cy, c, s);
        else
            RotateQuarterTurn<S, false, false>(points, count, cx, cy, c, s);
        return;
    }
    const V vcx = S::Set(cx);
    const V vcy = S::Set(cy);
    const V vc = S::Set(static_cast<double>(c));
    const V vs = S::Set(static_cast<double>(s));
    const V vns = S::Set(-static_cast<double>(s));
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
    ForEachGroup<S>(points, count, [&](TPoint* p) {
        V ux = S::Set(0.0);
        V uy = S::Set(0.0);
        int decidedX = 0;
        int decidedY = 0;
        if (!nearRightAngle) {
            V gx;
            V gy;
            if (RotateGroup<S>(p, vcx, vcy, vc, vs, vns, ux, uy, gx, gy) == all) {
                S::Store(p, ux, uy);
                return;
            }
            const V limit = S::Set(0.5 - kFastMargin);
            decidedX = S::Mask(S::Less(S::Abs(gx), limit));
            decidedY = S::Mask(S::Less(S::Abs(gy), limit));
        }
        if constexpr (S::HasFma) {
            // Only a coordinate with a lane left undecided goes through it.
            V rx = S::Set(0.0);
            V ry = S::Set(0.0);
            int secondX;
            int secondY;
            SecondTier<S>::Apply(p, vcx, vcy, ch, cl, sh, sl, decidedX != all, decidedY != all, rx, ry, secondX,
                                 secondY);
            ux = S::Select(S::FromBits(secondX & ~decidedX), rx, ux);
            uy = S::Select(S::FromBits(secondY & ~decidedY), ry, uy);
            decidedX |= secondX;
            decidedY |= secondY;
        }
        Finish<S>(p, ux, uy, decidedX & decidedY, cx, cy, c, s);
    });
}

} // namespace
