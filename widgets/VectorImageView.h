#pragma once

#include "AlgorithmOverlay.h"
#include "GrapTypes.h"
#include "IdealEllipse.h"
#include "Palette.h"
#include "PixelViewLayer.h"
#include "QualityLayer.h"
#include "VectorObjectItem.h"
#include "ViewRuler.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// An image view: a bitmap with a layer of vector objects above it, addressed
// by int32 handles. It shows, zooms (mouse wheel about the point under the
// cursor, or the zoom functions, in the steps of ZoomLadder) and scrolls
// (scroll bars, Shift with the wheel sideways, or a drag with Space held;
// a drag held near or past an edge scrolls on its own); it reports mouse
// presses (a double-click's second press too), moves and releases in its own
// client coordinates and leaves their meaning to the window. While it has the
// keyboard focus a dotted frame runs inside the edge of its visible area. Besides the objects it
// can show the pixel view (cells and grid from 8x), an ideal ellipse and a
// rubber band with its centre. Colours are 0x00BBGGRR values: 255 is pure
// red, 16777215 white.
class VectorImageView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr double MIN_ZOOM = 1.0 / 16;
    static constexpr double MAX_ZOOM = 32.0;
    static constexpr QColor IDEAL_COLOR = Palette::IDEAL_ELLIPSE;

    explicit VectorImageView(QWidget* parent = nullptr);
    ~VectorImageView() override;

    static QColor ColorFromBgr(std::uint32_t bgr);

    // Copies size, format and pixels of `image` into the view's bitmap.
    void AssignImage(const QImage& image);
    const QImage& Bitmap() const { return m_bitmap; }
    std::int32_t BitmapWidth() const { return m_bitmap.width(); }
    std::int32_t BitmapHeight() const { return m_bitmap.height(); }

    // Adds an empty object with the default properties (a solid black pen one
    // pixel wide, no fill) and returns its handle.
    std::int32_t AddNewObject();
    void SetObjKind(std::int32_t handle, VectorObjectKind kind);
    void SetObjPenColor(std::int32_t handle, std::uint32_t bgr);
    void SetObjPenWidth(std::int32_t handle, double width);
    void SetObjPolylineClosed(std::int32_t handle, bool closed);
    // Replaces the vertices with points[0] .. points[high]; high = -1 (or
    // less) leaves the polyline empty.
    void SetObjPolylinePoints(std::int32_t handle, const TPoint* points, std::int32_t high);
    void RemoveAllObjects();

    // The object behind a handle, or null when there is none.
    const VectorObjectItem* Object(std::int32_t handle) const;
    std::size_t ObjectCount() const { return m_objects.size(); }

    // A client coordinate mapped to a bitmap pixel with the current zoom and
    // scroll, rounded down and not clamped to the bitmap.
    std::int32_t XScr2Bmp(int x) const;
    std::int32_t YScr2Bmp(int y) const;

    double Zoom() const { return m_zoom; }
    // The one way the zoom changes: the factor is clamped to
    // [MIN_ZOOM, MAX_ZOOM] and the bitmap point under `anchor` (a client
    // position) stays at that client position (also when the rulers come
    // or go and move the viewport).
    void SetZoom(double factor, QPointF anchor);
    // One step along the ladder, about the viewport's centre.
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // The largest zoom that shows the whole bitmap, centred.
    void FitCanvas();

    // The pixel view (on by default): from 8x, the cells and the grid, and
    // the objects drawn in detail.
    void SetPixelView(bool on);
    bool PixelView() const { return m_pixelView; }
    void SetPixelCells(const TPoint* points, std::int32_t count);
    const std::vector<TPoint>& PixelCells() const { return m_pixelLayer.Cells(); }

    // The ideal ellipse is drawn, 1 device pixel wide in IDEAL_COLOR, while
    // shown (off by default) and set.
    void SetIdealEllipseShown(bool on);
    bool IdealEllipseShown() const { return m_idealShown; }
    void SetIdealEllipse(std::optional<IdealEllipse> ellipse);

    // The outline's quality (each list empty turns its part off). Shading:
    // while set, from 8x the cells are filled by the distance scale of
    // Palette::DistanceColor instead of the plain cell colour (the cells
    // given should be the outline's pixels), and a legend of the scale stays
    // in the viewport's bottom-left corner. Join marks: an X across each
    // break's gap at any zoom, and each repeated pixel's count in its cell
    // from 8x (a small square below). Compare cells: from 8x, a second
    // raster's pixels framed inside their cells, and the pixels where the
    // two rasters differ framed thickly along their edges.
    void SetDistanceShading(std::vector<ShadedCell> cells);
    void SetJoinMarks(std::vector<TBreak> breaks, std::vector<TRepeat> repeats);
    void SetCompareCells(std::vector<TPoint> other, std::vector<TPoint> differing);
    const QualityLayer& Quality() const { return m_quality; }
    // The legend's place in viewport coordinates (empty while not shown).
    QRect DistanceLegendArea() const;

    // A dashed rectangle around the pixels a drag spans, with a cross at the
    // centre pixel; none when empty.
    void SetRubberBand(std::optional<TRect> rect);
    const std::optional<TRect>& RubberBand() const { return m_rubberBand; }

    // The selected step's pixels, each marked by a frame (none when empty).
    void SetStepMarks(std::vector<TPoint> pixels);
    const std::vector<TPoint>& StepMarks() const { return m_overlay.Marks(); }
    // The selected step's two candidate pixels and the midpoint tested
    // between them (see AlgorithmOverlay); none hides them.
    void SetStepCandidates(std::optional<AlgorithmOverlay::CandidateMarks> candidates);
    const std::optional<AlgorithmOverlay::CandidateMarks>& StepCandidates() const { return m_overlay.Candidates(); }
    // A reveal of the outline point by point: while it runs, the objects and
    // the outline's cells are hidden and only the points added so far are
    // shown, as dots and (in the pixel view) as cells. Starting or ending it
    // forgets the points added.
    void SetRevealing(bool on);
    bool Revealing() const { return m_overlay.Revealing(); }
    void AddRevealed(const TPoint* points, std::int32_t count);
    const std::vector<TPoint>& Revealed() const { return m_overlay.Revealed(); }
    // Scrolls, at the same zoom, so that these pixels and their marks are in
    // view when any of them is not: centred on them, or on the first where
    // they do not fit.
    void ScrollToPixels(const TPoint* points, std::size_t count);

    // The bitmap with the vector objects drawn over it at 1x, at the bitmap's
    // size.
    QImage RenderActualSize();

    // The visible part of the scene as the viewport shows it (bitmap, cells
    // and grid, objects, marks and overlays, at the current zoom and scroll;
    // not the focus frame, the zoom hint or the rulers), rendered at `ratio`
    // device pixels per viewport pixel: the viewport's size times `ratio`,
    // with that device pixel ratio. A ratio outside [1/4, 8] is clamped.
    QImage RenderViewport(double ratio);

    // Zooms, through SetZoom, to the largest rung of the zoom ladder at which
    // `area` (scene coordinates) fits the viewport as it will be at that
    // zoom (the rulers take room from 8x), and centres `area`. The smallest
    // rung when none fits; nothing for an empty area.
    void ZoomToArea(const QRectF& area);

    // Rulers along the top and left of the visible area, in bitmap pixels,
    // while shown (the default) and the zoom is at least the pixel view's
    // PixelViewLayer::SHOWN_FROM_ZOOM. They sit in the view's margins beside
    // the viewport, so they cover nothing and client coordinates stay those
    // of the viewport.
    void SetRulersShown(bool on);
    bool RulersShown() const { return m_rulersShown; }
    bool RulersVisible() const { return RulersVisibleAt(m_zoom); }
    const ViewRuler& TopRuler() const { return m_topRuler; }
    const ViewRuler& LeftRuler() const { return m_leftRuler; }
    // The zoom hint, which like the rulers takes the view's font.
    const QLabel& ZoomHint() const { return m_zoomHint; }

    // Whether a drag held near or past an edge is scrolling the view.
    bool AutoScrolling() const { return m_autoScrollTimer.isActive(); }
    // The scroll, in device pixels per tick, for a pointer `depth` pixels
    // into the edge zone (0 at its inner border; more past the edge).
    static int AutoScrollStep(int depth);
    // The width of the zone along each edge where a drag starts scrolling.
    static constexpr int AUTO_SCROLL_ZONE = 16;

