#pragma once

#include "GrapTypes.h"
#include "OutlineOptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Base class of the shape rasterizers. It keeps the integer points a shape
// produces, in the order they were produced, in lists of fixed-size chunks; it
// rotates them in place and exports them as flat arrays (every point, every
// N-th point, or every N-th point flipped vertically). A derived class supplies
// the shape and, where it keeps its points in lists of its own, the walks.
class TGrapBasic {
public:
    static constexpr std::int32_t CHUNK_POINTS = 65536;

    struct structPtChunk {
        std::array<TPoint, CHUNK_POINTS> pt{};
        std::int32_t nCount = 0;
    };

    // A chunk list always holds at least one chunk; its last chunk is the
    // current one, which receives the next point.
    using ChunkList = std::vector<std::unique_ptr<structPtChunk>>;

    explicit TGrapBasic(std::int32_t height);

    TGrapBasic(const TGrapBasic&) = delete;
    TGrapBasic& operator=(const TGrapBasic&) = delete;
    TGrapBasic(TGrapBasic&&) = delete;
    TGrapBasic& operator=(TGrapBasic&&) = delete;

    // The virtual operations, in the order of their slots.
    virtual void ClearList(ChunkList& list);
    virtual std::int32_t CountList(const ChunkList& list) const;
    virtual void AddPoint(ChunkList& list, structPtChunk*& current, std::int32_t x, std::int32_t y)
    {
        if (current->nCount == CHUNK_POINTS)
            current = AppendChunk(list);
        current->pt[static_cast<std::size_t>(current->nCount++)] = {x, y};
    }
    virtual ~TGrapBasic() = default;
    virtual std::string GetName() const;
    virtual bool BuildFromRect(const TRect& rect);
    virtual void DrawShape(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry);
    virtual void Rotate(const TPoint& centre, double angle);
    virtual void ClearAll();
    virtual void ExportFlipped(std::int32_t step);
    virtual void ExportDecimated(std::int32_t step);
    virtual void ExportAll();

    static void RotateChunk(structPtChunk& chunk, const TPoint& centre, double angle);

    // Appends a chunk to the list and returns it, empty and with every slot
    // at (0, 0): a spare one when there is one, else a new one.
    structPtChunk* AppendChunk(ChunkList& list);

    // AppendChunk without clearing a spare: `staleUntil` receives how many of
    // its slots still hold old points (0 for a new chunk). Whoever fills it
    // calls ClearStaleSlots once done, which zeroes the slots from its count
    // up to there, so that it ends up as a new chunk would. A build that
    // refills the chunk anyway then clears at most the tail it left.
    structPtChunk* AppendChunkKeepingSlots(ChunkList& list, std::int32_t& staleUntil);
    static void ClearStaleSlots(structPtChunk& chunk, std::int32_t staleUntil);

    ChunkList listChunks;
    structPtChunk* chunkCur = nullptr;
    std::int32_t nSkip = 0;
    std::int32_t nFlipBase = 0;
    std::vector<TPoint> ptFlipped;
    std::vector<TPoint> ptAll;
    std::vector<TPoint> ptDecimated;
    std::int32_t nFlipped = 0;
    std::int32_t nAll = 0;
    std::int32_t nDecimated = 0;


protected:
    // Keeps at most `keep` spare chunks and frees the rest.
    void TrimSpareChunks(std::size_t keep);

    // RotateChunk with cos and sin of the angle already formed in long
    // double, so that a rotation of many chunks forms them once.
    static void RotateChunkBy(structPtChunk& chunk, const TPoint& centre, long double c, long double s);

    // Rotates every chunk of the lists, in order.
    static void RotateLists(std::span<ChunkList> lists, const TPoint& centre, double angle);

    // Whether RotateLists with the same centre and angle would keep every
    // point inside the int32 range as computed, saturating none.
    static bool ListsTurnWithinInt32(std::span<const ChunkList> lists, const TPoint& centre, double angle);

