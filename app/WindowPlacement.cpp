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
