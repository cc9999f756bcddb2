#pragma once

#include "GrapTypes.h"
#include "Palette.h"
#include "PixelViewLayer.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QTransform;

// What the view shows for a walk through the midpoint algorithm's steps: the
// marked pixels of the selected step (a step's pixel and its three mirrors)
// as square frames, and, while a reveal runs, the points revealed so far as
// red dots at any zoom and as cells in the pixel view, in place of the
// outline. Points are bitmap pixels; marks and dots keep a least size in
// device pixels so that they stay in sight at 1x and below.
//
// It also shows the two candidate pixels of the selected step's decision,
// as dashed frames just inside each pixel (the plotted one in
// CHOSEN_COLOR, the other in OTHER_COLOR), and the midpoint the decision
// tested as a cross in MIDPOINT_COLOR. The step marks' solid frames lie
// outside their pixels, so both can be seen on the same pixel.
class AlgorithmOverlay {
public:
    // The candidates of one decision: bitmap pixels, and the midpoint in
    // scene coordinates (halfway between the two pixels' centres).
    struct CandidateMarks {
        TPoint chosen;
        TPoint other;
        QPointF midpoint;

        friend bool operator==(const CandidateMarks&, const CandidateMarks&) = default;
    };

    static constexpr QColor MARK_COLOR = Palette::STEP_MARK;
    static constexpr QColor REVEAL_COLOR = Palette::REVEAL;
    static constexpr double MARK_MARGIN = 4;    // device pixels around a marked pixel
    static constexpr double MARK_PEN = 2;       // device pixels
    static constexpr double DOT_DIAMETER = 3;   // least device pixels of a revealed point
    static constexpr QColor CHOSEN_COLOR = Palette::CANDIDATE_CHOSEN;
    static constexpr QColor OTHER_COLOR = Palette::CANDIDATE_OTHER;
    static constexpr QColor MIDPOINT_COLOR = Palette::MIDPOINT;
    static constexpr double CANDIDATE_PEN = 2;  // device pixels
    static constexpr double CROSS_REACH = 5;    // device pixels from the midpoint to a cross's end

    void SetMarks(std::vector<TPoint> pixels) { m_marks = std::move(pixels); }
    const std::vector<TPoint>& Marks() const { return m_marks; }

    void SetCandidates(std::optional<CandidateMarks> candidates) { m_candidates = candidates; }
    const std::optional<CandidateMarks>& Candidates() const { return m_candidates; }
    // The scene area the candidates' frames and cross cover at `zoom`.
    static QRectF CandidateArea(const std::optional<CandidateMarks>& candidates, double zoom);

    void SetRevealing(bool on);
    bool Revealing() const { return m_revealing; }
    void AddRevealed(const TPoint* points, std::int32_t count);
    const std::vector<TPoint>& Revealed() const { return m_cells.Cells(); }
    const PixelViewLayer& RevealedCells() const { return m_cells; }

    // The scene area that a mark or a dot on these pixels covers at `zoom`
    // (empty for none).
    static QRectF MarkArea(const TPoint* points, std::size_t count, double zoom);

    // Paints the revealed dots and the marks that meet `exposed` (scene
    // coordinates).
    void PaintForeground(QPainter& painter, const QRectF& exposed) const;

private:
    void PaintCandidates(QPainter& painter, const QTransform& toDevice) const;

    std::vector<TPoint> m_marks;
    std::optional<CandidateMarks> m_candidates;
    PixelViewLayer m_cells;
    bool m_revealing = false;
};
