/*
 * Checks the window's command line in two ways, both driven by rows from the `_data` slots. The
 * pure functions of WindowCommandLine (WithoutQtOptions, DisplayMissing, Parse, ZoomRungOf) are
 * called directly in this process, which has no GUI. The built program and a startup probe are
 * started as child processes through RunProgram, and their exit code and stdout and stderr lines
 * are compared. initTestCase runs before any row is built: it writes a stylesheet, a valid session
 * file and a cut-short one into m_folder. windowStarts_data refers to those files by path, and
 * m_folder is also the runtime folder of every child process.
 */
#include "Session.h"
#include "WindowCommandLine.h"
#include "ZoomLadder.h"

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
    void startupParsed_data();
    void startupParsed();
    void startupRefused_data();
    void startupRefused();
    void zoomRung_data();
    void zoomRung();

private:
    // Holds the result of one child run. exitCode stays -1 when the run crashed or was killed at
    // the time limit. out and err hold the output lines with empty lines dropped.
    struct Run {
        int exitCode = -1;
        QStringList out;
        QStringList err;
    };
    // Runs `program` with `arguments`; `environment` holds NAME=VALUE
    // settings and -NAME removals over this process's environment.
    Run RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment) const;

    // Lives as long as the test object, so the files written by initTestCase stay until the last
    // row has run.
    QTemporaryDir m_folder;
};

// QtTest calls this before any test's `_data` slot, so the paths built in windowStarts_data
// already exist when the rows run.
void WindowCommandLineTest::initTestCase()
{
    // If the temporary folder could not be made, every file path below would be wrong, so the test
    // stops here.
    QVERIFY(m_folder.isValid());
    QFile sheet(m_folder.filePath(QStringLiteral("red.qss")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    // Any valid rule will do; windowStarts only checks that the probe reports "stylesheet set".
    sheet.write("QStatusBar { background: red; }\n");
    sheet.close();
    // These values come back in the "a session file" row of windowStarts as "outline 0,0,16,12
    // step 2 angle 7.25 points 22" and "zoom 16".
    Session session;
    session.rect = TRect{0, 0, 16, 12};
    session.step = 2;
    session.degrees = 7.25;
    session.zoom = 16;
    // Write's result is read as false on success, so anything else fails the setup.
    QVERIFY(!session.Write(m_folder.filePath(QStringLiteral("good.ellipse-session"))));
    QFile bad(m_folder.filePath(QStringLiteral("bad.ellipse-session")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Keeps only the first 40 characters of the JSON, so the file ends inside the text; the "bad
    // session file" row expects the message about an unterminated string at byte 41. The QFile
    // destructor closes and flushes the file when the function returns.
    bad.write(session.ToJson().left(40));
}

void WindowCommandLineTest::withoutQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    const QString p = QStringLiteral("ellipse-rotation");
    // -reverse is one Qt option removed whole; it is not read as the short flags -r, -e and -v.
    QTest::newRow("-reverse, not -r -e -v") << QStringList{p, "-reverse"} << QStringList{p};
    // -style takes the next argument as its value, so "Fusion" goes too, while the program's own
    // -v stays.
    QTest::newRow("-style and its value") << QStringList{p, "-style", "Fusion", "-v"} << QStringList{p, "-v"};
    QTest::newRow("-style=Fusion") << QStringList{p, "-style=Fusion", "--help"} << QStringList{p, "--help"};
    QTest::newRow("-stylesheet FILE") << QStringList{p, "-stylesheet", "a.qss"} << QStringList{p};
    QTest::newRow("-platformtheme gtk3") << QStringList{p, "-platformtheme", "gtk3"} << QStringList{p};
    QTest::newRow("--platform with two dashes") << QStringList{p, "--platform", "offscreen"} << QStringList{p};
    // The value after -qwindowtitle is consumed even though it looks like --version; only -h is
    // left for the program.
    QTest::newRow("a value that looks like an option")
        << QStringList{p, "-qwindowtitle", "--version", "-h"} << QStringList{p, "-h"};
    QTest::newRow("-session, -display, -geometry, -name, -title")
        << QStringList{p, "-session", "s", "-display", ":1", "-geometry", "10x10", "-name", "n", "-title", "t"}
        << QStringList{p};
    // These Qt flags take no value, so the "x" that follows them is kept.
    QTest::newRow("flags: -widgetcount, -nograb, -sync")
        << QStringList{p, "-widgetcount", "-nograb", "-sync", "x"} << QStringList{p, "x"};
    // Options the program does not know are left in place for its own parser, which refuses them
    // later.
    QTest::newRow("the program's own and strays stay")
        << QStringList{p, "--frobnicate", "file.txt", "-v"} << QStringList{p, "--frobnicate", "file.txt", "-v"};
}

void WindowCommandLineTest::withoutQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, kept);
    QCOMPARE(WindowCommandLine::WithoutQtOptions(arguments), kept);
}

// Each row gives the arguments, the environment settings and whether no display can be found.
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
    // Naming xcb is not enough; without DISPLAY the display counts as missing.
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY") << QStringList{p} << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    QTest::newRow("-platform xcb with -display") << QStringList{p, "-platform", "xcb", "-display", ":1"}
                                                 << QStringList{} << false;
    // The -platform argument decides over QT_QPA_PLATFORM, so offscreen in the environment does
    // not help here.
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << QStringList{p, "-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    // A semicolon-separated list of platforms counts as usable when offscreen is among them.
    QTest::newRow("a list of platforms, offscreen among them")
        << QStringList{p} << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << false;
    // "-platform" here is the value of -qwindowtitle, so it selects nothing.
    QTest::newRow("-platform as the value of another option")
        << QStringList{p, "-qwindowtitle", "-platform", "offscreen"} << QStringList{} << true;
}

void WindowCommandLineTest::displayMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, missing);
    // The environment starts empty, so no variable of the machine running the test can change the
    // answer.
    QProcessEnvironment env;
    // section splits at the first '=' only, so a value that contains '=' is kept whole.
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QCOMPARE(WindowCommandLine::DisplayMissing(arguments, env), missing);
}

