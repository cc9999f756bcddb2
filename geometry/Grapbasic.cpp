#include "Grapbasic.h"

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
    AppendChunk(list);
    return list;
}

void TGrapBasic::ClearList(ChunkList& list)
{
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
    list.push_back(std::make_unique<structPtChunk>());
    return list.back().get();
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
    for (auto& chunk : listChunks)
        RotateChunk(*chunk, centre, angle);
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
    // Reuse the storage while it fits and is not wastefully large; otherwise
    // free it first so that the old and the new array never coexist.
    if (array.capacity() < size || array.capacity() / 2 > size)
        std::vector<TPoint>().swap(array);
    array.assign(size, TPoint{});
}

// Turns every used slot of the chunk about `centre`. The offsets from the
// centre are exact in double (they are differences of two int32); cos, sin,
// the products and both additions are carried in long double with a 64-bit
// significand and only the complete argument of ceil is rounded to double, so
// the result is reproducible to the bit. Rounding is upward (ceil): a positive
// angle turns +x toward +y, clockwise on a screen whose y grows downward. A
// non-finite angle has no rotation to apply and leaves the points as they are;
// a result beyond the int32 range saturates to it.
void TGrapBasic::RotateChunk(structPtChunk& chunk, const TPoint& centre, double angle)
{
    if (!std::isfinite(angle))
        return;
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    const double cx = centre.x;
    const double cy = centre.y;
    const auto ceilToInt32 = [](double v) {
        v = std::ceil(v);
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
    };
    for (std::int32_t i = 0; i < chunk.nCount; ++i) {
        TPoint& p = chunk.pt[static_cast<std::size_t>(i)];
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        const auto nx = static_cast<double>((cx + c * dx) - s * dy);
        const auto ny = static_cast<double>((cy + s * dx) + c * dy);
        p = {ceilToInt32(nx), ceilToInt32(ny)};
    }
}
