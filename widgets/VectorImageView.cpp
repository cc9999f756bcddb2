#include "VectorImageView.h"

#include "ZoomLadder.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kNotch = 120;
constexpr int kZoomHintMilliseconds = 900;
constexpr double kCrossArm = 5; // device pixels

std::int32_t FloorToInt32(double value)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    value = std::floor(value);
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

} // namespace

VectorImageView::VectorImageView(QWidget* parent)
    : QGraphicsView(parent)
    , m_zoomHint(viewport())
{
    setScene(&m_scene);
    setBackgroundBrush(palette().window());
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    viewport()->setMouseTracking(true);

    m_zoomHint.setAutoFillBackground(true);
    m_zoomHint.setFrameShape(QFrame::Box);
    m_zoomHint.setMargin(3);
    m_zoomHint.hide();
    m_zoomHintTimer.setSingleShot(true);
    connect(&m_zoomHintTimer, &QTimer::timeout, &m_zoomHint, &QWidget::hide);
}

VectorImageView::~VectorImageView() = default;

QColor VectorImageView::ColorFromBgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

void VectorImageView::AssignImage(const QImage& image)
{
    m_bitmap = image;
    m_pixmap = QPixmap::fromImage(m_bitmap);
    m_uniformColor.reset();
    const QImage rgb = m_bitmap.convertToFormat(QImage::Format_RGB32);
    const auto* first = reinterpret_cast<const QRgb*>(rgb.constBits());
    bool uniform = !rgb.isNull();
    for (int y = 0; uniform && y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uniform = std::all_of(line, line + rgb.width(), [first](QRgb pixel) { return pixel == *first; });
    }
    if (uniform)
        m_uniformColor = QColor::fromRgb(*first);
    m_scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_bitmap.size())));
}

std::int32_t VectorImageView::AddNewObject()
{
    while (m_objects.count(m_nextHandle) != 0)
        m_nextHandle = m_nextHandle == std::numeric_limits<std::int32_t>::max() ? 0 : m_nextHandle + 1;
    const std::int32_t handle = m_nextHandle;
    auto item = std::make_unique<VectorObjectItem>();
    item->SetPixelDetail(m_pixelView);
    item->setVisible(!m_overlay.Revealing());
    m_scene.addItem(item.get());
    m_objects.emplace(handle, std::move(item));
    m_nextHandle = handle == std::numeric_limits<std::int32_t>::max() ? 0 : handle + 1;
    return handle;
}

VectorObjectItem* VectorImageView::Find(std::int32_t handle) const
{
    const auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second.get();
}

const VectorObjectItem* VectorImageView::Object(std::int32_t handle) const
{
    return Find(handle);
}

void VectorImageView::SetObjKind(std::int32_t handle, VectorObjectKind kind)
{
    if (VectorObjectItem* item = Find(handle))
        item->SetKind(kind);
}

void VectorImageView::SetObjPenColor(std::int32_t handle, std::uint32_t bgr)
{
    if (VectorObjectItem* item = Find(handle))
        item->SetPenColor(ColorFromBgr(bgr));
}

void VectorImageView::SetObjPenWidth(std::int32_t handle, double width)
{
    if (VectorObjectItem* item = Find(handle))
        item->SetPenWidth(width);
}

void VectorImageView::SetObjPolylineClosed(std::int32_t handle, bool closed)
{
    if (VectorObjectItem* item = Find(handle))
        item->SetClosed(closed);
}

void VectorImageView::SetObjPolylinePoints(std::int32_t handle, const TPoint* points, std::int32_t high)
{
    VectorObjectItem* item = Find(handle);
    if (item == nullptr)
        return;
    QPolygon polygon;
    if (high >= 0 && points != nullptr) {
        polygon.reserve(qsizetype{high} + 1);
        for (std::int32_t i = 0; i <= high; ++i)
            polygon.append(QPoint(points[i].x, points[i].y));
    }
    item->SetPoints(std::move(polygon));
}

