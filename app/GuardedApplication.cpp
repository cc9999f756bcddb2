/*
 * Routes any exception that escapes an event handler or the program to one display: notify() and
 * Run() catch it and call ShowCurrentException(), which picks a message by the exception's type
 * and hands it to m_display, a critical message box until SetExceptionDisplay replaces it.
 */
#include "GuardedApplication.h"

#include <QMessageBox>

#include <exception>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_display([](const QString& message) {
        QMessageBox::critical(activeWindow(), tr("Ellipse rotation"), message);
    })
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        // False tells Qt the event was not handled; the event loop keeps running.
        return false;
    }
}

void GuardedApplication::ShowCurrentException()
{
    QString message;
    try {
        // Rethrowing the exception in flight lets the catch clauses below sort it by type; called
        // outside a catch block, this would end the program through std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        message = tr("Out of memory.");
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = tr("An unexpected error occurred.");
    }
    if (auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance()))
        app->m_display(message);
    else
        qWarning("%s", qPrintable(message));
}

int GuardedApplication::Run(const std::function<int()>& program)
{
    try {
        return program();
    } catch (...) {
        ShowCurrentException();
        return 1;
    }
}

void GuardedApplication::SetExceptionDisplay(ExceptionDisplay display)
{
    m_display = std::move(display);
}
