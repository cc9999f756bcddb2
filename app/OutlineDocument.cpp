#include "OutlineDocument.h"

#include "DirectRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

struct OutlineDocument::Kept {
    // Its points view the vectors below; it carries no record and no drag.
    OutlineSnapshot snapshot;
    std::vector<TPoint> shown;
    std::vector<TPoint> all;
    TRect rect{};

    std::size_t Bytes() const { return (shown.size() + all.size()) * sizeof(TPoint); }
};

TRect OutlineSnapshot::BuiltRect() const
{
    if (!request)
        return {};
    return conventions.options.rectAs == ERectAs::Normalised ? NormalisedRect(request->rect) : request->rect;
}

namespace {

bool SameRequest(const std::optional<OutlineInfo>& a, const std::optional<OutlineInfo>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->rect == b->rect && a->step == b->step && a->angleDegrees == b->angleDegrees);
}

} // namespace

OutlineDocument::OutlineDocument() = default;
OutlineDocument::~OutlineDocument() = default;

void OutlineDocument::CreateEllipse(std::int32_t bitmapHeight)
{
    m_height = bitmapHeight;
    Ellipse = std::make_unique<TGrapEllipse>(bitmapHeight);
    Ellipse->SetRecordDecisions(m_recordDecisions);
}

void OutlineDocument::SetSettings(std::int32_t step, int position)
{
    m_snapshot.step = step;
    m_snapshot.position = position;
    m_snapshot.degrees = position;
}

void OutlineDocument::Subscribe(Listener listener)
{
    m_listeners.push_back(std::move(listener));
}

void OutlineDocument::BeginDrag(TPoint start)
{
    BeginAction();
    rcDrag = {};
    bDrawing = true;
    nStartX = start.x;
    nStartY = start.y;
    TakeEmpty();
    m_snapshot.dragRect = TRect{start.x, start.y, start.x, start.y};
    Publish();
}

// A rectangle the rasterizer refuses (no width or height, or radii out of
// range) changes neither the outline nor rcDrag, so that the track bar
// always turns the outline on screen; the rubber band follows all the same.
void OutlineDocument::UpdateDrag(TPoint current, std::int32_t step)
{
    if (!bDrawing || !Ellipse)
        return;
    const TRect rect{nStartX, nStartY, current.x, current.y};
    m_snapshot.dragRect = rect;
    double angle = 0;
    if (Build(rect, 0, step, angle)) {
        rcDrag = rect;
        TakeExports(OutlineInfo{rect, step, 0, std::nullopt, m_snapshot.conventions.options}, angle);
    }
    Publish();
}

void OutlineDocument::EndDrag()
{
    bDrawing = false;
    m_snapshot.dragRect.reset();
}

bool OutlineDocument::CancelDrag()
{
    if (!bDrawing)
        return false;
    bDrawing = false;
    const std::shared_ptr<const Kept> start = std::exchange(m_actionStart, nullptr);
    Restore(start);
    return true;
}

// The ellipse is built afresh from the stored rectangle, so rotations never
// accumulate; the angle is negated so that a growing position turns the
// outline counter-clockwise on screen.
void OutlineDocument::Turn(double degrees, std::int32_t step, bool settled)
{
    BeginAction();
    if (std::isfinite(degrees)) {
        m_snapshot.degrees = std::clamp(degrees, 0.0, 180.0);
        m_snapshot.position = static_cast<int>(std::lround(m_snapshot.degrees));
    }
    m_snapshot.step = step;
    double angle = 0;
    if (WidthOf(rcDrag) != 0 && HeightOf(rcDrag) != 0 && Build(rcDrag, m_snapshot.degrees, step, angle))
        TakeExports(OutlineInfo{rcDrag, step, m_snapshot.degrees, std::nullopt, m_snapshot.conventions.options},
                    angle);
    if (settled)
        CloseAction();
    Publish();
}

