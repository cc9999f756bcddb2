#include "VectorImageView.h"

#include "ZoomLadder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kNotch = 120;
constexpr int kZoomHintMilliseconds = 900;
constexpr double kCrossArm = 5; // device pixels
constexpr int kZoomHintInset = 8;
constexpr int kAutoScrollMilliseconds = 30;
constexpr int kAutoScrollMaxStep = 64;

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
    , m_topRuler(Qt::Horizontal, *this, this)
    , m_leftRuler(Qt::Vertical, *this, this)
    , m_zoomHint(this)
{
    setScene(&m_scene);
    setBackgroundBrush(palette().window());
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    viewport()->setMouseTracking(true);

    m_zoomHint.setAutoFillBackground(true);
    m_zoomHint.setFrameShape(QFrame::Box);
    m_zoomHint.setMargin(3);
    m_zoomHint.setAttribute(Qt::WA_TransparentForMouseEvents);
    m_zoomHint.hide();
    m_zoomHintTimer.setSingleShot(true);
    connect(&m_zoomHintTimer, &QTimer::timeout, &m_zoomHint, &QWidget::hide);
    m_autoScrollTimer.setInterval(kAutoScrollMilliseconds);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &VectorImageView::AutoScrollTick);
    m_zoomHint.setObjectName(QStringLiteral("zoomHint"));
    PlaceRulers();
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
    // The rulers coming or going move the viewport; the anchor stays a
    // client position.
    PlaceRulers();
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

void VectorImageView::ZoomToArea(const QRectF& area)
{
    if (!area.isValid() || area.isEmpty())
        return;
    const QMargins now = RulerMargins(m_zoom);
    const QSize room = viewport()->size() + QSize(now.left() + now.right(), now.top() + now.bottom());
    double chosen = ZoomLadder::FACTORS.front();
    for (const double factor : ZoomLadder::FACTORS) {
        const QMargins then = RulerMargins(factor);
        if (area.width() * factor <= room.width() - then.left() - then.right()
            && area.height() * factor <= room.height() - then.top() - then.bottom())
            chosen = factor;
    }
    SetZoom(chosen, ViewportCentre());
    centerOn(area.center());
}

bool VectorImageView::RulersVisibleAt(double zoom) const
{
    return m_rulersShown && zoom >= PixelViewLayer::SHOWN_FROM_ZOOM;
}

QMargins VectorImageView::RulerMargins(double zoom) const
{
    if (!RulersVisibleAt(zoom))
        return {};
    return QMargins(m_leftRuler.Thickness(), m_topRuler.Thickness(), 0, 0);
}

void VectorImageView::SetRulersShown(bool on)
{
    m_rulersShown = on;
    PlaceRulers();
}

// The margins leave room for the rulers between the frame and the viewport;
// the rulers are children of the view (not of the viewport, whose pixels
// scroll) laid along the viewport's top and left edges, meeting in an empty
// corner.
void VectorImageView::PlaceRulers()
{
    const QMargins margins = RulerMargins(m_zoom);
    if (viewportMargins() != margins)
        setViewportMargins(margins);
    const bool visible = RulersVisibleAt(m_zoom);
    const QRect area = viewport()->geometry();
    m_topRuler.setGeometry(area.left(), area.top() - margins.top(), area.width(), margins.top());
    m_leftRuler.setGeometry(area.left() - margins.left(), area.top(), margins.left(), area.height());
    m_topRuler.setVisible(visible);
    m_leftRuler.setVisible(visible);
    if (visible) {
        m_topRuler.update();
        m_leftRuler.update();
    }
}

// Also the viewport's resizes arrive here (QAbstractScrollArea passes them
// on), after the margins changed among them.
void VectorImageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    PlaceRulers();
}

// A new font (Larger Text) changes the rulers' thickness.
void VectorImageView::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        PlaceRulers();
        if (m_zoomHint.isVisible())
            m_zoomHint.adjustSize();
    }
}