// Blocks until the child finishes or 60 seconds pass.
WindowCommandLineTest::Run WindowCommandLineTest::RunProgram(const QString& program, const QStringList& arguments,
                                                             const QStringList& environment) const
{
    // Starts from this process's environment so the child finds its libraries and plugins; the
    // settings below then override it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own, so that Qt has nothing to say about it,
    // and settings of its own, empty, as on a first start.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    // This folder is removed when RunProgram returns, which is only after the child has finished
    // or been killed.
    const QTemporaryDir config;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // A setting such as "-DISPLAY" removes the variable; the noDisplay rows use this to leave the
    // child without any display.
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
    // On timeout the child is killed and waited for, so the QProcess is not destroyed while it
    // still runs. The returned run keeps exitCode -1 and no output, which fails the row's exit
    // code check.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash counts as -1, the same as a timeout, so no row can pass on it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // SkipEmptyParts drops the empty piece after the final newline, so a single message gives a
    // list of exactly one line.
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
    // Removing all three variables leaves the program with no display; --help and --version must
    // still answer.
    const QStringList noDisplay{"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};
    const QString usage = QStringLiteral("Usage: ");
    // ELLIPSE_VERSION must be a string literal from the build, since it is joined to the text by
    // literal concatenation.
    const QString version = QStringLiteral("ellipse-rotation " ELLIPSE_VERSION);
    QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << offscreen << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << offscreen << 0 << version << QString();
    QTest::newRow("--help without a display") << QStringList{"--help"} << noDisplay << 0 << usage << QString();
    QTest::newRow("--version without a display") << QStringList{"--version"} << noDisplay << 0 << version << QString();
    // -reverse is skipped as a Qt option first; then -v is answered without a display.
    QTest::newRow("-reverse then -v, without a display") << QStringList{"-reverse", "-v"} << noDisplay << 0 << version
                                                         << QString();
    // Refusals of arguments exit with 2. The missing display below exits with 1.
    QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << offscreen << 2 << QString()
                                       << QStringLiteral("ellipse-rotation: Unknown option 'frobnicate'");
    QTest::newRow("an unknown single-dash word") << QStringList{"-rev"} << offscreen << 2 << QString()
                                                 << QStringLiteral("ellipse-rotation: Unknown option 'rev'");
    QTest::newRow("a second file") << QStringList{"a.ellipse-session", "file.txt"} << offscreen << 2 << QString()
                                   << QStringLiteral("ellipse-rotation: Unexpected argument: file.txt");
    // The startup options: each refusal one line, exit code 2, no window.
    const auto refused = [&offscreen](const char* name, const QStringList& arguments, const QString& line) {
        QTest::newRow(name) << arguments << offscreen << 2 << QString() << QStringLiteral("ellipse-rotation: ") + line;
    };
    refused("--step without --rect", {"--step", "3"}, "--step needs --rect");
    refused("--angle without --rect", {"--angle", "30"}, "--angle needs --rect");
    refused("--zoom without --rect", {"--zoom", "8"}, "--zoom needs --rect");
    refused("--rect of three numbers", {"--rect", "0,0,16"}, "--rect 0,0,16 is not four whole numbers");
    refused("--rect with a word", {"--rect", "0,0,16,twelve"}, "--rect 0,0,16,twelve is not four whole numbers");
    // 2147483648 is one past the largest 32-bit int, so the value is refused as a number before
    // any check of the rectangle.
    refused("--rect past int32", {"--rect", "0,0,2147483648,12"}, "--rect 0,0,2147483648,12 is not four");
    // Left and Right are both 5, which leaves a width of zero.
    refused("--rect without width", {"--rect", "5,0,5,12"}, "--rect 5,0,5,12: The rectangle has no width");
    refused("--rect with a radius too large", {"--rect", "0,0,4000000,12"}, "--rect 0,0,4000000,12: A radius");
    refused("--rect without a value", {"--rect"}, "Missing value after '--rect'");
    refused("--step 0", {"--rect", "0,0,16,12", "--step", "0"}, "--step 0 is not a whole number from 1 to 30");
    refused("--step 31", {"--rect", "0,0,16,12", "--step", "31"}, "--step 31 is not a whole number from 1 to 30");
    // The step must be whole; 2.5 is refused even though it lies between 1 and 30.
    refused("--step 2.5", {"--rect", "0,0,16,12", "--step", "2.5"}, "--step 2.5 is not a whole number");
    refused("--angle -1", {"--rect", "0,0,16,12", "--angle", "-1"}, "--angle -1 is not a number of degrees");
    refused("--angle 180.5", {"--rect", "0,0,16,12", "--angle", "180.5"}, "--angle 180.5 is not a number");
    refused("--angle inf", {"--rect", "0,0,16,12", "--angle", "inf"}, "--angle inf is not a number of degrees");
    refused("--angle nan", {"--rect", "0,0,16,12", "--angle", "nan"}, "--angle nan is not a number of degrees");
    // Only values on ZoomLadder are accepted: 7 lies between rungs and 64 is past the top.
    refused("--zoom 7, not a rung", {"--rect", "0,0,16,12", "--zoom", "7"}, "--zoom 7 is not a rung");
    refused("--zoom 64, past the ladder", {"--rect", "0,0,16,12", "--zoom", "64"}, "--zoom 64 is not a rung");
    refused("--zoom 1/0", {"--rect", "0,0,16,12", "--zoom", "1/0"}, "--zoom 1/0 is not a rung");
    refused("--rect and a session file", {"--rect", "0,0,16,12", "a.ellipse-session"},
            "Give either --rect or a session file");
    // With no display and no option that ends the program early, it stops with exit code 1 and
    // this one line.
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
    // An empty expectation means the program must write nothing at all to stdout.
    if (firstOut.isEmpty())
        QCOMPARE(run.out, QStringList{});
    else
        QVERIFY2(!run.out.isEmpty() && run.out.constFirst().startsWith(firstOut), qPrintable(run.out.join(u'|')));
    // When an error is expected, it must be the only line on stderr.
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
    // The file written by initTestCase; it exists by the time these rows run.
    const QString sheet = m_folder.filePath(QStringLiteral("red.qss"));
    QTest::newRow("no options") << QStringList{} << offscreen
                                << QStringList{"direction left-to-right", "stylesheet none"};
    QTest::newRow("-reverse mirrors the window") << QStringList{"-reverse"} << offscreen
                                                 << QStringList{"direction right-to-left"};
    QTest::newRow("--reverse with two dashes") << QStringList{"--reverse"} << offscreen
                                               << QStringList{"direction right-to-left"};
    // -qwindowtitle consumes the -v as its value, so the program starts the window instead of
    // printing its version.
    QTest::newRow("-qwindowtitle -v: the -v is a title, the window starts")
        << QStringList{"-qwindowtitle", "-v"} << offscreen << QStringList{"direction left-to-right"};
    QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"} << offscreen << QStringList{"style fusion"};
    QTest::newRow("-style=Fusion") << QStringList{"-style=Fusion"} << offscreen << QStringList{"style fusion"};
    QTest::newRow("-stylesheet FILE") << QStringList{"-stylesheet", sheet} << offscreen
                                      << QStringList{"stylesheet set"};
    // A theme that cannot be loaded does not stop the start.
    QTest::newRow("-platformtheme with a theme not installed") << QStringList{"-platformtheme", "none-such"}
                                                               << offscreen << QStringList{"direction left-to-right"};
    QTest::newRow("-platform offscreen without a display")
        << QStringList{"-platform", "offscreen"} << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"}
        << QStringList{"direction left-to-right"};
    QTest::newRow("QT_QPA_PLATFORM=offscreen without a display")
        << QStringList{} << QStringList{"-DISPLAY", "-WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"}
        << QStringList{"direction left-to-right"};
    // The outline the options open (the textbook ellipse has 44 points).
    QTest::newRow("no options: no outline, 100%") << QStringList{} << offscreen << QStringList{"outline none", "zoom 1"};
    // Every line in a row's report must appear in the probe's output, in any order; other lines
    // may appear too.
    QTest::newRow("--rect 0,0,16,12 --step 1 --angle 0 --zoom 32")
        << QStringList{"--rect", "0,0,16,12", "--step", "1", "--angle", "0", "--zoom", "32"} << offscreen
        << QStringList{"outline 0,0,16,12 step 1 angle 0 points 44", "zoom 32"};
    // The option=value form works for both options, and a percentage such as 800% gives the rung
    // 8.
    QTest::newRow("--rect=-19600,100,20400,20100 --zoom=800%")
        << QStringList{"--rect=-19600,100,20400,20100", "--zoom=800%"} << offscreen
        << QStringList{"zoom 8"};
    // An argument that follows --rect is taken as its value even when it begins with '-'.
    QTest::newRow("--rect with a negative first value as the next argument")
        << QStringList{"--rect", "-20,-10,20,10", "--zoom", "1/16"} << offscreen
        << QStringList{"zoom 0.0625"};
    QTest::newRow("--angle 12.5 --step 3 --zoom 0.5") << QStringList{"--rect", "100,100,300,200", "--angle", "12.5",
                                                                     "--step", "3", "--zoom", "0.5"}
                                                      << offscreen << QStringList{"zoom 0.5"};
    QTest::newRow("a session file") << QStringList{m_folder.filePath("good.ellipse-session")} << offscreen
                                    << QStringList{"outline 0,0,16,12 step 2 angle 7.25 points 22", "zoom 16"};
    // A bad file does not stop the start; the window opens empty and shows the message.
    QTest::newRow("a bad session file: an empty window and the message")
        << QStringList{m_folder.filePath("bad.ellipse-session")} << offscreen
        << QStringList{"outline none",
                       "message \"bad.ellipse-session\" cannot be opened: The file is not valid JSON (unterminated "
                       "string at byte 41); it may be cut short."};
    QTest::newRow("a missing session file") << QStringList{m_folder.filePath("none.ellipse-session")} << offscreen
                                            << QStringList{"outline none",
                                                           "message Cannot read \"none.ellipse-session\": No such "
                                                           "file or directory"};
}

void WindowCommandLineTest::windowStarts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, report);
    // WINDOW_STARTUP_PROBE_PATH comes from the build, like ELLIPSE_ROTATION_PATH above.
    const Run run = RunProgram(QStringLiteral(WINDOW_STARTUP_PROBE_PATH), arguments, environment);
    // On failure the probe's stderr is shown with its lines joined by '|'.
    QVERIFY2(run.exitCode == 0, qPrintable(run.err.join(u'|')));
    for (const QString& line : report)
        QVERIFY2(run.out.contains(line), qPrintable(run.out.join(u'|')));
}

