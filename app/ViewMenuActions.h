#pragma once

#include "OutlineDocument.h"

#include <QAction>
#include <QFont>
#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class QMainWindow;
class QMenu;
class VectorImageView;

// The View menu's entries for looking at the outline and for showing the
// window to others: Zoom to Outline, Rulers, Full Screen and Larger Text.
//
// Zoom to Outline fits the box of the outline's pixels (every rasterized
// point, as the pixel view's cells cover them) into the view at a rung of
// the zoom ladder, centred; it is enabled only while there is an outline.
// Rulers switches the view's rulers (on by default). Full Screen follows the
// window's state also when something else changes it, and coming back
// restores a maximized window maximized. Larger Text scales the application's
// font (menus, dialogs) and the window's (status bar, panels, the view's
// zoom hint and rulers) by TEXT_SCALE, and puts back the fonts it found when
// turned off or when this object goes.
class ViewMenuActions : public QObject {
    Q_OBJECT

public:
    static constexpr double TEXT_SCALE = 1.5;

    ViewMenuActions(QMainWindow& window, VectorImageView& view, const OutlineDocument& document);
    ~ViewMenuActions() override;

    ViewMenuActions(const ViewMenuActions&) = delete;
    ViewMenuActions& operator=(const ViewMenuActions&) = delete;

    // Zoom to Outline after the zoom entries of `viewMenu`, the switches at
    // its end.
    void AddToMenu(QMenu& viewMenu, QAction* afterZoom);

    // The document published a new snapshot.
    void OutlineChanged(const OutlineSnapshot& snapshot);

    // The box of an outline's pixels in bitmap coordinates (each point
    // covering its whole pixel); empty without points.
    static QRectF OutlineArea(const OutlineSnapshot& snapshot);
    // `font` with its size (in pixels or points, whichever it is given in)
    // times `factor`, at least 1.
    static QFont ScaledFont(QFont font, double factor);

    QAction actZoomToOutline;
    QAction actRulers;
    QAction actFullScreen;
    QAction actLargerText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ZoomToOutline();
    void SetFullScreen(bool on);
    void SetLargerText(bool on);

    QMainWindow& m_window;
    VectorImageView& m_view;
    const OutlineDocument& m_document;
    // Whether the window was maximized when it went full screen.
    bool m_wasMaximized = false;
    // The fonts before Larger Text, while it is on.
    std::optional<QFont> m_applicationFont;
    std::optional<QFont> m_windowFont;
    // The platform's fonts for classes of widgets (menus, headers, tool
    // tips) that differ from the application's, before Larger Text.
    std::vector<std::pair<const char*, QFont>> m_classFonts;
};
