#include "WindowCommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The window's command line: Qt's standard options are skipped before Qt
// takes them, a missing display is found, and the program itself, run as a
// process, answers --help and --version without a display, refuses what is
// not its own in one line, and starts with Qt's options applied.
class WindowCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutQtOptions_data();
    void withoutQtOptions();
    void displayMissing_data();
    void displayMissing();
    void programAnswers_data();
    void programAnswers();
    void windowStarts_data();
    void windowStarts();

private:
    struct Run {
        int exitCode = -1;
        QStringList out;
        QStringList err;
    };
    // Runs `program` with `arguments`; `environment` holds NAME=VALUE
    // settings and -NAME removals over this process's environment.
    Run RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment) const;

    QTemporaryDir m_folder;
};

void WindowCommandLineTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QFile sheet(m_folder.filePath(QStringLiteral("red.qss")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("QStatusBar { background: red; }\n");
}

void WindowCommandLineTest::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    const QString p = QStringLiteral("ellipse-rotation");
    QTest::newRow("-reverse, not -r -e -v") << QStringList{p, "-reverse"} << QStringList{p};
    QTest::newRow("-style and its value") << QStringList{p, "-style", "Fusion", "-v"} << QStringList{p, "-v"};
    QTest::newRow("-style=Fusion") << QStringList{p, "-style=Fusion", "--help"} << QStringList{p, "--help"};
    QTest::newRow("-stylesheet FILE") << QStringList{p, "-stylesheet", "a.qss"} << QStringList{p};
    QTest::newRow("-platformtheme gtk3") << QStringList{p, "-platformtheme", "gtk3"} << QStringList{p};
    QTest::newRow("--platform with two dashes") << QStringList{p, "--platform", "offscreen"} << QStringList{p};
    QTest::newRow("a value that looks like an option")
        << QStringList{p, "-qwindowtitle", "--version", "-h"} << QStringList{p, "-h"};
    QTest::newRow("-session, -display, -geometry, -name, -title")
        << QStringList{p, "-session", "s", "-display", ":1", "-geometry", "10x10", "-name", "n", "-title", "t"}
        << QStringList{p};
    QTest::newRow("flags: -widgetcount, -nograb, -sync")
        << QStringList{p, "-widgetcount", "-nograb", "-sync", "x"} << QStringList{p, "x"};
    QTest::newRow("the program's own and strays stay")
        << QStringList{p, "--frobnicate", "file.txt", "-v"} << QStringList{p, "--frobnicate", "file.txt", "-v"};
}

void WindowCommandLineTest::withoutQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, kept);
    QCOMPARE(WindowCommandLine::WithoutQtOptions(arguments), kept);
}

void WindowCommandLineTest::displayMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("missing");
    const QString p = QStringLiteral("ellipse-rotation");
    QTest::newRow("nothing set") << QStringList{p} << QStringList{} << true;
    QTest::newRow("DISPLAY set") << QStringList{p} << QStringList{"DISPLAY=:0"} << false;
    QTest::newRow("WAYLAND_DISPLAY set") << QStringList{p} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
    QTest::newRow("-platform offscreen") << QStringList{p, "-platform", "offscreen"} << QStringList{} << false;
    QTest::newRow("QT_QPA_PLATFORM=offscreen") << QStringList{p} << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY") << QStringList{p} << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    QTest::newRow("-platform xcb with -display") << QStringList{p, "-platform", "xcb", "-display", ":1"}
                                                 << QStringList{} << false;
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QStringList{p, "-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("a list of platforms, offscreen among them")
        << QStringList{p} << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << false;
    QTest::newRow("-platform as the value of another option")
        << QStringList{p, "-qwindowtitle", "-platform", "offscreen"} << QStringList{} << true;
}

void WindowCommandLineTest::displayMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, missing);
    QProcessEnvironment env;
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QCOMPARE(WindowCommandLine::DisplayMissing(arguments, env), missing);
}

