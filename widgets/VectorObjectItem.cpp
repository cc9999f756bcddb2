#include "VectorObjectItem.h"

#include "PixelViewLayer.h"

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

void VectorObjectItem::SetPixelDetail(bool on)
{
    m_pixelDetail = on;
    update();
}

void VectorObjectItem::SetPoints(QPolygon points)
{
    m_points = std::move(points);
    m_centres.resize(m_points.size());
    std::transform(m_points.cbegin(), m_points.cend(), m_centres.begin(),
                   [](const QPoint& p) { return QPointF(p) + QPointF(0.5, 0.5); });
    m_oneSpot = std::all_of(m_points.cbegin(), m_points.cend(), [this](const QPoint& p) { return p == m_points.front(); });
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

// The pen in bitmap pixels, unless that would be at most a device pixel wide
// (at 1/16x the 4-pixel pen is a quarter of one) or pixel detail asks for a
// fixed 2 device pixels: then a cosmetic pen of that device width. A
// one-pixel line is drawn unsmoothed, so it shows in full red rather than
// spread over two rows of pink. Joins are bevelled: where the outline turns
// back on itself (a drag one pixel wide) a mitred join would reach far past
// the vertex; a bevel never goes more than half the pen past it, and costs
// half what a round join does to stroke. Every path (the view at
// any zoom, the pixel view's detail and the image at actual size) draws with
// this pen.
QPen VectorObjectItem::PenFor(const QPainter& painter, bool detail) const
{
    const double zoom = painter.worldTransform().m11();
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QPen pen(m_penColor, m_penWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    if (detail || m_penWidth * zoom * ratio <= 1) {
        pen.setWidthF((detail ? 2.0 : 1.0) / ratio);
        pen.setCosmetic(true);
    }
    return pen;
}

void VectorObjectItem::PaintMarkers(QPainter& painter, const QRectF& clip) const
{
    const QTransform toDevice = painter.worldTransform();
    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(MARKER_COLOR);
    const double radius = MARKER_DIAMETER / 2 / (painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0);
    for (const QPointF& centre : m_centres)
        if (clip.contains(centre))
            painter.drawEllipse(toDevice.map(centre), radius, radius);
    painter.restore();
}

// An outline whose vertices all coincide shows as a dot the size of the pen
// (a polygon of one repeated point paints nothing); any other as a line.
void VectorObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (m_kind != VectorObjectKind::Polyline || m_centres.isEmpty())
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    const QTransform& toDevice = painter->worldTransform();
    const bool detail = m_pixelDetail && toDevice.m11() >= PixelViewLayer::SHOWN_FROM_ZOOM;
    QPen pen = PenFor(*painter, detail);
    if (pen.isCosmetic() && !detail)
        painter->setRenderHint(QPainter::Antialiasing, false);
    const double reach = std::max(m_penWidth, 2 / toDevice.m11());
    const QRectF clip = option->exposedRect.adjusted(-reach, -reach, reach, reach);
    if (m_oneSpot) {
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->drawPoint(m_centres.front());
        if (detail)
            PaintMarkers(*painter, clip);
        return;
    }
    painter->setPen(pen);
    DrawLine(*painter, clip);
    if (detail)
        PaintMarkers(*painter, clip);
}

// Draws the polyline with the pen set (round joins). Only the part that meets `clip` (the
// exposed area widened by the pen) is handed to the painter, each segment
// clipped to it, so that at high zoom no device coordinate strays far past the
// viewport and a long outline costs only what is seen; the runs are cut where
// they leave that area, out of sight, and a closed outline's runs through its
// first vertex are joined. Below 1x, vertices sharing a device pixel are
// merged.
void VectorObjectItem::DrawLine(QPainter& painter, const QRectF& clip) const
{
    const QTransform& toDevice = painter.worldTransform();
    if (clip.contains(m_bounds)) {
        const QPolygonF shown = MergeWithinDevicePixels(m_centres, toDevice);
        if (m_closed)
            painter.drawPolygon(shown);
        else
            painter.drawPolyline(shown);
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
        painter.drawPolygon(MergeWithinDevicePixels(runs.front(), toDevice));
        return;
    }
    for (const QPolygonF& run : runs)
        painter.drawPolyline(MergeWithinDevicePixels(run, toDevice));
}
