#pragma once

#include "GrapTypes.h"
#include "OutlineQuality.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

// A pixel of the outline and its signed distance from the true curve.
struct ShadedCell {
    TPoint pixel;
    double distance = 0;
};

// What the view adds to judge an outline: its cells shaded by their distance
// from the true curve (with a legend of the scale), marks on the breaks and
// the repeated pixels, and a second raster beside the first with the pixels
// where the two differ. Every list is kept sorted by row, then column (breaks
// by the pixel under their midpoint), so a repaint visits only the rows of
// the exposed area and, in each, only the columns in it: its cost follows
// what is in view, not the millions of points an outline can have.
class QualityLayer {
public:
    static constexpr double SHOWN_FROM_ZOOM = 8.0; // cells, frames and labels
    static constexpr double BREAK_ARM = 4;         // least device pixels of a break's X arm
    static constexpr double BREAK_PEN = 2;         // device pixels
    static constexpr double REPEAT_SYMBOL = 7;     // device pixels, below SHOWN_FROM_ZOOM
    // The legend's place: inset from the viewport's bottom-left corner.
    static constexpr int LEGEND_INSET = 8;

    void SetShading(std::vector<ShadedCell> cells);
    bool Shading() const { return !m_shaded.empty(); }
    void SetJoinMarks(std::vector<TBreak> breaks, std::vector<TRepeat> repeats);
    void SetCompareCells(std::vector<TPoint> other, std::vector<TPoint> differing);
    // What is set, each list in its row order.
    const std::vector<ShadedCell>& ShadedCells() const { return m_shaded; }
    std::size_t BreakCount() const { return m_breaks.size(); }
    const std::vector<TRepeat>& Repeats() const { return m_repeats; }
    const std::vector<TPoint>& ComparedCells() const { return m_compare; }
    const std::vector<TPoint>& DifferingCells() const { return m_differing; }

    // From SHOWN_FROM_ZOOM, under the grid: the shaded cells that meet
    // `exposed` (scene coordinates).
    void PaintShading(QPainter& painter, const QRectF& exposed) const;
    // From SHOWN_FROM_ZOOM, over the grid: the second raster's frames inset
    // in their cells, then the differing pixels' thick frames on the cells'
    // edges.
    void PaintCompare(QPainter& painter, const QRectF& exposed) const;
    // At any zoom, over the objects: an X across each break's gap, and each
    // repeat's count in its cell (a small square below SHOWN_FROM_ZOOM).
    void PaintJoinMarks(QPainter& painter, const QRectF& exposed) const;
    // The legend of the distance scale in viewport coordinates, while shading
    // is set.
    void PaintLegend(QPainter& painter, const QRect& viewport) const;
    // Where the legend goes in a viewport (empty while no shading is set).
    QRect LegendArea(const QRect& viewport) const;

    // The break's X centre: the midpoint of its pixels' centres.
    static QPointF BreakCentre(const TBreak& b);

private:
    struct BreakMark {
        TPoint key; // the pixel under the midpoint
        QPointF centre;
    };

    std::vector<ShadedCell> m_shaded;
    std::vector<BreakMark> m_breaks;
    std::vector<TRepeat> m_repeats;
    std::vector<TPoint> m_compare;
    std::vector<TPoint> m_differing;
};
