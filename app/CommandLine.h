#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

// The command line of ellipse-rotation. --help and --version are answered
// before the window system is touched, so they work without a display; the
// standard Qt options are taken by the application object, and whatever is
// left after that is refused. --help-all, which lists those options too, is
// answered once the application object exists.
class CommandLine {
public:
    CommandLine();

    // Prints the help or the version when asked for either, and returns the
    // exit code; nothing otherwise.
    std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

    // The exit code for arguments left over once the application object has
    // taken its own (with a message on stderr), or nothing when none are.
    std::optional<int> RefuseLeftovers(const QStringList& arguments);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};
