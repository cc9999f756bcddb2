#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window first opens: the wanted client size, shrunk (not below
// `minimum`) until the window with its frame fits the screen's available
// area, and the frame centred in that area. The result is the frame's
// top-left corner (for QWidget::move) with the client size (for resize).
QRect FittedGeometry(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame);

// Where a window with a remembered geometry opens: the client rectangle
// `client` shrunk (not below `minimum`) until the window with its frame fits
// the available area, and moved by as little as it takes into that area.
// Where even the minimum does not fit, the top-left corner (with the title
// bar) stays on the screen.
QRect ClampedGeometry(const QRect& client, QSize minimum, const QRect& available, const QMargins& frame);
