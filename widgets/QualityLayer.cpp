#include "QualityLayer.h"

#include "Palette.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const TPoint& PixelOf(const TPoint& p)
{
    return p;
}
const TPoint& PixelOf(const ShadedCell& c)
{
    return c.pixel;
}
const TPoint& PixelOf(const TRepeat& r)
{
    return r.pixel;
}

bool RowFirst(const TPoint& a, const TPoint& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

template <class T>
void SortByRow(std::vector<T>& items)
{
    std::sort(items.begin(), items.end(), [](const T& a, const T& b) { return RowFirst(PixelOf(a), PixelOf(b)); });
}

// The int32 pixel range an area covers, clamped (an area far outside the
// plane covers none).
struct PixelRange {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

std::int32_t ClampToInt32(double v)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::isnan(v) ? 0.0 : v, lo, hi));
}

PixelRange RangeOf(const QRectF& area)
{
    return {ClampToInt32(std::floor(area.left())), ClampToInt32(std::floor(area.top())),
            ClampToInt32(std::floor(area.right())), ClampToInt32(std::floor(area.bottom()))};
}

// Calls `visit` for every item whose pixel lies in `range`, the items sorted
// by row, then column. The rows in range are found by binary search; where
// they are fewer than the items between them, each row's columns in range by
// binary search too, else those items are filtered one by one.
template <class T, class Visit>
void ForEachIn(const std::vector<T>& items, const PixelRange& range, Visit visit)
{
    if (items.empty() || range.left > range.right || range.top > range.bottom)
        return;
    const auto before = [](const T& item, const TPoint& p) { return RowFirst(PixelOf(item), p); };
    const auto after = [](const TPoint& p, const T& item) { return RowFirst(p, PixelOf(item)); };
    const auto first = std::lower_bound(items.begin(), items.end(), TPoint{range.left, range.top}, before);
    const auto last = std::upper_bound(first, items.end(), TPoint{range.right, range.bottom}, after);
    const std::int64_t rows = std::int64_t{range.bottom} - range.top + 1;
    if (rows >= last - first) {
        for (auto it = first; it != last; ++it) {
            const TPoint& p = PixelOf(*it);
            if (p.x >= range.left && p.x <= range.right)
                visit(*it);
        }
        return;
    }
    auto it = first;
    while (it != last) {
        const std::int32_t row = PixelOf(*it).y;
        it = std::lower_bound(it, last, TPoint{range.left, row}, before);
        const auto end = std::upper_bound(it, last, TPoint{range.right, row}, after);
        for (; it != end; ++it)
            visit(*it);
        if (row == std::numeric_limits<std::int32_t>::max())
            break;
        it = std::lower_bound(it, last, TPoint{std::numeric_limits<std::int32_t>::min(), row + 1}, before);
    }
}

} // namespace

void QualityLayer::SetShading(std::vector<ShadedCell> cells)
{
    m_shaded = std::move(cells);
    SortByRow(m_shaded);
}

QPointF QualityLayer::BreakCentre(const TBreak& b)
{
    return QPointF((static_cast<double>(b.from.x) + b.to.x) / 2 + 0.5, (static_cast<double>(b.from.y) + b.to.y) / 2 + 0.5);
}

void QualityLayer::SetJoinMarks(std::vector<TBreak> breaks, std::vector<TRepeat> repeats)
{
    m_breaks.clear();
    m_breaks.reserve(breaks.size());
    for (const TBreak& b : breaks) {
        const QPointF centre = BreakCentre(b);
        m_breaks.push_back({{ClampToInt32(std::floor(centre.x())), ClampToInt32(std::floor(centre.y()))}, centre});
    }
    std::sort(m_breaks.begin(), m_breaks.end(), [](const BreakMark& a, const BreakMark& b) { return RowFirst(a.key, b.key); });
    m_repeats = std::move(repeats);
    SortByRow(m_repeats);
}

void QualityLayer::SetCompareCells(std::vector<TPoint> other, std::vector<TPoint> differing)
{
    m_compare = std::move(other);
    m_differing = std::move(differing);
    SortByRow(m_compare);
    SortByRow(m_differing);
}

void QualityLayer::PaintShading(QPainter& painter, const QRectF& exposed) const
{
    if (m_shaded.empty() || painter.worldTransform().m11() < SHOWN_FROM_ZOOM)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    ForEachIn(m_shaded, RangeOf(exposed), [&painter](const ShadedCell& c) {
        painter.fillRect(QRectF(c.pixel.x, c.pixel.y, 1, 1), Palette::DistanceColor(c.distance));
    });
    painter.restore();
}