// The viewport paints itself into the image as it paints on screen, through
// the same paint event, so the image holds what the screen shows.
QImage VectorImageView::RenderViewport(double ratio)
{
    if (!std::isfinite(ratio))
        ratio = 1;
    ratio = std::clamp(ratio, 0.25, 8.0);
    const QSize size = viewport()->size();
    QImage image(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(backgroundBrush().color());
    const QScopedValueRollback rendering(m_renderingImage, true);
    viewport()->render(&image);
    return image;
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

void VectorImageView::SetDistanceShading(std::vector<ShadedCell> cells)
{
    m_quality.SetShading(std::move(cells));
    viewport()->update();
}

void VectorImageView::SetJoinMarks(std::vector<TBreak> breaks, std::vector<TRepeat> repeats)
{
    m_quality.SetJoinMarks(std::move(breaks), std::move(repeats));
    viewport()->update();
}

void VectorImageView::SetCompareCells(std::vector<TPoint> other, std::vector<TPoint> differing)
{
    m_quality.SetCompareCells(std::move(other), std::move(differing));
    viewport()->update();
}

QRect VectorImageView::DistanceLegendArea() const
{
    return m_quality.LegendArea(viewport()->rect());
}

void VectorImageView::SetStepMarks(std::vector<TPoint> pixels)
{
    const std::vector<TPoint>& before = m_overlay.Marks();
    UpdateScene(AlgorithmOverlay::MarkArea(before.data(), before.size(), m_zoom));
    m_overlay.SetMarks(std::move(pixels));
    const std::vector<TPoint>& after = m_overlay.Marks();
    UpdateScene(AlgorithmOverlay::MarkArea(after.data(), after.size(), m_zoom));
}

void VectorImageView::SetStepCandidates(std::optional<AlgorithmOverlay::CandidateMarks> candidates)
{
    if (candidates == m_overlay.Candidates())
        return;
    UpdateScene(AlgorithmOverlay::CandidateArea(m_overlay.Candidates(), m_zoom));
    m_overlay.SetCandidates(candidates);
    UpdateScene(AlgorithmOverlay::CandidateArea(m_overlay.Candidates(), m_zoom));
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
    // A child of the view, not of the viewport, so that scrolling the
    // picture does not carry it away: it sits at the visible area's corner.
    m_zoomHint.move(viewport()->geometry().topLeft() + QPoint(kZoomHintInset, kZoomHintInset));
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
    if (!m_pixelView)
        return;
    if (m_overlay.Revealing()) {
        m_overlay.RevealedCells().Paint(*painter, rect, QSizeF(m_bitmap.size()));
        return;
    }
    if (m_quality.Shading())
        m_quality.PaintShading(*painter, rect);
    else
        m_pixelLayer.PaintCells(*painter, rect);
    PixelViewLayer::PaintGrid(*painter, rect, QSizeF(m_bitmap.size()));
    m_quality.PaintCompare(*painter, rect);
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
    if (!m_overlay.Revealing())
        m_quality.PaintJoinMarks(*painter, rect);
    m_overlay.PaintForeground(*painter, rect);
    if (m_rubberBand)
        PaintRubberBand(*painter);
}

// With Space held a press starts panning instead of being reported; the
// pan ends with the release of the buttons. A reported press starts a drag,
// which scrolls the view on its own while held near or past an edge.
void VectorImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_spaceHeld || m_panning) {
        m_panning = true;
        m_panLast = pos;
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    m_dragging = true;
    m_dragLast = pos;
    m_dragModifiers = event->modifiers();
    m_dragButtons = event->buttons();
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
    if (m_dragging && event->buttons() == Qt::NoButton)
        StopAutoScroll(); // the release went elsewhere
    if (m_dragging) {
        m_dragLast = pos;
        m_dragModifiers = event->modifiers();
        m_dragButtons = event->buttons();
        UpdateAutoScroll();
    }
    ReportMove(pos, event->buttons(), event->modifiers());
}

void VectorImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning) {
        if (event->buttons() == Qt::NoButton)
            EndPanning();
        return;
    }
    if (event->buttons() == Qt::NoButton)
        StopAutoScroll();
    const QPoint pos = event->position().toPoint();
    emit MouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void VectorImageView::ReportMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    emit MouseMove(this, buttons, modifiers, pos.x(), pos.y());
}

int VectorImageView::AutoScrollStep(int depth)
{
    if (depth <= 0)
        return 0;
    return std::min(kAutoScrollMaxStep, 1 + depth / 4);
}

// The timer runs while the held pointer is within the edge zone or past an
// edge, and stops as soon as it is back inside.
void VectorImageView::UpdateAutoScroll()
{
    const QRect inner = viewport()->rect().adjusted(AUTO_SCROLL_ZONE, AUTO_SCROLL_ZONE, -AUTO_SCROLL_ZONE,
                                                    -AUTO_SCROLL_ZONE);
    if (m_dragging && !inner.contains(m_dragLast)) {
        if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start();
    } else {
        m_autoScrollTimer.stop();
    }
}

// Scrolls toward each edge the pointer is near or past, faster the further
// it is, and reports the pointer's position again: the same client position
// now lies over another bitmap pixel, and the drag follows it.
void VectorImageView::AutoScrollTick()
{
    if (!m_dragging) {
        m_autoScrollTimer.stop();
        return;
    }
    const QRect area = viewport()->rect();
    const auto step = [](int pos, int low, int high) {
        if (pos < low + AUTO_SCROLL_ZONE)
            return -AutoScrollStep(low + AUTO_SCROLL_ZONE - pos);
        if (pos > high - AUTO_SCROLL_ZONE)
            return AutoScrollStep(pos - (high - AUTO_SCROLL_ZONE));
        return 0;
    };
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    const int h = horizontal->value();
    const int v = vertical->value();
    horizontal->setValue(h + step(m_dragLast.x(), area.left(), area.right()));
    vertical->setValue(v + step(m_dragLast.y(), area.top(), area.bottom()));
    if (horizontal->value() != h || vertical->value() != v)
        ReportMove(m_dragLast, m_dragButtons, m_dragModifiers);
    UpdateAutoScroll();
}