void VectorImageView::RemoveAllObjects()
{
    m_objects.clear();
    viewport()->update();
}

std::int32_t VectorImageView::XScr2Bmp(int x) const
{
    return FloorToInt32(viewportTransform().inverted().map(QPointF(x, 0)).x());
}

std::int32_t VectorImageView::YScr2Bmp(int y) const
{
    return FloorToInt32(viewportTransform().inverted().map(QPointF(0, y)).y());
}

// Zoom to a point: map the anchor to the scene, scale, map the same scene
// point back to the viewport, and scroll by the difference so it lands under
// the anchor again (to within a device pixel, as scroll positions are whole).
void VectorImageView::SetZoom(double factor, QPointF anchor)
{
    if (!std::isfinite(factor))
        return;
    factor = std::clamp(factor, MIN_ZOOM, MAX_ZOOM);
    const QPointF scenePoint = viewportTransform().inverted().map(anchor);
    m_zoom = factor;
    setTransform(QTransform::fromScale(factor, factor));
    const QPointF shift = viewportTransform().map(scenePoint) - anchor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + static_cast<int>(std::lround(shift.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(std::lround(shift.y())));
    ShowZoomHint();
    emit ZoomChanged(m_zoom);
}

QPointF VectorImageView::ViewportCentre() const
{
    return QRectF(viewport()->rect()).center();
}

void VectorImageView::ZoomIn()
{
    SetZoom(ZoomLadder::StepUp(m_zoom), ViewportCentre());
}

void VectorImageView::ZoomOut()
{
    SetZoom(ZoomLadder::StepDown(m_zoom), ViewportCentre());
}

void VectorImageView::ActualSize()
{
    SetZoom(1.0, ViewportCentre());
}

void VectorImageView::FitCanvas()
{
    if (m_bitmap.isNull())
        return;
    const QSize area = viewport()->size();
    SetZoom(std::min(area.width() / static_cast<double>(m_bitmap.width()),
                     area.height() / static_cast<double>(m_bitmap.height())),
            ViewportCentre());
    centerOn(m_scene.sceneRect().center());
}

void VectorImageView::SetPixelView(bool on)
{
    m_pixelView = on;
    for (const auto& [handle, item] : m_objects)
        item->SetPixelDetail(on);
    viewport()->update();
}

void VectorImageView::SetPixelCells(const TPoint* points, std::int32_t count)
{
    m_pixelLayer.SetCells(points, count);
    if (m_pixelView && m_zoom >= PixelViewLayer::SHOWN_FROM_ZOOM)
        viewport()->update();
}

void VectorImageView::SetIdealEllipseShown(bool on)
{
    m_idealShown = on;
    viewport()->update();
}

void VectorImageView::SetIdealEllipse(std::optional<IdealEllipse> ellipse)
{
    m_ideal = ellipse;
    if (m_idealShown)
        viewport()->update();
}

void VectorImageView::SetStepMarks(std::vector<TPoint> pixels)
{
    const std::vector<TPoint>& before = m_overlay.Marks();
    UpdateScene(AlgorithmOverlay::MarkArea(before.data(), before.size(), m_zoom));
    m_overlay.SetMarks(std::move(pixels));
    const std::vector<TPoint>& after = m_overlay.Marks();
    UpdateScene(AlgorithmOverlay::MarkArea(after.data(), after.size(), m_zoom));
}

void VectorImageView::SetRevealing(bool on)
{
    m_overlay.SetRevealing(on);
    for (const auto& [handle, item] : m_objects)
        item->setVisible(!on);
    viewport()->update();
}

void VectorImageView::AddRevealed(const TPoint* points, std::int32_t count)
{
    if (!m_overlay.Revealing() || points == nullptr || count <= 0)
        return;
    m_overlay.AddRevealed(points, count);
    UpdateScene(AlgorithmOverlay::MarkArea(points, static_cast<std::size_t>(count), m_zoom));
}

void VectorImageView::ScrollToPixels(const TPoint* points, std::size_t count)
{
    const QRectF area = AlgorithmOverlay::MarkArea(points, count, m_zoom);
    if (area.isEmpty())
        return;
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    if (visible.contains(area))
        return;
    if (area.width() <= visible.width() && area.height() <= visible.height())
        centerOn(area.center());
    else
        centerOn(QPointF(points[0].x + 0.5, points[0].y + 0.5));
}

void VectorImageView::SetRubberBand(std::optional<TRect> rect)
{
    const QRectF before = RubberBandArea();
    m_rubberBand = rect;
    UpdateScene(before);
    UpdateScene(RubberBandArea());
}

// The band runs around the pixels from the smaller to the larger corner,
// both included, as the outline's extreme points lie on them.
QRectF VectorImageView::RubberBandArea() const
{
    if (!m_rubberBand)
        return {};
    const TRect& r = *m_rubberBand;
    const double left = std::min(r.Left, r.Right);
    const double top = std::min(r.Top, r.Bottom);
    const double right = std::max(r.Left, r.Right) + 1.0;
    const double bottom = std::max(r.Top, r.Bottom) + 1.0;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void VectorImageView::UpdateScene(const QRectF& sceneRect)
{
    if (sceneRect.isNull())
        return;
    const QRectF device = viewportTransform().mapRect(sceneRect);
    const QRectF margin = device.adjusted(-kCrossArm - 2, -kCrossArm - 2, kCrossArm + 2, kCrossArm + 2);
    viewport()->update(margin.toAlignedRect() & viewport()->rect());
}

void VectorImageView::PaintRubberBand(QPainter& painter) const
{
    const QRectF band = RubberBandArea();
    const QTransform toDevice = painter.worldTransform();
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
    // Corners are rounded to device pixels and kept within a margin of the
    // viewport, so a band far larger than the view stays cheap and exact.
    const QRectF reach = QRectF(viewport()->rect()).adjusted(-4, -4, 4, 4);
    const QRectF device = toDevice.mapRect(band);
    const QRectF shown = device & reach;
    if (!shown.isEmpty()) {
        // Clamped first: only positions within reach are drawn, and a far
        // edge must not come back into range through the conversion.
        const auto x = [&reach](double v) {
            return static_cast<int>(std::lround(std::clamp(v, reach.left() - 16, reach.right() + 16)));
        };
        const auto y = [&reach](double v) {
            return static_cast<int>(std::lround(std::clamp(v, reach.top() - 16, reach.bottom() + 16)));
        };
        const int l = x(device.left());
        const int t = y(device.top());
        const int r = x(device.right()) - 1;
        const int b = y(device.bottom()) - 1;
        const int sl = x(shown.left());
        const int st = y(shown.top());
        const int sr = x(shown.right());
        const int sb = y(shown.bottom());
        const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        if (within(l, reach.left(), reach.right()))
            painter.drawLine(l, st, l, sb);
        if (within(r, reach.left(), reach.right()))
            painter.drawLine(r, st, r, sb);
        if (within(t, reach.top(), reach.bottom()))
            painter.drawLine(sl, t, sr, t);
        if (within(b, reach.top(), reach.bottom()))
            painter.drawLine(sl, b, sr, b);
    }
    const TPoint c = CentreOf(*m_rubberBand);
    const QPointF centre = toDevice.map(QPointF(c.x + 0.5, c.y + 0.5));
    if (reach.contains(centre)) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(centre - QPointF(kCrossArm, 0), centre + QPointF(kCrossArm, 0));
        painter.drawLine(centre - QPointF(0, kCrossArm), centre + QPointF(0, kCrossArm));
    }
    painter.restore();
}

void VectorImageView::ShowZoomHint()
{
    const double percent = m_zoom * 100;
    m_zoomHint.setText(percent >= 10 ? tr("Zoom %1%").arg(std::lround(percent))
                                     : tr("Zoom %1%").arg(percent, 0, 'f', 2));
    m_zoomHint.adjustSize();
    m_zoomHint.move(8, 8);
    m_zoomHint.show();
    m_zoomHint.raise();
    m_zoomHintTimer.start(kZoomHintMilliseconds);
}

// The window colour around the bitmap, and the bitmap itself: filled when it
// has one colour (the usual blank canvas, and much cheaper than copying it at
// every repaint), else drawn unsmoothed so each pixel stays a sharp square.
void VectorImageView::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, backgroundBrush());
    const QRectF shown = rect & QRectF(QPointF(0, 0), QSizeF(m_bitmap.size()));
    if (shown.isEmpty())
        return;
    if (m_uniformColor) {
        painter->fillRect(shown, *m_uniformColor);
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(shown, m_pixmap, shown);
    }
    if (m_pixelView)
        (m_overlay.Revealing() ? m_overlay.RevealedCells() : m_pixelLayer).Paint(*painter, rect, QSizeF(m_bitmap.size()));
}

