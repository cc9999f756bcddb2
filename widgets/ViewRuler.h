#pragma once

#include <QWidget>

class QGraphicsView;

// A ruler along one edge of a view's visible area: the bitmap's pixel
// coordinates (scene units) with a tick on every pixel boundary, longer ticks
// every fifth and tenth, and numbers as densely as they fit. It reads the
// view's transform whenever it paints, so it follows every scroll and zoom;
// the view places it beside its viewport and repaints it. A horizontal ruler
// lies above the viewport with its left edge at the viewport's left edge, a
// vertical one to the left with its top at the viewport's top, so a ruler
// coordinate along it is a viewport coordinate.
class ViewRuler : public QWidget {
    Q_OBJECT

public:
    ViewRuler(Qt::Orientation orientation, const QGraphicsView& view, QWidget* parent);

    Qt::Orientation Orientation() const { return m_orientation; }
    // The ruler's size across its edge for its font: a line of text and the
    // ticks for the horizontal one, the widest number it shows for the
    // vertical one.
    int Thickness() const;

    // The pixel spacing of the numbers at a zoom: the smallest of 1, 2, 5,
    // 10, 20, 50, … pixels that leaves `labelWidth` device pixels and a gap
    // between neighbouring numbers.
    static int LabelStep(double zoom, int labelWidth);
    // The viewport coordinate of a pixel boundary along the ruler.
    double ViewportPosition(double pixel) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The widest number shown, measured in the ruler's font.
    int LabelWidth() const;

    Qt::Orientation m_orientation;
    const QGraphicsView& m_view;
};
