#include "VectorObjectItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

namespace {

// Where the view shrinks the bitmap, several vertices fall into one device
// pixel; only the first of each such group is kept (and the run's last point),
// so the line still passes within a device pixel of every vertex.
QPolygonF MergeWithinDevicePixels(const QPolygonF& run, const QTransform& toDevice)
{
    if (toDevice.m11() >= 1.0 && toDevice.m22() >= 1.0)
        return run;
    QPolygonF merged;
    merged.reserve(run.size());
    QPoint lastPixel;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QPointF device = toDevice.map(run[i]);
        const QPoint pixel(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
        if (i == 0 || i == run.size() - 1 || pixel != lastPixel) {
            merged.append(run[i]);
            lastPixel = pixel;
        }
    }
    return merged;
}

} // namespace

// Draws the polyline with mitred joins. Only the part that meets the exposed
// area (widened by the pen) is handed to the painter, each segment clipped to
// it, so that at high zoom no device coordinate strays far past the viewport
// and a long outline costs only what is seen; the runs are cut where they
// leave that area, out of sight, and a closed outline's runs through its first
// vertex are joined. Below 1x, vertices sharing a device pixel are merged.
void VectorObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (m_kind != VectorObjectKind::Polyline || m_centres.isEmpty())
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_centres.size() == 1) {
        painter->setPen(QPen(m_penColor, m_penWidth, Qt::SolidLine, Qt::RoundCap));
        painter->drawPoint(m_centres.front());
        return;
    }
    painter->setPen(QPen(m_penColor, m_penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QTransform& toDevice = painter->worldTransform();

    const QRectF clip = option->exposedRect.adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth);
    if (clip.contains(m_bounds)) {
        const QPolygonF shown = MergeWithinDevicePixels(m_centres, toDevice);
        if (m_closed)
            painter->drawPolygon(shown);
        else
            painter->drawPolyline(shown);
        return;
    }

    const qsizetype count = m_centres.size();
    const qsizetype segments = m_closed ? count : count - 1;
    std::vector<QPolygonF> runs;
    for (qsizetype i = 0; i < segments; ++i) {
        QPointF from = m_centres[i];
        QPointF to = m_centres[(i + 1) % count];
        if (!ClipSegment(from, to, clip))
            continue;
        if (runs.empty() || runs.back().back() != from)
            runs.emplace_back(QPolygonF{from});
        runs.back().append(to);
    }
    if (m_closed && runs.size() > 1 && runs.back().back() == runs.front().front()) {
        runs.back().append(runs.front().mid(1));
        runs.erase(runs.begin());
    }
    if (m_closed && runs.size() == 1 && runs.front().size() == count + 1) {
        runs.front().removeLast(); // the whole loop is in view after all
        painter->drawPolygon(MergeWithinDevicePixels(runs.front(), toDevice));
        return;
    }
    for (const QPolygonF& run : runs)
        painter->drawPolyline(MergeWithinDevicePixels(run, toDevice));
}
