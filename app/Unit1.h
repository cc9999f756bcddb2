#pragma once

#include "Grapellipse.h"
#include "GuardedApplication.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <cstdint>
#include <memory>

// The program's window: an image view with a white canvas on the left and a
// panel with the decimation step and the rotation angle on the right. A drag
// over the canvas spans a rectangle; the inscribed ellipse is rasterized,
// thinned to every N-th point and shown as a closed red polyline. On release,
// and whenever the track bar moves, it is built again from the same rectangle
// and turned about the rectangle's centre.
class TForm1 : public QWidget, public Ui::Form1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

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

protected:
    void showEvent(QShowEvent* event) override;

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

    void ShowOutline();
    void AlignAngleScale();
};
