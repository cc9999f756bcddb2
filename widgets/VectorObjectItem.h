#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPolygonF>

#include <cstdint>

enum class VectorObjectKind { None, Polyline };

// One vector object drawn above the bitmap: a polyline in bitmap
// coordinates, each vertex at the centre of its pixel, with a pen whose width
// is in bitmap pixels (it grows with the zoom).
class VectorObjectItem : public QGraphicsItem {
public:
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

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void UpdateGeometry();

    VectorObjectKind m_kind = VectorObjectKind::None;
    QColor m_penColor = Qt::black;
    double m_penWidth = 1.0;
    bool m_closed = false;
    QPolygon m_points;
    QPolygonF m_centres;
    QRectF m_bounds;
};