void VectorImageView::StopAutoScroll()
{
    m_dragging = false;
    m_autoScrollTimer.stop();
}

void VectorImageView::EndPanning()
{
    m_panning = false;
    if (m_spaceHeld)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

void VectorImageView::ReleaseSpace()
{
    m_spaceHeld = false;
    if (!m_panning)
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
        if (!event->isAutoRepeat())
            ReleaseSpace();
        event->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
}

void VectorImageView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    UpdateFocusFrame(viewport()->rect());
}

void VectorImageView::focusOutEvent(QFocusEvent* event)
{
    ReleaseSpace();
    QGraphicsView::focusOutEvent(event);
    UpdateFocusFrame(viewport()->rect());
}

// Space may reach the view while another control has the focus (the window
// passes it on), and its release may then go to another window: the view
// forgets it whenever its window stops being the active one. Every visible
// widget of the window is told so, the view also when it is not the window.
bool VectorImageView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        ReleaseSpace();
        StopAutoScroll();
    }
    return QGraphicsView::event(event);
}

void VectorImageView::hideEvent(QHideEvent* event)
{
    StopAutoScroll();
    QGraphicsView::hideEvent(event);
}

// The focus frame: one device pixel, dotted in the highlight colour, just
// inside the edge of the visible area, drawn over the picture.
void VectorImageView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (m_quality.Shading()) {
        QPainter legend(viewport());
        m_quality.PaintLegend(legend, viewport()->rect());
    }
    if (!hasFocus() || m_renderingImage)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 0, Qt::DotLine));
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

// Scrolling moves the viewport's pixels, the frame's with them: both where it
// was drawn and where it belongs are painted again.
void VectorImageView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The legend stays in its corner: where its pixels were carried and
    // where it belongs are painted again.
    const QRect legend = DistanceLegendArea();
    if (!legend.isEmpty()) {
        viewport()->update(legend);
        viewport()->update(legend.translated(dx, dy));
    }
    if (m_topRuler.isVisible())
        m_topRuler.update();
    if (m_leftRuler.isVisible())
        m_leftRuler.update();
    if (hasFocus()) {
        UpdateFocusFrame(viewport()->rect());
        UpdateFocusFrame(viewport()->rect().translated(dx, dy));
    }
}

void VectorImageView::UpdateFocusFrame(const QRect& area)
{
    QRegion strips;
    strips += QRect(area.left(), area.top(), area.width(), 1);
    strips += QRect(area.left(), area.bottom(), area.width(), 1);
    strips += QRect(area.left(), area.top(), 1, area.height());
    strips += QRect(area.right(), area.top(), 1, area.height());
    viewport()->update(strips & viewport()->rect());
}

// Each whole notch (120 units of angle) is one step along the ladder; smaller
// deltas of high-resolution wheels add up until they make one. With Shift
// held, or from a sideways wheel, the view scrolls sideways instead, as far as
// the scroll bar's arrows would take it for the system's number of lines.
void VectorImageView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0)) {
        // Some platforms turn a wheel with Shift into a sideways one.
        const int delta = std::clamp(angle.y() != 0 ? angle.y() : angle.x(), -kNotch * 64, kNotch * 64);
        QScrollBar* bar = horizontalScrollBar();
        m_sideScroll -= static_cast<double>(delta) / kNotch * QApplication::wheelScrollLines() * bar->singleStep();
        const double whole = std::trunc(m_sideScroll);
        m_sideScroll -= whole;
        bar->setValue(bar->value() + static_cast<int>(whole));
        event->accept();
        return;
    }
    const int delta = std::clamp(angle.y(), -kNotch * 64, kNotch * 64);
    m_wheelDelta += delta;
    const int steps = m_wheelDelta / kNotch;
    m_wheelDelta -= steps * kNotch;
    if (steps != 0)
        SetZoom(ZoomLadder::Step(m_zoom, steps), event->position());
    event->accept();
}

// Each object is painted as the scene would paint it (in its stacking order,
// with its transform), but told that only the canvas is exposed: the item
// then hands the painter only the part of an outline that meets the canvas
// widened by the pen, so time and memory follow the canvas rather than the
// outline (a whole outline of millions of vertices far outside it was
// stroked in full). The objects are painted also while a reveal hides them on
// screen.
QImage VectorImageView::RenderActualSize()
{
    QImage image = m_bitmap.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.exposedRect = QRectF(QPointF(0, 0), QSizeF(image.size()));
    option.rect = image.rect();
    for (QGraphicsItem* item : m_scene.items(Qt::AscendingOrder)) {
        painter.save();
        painter.setTransform(item->sceneTransform(), true);
        item->paint(&painter, &option, nullptr);
        painter.restore();
    }
    return image;
}
