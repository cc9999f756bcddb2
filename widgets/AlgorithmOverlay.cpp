#include "AlgorithmOverlay.h"

#include <QPainter>

#include <algorithm>
#include <utility>

void AlgorithmOverlay::SetRevealing(bool on)
{
    m_revealing = on;
    m_cells.SetCells(nullptr, 0);
}

void AlgorithmOverlay::AddRevealed(const TPoint* points, std::int32_t count)
{
    if (m_revealing)
        m_cells.AppendCells(points, count);
}

// A mark is a frame MARK_MARGIN device pixels outside its pixel, so at any
// zoom its reach from the pixel is the margin and the pen in scene units.
QRectF AlgorithmOverlay::MarkArea(const TPoint* points, std::size_t count, double zoom)
{
    if (points == nullptr || count == 0 || !(zoom > 0))
        return {};
    QRectF area;
    for (std::size_t i = 0; i < count; ++i)
        area |= QRectF(points[i].x, points[i].y, 1, 1);
    const double reach = (MARK_MARGIN + MARK_PEN + DOT_DIAMETER) / zoom;
    return area.adjusted(-reach, -reach, reach, reach);
}

QRectF AlgorithmOverlay::CandidateArea(const std::optional<CandidateMarks>& candidates, double zoom)
{
    if (!candidates || !(zoom > 0))
        return {};
    const double reach = (CROSS_REACH + CANDIDATE_PEN) / zoom;
    QRectF area = QRectF(candidates->chosen.x, candidates->chosen.y, 1, 1)
                | QRectF(candidates->other.x, candidates->other.y, 1, 1);
    area |= QRectF(candidates->midpoint, QSizeF(0, 0));
    return area.adjusted(-reach, -reach, reach, reach);
}

// The frames run CANDIDATE_PEN / 2 device pixels inside each pixel's edges,
// so that they stay inside their pixel at any zoom from 8x on; below that
// they meet the neighbours', which is all a pixel that small can show. The
// cross has a fixed size in device pixels and is drawn last, over the
// frames' shared edge where the midpoint of a region-1 decision lies.
void AlgorithmOverlay::PaintCandidates(QPainter& painter, const QTransform& toDevice) const
{
    const double inset = CANDIDATE_PEN / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [pixel, colour] : {std::pair{m_candidates->chosen, CHOSEN_COLOR},
                                         std::pair{m_candidates->other, OTHER_COLOR}}) {
        QPen pen(colour, CANDIDATE_PEN, Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const QRectF device = toDevice.mapRect(QRectF(pixel.x, pixel.y, 1, 1));
        painter.drawRect(device.adjusted(inset, inset, -inset, -inset));
    }
    const QPointF centre = toDevice.map(m_candidates->midpoint);
    QPen cross(MIDPOINT_COLOR, CANDIDATE_PEN);
    cross.setCapStyle(Qt::FlatCap);
    painter.setPen(cross);
    painter.drawLine(centre + QPointF(-CROSS_REACH, -CROSS_REACH), centre + QPointF(CROSS_REACH, CROSS_REACH));
    painter.drawLine(centre + QPointF(-CROSS_REACH, CROSS_REACH), centre + QPointF(CROSS_REACH, -CROSS_REACH));
}

// Both are drawn in device coordinates from the pixels' mapped corners, so
// their sizes in device pixels do not depend on the zoom: a dot is the
// pixel's square where that is larger than DOT_DIAMETER (and then drawn
// smaller, as a dot in the middle of its cell), a mark a frame just around
// the pixel.
void AlgorithmOverlay::PaintForeground(QPainter& painter, const QRectF& exposed) const
{
    if (m_marks.empty() && !m_candidates && (!m_revealing || Revealed().empty()))
        return;
    const QTransform toDevice = painter.worldTransform();
    const double zoom = toDevice.m11();
    if (!(zoom > 0))
        return;
    const double reach = (MARK_MARGIN + MARK_PEN + DOT_DIAMETER) / zoom;
    const QRectF area = exposed.adjusted(-reach - 1, -reach - 1, reach, reach);
    const auto inArea = [&area](const TPoint& p) {
        return p.x >= area.left() && p.x <= area.right() && p.y >= area.top() && p.y <= area.bottom();
    };
    painter.save();
    painter.resetTransform();
    if (m_revealing) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        const double side = std::max(DOT_DIAMETER, std::min(zoom * 0.4, 8.0));
        for (const TPoint& p : Revealed()) {
            if (!inArea(p))
                continue;
            const QPointF centre = toDevice.map(QPointF(p.x + 0.5, p.y + 0.5));
            painter.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), REVEAL_COLOR);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(MARK_COLOR, MARK_PEN));
    for (const TPoint& p : m_marks) {
        if (!inArea(p))
            continue;
        const QRectF pixel = toDevice.mapRect(QRectF(p.x, p.y, 1, 1));
        painter.drawRect(pixel.adjusted(-MARK_MARGIN, -MARK_MARGIN, MARK_MARGIN, MARK_MARGIN));
    }
    if (m_candidates && exposed.intersects(CandidateArea(m_candidates, zoom)))
        PaintCandidates(painter, toDevice);
    painter.restore();
}