    // The same turn with the turned coordinates rounded as `rounding` says;
    // ERounding::Up is RotateLists above.
    static void RotateLists(std::span<ChunkList> lists, const TPoint& centre, double angle, ERounding rounding);

    // A list holding one new, zeroed chunk.
    static ChunkList NewChunkList();

    // The walks hand out a list's points as runs: a chunk's used slots, with
    // the direction in which to read them (backward: last slot first, and the
    // chunks from last to first).
    template <class Visit>
    static void WalkForward(const ChunkList& list, Visit&& visit)
    {
        for (const auto& chunk : list)
            visit(chunk->pt.data(), chunk->nCount, false);
    }

    template <class Visit>
    static void WalkBackward(const ChunkList& list, Visit&& visit)
    {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            visit((*it)->pt.data(), (*it)->nCount, true);
    }

    // The export arrays hold one entry per point of the lists they are made
    // from: the first `count` are the export, the rest are zero. An array is
    // reused while it fits and is not wastefully large; otherwise it is
    // released before the new one is allocated, so that two large exports
    // never live side by side. If the allocation throws, the field is left
    // empty with a count of 0, never holding a freed array.
    static void ReallocateExport(std::vector<TPoint>& array, std::int32_t& count, std::int32_t total);

    // Every N-th point of a walk, with the decimation phase carried in nSkip
    // from one export to the next (a step of 1 or less takes every point).
    // nSkip counts the points since the last one taken; within a run the
    // first point taken is the one that brings it to the step, and every
    // step-th after it, so the points in between are never visited.
    template <class Walk, class Map>
    void ExportEveryNth(std::vector<TPoint>& array, std::int32_t& count, std::int32_t total,
                        std::int32_t step, Walk&& walk, Map&& map)
    {
        ReallocateExport(array, count, total);
        TPoint* out = array.data();
        const std::int64_t every = std::max<std::int64_t>(step, 1);
        std::int64_t skipped = nSkip;
        walk([&](const TPoint* run, std::int32_t length, bool backward) {
            if (every == 1) { // every point: a plain (reversed) copy
                out = backward ? std::transform(std::make_reverse_iterator(run + length),
                                                std::make_reverse_iterator(run), out, map)
                               : std::transform(run, run + length, out, map);
                skipped = length > 0 ? 0 : skipped;
                return;
            }
            const std::int64_t first = std::max<std::int64_t>(0, every - 1 - skipped);
            if (first >= length) {
                skipped += length;
                return;
            }
            std::int64_t j = first;
            for (; j < length; j += every)
                *out++ = map(run[backward ? length - 1 - j : j]);
            skipped = length - 1 - (j - every);
        });
        nSkip = static_cast<std::int32_t>(skipped);
        count = static_cast<std::int32_t>(out - array.data());
        std::fill(out, array.data() + array.size(), TPoint{});
    }

    // Every point of a walk, in order; nSkip is neither read nor changed.
    template <class Walk>
    static void ExportEveryPoint(std::vector<TPoint>& array, std::int32_t& count, std::int32_t total, Walk&& walk)
    {
        ReallocateExport(array, count, total);
        TPoint* out = array.data();
        walk([&out](const TPoint* run, std::int32_t length, bool backward) {
            out = backward ? std::reverse_copy(run, run + length, out) : std::copy(run, run + length, out);
        });
        count = total;
    }

    // The flip of ExportFlipped, formed without overflow for any coordinate.
    TPoint Flip(const TPoint& p) const
    {
        return {p.x, SaturateToInt32(std::int64_t{nFlipBase} - p.y)};
    }

private:
    // Chunks a ClearList took out of their lists, kept for the next build so
    // that a drag does not allocate and zero its chunks again at every step
    // (measured at the largest radius: a build takes 4 ms with them, 33 ms
    // without, and 20 ms when each is zeroed whole as it is reused; clearing
    // only the tail a build leaves costs no measurable time). A spare keeps
    // its count: its slots from there on are still zero.
    std::vector<std::unique_ptr<structPtChunk>> spareChunks;
};