bool OutlineDocument::Build(const TRect& rect, double degrees, std::int32_t step, double& angle)
{
    if (!Ellipse)
        return false;
    const TOutlineOptions& options = m_snapshot.conventions.options;
    const TRect built = options.rectAs == ERectAs::Normalised ? NormalisedRect(rect) : rect;
    if (options.method == EMethod::Direct) {
        angle = degrees != 0 ? RotationAngle(degrees) : 0;
        std::vector<TPoint> traced = TraceTurnedEllipse(built, angle);
        if (traced.empty())
            return false;
        m_directAll = std::move(traced);
        if (m_snapshot.conventions.restartPhase)
            Ellipse->nSkip = 0;
        m_directShown = EveryNthOfLoop(m_directAll, step, Ellipse->nSkip);
        return true;
    }
    if (!Ellipse->BuildFromRect(built))
        return false;
    if (options.axisPoints == EAxisPoints::Once)
        Ellipse->DropAxisCopies(CentreOf(built));
    Ellipse->SetRounding(options.rounding);
    angle = 0;
    if (degrees != 0) {
        angle = RotationAngle(degrees);
        Ellipse->Rotate(CentreOf(built), angle);
    }
    if (m_snapshot.conventions.restartPhase)
        Ellipse->nSkip = 0;
    Ellipse->ExportDecimated(step);
    Ellipse->ExportAll();
    return true;
}

// Conventions under which the outline on screen cannot be made (the direct
// method needs more room at the edge of the int32 plane) are not taken: the
// snapshot is published again with the conventions that made its outline.
void OutlineDocument::SetConventions(const OutlineConventions& conventions)
{
    if (bDrawing || conventions == m_snapshot.conventions)
        return;
    if (m_snapshot.request && RefusalOf(rcDrag, conventions.options) != ERefusal::None) {
        Publish();
        return;
    }
    BeginAction();
    m_snapshot.conventions = conventions;
    Turn(m_snapshot.degrees, m_snapshot.step, true);
}

// The action opened first spans the drag and the turn, which would each
// close one of their own, so the history gains one step at most.
void OutlineDocument::Open(const std::optional<TRect>& rect, std::int32_t step, double degrees,
                           const OutlineConventions& conventions)
{
    if (bDrawing)
        return;
    BeginAction();
    m_snapshot.conventions = conventions;
    const TRect spanned = rect.value_or(TRect{nStartX, nStartY, nStartX, nStartY});
    BeginDrag({spanned.Left, spanned.Top});
    UpdateDrag({spanned.Right, spanned.Bottom}, step);
    EndDrag();
    Turn(degrees, step, true);
}

void OutlineDocument::BeginAction()
{
    if (!m_actionStart)
        m_actionStart = Keep();
}

void OutlineDocument::EndAction()
{
    if (CloseAction())
        Publish();
}

bool OutlineDocument::CloseAction()
{
    if (bDrawing || !m_actionStart)
        return false;
    std::shared_ptr<const Kept> start = std::exchange(m_actionStart, nullptr);
    if (SameOutline(*start, m_snapshot))
        return false;
    m_undo.push_back(std::move(start));
    m_redo.clear();
    TrimHistory();
    return true;
}

void OutlineDocument::Undo()
{
    if (bDrawing || m_undo.empty())
        return;
    m_actionStart.reset();
    m_redo.push_back(Keep());
    const std::shared_ptr<const Kept> kept = std::move(m_undo.back());
    m_undo.pop_back();
    Restore(kept);
}

void OutlineDocument::Redo()
{
    if (bDrawing || m_redo.empty())
        return;
    m_actionStart.reset();
    m_undo.push_back(Keep());
    const std::shared_ptr<const Kept> kept = std::move(m_redo.back());
    m_redo.pop_back();
    Restore(kept);
}

void OutlineDocument::SetRecordDecisions(bool record)
{
    if (record == m_recordDecisions)
        return;
    m_recordDecisions = record;
    m_ellipseRecorded = false;
    if (Ellipse)
        Ellipse->SetRecordDecisions(record);
    if (!record) {
        m_recorder.reset();
        m_recorderRect.reset();
    }
    Publish();
}

void OutlineDocument::TakeExports(const std::optional<OutlineInfo>& request, double angle)
{
    m_restored.reset();
    m_snapshot.request = request;
    m_snapshot.angle = angle;
    m_snapshot.phase = Ellipse->nSkip;
    if (request)
        m_snapshot.step = request->step;
    if (m_snapshot.conventions.options.method == EMethod::Direct) {
        m_snapshot.shown = m_directShown;
        m_snapshot.all = m_directAll;
        m_ellipseRecorded = false;
        return;
    }
    m_directAll = {};
    m_directShown = {};
    m_snapshot.shown = {Ellipse->ptDecimated.data(), static_cast<std::size_t>(std::max(Ellipse->nDecimated, 0))};
    m_snapshot.all = {Ellipse->ptAll.data(), static_cast<std::size_t>(std::max(Ellipse->nAll, 0))};
    m_ellipseRecorded = Ellipse->GetRecordDecisions();
}

