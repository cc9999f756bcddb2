#include "PixelViewLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

double PixelViewLayer::GridOpacity(double zoom)
{
    if (zoom < SHOWN_FROM_ZOOM)
        return 0;
    const double t = std::min(1.0, (zoom - SHOWN_FROM_ZOOM) / (GRID_FULL_ZOOM - SHOWN_FROM_ZOOM));
    return 0.4 + 0.6 * t;
}

void PixelViewLayer::SetCells(const TPoint* points, std::int32_t count)
{
    if (points == nullptr || count <= 0)
        m_cells.clear();
    else
        m_cells.assign(points, points + count);
}

// Cells are filled in scene coordinates, unsmoothed, so each covers its pixel
// exactly. Grid lines are drawn in device coordinates: each pixel boundary in
// view is mapped and rounded to a device pixel column or row, so the lines
// stay one device pixel wide at any zoom and fall on the cells' edges.
void PixelViewLayer::Paint(QPainter& painter, const QRectF& exposed, const QSizeF& bitmapSize) const
{
    const QTransform toDevice = painter.worldTransform();
    const double zoom = toDevice.m11();
    if (zoom < SHOWN_FROM_ZOOM)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF cellArea = exposed.adjusted(-1, -1, 1, 1);
    for (const TPoint& p : m_cells)
        if (p.x >= cellArea.left() && p.x <= cellArea.right() && p.y >= cellArea.top() && p.y <= cellArea.bottom())
            painter.fillRect(QRectF(p.x, p.y, 1, 1), CELL_COLOR);

    const QRectF grid = exposed & QRectF(QPointF(0, 0), bitmapSize);
    if (!grid.isEmpty()) {
        QColor color = GRID_COLOR;
        color.setAlphaF(static_cast<float>(GridOpacity(zoom)));
        painter.resetTransform();
        painter.setPen(QPen(color, 0));
        const QRectF device = toDevice.mapRect(grid);
        const auto toPixel = [](double v) { return static_cast<int>(std::lround(v)); };
        for (double x = std::ceil(grid.left()); x <= grid.right(); ++x) {
            const int dx = toPixel(toDevice.map(QPointF(x, 0)).x());
            painter.drawLine(dx, toPixel(device.top()), dx, toPixel(device.bottom()) - 1);
        }
        for (double y = std::ceil(grid.top()); y <= grid.bottom(); ++y) {
            const int dy = toPixel(toDevice.map(QPointF(0, y)).y());
            painter.drawLine(toPixel(device.left()), dy, toPixel(device.right()) - 1, dy);
        }
    }
    painter.restore();
}