// The options' parsing as a function: what the window is to open.
void WindowCommandLineTest::startupParsed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rect"); // "L,T,R,B", or empty for no outline
    QTest::addColumn<int>("step");     // 0: not given
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("zoom"); // 0: not given
    QTest::addColumn<QString>("file");
    const QString p = QStringLiteral("ellipse-rotation");
    QTest::newRow("nothing") << QStringList{p} << "" << 0 << 0.0 << 0.0 << "";
    QTest::newRow("--rect only") << QStringList{p, "--rect", "0,0,16,12"} << "0,0,16,12" << 0 << 0.0 << 0.0 << "";
    // The rectangle is kept as given even with Left greater than Right. The zoom as a fraction
    // 1/12 matches the double 1.0 / 12 exactly.
    QTest::newRow("all four, zoom as a fraction")
        << QStringList{p, "--rect", "300,200,100,100", "--step", "30", "--angle", "179.9999", "--zoom", "1/12"}
        << "300,200,100,100" << 30 << 179.9999 << 1.0 / 12 << "";
    // Single-dash words are accepted, and spaces inside the rectangle are dropped, so "1, 2, 33,
    // 44" reads as 1,2,33,44. 180 is accepted as an angle while 180.5 is refused, and 2400% gives
    // 24.
    QTest::newRow("single-dash words and spaces in the rectangle")
        << QStringList{p, "-rect", "1, 2, 33, 44", "-angle", "180", "-zoom", "2400%"} << "1,2,33,44" << 0 << 180.0
        << 24.0 << "";
    QTest::newRow("a session file") << QStringList{p, "my.ellipse-session"} << "" << 0 << 0.0 << 0.0
                                    << "my.ellipse-session";
}

