#pragma once

#include "Palette.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>

#include <cstdint>

enum class VectorObjectKind { None, Polyline };

// One vector object drawn above the bitmap: a polyline in bitmap
// coordinates, each vertex at the centre of its pixel, with a pen whose width
// is in bitmap pixels (it grows with the zoom) but never less than 1 device
// pixel. With pixel detail on, from 8x upward the line is 2 device pixels wide
// and each vertex carries a small marker, so that the cells below stay in
// sight.
class VectorObjectItem : public QGraphicsItem {
public:
    static constexpr QColor MARKER_COLOR = Palette::POLYLINE_MARKER;
    static constexpr double MARKER_DIAMETER = 6; // device pixels

    VectorObjectItem();

    VectorObjectKind Kind() const { return m_kind; }
    QColor PenColor() const { return m_penColor; }
    double PenWidth() const { return m_penWidth; }
    bool Closed() const { return m_closed; }
    // The vertices as given, in bitmap pixel coordinates.
    const QPolygon& Points() const { return m_points; }

    void SetKind(VectorObjectKind kind);
    void SetPenColor(const QColor& color);
    void SetPenWidth(double width);
    void SetClosed(bool closed);
    void SetPoints(QPolygon points);
    void SetPixelDetail(bool on);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void UpdateGeometry();
    QPen PenFor(const QPainter& painter, bool detail) const;
    void PaintMarkers(QPainter& painter, const QRectF& clip) const;
    void DrawLine(QPainter& painter, const QRectF& clip) const;

    VectorObjectKind m_kind = VectorObjectKind::None;
    QColor m_penColor = Qt::black;
    double m_penWidth = 1.0;
    bool m_closed = false;
    bool m_pixelDetail = false;
    // Every vertex is the same point (also a single vertex).
    bool m_oneSpot = false;
    QPolygon m_points;
    QPolygonF m_centres;
    QRectF m_bounds;
};
