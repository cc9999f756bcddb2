#include "Grapellipse.h"

#include <cstdlib>
#include <immintrin.h>
#include <limits>

namespace {

__extension__ using Int128 = __int128;

} // namespace

TGrapEllipse::TGrapEllipse(std::int32_t height)
    : TGrapBasic(height)
{
    for (std::size_t q = 0; q < listQuadrant.size(); ++q) {
        listQuadrant[q] = NewChunkList();
        chunkQuadrant[q] = listQuadrant[q].front().get();
    }
}

std::string TGrapEllipse::GetName() const
{
    return "TGrapEllipse";
}

bool TGrapEllipse::Admissible(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx > MAX_RADIUS || ry > MAX_RADIUS)
        return false;
    // The offsets never pass the radii, except that a radius of 0 can step
    // one pixel sideways (a 1 x 2 rectangle gives the offset (1, 0)).
    const std::int64_t reachX = rx == 0 ? 1 : rx;
    return cx - reachX >= lo && cx + reachX <= hi && cy - ry >= lo && cy + ry <= hi;
}

// The rectangle is not normalised: width and height are signed. The radii are
// their halves rounded toward minus infinity and the centre is Left + rx,
// Top + ry; a drag in any direction rasterizes by the radii's magnitudes.
bool TGrapEllipse::BuildFromRect(const TRect& rect)
{
    const std::int64_t w = WidthOf(rect);
    const std::int64_t h = HeightOf(rect);
    if (w == 0 || h == 0)
        return false;
    const std::int64_t rx = w >> 1;
    const std::int64_t ry = h >> 1;
    const TPoint centre = CentreOf(rect);
    if (!Admissible(centre.x, centre.y, rx, ry))
        return false;
    DrawShape(centre.x, centre.y, static_cast<std::int32_t>(rx), static_cast<std::int32_t>(ry));
    return true;
}

namespace {

// Appends the four points of each step to the four quadrant lists exactly as
// AddPoint does (this class is final, so AddPoint cannot have been
// overridden). The lists advance in lockstep from ClearAll on, so one count
// serves all four current chunks; it is stored into them once per chunk.
// The four current points are held as int32 pairs in two SSE2 registers
// (quadrants 0 and 1, then 2 and 3) and moved by the step's offsets, so a
// step costs two additions and four 8-byte stores; no coordinate leaves the
// int32 range on the way (the outline was admitted), so lanes never wrap.
// With Stream, the points bypass the caches (an outline far larger than they
// are would only push everything else out), and a fence orders them before
// the counts.
template <bool Stream>
class QuadrantWriters {
public:
    // The moves of one step: a pair of offsets for each register.
    struct Move {
        __m128i upper;
        __m128i lower;
    };

    // Offsets of a step right (x away from the centre) and a step down
    // (y toward it), for quadrants right-up, left-up, left-down, right-down.
    static Move Across() { return {_mm_setr_epi32(1, 0, -1, 0), _mm_setr_epi32(-1, 0, 1, 0)}; }
    static Move Inward() { return {_mm_setr_epi32(0, 1, 0, 1), _mm_setr_epi32(0, -1, 0, -1)}; }
    static Move Both() { return {_mm_setr_epi32(1, 1, -1, 1), _mm_setr_epi32(-1, -1, 1, -1)}; }

    QuadrantWriters(TGrapEllipse& ellipse, std::int64_t cx, std::int64_t cy, std::int64_t yTop)
        : m_ellipse(ellipse)
        , m_count(ellipse.chunkQuadrant[0]->nCount)
        , m_upper(_mm_set1_epi64x(Pack(cx, cy - yTop)))
        , m_lower(_mm_set1_epi64x(Pack(cx, cy + yTop)))
    {
        Load();
    }

    void Put()
    {
        if (m_count == TGrapBasic::CHUNK_POINTS)
            Grow();
        const auto at = static_cast<std::size_t>(m_count);
        StorePair(m_points[0] + at, m_points[1] + at, m_upper);
        StorePair(m_points[2] + at, m_points[3] + at, m_lower);
        ++m_count;
    }

