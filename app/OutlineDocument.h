#pragma once

#include "Grapellipse.h"
#include "OutlineEncoder.h"
#include "OutlineOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The ways to make an outline that a person can switch: the library's
// options, and whether the thinning phase is carried from one update to the
// next (the classic) or restarts at the outline's first point. Every default
// is the classic.
struct OutlineConventions {
    TOutlineOptions options;
    bool restartPhase = false;

    friend bool operator==(const OutlineConventions&, const OutlineConventions&) = default;
};

// What the window shows of the outline at one moment. The points are views:
// into the ellipse's export arrays while they hold the outline, or into a
// copy kept for undo. They stay valid until the next snapshot is published.
struct OutlineSnapshot {
    // The rectangle, step and track bar position the outline was made from;
    // none while no outline is shown (after a click, or before any drag).
    std::optional<OutlineInfo> request;
    // The angle in radians the points are turned by (0 while dragging).
    double angle = 0;
    // The polyline's vertices (every N-th point) and every rasterized point
    // of the same build and turn, in the loop's order.
    std::span<const TPoint> shown;
    std::span<const TPoint> all;
    // The decision phase after the export of `shown`.
    std::int32_t phase = 0;
    // The midpoint decisions of the outline's build, while they are asked
    // for and there is an outline; else null.
    const TDecisionRecord* decisions = nullptr;
    // The settings the outline goes with.
    std::int32_t step = 1;
    int position = 0;
    // The angle in degrees the outline is turned by (RotationAngle of it):
    // the track bar's position, or a fractional angle typed in, whose
    // nearest whole degree is then the position.
    double degrees = 0;
    OutlineConventions conventions;
    // The rectangle under a drag in progress (also a degenerate one), for the
    // rubber band; none when no drag is in progress.
    std::optional<TRect> dragRect;
    // Whether there is a step to undo and one to redo.
    bool canUndo = false;
    bool canRedo = false;

    // The rectangle the ellipse was built from: the request's, normalised
    // when the conventions ask for it.
    TRect BuiltRect() const;
};

// The one owner of the outline's state: the ellipse, the rectangle, the
// decimation step, the track bar position and the drag. Every operation
// leaves a new snapshot and hands it to the listeners, which only read it.
//
// The library is called exactly as the window always called it: a drag move
// builds from the rectangle and exports every N-th point; a turn (the track
// bar, the end of a drag, a new step) builds afresh from the stored
// rectangle, rotates about its centre unless the position is 0, and exports.
// Each of these also exports every point (which leaves the phase alone).
// With the direct method the outline is traced instead (TraceTurnedEllipse)
// and thinned with the same phase (EveryNthOfLoop on the ellipse's nSkip),
// so switching the method carries the phase on as a turn does; the
// midpoint record belongs to the classic build, so none goes with it.
//
// Undo history: an action (a drag from its press to its release, a thumb
// drag of the track bar, one track bar step, one step change) keeps a copy
// of the snapshot that was shown before it began; when the action ends with
// another outline than that, the copy becomes an undo step. Undo, redo and
// a cancelled drag put a kept snapshot back as it was, its points and its
// phase included, without building anything. The history keeps the latest
// steps up to a memory budget.
class OutlineDocument {
public:
    using Listener = std::function<void(const OutlineSnapshot&)>;

    // At most this many bytes of points are kept for undo and redo; the
    // oldest steps go first, but the latest undo step always stays.
    static constexpr std::size_t HISTORY_BYTES = std::size_t{64} << 20;

    OutlineDocument();
    ~OutlineDocument();
    OutlineDocument(const OutlineDocument&) = delete;
    OutlineDocument& operator=(const OutlineDocument&) = delete;

    // Creates the ellipse for a bitmap of this height (its flip base is
    // height - 1). Until then every operation only records its settings.
    void CreateEllipse(std::int32_t bitmapHeight);

    // The step and track bar position the controls start with.
    void SetSettings(std::int32_t step, int position);
    // New conventions redraw the outline at once, as a turn does, and are
    // one step of the history.
    void SetConventions(const OutlineConventions& conventions);

    void Subscribe(Listener listener);
    const OutlineSnapshot& Snapshot() const { return m_snapshot; }

