#include "WindowPlacement.h"

#include <algorithm>

QRect FittedGeometry(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize client = wanted.boundedTo(room).expandedTo(minimum);
    const QSize outer = client.grownBy(frame);
    // Centred; where even the minimum does not fit, the top-left corner (with
    // the title bar) stays on the screen.
    const int x = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    return QRect(QPoint(x, y), client);
}

QRect ClampedGeometry(const QRect& client, QSize minimum, const QRect& available, const QMargins& frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = client.size().boundedTo(room).expandedTo(minimum);
    const QSize outer = size.grownBy(frame);
    const QPoint frameTopLeft = client.topLeft() - QPoint(frame.left(), frame.top());
    // The frame's left or top edge at most as far as lets its other edge
    // reach the area's end, and never before the area's start.
    const int x = std::max(available.left(), std::min(frameTopLeft.x(), available.left() + available.width() - outer.width()));
    const int y = std::max(available.top(), std::min(frameTopLeft.y(), available.top() + available.height() - outer.height()));
    return QRect(QPoint(x + frame.left(), y + frame.top()), size);
}
