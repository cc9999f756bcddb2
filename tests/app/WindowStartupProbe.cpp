// The program's start-up as main() runs it, with one addition for the
// start-up tests: once the window is shown, what the command line made of it
// is printed (title, layout direction, style, style sheet, the outline and
// its zoom, a message box over the window) and the window is closed.
#include "Unit1.h"
#include "WindowProgram.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    return RunWindowProgram(argc, argv, [](QMainWindow& window) {
        std::printf("title %s\ndirection %s\nstyle %s\nstylesheet %s\n", qPrintable(window.windowTitle()),
                    window.layoutDirection() == Qt::RightToLeft ? "right-to-left" : "left-to-right",
                    qPrintable(QApplication::style()->name()),
                    qApp->styleSheet().isEmpty() ? "none" : "set");
        if (const auto* form = qobject_cast<const TForm1*>(&window)) {
            const OutlineSnapshot& snapshot = form->document.Snapshot();
            if (snapshot.request) {
                const TRect& r = snapshot.request->rect;
                std::printf("outline %d,%d,%d,%d step %d angle %.17g points %zu\n", r.Left, r.Top, r.Right,
                            r.Bottom, snapshot.step, snapshot.degrees, snapshot.shown.size());
            } else {
                std::printf("outline none\n");
            }
            std::printf("zoom %.17g\n", form->PaintView->Zoom());
            for (const QMessageBox* box : form->findChildren<QMessageBox*>())
                std::printf("message %s\n", qPrintable(box->text()));
        }
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QWidget::close);
    });
}