    // A press at `start` (bitmap coordinates): the outline is cleared and a
    // drag begins there. A press during a drag starts a new drag at its
    // point; the drag's action still began at the first press.
    void BeginDrag(TPoint start);
    // The drag's rectangle now reaches `current`: unless it has no width or
    // height (or radii the rasterizer refuses), the ellipse is built from it
    // and every `step`-th point shown, unturned.
    void UpdateDrag(TPoint current, std::int32_t step);
    // The drag is over (a release, also one that was lost). The caller turns
    // the outline next, as the track bar would, which ends the action.
    void EndDrag();
    // Ends a drag by putting back the outline shown before its press. False
    // when no drag is in progress.
    bool CancelDrag();

    // Builds the outline afresh from the stored rectangle at this track bar
    // position and step; with a degenerate rectangle only the settings
    // change. Opens an action when none is open, and ends it when `settled`
    // (not in the middle of a thumb drag).
    //
    // `degrees` is the angle in [0, 180] (a track bar position, or a typed
    // angle; one outside is brought into it, one not finite changes nothing
    // but the step); the position becomes its nearest whole degree.
    void Turn(double degrees, std::int32_t step, bool settled);
    // Puts the outline of `rect` in place (none without a rectangle, as a
    // click leaves), made as a drag of it makes it with these conventions,
    // then turned by `degrees` at `step`: all of it one step of the history.
    // Nothing happens during a drag.
    void Open(const std::optional<TRect>& rect, std::int32_t step, double degrees,
              const OutlineConventions& conventions);
    // Opens an action (a thumb drag of the track bar) unless one is open.
    void BeginAction();
    // Ends the open action, unless a drag is in progress: it becomes an undo
    // step when the outline differs from the one before it.
    void EndAction();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Puts back the snapshot before the latest step (after the latest undo).
    // Nothing happens during a drag or without a step.
    void Undo();
    void Redo();

    // Whether the snapshots carry the decision record. Turning it on gives
    // the current outline its record from a build of its own, so the shown
    // points and the phase stay as they are.
    void SetRecordDecisions(bool record);
    bool RecordDecisions() const { return m_recordDecisions; }

    std::int32_t BitmapHeight() const { return m_height; }

    // The drag state and the ellipse, under the window's names.
    bool bDrawing = false;
    std::int32_t nStartX = 0;
    std::int32_t nStartY = 0;
    std::unique_ptr<TGrapEllipse> Ellipse;
    // The rectangle of the outline on screen, in bitmap coordinates: Left
    // and Top the drag's start, never normalised.
    TRect rcDrag{};

private:
    // A snapshot with its own copy of the points, and the rectangle it goes
    // with; kept for undo, redo and a cancelled drag.
    struct Kept;

    // Builds the ellipse from `rect` as the conventions ask, turns it when
    // `degrees` is not 0, and exports; false (and nothing changed) when
    // the rasterizer refuses the rectangle. With the classic conventions
    // these are exactly the library calls the window always made.
    bool Build(const TRect& rect, double degrees, std::int32_t step, double& angle);
    // Takes the ellipse's exports as the snapshot after a build.
    void TakeExports(const std::optional<OutlineInfo>& request, double angle);
    // The snapshot without an outline.
    void TakeEmpty();
    std::shared_ptr<const Kept> Keep() const;
    // EndAction without publishing; true when it made an undo step.
    bool CloseAction();
    void Restore(const std::shared_ptr<const Kept>& kept);
    static bool SameOutline(const Kept& kept, const OutlineSnapshot& snapshot);
    void TrimHistory();
    void AttachDecisions();
    void Publish();

    std::int32_t m_height = 0;
    OutlineSnapshot m_snapshot;
    // The copy the current snapshot's points view, when it was restored.
    std::shared_ptr<const Kept> m_restored;
    // The snapshot before the open action, if one is open.
    std::shared_ptr<const Kept> m_actionStart;
    std::vector<std::shared_ptr<const Kept>> m_undo;
    std::vector<std::shared_ptr<const Kept>> m_redo;
    bool m_recordDecisions = false;
    // Whether the ellipse's record belongs to the current snapshot (it was
    // built with recording on and nothing was restored since).
    bool m_ellipseRecorded = false;
    // The record of a restored outline, or of one built before recording
    // was asked for, from a build of its own.
    std::unique_ptr<TGrapEllipse> m_recorder;
    std::optional<TRect> m_recorderRect;
    // The outline traced by the direct method, every point and every N-th:
    // the snapshot's points view these while that method made the outline.
    std::vector<TPoint> m_directAll;
    std::vector<TPoint> m_directShown;
    std::vector<Listener> m_listeners;
};