WindowCommandLineTest::Run WindowCommandLineTest::RunProgram(const QString& program, const QStringList& arguments,
                                                             const QStringList& environment) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own, so that Qt has nothing to say about it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    for (const QString& setting : environment) {
        if (setting.startsWith(u'-'))
            env.remove(setting.mid(1));
        else
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

void WindowCommandLineTest::programAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstOut");  // the start of the first line on stdout, or empty for none
    QTest::addColumn<QString>("onlyError"); // the start of the one line on stderr, or empty for none
    const QStringList offscreen{"QT_QPA_PLATFORM=offscreen"};
    const QStringList noDisplay{"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    const QString usage = QStringLiteral("Usage: ");
    const QString version = QStringLiteral("ellipse-rotation " ELLIPSE_VERSION);
    QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << offscreen << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << offscreen << 0 << version << QString();
    QTest::newRow("--help without a display") << QStringList{"--help"} << noDisplay << 0 << usage << QString();
    QTest::newRow("--version without a display") << QStringList{"--version"} << noDisplay << 0 << version << QString();
    QTest::newRow("-reverse then -v, without a display") << QStringList{"-reverse", "-v"} << noDisplay << 0 << version
                                                         << QString();
    QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << offscreen << 2 << QString()
                                       << QStringLiteral("ellipse-rotation: Unknown option 'frobnicate'");
    QTest::newRow("an unknown single-dash word") << QStringList{"-rev"} << offscreen << 2 << QString()
                                                 << QStringLiteral("ellipse-rotation: Unknown option 'rev'");
    QTest::newRow("a stray argument") << QStringList{"file.txt"} << offscreen << 2 << QString()
                                      << QStringLiteral("ellipse-rotation: Unexpected argument: file.txt");
    QTest::newRow("no display") << QStringList{} << noDisplay << 1 << QString()
                                << QStringLiteral("ellipse-rotation: no display found");
    QTest::newRow("xcb asked for, no display") << QStringList{"-platform", "xcb"} << noDisplay << 1 << QString()
                                               << QStringLiteral("ellipse-rotation: no display found");
}

void WindowCommandLineTest::programAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, firstOut);
    QFETCH(QString, onlyError);
    const Run run = RunProgram(QStringLiteral(ELLIPSE_ROTATION_PATH), arguments, environment);
    QCOMPARE(run.exitCode, exitCode);
    if (firstOut.isEmpty())
        QCOMPARE(run.out, QStringList{});
    else
        QVERIFY2(!run.out.isEmpty() && run.out.constFirst().startsWith(firstOut), qPrintable(run.out.join(u'|')));
    if (onlyError.isEmpty()) {
        QCOMPARE(run.err, QStringList{});
    } else {
        QCOMPARE(run.err.size(), 1);
        QVERIFY2(run.err.constFirst().startsWith(onlyError), qPrintable(run.err.constFirst()));
    }
}

// The start-up as main() runs it, in a probe that reports the window it made
// and closes it.
void WindowCommandLineTest::windowStarts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("report");
    const QStringList offscreen{"QT_QPA_PLATFORM=offscreen"};
    const QString sheet = m_folder.filePath(QStringLiteral("red.qss"));
    QTest::newRow("no options") << QStringList{} << offscreen
                                << QStringList{"direction left-to-right", "stylesheet none"};
    QTest::newRow("-reverse mirrors the window") << QStringList{"-reverse"} << offscreen
                                                 << QStringList{"direction right-to-left"};
    QTest::newRow("--reverse with two dashes") << QStringList{"--reverse"} << offscreen
                                               << QStringList{"direction right-to-left"};
    QTest::newRow("-qwindowtitle -v: the -v is a title, the window starts")
        << QStringList{"-qwindowtitle", "-v"} << offscreen << QStringList{"direction left-to-right"};
    QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"} << offscreen << QStringList{"style fusion"};
    QTest::newRow("-style=Fusion") << QStringList{"-style=Fusion"} << offscreen << QStringList{"style fusion"};
    QTest::newRow("-stylesheet FILE") << QStringList{"-stylesheet", sheet} << offscreen
                                      << QStringList{"stylesheet set"};
    QTest::newRow("-platformtheme with a theme not installed") << QStringList{"-platformtheme", "none-such"}
                                                               << offscreen << QStringList{"direction left-to-right"};
    QTest::newRow("-platform offscreen without a display")
        << QStringList{"-platform", "offscreen"} << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"}
        << QStringList{"direction left-to-right"};
    QTest::newRow("QT_QPA_PLATFORM=offscreen without a display")
        << QStringList{} << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"}
        << QStringList{"direction left-to-right"};
}

void WindowCommandLineTest::windowStarts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, report);
    const Run run = RunProgram(QStringLiteral(WINDOW_STARTUP_PROBE_PATH), arguments, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err.join(u'|')));
    for (const QString& line : report)
        QVERIFY2(run.out.contains(line), qPrintable(run.out.join(u'|')));
}

QTEST_GUILESS_MAIN(WindowCommandLineTest)
#include "WindowCommandLineTest.moc"