signals:
    void ZoomChanged(double zoom);

    void MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // `buttons` are the buttons held during the move.
    void MouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // First, so that they go last: the scene's destruction still scrolls
    // the view, which repaints them.
    ViewRuler m_topRuler;
    ViewRuler m_leftRuler;

    bool RulersVisibleAt(double zoom) const;
    // The room the rulers take at a zoom: left and top, or none.
    QMargins RulerMargins(double zoom) const;
    // Sets the margins for the current zoom and places the rulers beside the
    // viewport.
    void PlaceRulers();
    VectorObjectItem* Find(std::int32_t handle) const;
    void ShowZoomHint();
    QPointF ViewportCentre() const;
    // Repaints the part of the viewport that shows `sceneRect`.
    void UpdateScene(const QRectF& sceneRect);
    QRectF RubberBandArea() const;
    void PaintRubberBand(QPainter& painter) const;
    void EndPanning();
    void ReleaseSpace();
    // The one place where the view itself reports the pointer as moved.
    void ReportMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void UpdateAutoScroll();
    void AutoScrollTick();
    void StopAutoScroll();
    // Repaints the focus frame's four one-pixel strips along `area`'s edges.
    void UpdateFocusFrame(const QRect& area);

    QGraphicsScene m_scene;
    QImage m_bitmap;
    QPixmap m_pixmap;
    // The bitmap's one colour when every pixel has it (a blank canvas): then
    // it is filled rather than copied.
    std::optional<QColor> m_uniformColor;
    std::map<std::int32_t, std::unique_ptr<VectorObjectItem>> m_objects;
    std::int32_t m_nextHandle = 0;
    double m_zoom = 1.0;
    // Wheel rotation not yet turned into whole ladder steps (high-resolution
    // wheels report fractions of a notch).
    int m_wheelDelta = 0;
    PixelViewLayer m_pixelLayer;
    bool m_pixelView = true;
    bool m_idealShown = false;
    std::optional<IdealEllipse> m_ideal;
    std::optional<TRect> m_rubberBand;
    AlgorithmOverlay m_overlay;
    QualityLayer m_quality;
    bool m_spaceHeld = false;
    bool m_panning = false;
    QPoint m_panLast;
    // A press was reported as MouseDown and its buttons are still held.
    bool m_dragging = false;
    QPoint m_dragLast;
    Qt::KeyboardModifiers m_dragModifiers;
    Qt::MouseButtons m_dragButtons;
    QTimer m_autoScrollTimer;
    // Shift-wheel rotation not yet turned into whole device pixels.
    double m_sideScroll = 0;
    QLabel m_zoomHint;
    QTimer m_zoomHintTimer;
    bool m_rulersShown = true;
    // Set while RenderViewport paints, which leaves out the focus frame.
    bool m_renderingImage = false;
};
