#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// The application object. Qt does not let an exception cross its event loop:
// the window's handlers catch what they throw and show it here, and one that
// escapes any other event handler is caught in notify() and shown the same
// way. The program goes on running.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    using ExceptionDisplay = std::function<void(const QString& message)>;

    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception being handled; call it from a catch block. Without
    // a GuardedApplication it is written to the log.
    static void ShowCurrentException();

    // Runs the program's start-up and event loop and returns its exit code.
    // An exception escaping them is shown, and the exit code is then 1.
    static int Run(const std::function<int()>& program);

    // Replaces the message box (tests use this to see what would be shown).
    void SetExceptionDisplay(ExceptionDisplay display);

private:
    ExceptionDisplay m_display;
};
