#pragma once

#include "GrapTypes.h"
#include "VectorObjectItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

// An image view: a bitmap with a layer of vector objects above it, addressed
// by int32 handles. It shows, zooms (mouse wheel, about the point under the
// cursor) and scrolls (scroll bars); it reports mouse presses, moves and
// releases in its own client coordinates and leaves their meaning to the
// window. Colours are 0x00BBGGRR values: 255 is pure red, 16777215 white.
class VectorImageView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr double MIN_ZOOM = 1.0 / 16;
    static constexpr double MAX_ZOOM = 32.0;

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
    // position) stays where it is.
    void SetZoom(double factor, QPointF anchor);

signals:
    void MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    VectorObjectItem* Find(std::int32_t handle) const;
    void ShowZoomHint();

    QGraphicsScene m_scene;
    QImage m_bitmap;
    QPixmap m_pixmap;
    // The bitmap's one colour when every pixel has it (a blank canvas): then
    // it is filled rather than copied.
    std::optional<QColor> m_uniformColor;
    std::map<std::int32_t, std::unique_ptr<VectorObjectItem>> m_objects;
    std::int32_t m_nextHandle = 0;
    double m_zoom = 1.0;
    QLabel m_zoomHint;
    QTimer m_zoomHintTimer;
};