// Above the objects: the ideal ellipse, traced only where it meets the
// exposed area to within a quarter of a device pixel, the algorithm's marks
// and revealed points, and the rubber band.
void VectorImageView::drawForeground(QPainter* painter, const QRectF& rect)
{
    if (m_idealShown && m_ideal) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(IDEAL_COLOR, 0));
        const QRectF area = rect.adjusted(-1 / m_zoom, -1 / m_zoom, 1 / m_zoom, 1 / m_zoom);
        for (const QPolygonF& run : m_ideal->VisibleArcs(area, 0.25 / m_zoom))
            painter->drawPolyline(run);
        painter->restore();
    }
    m_overlay.PaintForeground(*painter, rect);
    if (m_rubberBand)
        PaintRubberBand(*painter);
}

// With Space held a press starts panning instead of being reported; the
// pan ends with the release of the buttons.
void VectorImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_spaceHeld || m_panning) {
        m_panning = true;
        m_panLast = pos;
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    emit MouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

// The second press of a double-click arrives as this event alone; it starts a
// drag like any press.
void VectorImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void VectorImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_panning) {
        const QPoint delta = pos - m_panLast;
        m_panLast = pos;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        return;
    }
    emit MouseMove(this, event->buttons(), event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning) {
        if (event->buttons() == Qt::NoButton)
            EndPanning();
        return;
    }
    const QPoint pos = event->position().toPoint();
    emit MouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::EndPanning()
{
    m_panning = false;
    if (m_spaceHeld)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

void VectorImageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            m_spaceHeld = true;
            if (!m_panning)
                viewport()->setCursor(Qt::OpenHandCursor);
        }
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void VectorImageView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            m_spaceHeld = false;
            if (!m_panning)
                viewport()->unsetCursor();
        }
        event->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
}

void VectorImageView::focusOutEvent(QFocusEvent* event)
{
    m_spaceHeld = false;
    if (!m_panning)
        viewport()->unsetCursor();
    QGraphicsView::focusOutEvent(event);
}

// Each whole notch (120 units of angle) is one step along the ladder; smaller
// deltas of high-resolution wheels add up until they make one.
void VectorImageView::wheelEvent(QWheelEvent* event)
{
    const int delta = std::clamp(event->angleDelta().y(), -kNotch * 64, kNotch * 64);
    m_wheelDelta += delta;
    const int steps = m_wheelDelta / kNotch;
    m_wheelDelta -= steps * kNotch;
    if (steps != 0)
        SetZoom(ZoomLadder::Step(m_zoom, steps), event->position());
    event->accept();
}

QImage VectorImageView::RenderActualSize()
{
    QImage image = m_bitmap.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The objects are rendered also while a reveal hides them on screen.
    for (const auto& [handle, item] : m_objects)
        item->setVisible(true);
    QPainter painter(&image);
    const QRectF all(QPointF(0, 0), QSizeF(image.size()));
    m_scene.render(&painter, all, all);
    for (const auto& [handle, item] : m_objects)
        item->setVisible(!m_overlay.Revealing());
    return image;
}
