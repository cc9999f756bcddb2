#pragma once

#include "AlgorithmPanel.h"
#include "Grapellipse.h"
#include "GuardedApplication.h"
#include "OutlineExporter.h"
#include "StatusReadouts.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <memory>

// The program's window: an image view with a white canvas on the left and a
// panel with the decimation step and the rotation angle on the right. A drag
// over the canvas spans a rectangle; the inscribed ellipse is rasterized,
// thinned to every N-th point and shown as a closed red polyline. On release,
// and whenever the track bar moves, it is built again from the same rectangle
// and turned about the rectangle's centre. A menu bar above the form and a
// status bar with the numbers below it; the view adds the pixel view, the
// ideal ellipse and the rubber band.
class TForm1 : public QMainWindow, public Ui::Form1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The text of Help > About: the program's and Qt's versions.
    static QString AboutText();

    void FormShow(QObject* Sender);
    void PaintViewMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintViewMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintViewMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void trackRotateChange(QObject* Sender);

    bool bDrawing = false;
    std::int32_t hobjOutline = 0;
    std::int32_t nStartX = 0;
    std::int32_t nStartY = 0;
    std::unique_ptr<TGrapEllipse> Ellipse;
    // The rectangle of the outline on screen, in bitmap coordinates: Left and
    // Top the drag's start, never normalised.
    TRect rcDrag{};

    // The menus, kept so that more actions can be added to them.
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuHelp = nullptr;
    QAction actQuit;
    QAction actZoomIn;
    QAction actZoomOut;
    QAction actActualSize;
    QAction actFitCanvas;
    QAction actPixelView;
    QAction actIdealEllipse;
    QAction actHowToUse;
    QAction actAbout;

    const StatusReadouts& Readouts() const { return m_readouts; }
    // The "Algorithm" dock: the decision table of the outline.
    std::unique_ptr<AlgorithmPanel> panelAlgorithm;

    // File > Export Points… and Save Image…, Edit > Copy Points and Copy
    // Image, told of every outline shown and cleared.
    std::unique_ptr<OutlineExporter> outlineExport;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Wraps a handler for a signal connection: an exception it throws is
    // shown, and stops there instead of unwinding through Qt.
    template <class... Args>
    auto Guarded(void (TForm1::*handler)(Args...))
    {
        return [this, handler](Args... args) {
            try {
                (this->*handler)(args...);
            } catch (...) {
                GuardedApplication::ShowCurrentException();
            }
        };
    }

    // Hands the exported points of the ellipse built from `rect` and turned
    // by `angle` to the view (outline, cells, ideal ellipse) and the status
    // bar.
    // `step` and `position` are the decimation step and the track bar
    // position it was made with (0 while dragging).
    void ShowOutline(const TRect& rect, double angle, std::int32_t step, int position);
    void ClearOutlineDetails();
    void AlignAngleScale();
    void BuildMenus();
    void FitToScreen();
    void ShowCursorPosition(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);

    // The form's content: the view and the panel, as the layout describes.
    QWidget m_content;
    StatusReadouts m_readouts;
};