// Both kinds of frame are filled as four strips in device coordinates, sized
// by the zoom: the difference frame lies along the cell's edge, the second
// raster's frame inside it with a gap, so a pixel in both rasters shows its
// cell, the compare frame within it, and, where they differ, the highlight
// around.
void QualityLayer::PaintCompare(QPainter& painter, const QRectF& exposed) const
{
    const QTransform toDevice = painter.worldTransform();
    const double zoom = toDevice.m11();
    if ((m_compare.empty() && m_differing.empty()) || zoom < SHOWN_FROM_ZOOM)
        return;
    const double edge = std::max(2.0, std::round(zoom * 0.125));
    const double inset = edge + std::max(1.0, std::round(zoom * 0.0625));
    const double pen = std::max(1.0, std::round(zoom * 0.09));
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto frame = [&painter](const QRectF& r, double width, const QColor& color) {
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), width), color);
        painter.fillRect(QRectF(r.left(), r.bottom() - width, r.width(), width), color);
        painter.fillRect(QRectF(r.left(), r.top() + width, width, r.height() - 2 * width), color);
        painter.fillRect(QRectF(r.right() - width, r.top() + width, width, r.height() - 2 * width), color);
    };
    const auto cell = [&toDevice](const TPoint& p) {
        const QRectF r = toDevice.mapRect(QRectF(p.x, p.y, 1, 1));
        return QRectF(QPointF(std::round(r.left()), std::round(r.top())), QPointF(std::round(r.right()), std::round(r.bottom())));
    };
    const PixelRange range = RangeOf(exposed);
    ForEachIn(m_compare, range, [&](const TPoint& p) {
        frame(cell(p).adjusted(inset, inset, -inset, -inset), pen, Palette::COMPARE);
    });
    ForEachIn(m_differing, range, [&](const TPoint& p) { frame(cell(p), edge, Palette::DIFFERENCE); });
    painter.restore();
}

// Sizes are in device pixels with a least size, so the marks stay in sight
// at 1x and below and grow with the cells above 8x. Breaks are found by the
// pixel under their centre, so the exposed area is widened by an arm.
void QualityLayer::PaintJoinMarks(QPainter& painter, const QRectF& exposed) const
{
    if (m_breaks.empty() && m_repeats.empty())
        return;
    const QTransform toDevice = painter.worldTransform();
    const double zoom = toDevice.m11();
    if (!(zoom > 0))
        return;
    const double arm = std::max(BREAK_ARM, zoom * 0.2);
    const double reach = (arm + BREAK_PEN + REPEAT_SYMBOL) / zoom + 1;
    const PixelRange range = RangeOf(exposed.adjusted(-reach, -reach, reach, reach));
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::BREAK_MARK, BREAK_PEN, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    if (!m_breaks.empty()) {
        const PixelRange& r = range;
        auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), TPoint{r.left, r.top},
                                      [](const BreakMark& m, const TPoint& p) { return RowFirst(m.key, p); });
        for (auto it = first; it != m_breaks.end() && it->key.y <= r.bottom; ++it) {
            if (it->key.x < r.left || it->key.x > r.right)
                continue;
            const QPointF c = toDevice.map(it->centre);
            painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
            painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
        }
    }
    if (!m_repeats.empty()) {
        if (zoom >= SHOWN_FROM_ZOOM) {
            QFont font = painter.font();
            font.setPixelSize(std::max(6, static_cast<int>(std::lround(zoom * 0.3))));
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Palette::REPEAT_MARK);
            ForEachIn(m_repeats, range, [&](const TRepeat& rep) {
                // In the cell's upper left quarter, clear of the polyline's
                // vertex and marker at its centre.
                const QRectF cell = toDevice.mapRect(QRectF(rep.pixel.x, rep.pixel.y, 1, 1));
                const QRectF box(cell.left() + zoom * 0.08, cell.top() + zoom * 0.04, cell.width() * 0.6, cell.height() * 0.42);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                                 QCoreApplication::translate("QualityLayer", "x%1").arg(rep.count));
            });
        } else {
            painter.setPen(QPen(Palette::REPEAT_MARK, BREAK_PEN));
            ForEachIn(m_repeats, range, [&](const TRepeat& rep) {
                const QPointF c = toDevice.map(QPointF(rep.pixel.x + 0.5, rep.pixel.y + 0.5));
                const double half = REPEAT_SYMBOL / 2;
                painter.drawRect(QRectF(c.x() - half, c.y() - half, REPEAT_SYMBOL, REPEAT_SYMBOL));
            });
        }
    }
    painter.restore();
}

QRect QualityLayer::LegendArea(const QRect& viewport) const
{
    if (m_shaded.empty())
        return {};
    const QSize size(188, 46);
    return QRect(QPoint(viewport.left() + LEGEND_INSET, viewport.bottom() - LEGEND_INSET - size.height() + 1), size);
}

// A white box with the scale as a bar from 0 to DISTANCE_FAR px and ticks
// under it at every half pixel, the last one marked as "and beyond".
void QualityLayer::PaintLegend(QPainter& painter, const QRect& viewport) const
{
    const QRect area = LegendArea(viewport);
    if (area.isEmpty())
        return;
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, Qt::white);
    painter.setPen(QPen(Palette::GRID, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QRect bar(area.left() + 14, area.top() + 6, area.width() - 36, 14);
    for (int x = 0; x < bar.width(); ++x)
        painter.fillRect(QRect(bar.left() + x, bar.top(), 1, bar.height()),
                         Palette::DistanceColor(Palette::DISTANCE_FAR * (x + 0.5) / bar.width()));
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    for (int tick = 0; tick <= 3; ++tick) {
        const double px = tick * 0.5;
        const int x = bar.left() + static_cast<int>(std::lround(px / Palette::DISTANCE_FAR * bar.width()));
        painter.drawLine(x, bar.bottom() + 1, x, bar.bottom() + 4);
        const QString label = tick == 3 ? QCoreApplication::translate("QualityLayer", "%1+ px").arg(px)
                                        : QString::number(px);
        const int width = metrics.horizontalAdvance(label);
        painter.drawText(QPoint(x - (tick == 3 ? 4 : width / 2), bar.bottom() + 6 + metrics.ascent()), label);
    }
    painter.restore();
}
