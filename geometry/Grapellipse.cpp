#include "Grapellipse.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

__extension__ using Int128 = __int128;

#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)

// Two points as int32 pairs in an SSE2 register. With Stream the stores
// bypass the caches (an outline far larger than they are would only push
// everything else out), and Fence orders them before later stores.
struct PointPair {
    __m128i xy;

    static PointPair Of(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        return {_mm_setr_epi32(x0, y0, x1, y1)};
    }

    PointPair operator+(const PointPair& other) const { return {_mm_add_epi32(xy, other.xy)}; }

    // The first point to `first`, the second to `second`.
    template <bool Stream>
    void Store(TPoint* first, TPoint* second) const
    {
        if constexpr (Stream) {
            _mm_stream_si64(reinterpret_cast<long long*>(first), _mm_cvtsi128_si64(xy));
            _mm_stream_si64(reinterpret_cast<long long*>(second), _mm_cvtsi128_si64(_mm_unpackhi_epi64(xy, xy)));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(first), xy);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(second), _mm_unpackhi_epi64(xy, xy));
        }
    }

    static void Fence() { _mm_sfence(); }
};

#else

// Two points, for other processors: plain stores, and no stream. The sums
// wrap as the SSE2 lanes do (the step after the last point may pass the
// int32 range; that point is never stored).
struct PointPair {
    TPoint first;
    TPoint second;

    static PointPair Of(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        return {{x0, y0}, {x1, y1}};
    }

    PointPair operator+(const PointPair& other) const
    {
        return {Add(first, other.first), Add(second, other.second)};
    }

    template <bool Stream>
    void Store(TPoint* firstOut, TPoint* secondOut) const
    {
        *firstOut = first;
        *secondOut = second;
    }

    static void Fence() {}

private:
    static TPoint Add(const TPoint& a, const TPoint& b)
    {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(a.x) + static_cast<std::uint32_t>(b.x)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(a.y) + static_cast<std::uint32_t>(b.y))};
    }
};

#endif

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
TGrapEllipse::ERefusal TGrapEllipse::RefusalOf(const TRect& rect)
{
    const std::int64_t w = WidthOf(rect);
    const std::int64_t h = HeightOf(rect);
    if (w == 0)
        return ERefusal::NoWidth;
    if (h == 0)
        return ERefusal::NoHeight;
    if (std::abs(w >> 1) > MAX_RADIUS || std::abs(h >> 1) > MAX_RADIUS)
        return ERefusal::RadiusTooLarge;
    const TPoint centre = CentreOf(rect);
    return Admissible(centre.x, centre.y, w >> 1, h >> 1) ? ERefusal::None : ERefusal::OutOfPlane;
}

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
// The four current points are held as two pairs (quadrants 0 and 1, then 2
// and 3; SSE2 registers on x86-64) and moved by the step's offsets, so a step
// costs two additions and four 8-byte stores; no coordinate leaves the int32
// range on the way (the outline was admitted), so lanes never wrap. With
// Stream, the points bypass the caches where the processor can, and a fence
// orders them before the counts.
// Appends a chunk to each quadrant list and returns how far each still holds
// old points. If a chunk cannot be had, the quadrants that got one keep it,
// empty and cleared, and the lists stay consistent.
[[gnu::noinline]] std::array<std::int32_t, 4> AppendQuadrantChunks(TGrapEllipse& ellipse)
{
    std::array<std::int32_t, 4> staleUntil{};
    std::size_t q = 0;
    try {
        for (; q < 4; ++q)
            ellipse.chunkQuadrant[q] = ellipse.AppendChunkKeepingSlots(ellipse.listQuadrant[q], staleUntil[q]);
    } catch (...) {
        for (std::size_t done = 0; done < q; ++done)
            TGrapBasic::ClearStaleSlots(*ellipse.chunkQuadrant[done], staleUntil[done]);
        throw;
    }
    return staleUntil;
}

template <bool Stream>
class QuadrantWriters {
public:
    // The moves of one step: a pair of offsets for each register.
    struct Move {
        PointPair upper;
        PointPair lower;
    };

    // Offsets of a step right (x away from the centre) and a step down
    // (y toward it), for quadrants right-up, left-up, left-down, right-down.
    static Move Across() { return {PointPair::Of(1, 0, -1, 0), PointPair::Of(-1, 0, 1, 0)}; }
    static Move Inward() { return {PointPair::Of(0, 1, 0, 1), PointPair::Of(0, -1, 0, -1)}; }
    static Move Both() { return {PointPair::Of(1, 1, -1, 1), PointPair::Of(-1, -1, 1, -1)}; }

    QuadrantWriters(TGrapEllipse& ellipse, std::int64_t cx, std::int64_t cy, std::int64_t yTop)
        : m_ellipse(ellipse)
        , m_count(ellipse.chunkQuadrant[0]->nCount)
        , m_upper(Pair(cx, cy - yTop))
        , m_lower(Pair(cx, cy + yTop))
    {
        Load();
    }

