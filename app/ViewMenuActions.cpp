#include "ViewMenuActions.h"

#include "VectorImageView.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <utility>

ViewMenuActions::ViewMenuActions(QMainWindow& window, VectorImageView& view, const OutlineDocument& document)
    : actZoomToOutline(tr("Zoom &to Outline"))
    , actRulers(tr("&Rulers"))
    , actFullScreen(tr("F&ull Screen"))
    , actLargerText(tr("&Larger Text"))
    , m_window(window)
    , m_view(view)
    , m_document(document)
{
    // Ctrl+9 sits beside Ctrl+0 (Actual Size), as in other image programs.
    actZoomToOutline.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    actRulers.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // The platform's key for full screen, and F11 where that is not it.
    QList<QKeySequence> fullScreenKeys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (!fullScreenKeys.contains(QKeySequence(Qt::Key_F11)))
        fullScreenKeys.append(QKeySequence(Qt::Key_F11));
    actFullScreen.setShortcuts(fullScreenKeys);
    actLargerText.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    for (QAction* action : {&actRulers, &actFullScreen, &actLargerText})
        action->setCheckable(true);
    actRulers.setChecked(m_view.RulersShown());
    actFullScreen.setChecked(m_window.isFullScreen());
    // Full screen hides the menu bar on some platforms: the keys stay with
    // the window.
    m_window.addAction(&actFullScreen);
    connect(&actZoomToOutline, &QAction::triggered, this, &ViewMenuActions::ZoomToOutline);
    connect(&actRulers, &QAction::toggled, &m_view, &VectorImageView::SetRulersShown);
    connect(&actFullScreen, &QAction::toggled, this, &ViewMenuActions::SetFullScreen);
    connect(&actLargerText, &QAction::toggled, this, &ViewMenuActions::SetLargerText);
    m_window.installEventFilter(this);
    OutlineChanged(m_document.Snapshot());
}

ViewMenuActions::~ViewMenuActions()
{
    m_window.removeEventFilter(this);
    m_window.removeAction(&actFullScreen);
    SetLargerText(false);
}

void ViewMenuActions::AddToMenu(QMenu& viewMenu, QAction* afterZoom)
{
    const QList<QAction*> actions = viewMenu.actions();
    const qsizetype at = actions.indexOf(afterZoom);
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    viewMenu.insertAction(before, &actZoomToOutline);
    viewMenu.addSeparator();
    viewMenu.addActions({&actRulers, &actFullScreen, &actLargerText});
}

void ViewMenuActions::OutlineChanged(const OutlineSnapshot& snapshot)
{
    actZoomToOutline.setEnabled(!OutlineArea(snapshot).isEmpty());
}

QRectF ViewMenuActions::OutlineArea(const OutlineSnapshot& snapshot)
{
    if (!snapshot.request || snapshot.all.empty())
        return {};
    const auto [left, right] = std::minmax_element(snapshot.all.begin(), snapshot.all.end(),
                                                   [](const TPoint& a, const TPoint& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(snapshot.all.begin(), snapshot.all.end(),
                                                   [](const TPoint& a, const TPoint& b) { return a.y < b.y; });
    // In double: the far edge is one past the last pixel, which int32 may
    // not hold.
    return QRectF(QPointF(left->x, top->y), QPointF(static_cast<double>(right->x) + 1, static_cast<double>(bottom->y) + 1));
}

void ViewMenuActions::ZoomToOutline()
{
    const QRectF area = OutlineArea(m_document.Snapshot());
    if (!area.isEmpty())
        m_view.ZoomToArea(area);
}

void ViewMenuActions::SetFullScreen(bool on)
{
    if (on == m_window.isFullScreen())
        return;
    if (on) {
        m_wasMaximized = m_window.isMaximized();
        m_window.showFullScreen();
    } else if (m_wasMaximized) {
        m_window.showMaximized();
    } else {
        m_window.showNormal();
    }
}

// The check follows the window's state, whoever changed it (the window
// manager, a key of the platform), without switching it again.
bool ViewMenuActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WindowStateChange
        && actFullScreen.isChecked() != m_window.isFullScreen()) {
        const QSignalBlocker blocker(&actFullScreen);
        actFullScreen.setChecked(m_window.isFullScreen());
    }
    return QObject::eventFilter(watched, event);
}

QFont ViewMenuActions::ScaledFont(QFont font, double factor)
{
    const auto scaled = [factor](double size) { return std::clamp(size * factor, 1.0, 4096.0); };
    if (font.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(std::lround(scaled(font.pixelSize()))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(scaled(font.pointSizeF()));
    return font;
}

// The window sets a font of its own, which its children (the panels, the
// status bar, the view) inherit; menus and dialogs take the application's,
// or the platform's font for their class where it has one. All are scaled
// from the fonts found when the text was made larger, and those are put
// back as they were.
void ViewMenuActions::SetLargerText(bool on)
{
    if (on && !m_applicationFont) {
        m_applicationFont = QApplication::font();
        m_windowFont = m_window.font();
        for (const char* name : {"QMenu", "QMenuBar", "QTipLabel", "QHeaderView", "QMessageBoxLabel", "QStatusBar",
                                 "QDockWidgetTitle", "QAbstractItemView", "QComboMenuItem", "QPushButton"}) {
            const QFont font = QApplication::font(name);
            if (font != *m_applicationFont)
                m_classFonts.emplace_back(name, font);
        }
        QApplication::setFont(ScaledFont(*m_applicationFont, TEXT_SCALE));
        for (const auto& [name, font] : m_classFonts)
            QApplication::setFont(ScaledFont(font, TEXT_SCALE), name);
        m_window.setFont(ScaledFont(*m_windowFont, TEXT_SCALE));
    } else if (!on && m_applicationFont) {
        QApplication::setFont(*std::exchange(m_applicationFont, std::nullopt));
        for (const auto& [name, font] : m_classFonts)
            QApplication::setFont(font, name);
        m_classFonts.clear();
        m_window.setFont(*std::exchange(m_windowFont, std::nullopt));
    }
}
