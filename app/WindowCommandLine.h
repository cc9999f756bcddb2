#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// The command line of the ellipse-rotation window. It is read in three
// passes. Before the window system is touched: --help and --version (also
// -h, -? and -v) are answered, as they need no display, with Qt's standard
// options and their values (-reverse, -style NAME, -platform NAME, ...)
// skipped so that they are never read as the program's own; then a missing
// display is reported. The application object then takes Qt's options, and
// what is left is parsed as the program's own, every single-dash word as one
// long option; anything else is refused. --help-all, which lists Qt's options
// too, is answered once the application object exists.
class WindowCommandLine {
public:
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
};
