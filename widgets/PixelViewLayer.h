#pragma once

#include "GrapTypes.h"
#include "Palette.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

// What the view adds from 8x upward to show the raster: every rasterized
// point of the outline as a filled cell over its whole pixel, and a grid on
// the pixel boundaries, 1 device pixel wide, fading in between 8x and 12x.
class PixelViewLayer {
public:
    static constexpr double SHOWN_FROM_ZOOM = 8.0;
    static constexpr double GRID_FULL_ZOOM = 12.0;
    static constexpr QColor CELL_COLOR = Palette::CELL;
    static constexpr QColor GRID_COLOR = Palette::GRID;

    // The grid's opacity at a zoom: 0 below SHOWN_FROM_ZOOM, then rising
    // from 0.4 to 1 at GRID_FULL_ZOOM.
    static double GridOpacity(double zoom);
    // GRID_COLOR at that opacity over white, as an opaque colour.
    static QColor GridColor(double zoom);

    void SetCells(const TPoint* points, std::int32_t count);
    void AppendCells(const TPoint* points, std::int32_t count);
    const std::vector<TPoint>& Cells() const { return m_cells; }

    // Paints the cells that meet `exposed` (scene coordinates) and, over the
    // part of the bitmap (of `bitmapSize`) in it, the grid.
    void Paint(QPainter& painter, const QRectF& exposed, const QSizeF& bitmapSize) const;
    // Each of the two alone, for a view that fills the cells otherwise.
    void PaintCells(QPainter& painter, const QRectF& exposed) const;
    static void PaintGrid(QPainter& painter, const QRectF& exposed, const QSizeF& bitmapSize);

private:
    std::vector<TPoint> m_cells;
};
