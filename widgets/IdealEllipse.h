#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

// The mathematical ellipse an outline approximates, in scene coordinates
// (bitmap pixels, a pixel's centre at +0.5): centre, radii and the angle it
// is turned by (radians, positive turning +x toward +y).
struct IdealEllipse {
    QPointF centre;
    double rx = 0;
    double ry = 0;
    double angle = 0;

    QPointF At(double t) const;

    // The parts of the curve that meet `clip`, as polylines whose chords stay
    // within `tolerance` of the curve (all lengths in scene units).
    std::vector<QPolygonF> VisibleArcs(const QRectF& clip, double tolerance) const;
};
