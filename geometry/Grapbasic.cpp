#include "Grapbasic.h"

#include "Rotation.h"

#include <algorithm>
#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits >= 64,
              "rotation needs long double with a 64-bit significand");

TGrapBasic::TGrapBasic(std::int32_t height)
    : listChunks(NewChunkList())
    , chunkCur(listChunks.front().get())
    , nFlipBase(SaturateToInt32(std::int64_t{height} - 1))
{
}

TGrapBasic::ChunkList TGrapBasic::NewChunkList()
{
    ChunkList list;
    list.push_back(std::make_unique<structPtChunk>());
    return list;
}

void TGrapBasic::ClearList(ChunkList& list)
{
    spareChunks.reserve(spareChunks.size() + list.size() - 1);
    for (auto it = list.begin() + 1; it != list.end(); ++it)
        spareChunks.push_back(std::move(*it));
    // The fullest spares are taken first and the least full last, where a
    // build of the same or a similar size ends: its last chunks then hold
    // few old points past their new counts, and clearing those costs little.
    std::stable_sort(spareChunks.begin(), spareChunks.end(),
                     [](const auto& a, const auto& b) { return a->nCount < b->nCount; });
    list.resize(1);
    list.front()->nCount = 0;
}

std::int32_t TGrapBasic::CountList(const ChunkList& list) const
{
    std::int32_t total = 0;
    for (const auto& chunk : list)
        total += chunk->nCount;
    return total;
}

TGrapBasic::structPtChunk* TGrapBasic::AppendChunk(ChunkList& list)
{
    std::int32_t staleUntil = 0;
    structPtChunk* chunk = AppendChunkKeepingSlots(list, staleUntil);
    ClearStaleSlots(*chunk, staleUntil);
    return chunk;
}

// A failed push_back leaves both lists as they were.
TGrapBasic::structPtChunk* TGrapBasic::AppendChunkKeepingSlots(ChunkList& list, std::int32_t& staleUntil)
{
    if (spareChunks.empty()) {
        list.push_back(std::make_unique<structPtChunk>());
        staleUntil = 0;
    } else {
        const std::int32_t used = spareChunks.back()->nCount;
        list.push_back(std::move(spareChunks.back()));
        spareChunks.pop_back();
        list.back()->nCount = 0;
        staleUntil = used;
    }
    return list.back().get();
}

void TGrapBasic::ClearStaleSlots(structPtChunk& chunk, std::int32_t staleUntil)
{
    if (staleUntil > chunk.nCount)
        std::fill(chunk.pt.begin() + chunk.nCount, chunk.pt.begin() + staleUntil, TPoint{});
}

void TGrapBasic::TrimSpareChunks(std::size_t keep)
{
    if (spareChunks.size() > keep)
        spareChunks.resize(keep);
}

std::string TGrapBasic::GetName() const
{
    return "TGrapBasic";
}

bool TGrapBasic::BuildFromRect(const TRect&)
{
    return false;
}

void TGrapBasic::DrawShape(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
}

void TGrapBasic::Rotate(const TPoint& centre, double angle)
{
    RotateLists(std::span(&listChunks, 1), centre, angle);
}

void TGrapBasic::RotateLists(std::span<ChunkList> lists, const TPoint& centre, double angle)
{
    if (!std::isfinite(angle))
        return;
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    for (auto& list : lists)
        for (auto& chunk : list)
            RotateChunkBy(*chunk, centre, c, s);
}

bool TGrapBasic::ListsTurnWithinInt32(std::span<const ChunkList> lists, const TPoint& centre, double angle)
{
    // A rotation that leaves the points as they are (a non-finite angle, or
    // a turn by 0) keeps them inside.
    if (!std::isfinite(angle))
        return true;
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    if (c == 1 && s == 0)
        return true;
    for (const auto& list : lists)
        for (const auto& chunk : list)
            if (!rotation::TurnStaysInInt32(chunk->pt.data(), chunk->nCount, centre.x, centre.y, c, s))
                return false;
    return true;
}

