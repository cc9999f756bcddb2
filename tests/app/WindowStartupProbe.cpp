// The program's start-up as main() runs it, with one addition for the
// start-up tests: once the window is shown, what the command line made of it
// is printed (title, layout direction, style, style sheet) and the window is closed.
#include "WindowProgram.h"

#include <QApplication>
#include <QMainWindow>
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
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QWidget::close);
    });
}
