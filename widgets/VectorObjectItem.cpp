#include "VectorObjectItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <utility>

namespace {

// Liang-Barsky: shortens the segment p-q to the part inside `r`; false when
// none of it is inside.
bool ClipSegment(QPointF& p, QPointF& q, const QRectF& r)
{
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double directions[4] = {-dx, dx, -dy, dy};
    const double distances[4] = {p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()};
    double enter = 0.0;
    double leave = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (directions[k] == 0.0) {
            if (distances[k] < 0.0)
                return false;
            continue;
        }
        const double t = distances[k] / directions[k];
        if (directions[k] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const QPointF start = p;
    p = start + enter * QPointF(dx, dy);
    q = start + leave * QPointF(dx, dy);
    return true;
}

} // namespace

VectorObjectItem::VectorObjectItem()
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void VectorObjectItem::SetKind(VectorObjectKind kind)
{
    m_kind = kind;
    update();
}

void VectorObjectItem::SetPenColor(const QColor& color)
{
    m_penColor = color;
    update();
}

void VectorObjectItem::SetPenWidth(double width)
{
    m_penWidth = std::max(0.0, width);
    UpdateGeometry();
}

void VectorObjectItem::SetClosed(bool closed)
{
    m_closed = closed;
    update();
}

void VectorObjectItem::SetPoints(QPolygon points)
{
    m_points = std::move(points);
    m_centres.resize(m_points.size());
    std::transform(m_points.cbegin(), m_points.cend(), m_centres.begin(),
                   [](const QPoint& p) { return QPointF(p) + QPointF(0.5, 0.5); });
    UpdateGeometry();
}

void VectorObjectItem::UpdateGeometry()
{
    prepareGeometryChange();
    const double margin = m_penWidth / 2 + 1;
    m_bounds = m_centres.isEmpty() ? QRectF()
                                   : m_centres.boundingRect().adjusted(-margin, -margin, margin, margin);
    update();
}

QRectF VectorObjectItem::boundingRect() const
{
    return m_bounds;
}

// Draws the polyline with round joins and caps. Only the part that meets the
// exposed area (widened by the pen) is handed to the painter, each segment
// clipped to it, so that at high zoom no device coordinate strays far past
// the viewport; because joins and caps are round, cutting the line into runs
// changes no visible pixel.
void VectorObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (m_kind != VectorObjectKind::Polyline || m_centres.isEmpty())
        return;
    QPen pen(m_penColor, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);

    if (m_centres.size() == 1) {
        painter->drawPoint(m_centres.front());
        return;
    }
    const QRectF clip = option->exposedRect.adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth);
    if (clip.contains(m_bounds)) {
        if (m_closed)
            painter->drawPolygon(m_centres);
        else
            painter->drawPolyline(m_centres);
        return;
    }

    const qsizetype count = m_centres.size();
    const qsizetype segments = m_closed ? count : count - 1;
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() > 1)
            painter->drawPolyline(run);
        run.clear();
    };
    for (qsizetype i = 0; i < segments; ++i) {
        QPointF from = m_centres[i];
        QPointF to = m_centres[(i + 1) % count];
        if (!ClipSegment(from, to, clip)) {
            flush();
            continue;
        }
        if (run.isEmpty() || run.back() != from) {
            flush();
            run.append(from);
        }
        run.append(to);
    }
    flush();
}
