#pragma once

#include "GrapTypes.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

// The command line of the ellipse-rotation window. It is read in three
// passes. Before the window system is touched: --help and --version (also
// -h, -? and -v) are answered, as they need no display, with Qt's standard
// options and their values (-reverse, -style NAME, -platform NAME, ...)
// skipped so that they are never read as the program's own; then a missing
// display is reported. The application object then takes Qt's options, and
// what is left is parsed as the program's own, every single-dash word as one
// long option; anything else is refused. --help-all, which lists Qt's options
// too, is answered once the application object exists.
//
// The program's own options say what the window opens with: an outline
// (--rect L,T,R,B with --step N, --angle DEG and --zoom Z) or a session file
// (one positional FILE). A value that is not a number, is out of range, a
// rectangle the rasterizer refuses, --step, --angle or --zoom without
// --rect, or more than one file is refused in one line, before any window.
class WindowCommandLine {
    Q_DECLARE_TR_FUNCTIONS(WindowCommandLine)

public:
    // The outline the window opens with: a drag of `rect` at `step`, turned
    // by `degrees`, and the view at the zoom ladder's rung `zoom` centred on
    // it, or without one scrolled to it.
    struct StartupOutline {
        TRect rect{};
        // The step field's own when not given.
        std::optional<std::int32_t> step;
        double degrees = 0;
        std::optional<double> zoom;
    };
    // What the window opens with: at most one of an outline and a session
    // file.
    struct Startup {
        std::optional<StartupOutline> outline;
        std::optional<QString> sessionFile;
    };

    WindowCommandLine();

    // Prints the help or the version when asked for either, and returns the
    // exit code; nothing otherwise.
    std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

    // Prints one line and returns the exit code 1 when no display can be
    // reached; nothing otherwise (or when another platform is asked for).
    static std::optional<int> RefuseWithoutDisplay(int argc, char** argv);

    // The exit code for arguments left over once the application object has
    // taken its own (with one line on stderr), or nothing when none are.
    std::optional<int> RefuseLeftovers(const QStringList& arguments);

    // The program's own options in `arguments` (Qt's taken already): what
    // the window opens with, or the one line that says why they are refused.
    std::variant<Startup, QString> Parse(const QStringList& arguments);
    // What the options read by RefuseLeftovers ask the window to open with.
    const Startup& StartupRequest() const { return m_startup; }

    // A zoom given as a factor (8, 0.5, 1/16) or a percentage (800%), if
    // it is a rung of the zoom ladder (that rung's exact factor).
    static std::optional<double> ZoomRungOf(const QString& text);

    // The arguments without Qt's standard options and their values (the
    // program's name stays first).
    static QStringList WithoutQtOptions(const QStringList& arguments);

    // Whether Qt would look for a display and find none: no platform is
    // asked for (by -platform or QT_QPA_PLATFORM), or only xcb, and none of
    // DISPLAY, WAYLAND_DISPLAY (without a platform) or -display is given.
    static bool DisplayMissing(const QStringList& arguments, const QProcessEnvironment& environment);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_rect;
    QCommandLineOption m_step;
    QCommandLineOption m_angle;
    QCommandLineOption m_zoom;
    Startup m_startup;
};