void WindowCommandLineTest::startupParsed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rect);
    QFETCH(int, step);
    QFETCH(double, degrees);
    QFETCH(double, zoom);
    QFETCH(QString, file);
    WindowCommandLine commandLine;
    // Parse returns either the Startup to open or a refusal text.
    const auto parsed = commandLine.Parse(arguments);
    const QString* refusal = std::get_if<QString>(&parsed);
    // A refused row prints the refusal, which tells why parsing failed.
    QVERIFY2(refusal == nullptr, qPrintable(refusal != nullptr ? *refusal : QString()));
    const WindowCommandLine::Startup& startup = std::get<WindowCommandLine::Startup>(parsed);
    QCOMPARE(startup.sessionFile.value_or(QString()), file);
    QCOMPARE(startup.outline.has_value(), !rect.isEmpty());
    // Without an outline there are no step, angle or zoom fields to check.
    if (!startup.outline)
        return;
    const TRect& r = startup.outline->rect;
    // The rectangle is compared as text, so a row writes it exactly as the column's comment gives
    // it.
    QCOMPARE(QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom), rect);
    // value_or(0) turns "not given" into the 0 that the columns use for it.
    QCOMPARE(startup.outline->step.value_or(0), step);
    // degrees is not optional and is compared directly; rows without --angle expect 0.
    QCOMPARE(startup.outline->degrees, degrees);
    QCOMPARE(startup.outline->zoom.value_or(0), zoom);
}

