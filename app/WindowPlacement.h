#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window first opens: the wanted client size, shrunk (not below
// `minimum`) until the window with its frame fits the screen's available
// area, and the frame centred in that area. The result is the frame's
// top-left corner with the client size, as QWidget::setGeometry takes it for
// a window not yet shown.
QRect FittedGeometry(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame);
