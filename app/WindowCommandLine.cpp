#include "WindowCommandLine.h"

#include <QCoreApplication>

#include <algorithm>

#include <cstdio>

namespace {

// Qt's standard options that take the next argument as their value
// (QGuiApplication's, the xcb platform's and QApplication's)...
const QStringList kQtOptionsWithValue{
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),        QStringLiteral("display"),
    QStringLiteral("geometry"), QStringLiteral("title"),              QStringLiteral("name"),
    QStringLiteral("icon"),     QStringLiteral("visual"),             QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
// ...those that take none...
const QStringList kQtFlags{
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
};
// ...and those given as -name=value.
const QStringList kQtOptionsWithEquals{
    QStringLiteral("style"),   QStringLiteral("stylesheet"), QStringLiteral("qmljsdebugger"),
    QStringLiteral("session"), QStringLiteral("dialogs"),    QStringLiteral("fontengine"),
};

// The option's name as Qt reads it (one or two leading dashes), or an empty
// string for an argument that is not an option.
QString QtOptionName(const QString& argument)
{
    if (argument.startsWith(QStringLiteral("--")))
        return argument.mid(2);
    if (argument.startsWith(u'-'))
        return argument.mid(1);
    return {};
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

WindowCommandLine::WindowCommandLine()
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
{
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(
        QStringLiteral("Drag a rectangle over the canvas: the inscribed ellipse is rasterized, thinned and shown "
                       "as a red polyline that a track bar turns."));
}

QStringList WindowCommandLine::WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString name = i == 0 ? QString() : QtOptionName(arguments[i]);
        if (name.isEmpty()) {
            kept << arguments[i];
            continue;
        }
        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0 && kQtOptionsWithEquals.contains(name.left(equals)))
            continue;
        if (kQtFlags.contains(name))
            continue;
        if (kQtOptionsWithValue.contains(name)) {
            ++i; // and its value
            continue;
        }
        kept << arguments[i];
    }
    return kept;
}

bool WindowCommandLine::DisplayMissing(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    bool displayGiven = false;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString name = QtOptionName(arguments[i]);
        if (name == QStringLiteral("platform"))
            platform = arguments[i + 1];
        else if (name == QStringLiteral("display"))
            displayGiven = true;
        if (kQtOptionsWithValue.contains(name))
            ++i;
    }
    const bool x11 = displayGiven || !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // A list of platforms to try in turn, each with its own options after a
    // colon.
    QStringList names;
    for (const QString& candidate : platform.split(u';', Qt::SkipEmptyParts))
        names << candidate.section(u':', 0, 0).trimmed();
    if (names.isEmpty())
        return !x11 && !wayland;
    const bool onlyX11 = std::all_of(names.cbegin(), names.cend(),
                                     [](const QString& name) { return name == QStringLiteral("xcb"); });
    return onlyX11 && !x11;
}

std::optional<int> WindowCommandLine::AnswerHelpOrVersion(int argc, char** argv)
{
    // A core application object only, for the program's name in the usage
    // line; it opens no connection to a display.
    const QCoreApplication core(argc, argv);
    static_cast<void>(m_parser.parse(WithoutQtOptions(QCoreApplication::arguments())));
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

std::optional<int> WindowCommandLine::RefuseWithoutDisplay(int argc, char** argv)
{
    if (!DisplayMissing(ArgumentsOf(argc, argv), QProcessEnvironment::systemEnvironment()))
        return std::nullopt;
    std::fprintf(stderr,
                 "%s: no display found (DISPLAY and WAYLAND_DISPLAY are not set); run it in a desktop session, "
                 "or give -platform offscreen\n",
                 qPrintable(QCoreApplication::applicationName()));
    return 1;
}

std::optional<int> WindowCommandLine::RefuseLeftovers(const QStringList& arguments)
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
    std::fprintf(stderr, "%s: %s (try '%s --help')\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(error), qPrintable(QCoreApplication::applicationName()));
    return 2;
}