    void Step(const Move& move)
    {
        m_upper = _mm_add_epi32(m_upper, move.upper);
        m_lower = _mm_add_epi32(m_lower, move.lower);
    }

    // Stores the count and clears what a reused current chunk still holds
    // past it.
    void Commit()
    {
        if constexpr (Stream)
            _mm_sfence();
        for (std::size_t q = 0; q < 4; ++q) {
            m_ellipse.chunkQuadrant[q]->nCount = m_count;
            TGrapBasic::ClearStaleSlots(*m_ellipse.chunkQuadrant[q], m_staleUntil[q]);
        }
    }

private:
    static long long Pack(std::int64_t x, std::int64_t y)
    {
        return static_cast<long long>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x))
                                      | static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32);
    }

    // The low pair of `points` to `first`, the high pair to `second`.
    static void StorePair(TPoint* first, TPoint* second, __m128i points)
    {
        if constexpr (Stream) {
            _mm_stream_si64(reinterpret_cast<long long*>(first), _mm_cvtsi128_si64(points));
            _mm_stream_si64(reinterpret_cast<long long*>(second), _mm_cvtsi128_si64(_mm_unpackhi_epi64(points, points)));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(first), points);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(second), _mm_unpackhi_epi64(points, points));
        }
    }

    // If a chunk cannot be had, the quadrants that got one keep it, empty
    // and cleared, and the lists stay consistent.
    void Grow()
    {
        Commit();
        std::size_t q = 0;
        try {
            for (; q < 4; ++q)
                m_ellipse.chunkQuadrant[q] =
                    m_ellipse.AppendChunkKeepingSlots(m_ellipse.listQuadrant[q], m_staleUntil[q]);
        } catch (...) {
            for (std::size_t done = 0; done < q; ++done)
                TGrapBasic::ClearStaleSlots(*m_ellipse.chunkQuadrant[done], m_staleUntil[done]);
            throw;
        }
        m_count = 0;
        Load();
    }

    void Load()
    {
        for (std::size_t q = 0; q < 4; ++q)
            m_points[q] = m_ellipse.chunkQuadrant[q]->pt.data();
    }

    TGrapEllipse& m_ellipse;
    std::int32_t m_count;
    __m128i m_upper;
    __m128i m_lower;
    std::array<TPoint*, 4> m_points{};
    // How far each current chunk holds old points (0 for a first chunk).
    std::array<std::int32_t, 4> m_staleUntil{};
};

// The loops of DrawShape (described above it), for radii a, b >= 0 about
// (cx, cy), into lists that ClearAll has emptied.
template <bool Stream>
void Midpoint(TGrapEllipse& ellipse, std::int64_t cx, std::int64_t cy, std::int64_t a, std::int64_t b)
{
    using Writers = QuadrantWriters<Stream>;
    Writers out(ellipse, cx, cy, b);
    const std::int64_t A = a * a;
    const std::int64_t B = b * b;
    std::int64_t x = 0;
    std::int64_t y = b;
    std::int64_t tx = 0;
    std::int64_t ty = 2 * A * b;

    // Region 1: a step right, and down where the midpoint is outside (p >= 0).
    const typename Writers::Move across = Writers::Across();
    const typename Writers::Move both = Writers::Both();
    std::int64_t p = B - A * b + A / 4;
    while (tx < ty) {
        out.Put();
        const bool down = p >= 0;
        out.Step(down ? both : across);
        ++x;
        tx += 2 * B;
        y -= down;
        ty -= down ? 2 * A : 0;
        const std::int64_t step = tx + B - (down ? ty : 0);
        p += step;
    }

    // Region 2: a step down, and right where the midpoint is inside (p <= 0).
    const typename Writers::Move inward = Writers::Inward();
    const Int128 twoX1 = 2 * Int128{x} + 1;
    const Int128 yMinus1 = Int128{y} - 1;
    const Int128 p4 = Int128{B} * twoX1 * twoX1 + 4 * Int128{A} * yMinus1 * yMinus1
        - 4 * Int128{A} * Int128{B};
    p = static_cast<std::int64_t>(p4 / 4);
    while (y >= 0) {
        out.Put();
        const bool right = p <= 0;
        out.Step(right ? both : inward);
        --y;
        ty -= 2 * A;
        tx += right ? 2 * B : 0;
        const std::int64_t step = (right ? tx : 0) - ty + A;
        p += step;
    }
    out.Commit();
}

} // namespace

