/*
 * Serves the command line through one QCommandLineParser in two passes: AnswerHelpOrVersion before
 * any GUI object exists, and RefuseLeftovers once the application object has taken Qt's options.
 * Each returns an exit code when the program should stop, and nothing when it should go on.
 */
#include "CommandLine.h"

#include <QCoreApplication>

#include <cstdio>

CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
{
    m_parser.setApplicationDescription(
        QStringLiteral("Drag a rectangle over the canvas: the inscribed ellipse is rasterized, thinned and shown "
                       "as a red polyline that a track bar turns."));
}

std::optional<int> CommandLine::AnswerHelpOrVersion(int argc, char** argv)
{
    // A core application object only, for the program's name in the usage
    // line; it opens no connection to a display.
    const QCoreApplication core(argc, argv);
    // The parse result is ignored here: unknown options are reported later by RefuseLeftovers.
    static_cast<void>(m_parser.parse(QCoreApplication::arguments()));
    if (m_parser.isSet(m_help)) {
        std::fputs(qPrintable(m_parser.helpText()), stdout);
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::RefuseLeftovers(const QStringList& arguments)
{
    QString error;
    if (!m_parser.parse(arguments))
        error = m_parser.errorText();
    else if (m_parser.isSet(QStringLiteral("help-all")))
        m_parser.process(arguments); // lists Qt's options for this application object too, and exits
    else if (!m_parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument: ") + m_parser.positionalArguments().constFirst();
    if (error.isEmpty())
        return std::nullopt;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(error),
                 qPrintable(QStringLiteral("Try '%1 --help' for more information.")
                                .arg(QCoreApplication::applicationName())));
    // Exit code 2 for a usage error; help and version exit with 0.
    return 2;
}
