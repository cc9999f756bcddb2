#include "ViewRuler.h"

#include <QGraphicsView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kTickFull = 6;
constexpr int kTickFive = 4;
constexpr int kTickOne = 2;
constexpr int kPadding = 3;
constexpr int kLabelGap = 6;
// Beyond this many boundaries in view the ruler draws none (a zoom too low
// for ticks; the view hides its rulers long before).
constexpr double kMaxBoundaries = 4096;
// Far beyond any canvas; keeps the conversion to an integer exact.
constexpr double kMaxCoordinate = 1e12;

} // namespace

ViewRuler::ViewRuler(Qt::Orientation orientation, const QGraphicsView& view, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_view(view)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int ViewRuler::LabelWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("-0000"));
}

int ViewRuler::Thickness() const
{
    if (m_orientation == Qt::Horizontal)
        return fontMetrics().height() + kTickFull + kPadding;
    return LabelWidth() + 2 * kPadding + kTickFull;
}

int ViewRuler::LabelStep(double zoom, int labelWidth)
{
    if (!(zoom > 0))
        return std::numeric_limits<int>::max();
    const double wanted = static_cast<double>(std::max(labelWidth, 0) + kLabelGap) / zoom;
    for (int decade = 1; decade <= 100000000; decade *= 10)
        for (const int mantissa : {1, 2, 5})
            if (mantissa * decade >= wanted)
                return mantissa * decade;
    return std::numeric_limits<int>::max();
}

double ViewRuler::ViewportPosition(double pixel) const
{
    const QTransform t = m_view.viewportTransform();
    return m_orientation == Qt::Horizontal ? t.map(QPointF(pixel, 0)).x() : t.map(QPointF(0, pixel)).y();
}

// The boundaries in view are those whose viewport position lies within the
// ruler's length: the scene coordinates at both ends, from the inverse of
// the view's transform, rounded outward. Each tick is one device pixel wide
// at the rounded viewport position of its boundary, as the pixel view's grid
// lines are, so ticks and grid meet. A boundary n carries the number n just
// after its tick when n is a multiple of the label step (the numbers of the
// vertical ruler are spaced by the text's height, not its width).
void ViewRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int across = horizontal ? height() : width();
    painter.setPen(palette().color(QPalette::Mid));
    if (horizontal)
        painter.drawLine(0, across - 1, length, across - 1);
    else
        painter.drawLine(across - 1, 0, across - 1, length);

    const QTransform toScene = m_view.viewportTransform().inverted();
    const double zoom = m_view.viewportTransform().m11();
    const double first = std::floor(horizontal ? toScene.map(QPointF(0, 0)).x() : toScene.map(QPointF(0, 0)).y());
    const double last = std::ceil(horizontal ? toScene.map(QPointF(length, 0)).x()
                                             : toScene.map(QPointF(0, length)).y());
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxBoundaries
        || std::abs(first) > kMaxCoordinate || std::abs(last) > kMaxCoordinate)
        return;
    const int textHeight = fontMetrics().height();
    const int step = LabelStep(zoom, horizontal ? LabelWidth() : textHeight);
    const QColor ink = palette().color(QPalette::ButtonText);
    painter.setPen(ink);
    for (double n = first; n <= last; ++n) {
        const auto at = static_cast<int>(std::lround(ViewportPosition(n)));
        const auto pixel = static_cast<long long>(n);
        const bool labelled = pixel % step == 0;
        const int tick = labelled ? kTickFull : pixel % 5 == 0 ? kTickFive : kTickOne;
        if (horizontal)
            painter.fillRect(at, across - 1 - tick, 1, tick, ink);
        else
            painter.fillRect(across - 1 - tick, at, tick, 1, ink);
        if (!labelled)
            continue;
        const QString text = QString::number(pixel);
        if (horizontal)
            painter.drawText(QRect(at + 2, 0, LabelWidth() + kLabelGap, across - kTickFull),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        else
            painter.drawText(QRect(kPadding, at + 1, LabelWidth(), textHeight), Qt::AlignLeft | Qt::AlignTop, text);
    }
}