// The midpoint ellipse. With a = |rx|, b = |ry|, A = a^2 and B = b^2, the
// decision value p is the implicit function B*X^2 + A*Y^2 - A*B at the
// midpoint between the two candidate pixels, so its sign picks the pixel
// nearer the curve. Region 1 (slope above -1) steps x and decides on y at
// (x + 1, y - 1/2); region 2 steps y and decides on x at (x + 1/2, y - 1).
// The terms 2*B*x and 2*A*y are kept as running sums (tx, ty). Every update
// adds an integer, so p is exact; only the start values carry a quarter, A/4
// in region 1 and B*(x + 1/2)^2 in region 2, and both are truncated toward
// zero. The region-2 start is formed as 4p in 128 bits, since its terms reach
// 2^84 even though p is small. Overflow budget at a = b = MAX_RADIUS = 2^20
// (A, B <= 2^40): the midpoint lies within one pixel of the curve, so
// |p| <= A*(2b + 1) in region 1 and B*(2a + 1) in region 2, both below
// 2^61 + 2^40; tx and ty stay below 2^61 + 2^41 (x and y never pass a + 1 and
// b); each increment is formed before it is added and stays below 2^62, as
// does p after the addition, and A*b in the region-1 start is 2^60: all
// within int64. Each step plots four points, one per quadrant, so the points
// on the axes are stored twice.
void TGrapEllipse::DrawShape(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry)
{
    const std::int64_t a = std::abs(std::int64_t{rx});
    const std::int64_t b = std::abs(std::int64_t{ry});
    if (!Admissible(cx, cy, a, b))
        return;
    ClearAll();
    // Each quadrant receives at most a + b + 1 points; past about 16 MiB in
    // all the points are streamed past the caches.
    constexpr std::int64_t streamAbove = (std::int64_t{16} << 20) / (4 * std::int64_t{sizeof(TPoint)});
    if (a + b > streamAbove)
        Midpoint<true>(*this, cx, cy, a, b);
    else
        Midpoint<false>(*this, cx, cy, a, b);

    // Spare chunks beyond what this outline needed are freed, so memory
    // follows a shrinking drag.
    std::size_t extraChunks = 0;
    for (const auto& list : listQuadrant)
        extraChunks += list.size() - 1;
    TrimSpareChunks(extraChunks);
}

void TGrapEllipse::Rotate(const TPoint& centre, double angle)
{
    RotateLists(listQuadrant, centre, angle);
}

void TGrapEllipse::ClearAll()
{
    for (std::size_t q = 0; q < listQuadrant.size(); ++q) {
        ClearList(listQuadrant[q]);
        chunkQuadrant[q] = listQuadrant[q].front().get();
    }
}

std::int32_t TGrapEllipse::CountQuadrants() const
{
    std::int32_t total = 0;
    for (const auto& list : listQuadrant)
        total += CountList(list);
    return total;
}

void TGrapEllipse::ExportFlipped(std::int32_t step)
{
    ExportEveryNth(
        ptFlipped, nFlipped, CountQuadrants(), step,
        [this](auto&& visit) { WalkLoop(visit); },
        [this](const TPoint& p) { return Flip(p); });
}

void TGrapEllipse::ExportDecimated(std::int32_t step)
{
    ExportEveryNth(
        ptDecimated, nDecimated, CountQuadrants(), step,
        [this](auto&& visit) { WalkLoop(visit); },
        [](const TPoint& p) { return p; });
}

void TGrapEllipse::ExportAll()
{
    ExportEveryPoint(ptAll, nAll, CountQuadrants(), [this](auto&& visit) { WalkLoop(visit); });
}