void OutlineDocument::TakeEmpty()
{
    m_restored.reset();
    m_snapshot.request.reset();
    m_snapshot.angle = 0;
    m_snapshot.shown = {};
    m_snapshot.all = {};
    m_snapshot.phase = Ellipse ? Ellipse->nSkip : 0;
    m_ellipseRecorded = false;
}

// A restored snapshot is kept again as it is, without a copy, while its
// settings are still the current ones (its points are, until a build).
std::shared_ptr<const OutlineDocument::Kept> OutlineDocument::Keep() const
{
    if (m_restored && m_restored->snapshot.step == m_snapshot.step
        && m_restored->snapshot.position == m_snapshot.position && m_restored->snapshot.degrees == m_snapshot.degrees
        && m_restored->snapshot.conventions == m_snapshot.conventions)
        return m_restored;
    auto kept = std::make_shared<Kept>();
    kept->shown.assign(m_snapshot.shown.begin(), m_snapshot.shown.end());
    kept->all.assign(m_snapshot.all.begin(), m_snapshot.all.end());
    kept->rect = rcDrag;
    kept->snapshot = m_snapshot;
    kept->snapshot.shown = kept->shown;
    kept->snapshot.all = kept->all;
    kept->snapshot.decisions = nullptr;
    kept->snapshot.dragRect.reset();
    return kept;
}

// The kept snapshot comes back whole: its points, its phase (the next export
// carries on from it), its rectangle and its settings.
void OutlineDocument::Restore(const std::shared_ptr<const Kept>& kept)
{
    if (!kept) {
        TakeEmpty();
        m_snapshot.dragRect.reset();
        Publish();
        return;
    }
    m_restored = kept;
    m_snapshot = kept->snapshot;
    rcDrag = kept->rect;
    if (Ellipse)
        Ellipse->nSkip = kept->snapshot.phase;
    m_ellipseRecorded = false;
    Publish();
}

bool OutlineDocument::SameOutline(const Kept& kept, const OutlineSnapshot& snapshot)
{
    const OutlineSnapshot& before = kept.snapshot;
    return SameRequest(before.request, snapshot.request) && before.phase == snapshot.phase
        && before.step == snapshot.step && before.position == snapshot.position
        && before.degrees == snapshot.degrees
        && before.conventions == snapshot.conventions
        && std::ranges::equal(before.shown, snapshot.shown) && std::ranges::equal(before.all, snapshot.all);
}

void OutlineDocument::TrimHistory()
{
    std::size_t bytes = 0;
    for (const auto& list : {&m_undo, &m_redo})
        for (const auto& kept : *list)
            bytes += kept->Bytes();
    auto oldest = m_undo.begin();
    while (bytes > HISTORY_BYTES && std::next(oldest) < m_undo.end()) {
        bytes -= (*oldest)->Bytes();
        ++oldest;
    }
    m_undo.erase(m_undo.begin(), oldest);
}

// The record comes from the ellipse when its last build made the outline
// shown; otherwise from a build of its own of the same rectangle (the record
// describes the unturned offsets, so the turn does not matter), which leaves
// the ellipse, its exports and its phase alone.
void OutlineDocument::AttachDecisions()
{
    m_snapshot.decisions = nullptr;
    if (!m_recordDecisions || !m_snapshot.request || m_snapshot.conventions.options.method != EMethod::Classic)
        return;
    if (m_ellipseRecorded) {
        m_recorder.reset();
        m_recorderRect.reset();
        m_snapshot.decisions = &Ellipse->Decisions();
        return;
    }
    const TRect rect = m_snapshot.BuiltRect();
    if (!m_recorder || m_recorderRect != rect) {
        m_recorderRect.reset();
        m_recorder = std::make_unique<TGrapEllipse>(std::max(m_height, 1));
        m_recorder->SetRecordDecisions(true);
        if (!m_recorder->BuildFromRect(rect))
            return;
        m_recorderRect = rect;
    }
    m_snapshot.decisions = &m_recorder->Decisions();
}

void OutlineDocument::Publish()
{
    AttachDecisions();
    m_snapshot.canUndo = CanUndo();
    m_snapshot.canRedo = CanRedo();
    for (const Listener& listener : m_listeners)
        listener(m_snapshot);
}
