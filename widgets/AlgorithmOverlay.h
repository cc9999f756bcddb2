#pragma once

#include "GrapTypes.h"
#include "Palette.h"
#include "PixelViewLayer.h"

#include <QColor>
#include <QRectF>

#include <cstdint>
#include <vector>

class QPainter;

// What the view shows for a walk through the midpoint algorithm's steps: the
// marked pixels of the selected step (a step's pixel and its three mirrors)
// as square frames, and, while a reveal runs, the points revealed so far as
// red dots at any zoom and as cells in the pixel view, in place of the
// outline. Points are bitmap pixels; marks and dots keep a least size in
// device pixels so that they stay in sight at 1x and below.
class AlgorithmOverlay {
public:
    static constexpr QColor MARK_COLOR = Palette::STEP_MARK;
    static constexpr QColor REVEAL_COLOR = Palette::REVEAL;
    static constexpr double MARK_MARGIN = 4;    // device pixels around a marked pixel
    static constexpr double MARK_PEN = 2;       // device pixels
    static constexpr double DOT_DIAMETER = 3;   // least device pixels of a revealed point

    void SetMarks(std::vector<TPoint> pixels) { m_marks = std::move(pixels); }
    const std::vector<TPoint>& Marks() const { return m_marks; }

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
    std::vector<TPoint> m_marks;
    PixelViewLayer m_cells;
    bool m_revealing = false;
};
