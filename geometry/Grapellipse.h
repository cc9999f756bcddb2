#pragma once

#include "DecisionRecord.h"
#include "Grapbasic.h"
#include "OutlineOptions.h"

#include <array>
#include <cstdint>
#include <string>

// The pixel outline of the ellipse inscribed in an axis-aligned rectangle,
// rasterized with the integer midpoint algorithm. The points of each quadrant
// are kept in a chunk list of their own; the decimating exports join the four
// quadrants into one closed loop in drawing order.
//
// Quadrants are named in bitmap coordinates about the centre (cx, cy), with x
// and y the non-negative offsets the algorithm steps through: 0 holds
// (cx + x, cy - y), upper right; 1 holds (cx - x, cy - y), upper left; 2 holds
// (cx - x, cy + y), lower left; 3 holds (cx + x, cy + y), lower right. Each
// list runs from the vertical extreme (x = 0) toward the horizontal one (y = 0).
class TGrapEllipse final : public TGrapBasic {
public:
    // The largest radius, in absolute value, that is rasterized; a larger one
    // is refused. It keeps the 64-bit decision arithmetic in range.
    static constexpr std::int32_t MAX_RADIUS = 1048576;

    explicit TGrapEllipse(std::int32_t height);
    ~TGrapEllipse() override = default;

    TGrapEllipse(const TGrapEllipse&) = delete;
    TGrapEllipse& operator=(const TGrapEllipse&) = delete;
    TGrapEllipse(TGrapEllipse&&) = delete;
    TGrapEllipse& operator=(TGrapEllipse&&) = delete;

    std::string GetName() const override;
    // Why BuildFromRect refuses a rectangle, if it does: its width or
    // height is 0, a radius is above MAX_RADIUS, or a point could leave the
    // int32 plane.
    using ERefusal = ::ERefusal;
    static ERefusal RefusalOf(const TRect& rect);
    bool BuildFromRect(const TRect& rect) override;
    void DrawShape(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry) override;
    // Turns every point about `centre` and rounds each coordinate as
    // GetRounding() says (see TGrapBasic::RotateChunk for Up, the default).
    void Rotate(const TPoint& centre, double angle) override;
    // Whether Rotate(centre, angle) would take every point to where it is
    // computed to go. Rotate saturates a coordinate beyond the int32 range
    // to the range's end; where this is false, at least one would be. It
    // reads the points only, in double, and takes the exact computation
    // only for the points that land within a pixel or two of the range's
    // ends.
    bool TurnStaysInInt32(const TPoint& centre, double angle) const;


    // Removes the copies of the points on the axes from an unturned build
    // about `centre`: an offset (0, y) stays in quadrants 0 and 2 only, an
    // offset (x, 0) with x != 0 in quadrants 1 and 3 only, and (0, 0) in
    // quadrant 0 only. Each pixel the quadrants share is then stored once;
    // the loop stays in order. Slots freed at the ends of chunks are zeroed.
    void DropAxisCopies(const TPoint& centre);

    void SetRounding(ERounding rounding) { eRounding = rounding; }
    ERounding GetRounding() const { return eRounding; }
    void ClearAll() override;
    void ExportFlipped(std::int32_t step) override;
    void ExportDecimated(std::int32_t step) override;
    void ExportAll() override;

    std::array<ChunkList, 4> listQuadrant;
    std::array<structPtChunk*, 4> chunkQuadrant{};

    // Decision recording, off by default. While it is on, every build that
    // rasterizes also records its decisions (see TDecisionRecord): one row
    // per plotted step of the first-quadrant offsets, from the loop that
    // stores the points, so the rows are always exactly the steps whose
    // points are in the quadrant lists. Turning it on records from the next
    // build on; turning it off empties the record and frees its rows. A
    // refused build leaves the record as it was, like the points; ClearAll
    // empties it; Rotate leaves it, as it describes the offsets before any
    // turn. If memory runs out during a build, the exception propagates
    // with the record holding the steps whose points were stored (none when
    // the rows themselves could not be allocated).
    void SetRecordDecisions(bool record);
    bool GetRecordDecisions() const { return bRecordDecisions; }
    const TDecisionRecord& Decisions() const { return recDecisions; }

private:
    // Whether an ellipse of radii |rx|, |ry| about (cx, cy) is rasterized:
    // both radii within MAX_RADIUS and every point it can produce inside the
    // int32 plane.
    static bool Admissible(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry);

    std::int32_t CountQuadrants() const;

    // Hands out every stored point once, in runs forming one closed loop:
    // quadrant 0 backward (right extreme up to the top), 1 forward (on to the
    // left extreme), 2 backward (down to the bottom) and 3 forward (back to
    // the right).
    template <class Visit>
    void WalkLoop(Visit&& visit) const
    {
        WalkBackward(listQuadrant[0], visit);
        WalkForward(listQuadrant[1], visit);
        WalkBackward(listQuadrant[2], visit);
        WalkForward(listQuadrant[3], visit);
    }

    ERounding eRounding = ERounding::Up;
    bool bRecordDecisions = false;
    TDecisionRecord recDecisions;
};