void TGrapBasic::RotateLists(std::span<ChunkList> lists, const TPoint& centre, double angle, ERounding rounding)
{
    if (rounding == ERounding::Up) {
        RotateLists(lists, centre, angle);
        return;
    }
    if (!std::isfinite(angle))
        return;
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    for (auto& list : lists)
        for (auto& chunk : list)
            rotation::RotateNearest(chunk->pt.data(), chunk->nCount, centre.x, centre.y, c, s);
}

void TGrapBasic::ClearAll()
{
    ClearList(listChunks);
    chunkCur = listChunks.front().get();
}

void TGrapBasic::ExportFlipped(std::int32_t step)
{
    ExportEveryNth(
        ptFlipped, nFlipped, CountList(listChunks), step,
        [this](auto&& visit) { WalkForward(listChunks, visit); },
        [this](const TPoint& p) { return Flip(p); });
}

void TGrapBasic::ExportDecimated(std::int32_t step)
{
    ExportEveryNth(
        ptDecimated, nDecimated, CountList(listChunks), step,
        [this](auto&& visit) { WalkForward(listChunks, visit); },
        [](const TPoint& p) { return p; });
}

void TGrapBasic::ExportAll()
{
    ExportEveryPoint(ptAll, nAll, CountList(listChunks),
                     [this](auto&& visit) { WalkForward(listChunks, visit); });
}

void TGrapBasic::ReallocateExport(std::vector<TPoint>& array, std::int32_t& count, std::int32_t total)
{
    const auto size = static_cast<std::size_t>(total);
    count = 0;
    if (array.capacity() < size || array.capacity() / 2 > size)
        std::vector<TPoint>().swap(array);
    array.resize(size);
}

// Turns every used slot of the chunk about `centre`. The defining
// computation (RotatePointExact) carries cos, sin, the products and both
// additions in long double with a 64-bit significand and rounds only the
// complete argument of ceil to double; the offsets from the centre are exact
// in double, being differences of two int32. Rounding is upward (ceil): a
// positive angle turns +x toward +y, clockwise on a screen whose y grows
// downward. A non-finite angle has no rotation to apply and leaves the points
// as they are; a result beyond the int32 range saturates to it.
//
// Most points take a fast path in double that gives the same result. With
// M = |cx| + |cy| + |dx| + |dy| + 1 (below 2^34), the double evaluation v
// differs from the exact real value by at most 4M*2^-53 (cos and sin rounded
// to double, then at most two products and two sums, each off by half an ulp
// of a value below M; a fused product and sum rounds once), the long double
// chain by at most 4M*2^-64, and rounding that chain to double moves it by at
// most M*2^-53; in all less than M*2^-50. So where v lies farther than
// 2^-16 >= M*2^-50 from every integer, the defined argument of ceil lies
// strictly between the same two integers and ceil(v) is the defined result.
// The fast path runs eight points at a time with AVX-512, four with AVX2 and
// FMA or two with SSE2, whichever is the widest the processor has, and the
// last few of a chunk as one padded group. At a quarter turn (cos or sin
// exactly +-1 in long double, as at the track bar's multiples of 90 degrees)
// every coordinate lands next to an integer, and a threshold test on the one
// tiny product decides it exactly instead. With fused products (AVX-512, or
// AVX2 with FMA) a second tier, built on exact products, decides most of
// what the first leaves, such as the coordinates next to integers a few ulps
// off a quarter turn (RotationKernel.h). What is left (a coordinate too
// close to a step of the defined rounding, or outside the int32 range) goes
// through the defining computation.
void TGrapBasic::RotateChunk(structPtChunk& chunk, const TPoint& centre, double angle)
{
    if (!std::isfinite(angle))
        return;
    RotateChunkBy(chunk, centre, std::cos(static_cast<long double>(angle)), std::sin(static_cast<long double>(angle)));
}

void TGrapBasic::RotateChunkBy(structPtChunk& chunk, const TPoint& centre, long double c, long double s)
{
    // A turn by 0 (the track bar's start) gives every point back exactly:
    // (cx + dx) - 0*dy is x, and ceil keeps an integer.
    if (c == 1 && s == 0)
        return;
    const double cx = centre.x;
    const double cy = centre.y;
    static const rotation::FastKernel fast = rotation::BestFastKernel();
    fast(chunk.pt.data(), chunk.nCount, cx, cy, c, s);
}
