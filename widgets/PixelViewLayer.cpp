#include "PixelViewLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QColor PixelViewLayer::GridColor(double zoom)
{
    const double opacity = GridOpacity(zoom);
    const auto mix = [opacity](int channel) { return static_cast<int>(std::lround(255 - opacity * (255 - channel))); };
    return QColor(mix(GRID_COLOR.red()), mix(GRID_COLOR.green()), mix(GRID_COLOR.blue()));
}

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

void PixelViewLayer::AppendCells(const TPoint* points, std::int32_t count)
{
    if (points != nullptr && count > 0)
        m_cells.insert(m_cells.end(), points, points + count);
}

// Cells are filled in scene coordinates, unsmoothed, so each covers its pixel
// exactly. Grid lines are filled as one-pixel rectangles in device
// coordinates: each pixel boundary in view is mapped and rounded to a device
// pixel column or row, so the lines stay one device pixel wide at any zoom and
// fall on the cells' edges. Their colour is opaque (the fade is mixed with
// white beforehand): blending a tall one-pixel column costs a span per row,
// and a view full of them took over 10 ms.
void PixelViewLayer::Paint(QPainter& painter, const QRectF& exposed, const QSizeF& bitmapSize) const
{
    PaintCells(painter, exposed);
    PaintGrid(painter, exposed, bitmapSize);
}

void PixelViewLayer::PaintCells(QPainter& painter, const QRectF& exposed) const
{
    if (painter.worldTransform().m11() < SHOWN_FROM_ZOOM)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF cellArea = exposed.adjusted(-1, -1, 1, 1);
    for (const TPoint& p : m_cells)
        if (p.x >= cellArea.left() && p.x <= cellArea.right() && p.y >= cellArea.top() && p.y <= cellArea.bottom())
            painter.fillRect(QRectF(p.x, p.y, 1, 1), CELL_COLOR);
    painter.restore();
}

void PixelViewLayer::PaintGrid(QPainter& painter, const QRectF& exposed, const QSizeF& bitmapSize)
{
    const QTransform toDevice = painter.worldTransform();
    const double zoom = toDevice.m11();
    if (zoom < SHOWN_FROM_ZOOM)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF grid = exposed & QRectF(QPointF(0, 0), bitmapSize);
    if (!grid.isEmpty()) {
        painter.resetTransform();
        const QColor color = GridColor(zoom);
        // Rounded in device pixels, which are 1/ratio logical pixels on a
        // high-density screen.
        const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        const auto snap = [ratio](double v) { return std::round(v * ratio) / ratio; };
        const QRectF device = toDevice.mapRect(grid);
        const double top = snap(device.top());
        const double left = snap(device.left());
        const double height = snap(device.bottom()) - top;
        const double width = snap(device.right()) - left;
        const double line = 1 / ratio;
        for (double x = std::ceil(grid.left()); x <= grid.right(); ++x)
            painter.fillRect(QRectF(snap(toDevice.map(QPointF(x, 0)).x()), top, line, height), color);
        for (double y = std::ceil(grid.top()); y <= grid.bottom(); ++y)
            painter.fillRect(QRectF(left, snap(toDevice.map(QPointF(0, y)).y()), width, line), color);
    }
    painter.restore();
}