    void Put()
    {
        if (m_count == TGrapBasic::CHUNK_POINTS)
            Grow();
        const auto at = static_cast<std::size_t>(m_count);
        m_upper.template Store<Stream>(m_points[0] + at, m_points[1] + at);
        m_lower.template Store<Stream>(m_points[2] + at, m_points[3] + at);
        ++m_count;
    }

    void Step(const Move& move)
    {
        m_upper = m_upper + move.upper;
        m_lower = m_lower + move.lower;
    }

    // Stores the count and clears what a reused current chunk still holds
    // past it.
    void Commit()
    {
        if constexpr (Stream)
            PointPair::Fence();
        for (std::size_t q = 0; q < 4; ++q) {
            m_ellipse.chunkQuadrant[q]->nCount = m_count;
            TGrapBasic::ClearStaleSlots(*m_ellipse.chunkQuadrant[q], m_staleUntil[q]);
        }
    }

private:
    // The point (x, y) twice.
    static PointPair Pair(std::int64_t x, std::int64_t y)
    {
        const auto x32 = static_cast<std::int32_t>(x);
        const auto y32 = static_cast<std::int32_t>(y);
        return PointPair::Of(x32, y32, x32, y32);
    }

    // The exception handling of a new chunk stays out of line: a handler
    // inlined into the loop, or the writers' address passed on, keeps the
    // writers in memory, and then every point stored is taken to alias
    // m_count (that halved the build's speed).
    void Grow()
    {
        Commit();
        m_staleUntil = AppendQuadrantChunks(m_ellipse);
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
    PointPair m_upper;
    PointPair m_lower;
    std::array<TPoint*, 4> m_points{};
    // How far each current chunk holds old points (0 for a first chunk).
    std::array<std::int32_t, 4> m_staleUntil{};
};

// The recorders the midpoint loops report their decisions to. NoDecisions
// does nothing and compiles away, so a build without recording runs the very
// loop it ran before recording existed.
struct NoDecisions {
    void Start1(std::int64_t) {}
    void Start2(std::int64_t, std::int64_t, std::int64_t, std::int32_t) {}
    void Step1(std::int64_t, std::int64_t, std::int64_t, bool) {}
    void Step2(std::int64_t, std::int64_t, std::int64_t, bool) {}
};

// Fills a TDecisionRecord. The rows are reserved before the first point is
// stored, for about sqrt(a^2 + b^2) steps (the arc length of the quadrant
// in the chessboard metric the two regions step in), and the room for the
// next row is made right after each row, so the row of a stored step never
// fails to be added: if memory runs out, it runs out between steps. The
// storage of the previous build is reused unless it is more than twice what
// this one needs; a replaced one is freed before the new one is allocated.
class DecisionRecorder {
public:
    DecisionRecorder(TDecisionRecord& record, std::int64_t a, std::int64_t b)
        : m_record(record)
    {
        m_record.Reset();
        const auto need = static_cast<std::size_t>(RoughSteps(a, b));
        if (m_record.steps.capacity() < need || m_record.steps.capacity() / 2 > need) {
            std::vector<TDecisionStep>().swap(m_record.steps);
            m_record.steps.reserve(need);
        }
        m_record.rx = a;
        m_record.ry = b;
    }

    void Start1(std::int64_t p) { m_record.start1 = p; }

    void Start2(std::int64_t x, std::int64_t y, std::int64_t p, std::int32_t quarters)
    {
        m_record.start2 = p;
        m_record.start2Quarters = quarters;
        m_record.x2 = static_cast<std::int32_t>(x);
        m_record.y2 = static_cast<std::int32_t>(y);
        m_record.reachedRegion2 = true;
        m_record.region2Begin = m_record.steps.size();
    }

    void Step1(std::int64_t x, std::int64_t y, std::int64_t p, bool down)
    {
        Add({p, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 1, down ? EDecisionMove::SE : EDecisionMove::E});
    }

    void Step2(std::int64_t x, std::int64_t y, std::int64_t p, bool right)
    {
        Add({p, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 2, right ? EDecisionMove::SE : EDecisionMove::S});
    }

    ~DecisionRecorder()
    {
        if (!m_record.reachedRegion2)
            m_record.region2Begin = m_record.steps.size();
    }

    DecisionRecorder(const DecisionRecorder&) = delete;
    DecisionRecorder& operator=(const DecisionRecorder&) = delete;

private:
    // Slightly more than the steps of radii a and b: region 1 ends near the
    // offset x = a^2 / sqrt(a^2 + b^2) and region 2 begins near
    // y = b^2 / sqrt(a^2 + b^2), which add up to sqrt(a^2 + b^2).
    static std::int64_t RoughSteps(std::int64_t a, std::int64_t b)
    {
        const std::int64_t sum = a * a + b * b;
        auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(sum)));
        while (root * root > sum)
            --root;
        while ((root + 1) * (root + 1) <= sum)
            ++root;
        return root + 4;
    }

    void Add(const TDecisionStep& step)
    {
        auto& steps = m_record.steps;
        steps.push_back(step);
        if (steps.size() == steps.capacity())
            steps.reserve(steps.size() + steps.size() / 2 + 16);
    }

    TDecisionRecord& m_record;
};