// Every refusal is one line without a line break, which names the option.
void WindowCommandLineTest::startupRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    const QString p = QStringLiteral("ellipse-rotation");
    QTest::newRow("--step without --rect") << QStringList{p, "--step", "2"} << "--step";
    QTest::newRow("--rect of five numbers") << QStringList{p, "--rect", "1,2,3,4,5"} << "--rect";
    QTest::newRow("--rect empty") << QStringList{p, "--rect", ""} << "--rect";
    // The four numbers fit in an int, but the outline they give does not, so the refusal still
    // names --rect.
    QTest::newRow("--rect whose outline leaves the plane")
        << QStringList{p, "--rect", "-2147483643,0,-2147483648,10"} << "--rect";
    QTest::newRow("--step -1") << QStringList{p, "--rect", "0,0,16,12", "--step", "-1"} << "--step";
    // 1e400 is beyond the range of a double, so it cannot be taken as a finite angle.
    QTest::newRow("--angle 1e400") << QStringList{p, "--rect", "0,0,16,12", "--angle", "1e400"} << "--angle";
    QTest::newRow("--angle empty") << QStringList{p, "--rect", "0,0,16,12", "--angle", ""} << "--angle";
    // Without the % sign, 800 is read as a factor, which is past the top of the ladder.
    QTest::newRow("--zoom 800 (a percentage without %)") << QStringList{p, "--rect", "0,0,16,12", "--zoom", "800"}
                                                         << "--zoom";
    QTest::newRow("--zoom 1/16/2") << QStringList{p, "--rect", "0,0,16,12", "--zoom", "1/16/2"} << "--zoom";
}

