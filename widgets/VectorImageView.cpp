#include "VectorImageView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kWheelStepFactor = 1.25;
constexpr int kZoomHintMilliseconds = 900;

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
}

void VectorImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseMove(this, event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0)
        SetZoom(m_zoom * std::pow(kWheelStepFactor, notches), event->position());
    event->accept();
}