// The loops of DrawShape (described above it), for radii a, b >= 0 about
// (cx, cy), into lists that ClearAll has emptied, reporting each decision to
// the recorder.
template <bool Stream, class Recorder>
void Midpoint(TGrapEllipse& ellipse, Recorder& record, std::int64_t cx, std::int64_t cy, std::int64_t a, std::int64_t b)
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
    record.Start1(p);
    while (tx < ty) {
        out.Put();
        const bool down = p >= 0;
        record.Step1(x, y, p, down);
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
    record.Start2(x, y, p, static_cast<std::int32_t>(p4 % 4));
    while (y >= 0) {
        out.Put();
        const bool right = p <= 0;
        record.Step2(x, y, p, right);
        out.Step(right ? both : inward);
        --y;
        ty -= 2 * A;
        x += right;
        tx += right ? 2 * B : 0;
        const std::int64_t step = (right ? tx : 0) - ty + A;
        p += step;
    }
    out.Commit();
}

// A build that records its decisions. It is kept out of line so that
// DrawShape holds only the loops without a recorder and they are compiled
// exactly as they were before recording existed.
[[gnu::noinline]] void RecordedMidpoint(TGrapEllipse& ellipse, TDecisionRecord& decisions, bool stream,
                                        std::int64_t cx, std::int64_t cy, std::int64_t a, std::int64_t b)
{
    DecisionRecorder record(decisions, a, b);
    if (stream)
        Midpoint<true>(ellipse, record, cx, cy, a, b);
    else
        Midpoint<false>(ellipse, record, cx, cy, a, b);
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
    const bool stream = a + b > streamAbove;
    NoDecisions none;
    if (bRecordDecisions)
        RecordedMidpoint(*this, recDecisions, stream, cx, cy, a, b);
    else if (stream)
        Midpoint<true>(*this, none, cx, cy, a, b);
    else
        Midpoint<false>(*this, none, cx, cy, a, b);

    // Spare chunks beyond what this outline needed are freed, so memory
    // follows a shrinking drag.
    std::size_t extraChunks = 0;
    for (const auto& list : listQuadrant)
        extraChunks += list.size() - 1;
    TrimSpareChunks(extraChunks);
}

void TGrapEllipse::Rotate(const TPoint& centre, double angle)
{
    RotateLists(listQuadrant, centre, angle, eRounding);
}

void TGrapEllipse::DropAxisCopies(const TPoint& centre)
{
    for (std::size_t q = 0; q < listQuadrant.size(); ++q) {
        const auto copy = [&](const TPoint& p) {
            const bool onVertical = p.x == centre.x;
            const bool onHorizontal = p.y == centre.y;
            switch (q) {
            case 0:
                return onHorizontal && !onVertical;
            case 2:
                return onHorizontal;
            default:
                return onVertical;
            }
        };
        ChunkList& list = listQuadrant[q];
        std::size_t outChunk = 0;
        std::int32_t outSlot = 0;
        for (auto& chunk : list) {
            for (std::int32_t i = 0; i < chunk->nCount; ++i) {
                const TPoint p = chunk->pt[static_cast<std::size_t>(i)];
                if (copy(p))
                    continue;
                if (outSlot == CHUNK_POINTS) {
                    list[outChunk]->nCount = outSlot;
                    ++outChunk;
                    outSlot = 0;
                }
                list[outChunk]->pt[static_cast<std::size_t>(outSlot++)] = p;
            }
        }
        // Chunks past the last one written are emptied, and every slot from
        // a chunk's new count to its old one is zeroed.
        for (std::size_t k = 0; k < list.size(); ++k) {
            structPtChunk& chunk = *list[k];
            const std::int32_t keep = k < outChunk ? CHUNK_POINTS : (k == outChunk ? outSlot : 0);
            std::fill(chunk.pt.begin() + keep, chunk.pt.begin() + std::max(keep, chunk.nCount), TPoint{});
            chunk.nCount = keep;
        }
    }
}

bool TGrapEllipse::TurnStaysInInt32(const TPoint& centre, double angle) const
{
    return ListsTurnWithinInt32(listQuadrant, centre, angle);
}

void TGrapEllipse::SetRecordDecisions(bool record)
{
    bRecordDecisions = record;
    if (!record) {
        recDecisions.Reset();
        std::vector<TDecisionStep>().swap(recDecisions.steps);
    }
}

void TGrapEllipse::ClearAll()
{
    if (bRecordDecisions)
        recDecisions.Reset();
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