void WindowCommandLineTest::startupRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    WindowCommandLine commandLine;
    const auto parsed = commandLine.Parse(arguments);
    QVERIFY(std::holds_alternative<QString>(parsed));
    const QString& refusal = std::get<QString>(parsed);
    // The refusal must begin with the option's own name and hold no line break.
    QVERIFY2(refusal.startsWith(option) && !refusal.contains(u'\n'), qPrintable(refusal));
}

void WindowCommandLineTest::zoomRung_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("rung"); // 0: none
    // Each rung gets two rows. The factor is written with 17 significant digits, so it reads back
    // as the same double. The percentage is written with 6 digits and a '%', so the rung 2/3 gives
    // "66.6667%" and must still match.
    for (const double factor : ZoomLadder::FACTORS) {
        QTest::addRow("the rung %g as a factor", factor) << QString::number(factor, 'g', 17) << factor;
        QTest::addRow("the rung %g as a percentage", factor) << QString::number(factor * 100, 'g', 6) + u'%'
                                                             << factor;
    }
    QTest::newRow("1/16") << "1/16" << 1.0 / 16;
    QTest::newRow("2/3") << "2/3" << 2.0 / 3;
    // A percentage rounded further than above still finds the rung 2/3.
    QTest::newRow("66.67%") << "66.67%" << 2.0 / 3;
    QTest::newRow("800%") << "800%" << 8.0;
    // A value between two rungs is not moved to the nearer one; it gets no rung at all.
    QTest::newRow("5: between 4 and 6") << "5" << 0.0;
    QTest::newRow("1/32: below the ladder") << "1/32" << 0.0;
    QTest::newRow("48: above the ladder") << "48" << 0.0;
    // Zero, negative numbers, a unit other than % and a bare or empty text give no rung.
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("-8") << "-8" << 0.0;
    QTest::newRow("8x") << "8x" << 0.0;
    QTest::newRow("%") << "%" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void WindowCommandLineTest::zoomRung()
{
    QFETCH(QString, text);
    QFETCH(double, rung);
    // value_or(0) maps "no rung" to the column's 0.
    QCOMPARE(WindowCommandLine::ZoomRungOf(text).value_or(0), rung);
}

// The test itself needs no GUI; the window is started only inside the child processes.
QTEST_GUILESS_MAIN(WindowCommandLineTest)
#include "WindowCommandLineTest.moc"
