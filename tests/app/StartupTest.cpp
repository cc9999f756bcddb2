/*
 * Runs a window start-up through GuardedApplication::Run, throwing a different failure on each
 * row, and checks the exit code and the messages the exception display received. main installs the
 * display as a lambda that appends to shownErrors, so each row clears the list before running.
 */
#include "GuardedApplication.h"
#include "Unit1.h"

#include <QTimer>
#include <QtTest>

#include <new>
#include <stdexcept>

// The exit code of the program's start-up and event loop as main() runs
// them, and what is shown when they fail.
class StartupTest : public QObject {
    Q_OBJECT

public:
    QStringList shownErrors;

private slots:
    void exitCode_data();
    void exitCode();
};

void StartupTest::exitCode_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shown");
    // With no failure, a zero-delay timer closes the window, so exec returns by itself with 0.
    QTest::newRow("window opened and closed") << QString() << 0 << QStringList{};
    QTest::newRow("out of memory") << QStringLiteral("bad_alloc") << 1
                                   << QStringList{QStringLiteral("Out of memory.")};
    QTest::newRow("standard exception") << QStringLiteral("runtime_error") << 1
                                        << QStringList{QStringLiteral("no window")};
    QTest::newRow("any other thrown object") << QStringLiteral("int") << 1
                                             << QStringList{QStringLiteral("An unexpected error occurred.")};
}

void StartupTest::exitCode()
{
    QFETCH(QString, failure);
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    shownErrors.clear();
    // The lambda plays the part of main(): the window lives on its stack, so a throw destroys it
    // before Run reports the error.
    const int exit = GuardedApplication::Run([&failure] {
        TForm1 Form1;
        Form1.show();
        if (failure == QStringLiteral("bad_alloc"))
            throw std::bad_alloc();
        if (failure == QStringLiteral("runtime_error"))
            throw std::runtime_error("no window");
        if (failure == QStringLiteral("int"))
            throw 7;
        QTimer::singleShot(0, &Form1, &QWidget::close);
        return GuardedApplication::exec();
    });
    QCOMPARE(exit, code);
    QCOMPARE(shownErrors, shown);
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    StartupTest test;
    // Messages are collected instead of shown, so the test can compare them.
    app.SetExceptionDisplay([&test](const QString& message) { test.shownErrors.append(message); });
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
