#pragma once

#include "AlgorithmPanel.h"
#include "GuardedApplication.h"
#include "OutlineDocument.h"
#include "OutlineExporter.h"
#include "QualityPanel.h"
#include "Session.h"
#include "StatusReadouts.h"
#include "ViewMenuActions.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QMainWindow>
#include <QPoint>
#include <QSettings>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

// The program's window: an image view with a white canvas on the left and a
// panel with the decimation step and the rotation angle on the right. A drag
// over the canvas spans a rectangle; the inscribed ellipse is rasterized,
// thinned to every N-th point and shown as a closed red polyline. On release,
// and whenever the track bar moves, it is built again from the same rectangle
// and turned about the rectangle's centre. A menu bar above the form and a
// status bar with the numbers below it; the view adds the pixel view, the
// ideal ellipse and the rubber band.
//
// The outline's state belongs to the OutlineDocument; the handlers turn the
// user's input into its operations, and every snapshot it publishes goes to
// the view, the status bar, the exports and the Algorithm panel. A drag ends
// with its release, and also when the release is lost: a move with no
// button held, a shortcut, a focus change, the window's deactivation or a
// dialog opening end it as the release would. Escape cancels a drag.
class TForm1 : public QMainWindow, public Ui::Form1 {
    Q_OBJECT

public:
    // The canvas the form shows.
    static constexpr int CANVAS_WIDTH = 1024;
    static constexpr int CANVAS_HEIGHT = 768;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The text of Help > About: the program's and Qt's versions.
    static QString AboutText();

    void FormShow(QObject* Sender);
    void PaintViewMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintViewMouseMove(QObject* Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintViewMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void trackRotateChange(QObject* Sender);

    // The outline: the ellipse, the rectangle, the drag and the history.
    OutlineDocument document;
    std::int32_t hobjOutline = 0;

    // The menus, kept so that more actions can be added to them.
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuExamples = nullptr;
    QMenu* menuHelp = nullptr;
    QAction actOpenSession;
    QAction actSaveSession;
    QAction actQuit;
    QAction actUndo;
    QAction actRedo;
    QAction actCancel;
    QAction actSetRectangle;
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
    // The "Quality" dock: the outline's measures and the ways to make it.
    std::unique_ptr<QualityPanel> panelQuality;

    // File > Export Points… and Save Image…, Edit > Copy Points and Copy
    // Image, told of every outline shown and cleared.
    std::unique_ptr<OutlineExporter> outlineExport;
    // View > Zoom to Outline, Rulers, Full Screen and Larger Text.
    std::unique_ptr<ViewMenuActions> viewActions;

    // Escape: cancels a drag, or else stops a play.
    void CancelDragOrPlay();

    // Makes the outline of `rect` exactly as a drag from its Left, Top to
    // its Right, Bottom does (then turned by the angle shown), and scrolls
    // it into view.
    void SetRectangle(const TRect& rect);

    // The Examples menu's cases: a rectangle that teaches something, with
    // the step, angle and zoom to see it by.
    struct Example {
        QString name;
        TRect rect;
        std::int32_t step;
        double degrees;
        double zoom;
    };
    static std::vector<Example> Examples();
    void OpenExample(const Example& example);

    // Opens the outline of `rect` (none without one) at `step`, turned by
    // `degrees` as the angle field holds it: made as a drag of the rectangle
    // makes it with that step and angle already set (as an example opens),
    // with `conventions` (the
    // current ones when not given): one step of the history. With `zoom`,
    // the view is zoomed to that factor centred on the outline; without it,
    // the outline is scrolled into view.
    void OpenOutline(const std::optional<TRect>& rect, std::int32_t step, double degrees,
                     std::optional<double> zoom, std::optional<OutlineConventions> conventions = std::nullopt);
    // The window as a session file keeps it, and a session put in place:
    // the switches, the outline (one step of the history) and the zoom.
    Session CurrentSession() const;
    void OpenSession(const Session& session);
    // File > Open Session and Save Session without their dialogs: nothing,
    // or the message that says why the file was not read (the window is
    // then unchanged) or not written (an earlier file is kept).
    std::optional<QString> OpenSessionFile(const QString& fileName);
    std::optional<QString> SaveSessionFile(const QString& fileName) const;
    // Shows `message` in a warning box over the window that does not wait
    // for its answer.
    void ShowSessionProblem(const QString& title, const QString& message);

    // Restores the window from `settings` (its geometry, kept on the
    // screen, its docks, the view's switches and zoom) and saves it there
    // when the window closes. Without this call the window neither reads
    // nor writes any settings.
    void RememberSettingsIn(std::unique_ptr<QSettings> settings);
    void SaveSettings(QSettings& settings) const;
    void RestoreSettings(QSettings& settings);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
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

    // Hands a snapshot of the outline to the view (outline, cells, ideal
    // ellipse, rubber band), the status bar, the exports and the panel.
    void ShowSnapshot(const OutlineSnapshot& snapshot);
    // Puts the controls at the settings of a snapshot that came back (undo,
    // redo, a cancelled drag) without reporting a change.
    void ShowSettings(const OutlineSnapshot& snapshot);
    // The angle label and its readout.
    void ShowAngle(double degrees);
    void AddOutlineObject();
    // Ends a drag whose release will not come, as the release would.
    void EndLostDrag();
    // The step field's value, read as the handlers read it (a number typed
    // but not confirmed counts).
    std::int32_t Step();
    void ResolutionChanged();
    void AngleTyped();
    void TurnToPosition(int position);
    void InspectPixel(TPoint pixel);
    void UndoStep();
    void RedoStep();
    void AlignAngleScale();
    void BuildMenus();
    void FitToScreen();
    void MakeRoomForPanel(QDockWidget& panel, bool shown);
    void ShowCursorPosition(QObject* Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    // The cursor readout for the pixel under the pointer's last position in
    // the view, after a zoom or a scroll moved the picture beneath it.
    void RefreshCursorPosition();

    // The form's content: the view and the panel, as the layout describes.
    QWidget m_content;
    StatusReadouts m_readouts;
    // The pointer's last position in the view's client coordinates, while it
    // is over the view.
    std::optional<QPoint> m_pointer;
    // Set while the step field is read, whose reading may set its value.
    bool m_readingStep = false;
    // Set while the angle field is given the angle shown, not typed.
    bool m_showingAngle = false;
    // Set by a cancelled drag: its button's release ends nothing.
    bool m_ignoreRelease = false;
    // Where the window's settings are kept, once RememberSettingsIn gave it.
    std::unique_ptr<QSettings> m_settings;
};
