#include "IdealEllipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QPointF IdealEllipse::At(double t) const
{
    const double x = rx * std::cos(t);
    const double y = ry * std::sin(t);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return centre + QPointF(x * c - y * s, x * s + y * c);
}

// Adaptive subdivision by the parameter t of p(t) = centre + R(angle) (rx cos t,
// ry sin t). |p''(t)| <= max(rx, ry) =: m, so the arc over [t0, t1] strays at
// most m (t1 - t0)^2 / 8 from its chord. An arc whose chord box, widened by
// that bound, misses the clip area is dropped; one whose bound is within the
// tolerance is kept as its chord; any other is halved. The work therefore
// follows the visible part of the curve, not its full length, which matters
// at 32x where a large ellipse is millions of device pixels around.
std::vector<QPolygonF> IdealEllipse::VisibleArcs(const QRectF& clip, double tolerance) const
{
    std::vector<QPolygonF> runs;
    const double m = std::max(std::abs(rx), std::abs(ry));
    if (!(m > 0) || !std::isfinite(m) || !(tolerance > 0) || clip.isEmpty())
        return runs;
    constexpr int kMaxDepth = 40;
    struct Arc {
        double t0, t1;
        QPointF p0, p1;
        int depth;
    };
    std::vector<Arc> stack;
    constexpr int kStart = 16;
    const double step = 2 * std::numbers::pi / kStart;
    for (int i = kStart - 1; i >= 0; --i) // pushed in reverse so that arcs come out in order
        stack.push_back({i * step, (i + 1) * step, At(i * step), At((i + 1) * step), 0});
    while (!stack.empty()) {
        const Arc arc = stack.back();
        stack.pop_back();
        const double span = arc.t1 - arc.t0;
        const double stray = m * span * span / 8;
        const QRectF box = QRectF(arc.p0, arc.p1).normalized().adjusted(-stray, -stray, stray, stray);
        if (!box.intersects(clip))
            continue;
        if (stray <= tolerance || arc.depth >= kMaxDepth) {
            if (runs.empty() || runs.back().back() != arc.p0)
                runs.emplace_back(QPolygonF{arc.p0});
            runs.back().append(arc.p1);
            continue;
        }
        const double mid = (arc.t0 + arc.t1) / 2;
        const QPointF pm = At(mid);
        stack.push_back({mid, arc.t1, pm, arc.p1, arc.depth + 1});
        stack.push_back({arc.t0, mid, arc.p0, pm, arc.depth + 1});
    }
    return runs;
}
