/*
 * Reads the command line in three passes, each tied to a step of start-up. AnswerHelpOrVersion
 * strips Qt's own options with WithoutQtOptions and answers --help or --version before any display
 * is opened. RefuseWithoutDisplay reads the raw argv and the environment through DisplayMissing.
 * Once the application object has taken Qt's options, RefuseLeftovers runs Parse on what remains
 * and keeps the result in m_startup for StartupRequest. Every refusal becomes one line on stderr
 * and an exit code: 1 for no display, 2 for bad arguments.
 */
#include "WindowCommandLine.h"

#include "Session.h"
#include "ZoomLadder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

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
    // "--" is tested before "-" so that both dashes are stripped. A bare "-" or "--" gives an
    // empty name and counts as a plain argument.
    if (argument.startsWith(QStringLiteral("--")))
        return argument.mid(2);
    if (argument.startsWith(u'-'))
        return argument.mid(1);
    return {};
}

// Builds the arguments straight from argv, decoded in the local 8-bit encoding.
// RefuseWithoutDisplay is static and reads no application object's argument list.
QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

// Help and version come from the parser itself, which adds -h, -? and -v along with their long
// forms.
WindowCommandLine::WindowCommandLine()
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
    , m_rect(QStringLiteral("rect"),
             tr("Opens with the outline of this rectangle, made as a drag from its left, top to its right, bottom "
                "makes it."),
             QStringLiteral("L,T,R,B"))
    , m_step(QStringLiteral("step"), tr("The outline's step, every N-th point (1 to 30; the step field's when not given)."),
             QStringLiteral("N"))
    , m_angle(QStringLiteral("angle"), tr("Turns the outline by this angle in degrees (0 to 180, fractional too)."),
              QStringLiteral("DEG"))
    , m_zoom(QStringLiteral("zoom"),
             tr("Zooms the view to this rung of the zoom ladder, centred on the outline: a factor (8, 0.5, 1/16) or "
                "a percentage (800%)."),
             QStringLiteral("Z"))
{
    // Without this, "-rect" would be read as the short options -r -e -c -t rather than as --rect.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({m_rect, m_step, m_angle, m_zoom});
    m_parser.addPositionalArgument(QStringLiteral("FILE"), tr("A session file (.ellipse-session) to open."),
                                   QStringLiteral("[FILE]"));
    m_parser.setApplicationDescription(
        QStringLiteral("Drag a rectangle over the canvas: the inscribed ellipse is rasterized, thinned and shown "
                       "as a red polyline that a track bar turns."));
}

// Example: ["app", "-style", "fusion", "--rect", "0,0,9,9"] gives ["app", "--rect", "0,0,9,9"],
// since "style" takes the next argument as its value.
QStringList WindowCommandLine::WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Index 0 is the program's name and is always kept, even if it starts with a dash.
        const QString name = i == 0 ? QString() : QtOptionName(arguments[i]);
        if (name.isEmpty()) {
            kept << arguments[i];
            continue;
        }
        // "-style=fusion" is dropped because "style" is in the equals list. An "=" form of a name
        // not in that list, such as "-platform=xcb", is kept as it stands.
        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0 && kQtOptionsWithEquals.contains(name.left(equals)))
            continue;
        if (kQtFlags.contains(name))
            continue;
        if (kQtOptionsWithValue.contains(name)) {
            // When such an option is the last argument, this steps past the end and the loop
            // stops.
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
    // A value-taking option in last place has no value and is not read. Skipping the values of
    // such options stops a value like "-display" from being read as an option name.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString name = QtOptionName(arguments[i]);
        if (name == QStringLiteral("platform"))
            platform = arguments[i + 1];
        else if (name == QStringLiteral("display"))
            displayGiven = true;
        if (kQtOptionsWithValue.contains(name))
            ++i;
    }
    // -display counts like DISPLAY, because it names an X server for xcb.
    const bool x11 = displayGiven || !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // A list of platforms to try in turn, each with its own options after a
    // colon.
    QStringList names;
    // For example, QT_QPA_PLATFORM="wayland;xcb:foo" gives ["wayland", "xcb"]. That list is not
    // only xcb, so nothing is reported missing. "xcb" alone with no DISPLAY and no -display is
    // reported missing.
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
    // The parse result is ignored. Unknown or bad options at this stage are left for
    // RefuseLeftovers, and only whether help or version is set matters here.
    static_cast<void>(m_parser.parse(WithoutQtOptions(QCoreApplication::arguments())));
    if (m_parser.isSet(m_help)) {
        // The text is printed and 0 is returned instead of exiting, so the caller decides how to
        // end.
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

std::optional<double> WindowCommandLine::ZoomRungOf(const QString& text)
{
    bool ok = false;
    double factor = 0;
    if (text.endsWith(u'%')) {
        factor = text.chopped(1).toDouble(&ok) / 100;
    } else if (text.count(u'/') == 1) {
        bool denominatorOk = false;
        const double numerator = text.section(u'/', 0, 0).toDouble(&ok);
        const double denominator = text.section(u'/', 1, 1).toDouble(&denominatorOk);
        // A zero denominator, as in "1/0", is refused here rather than yielding an infinity.
        ok = ok && denominatorOk && denominator != 0;
        factor = ok ? numerator / denominator : 0;
    } else {
        factor = text.toDouble(&ok);
    }
    // Infinities and NaN typed as text (for example "inf") are refused. The value returned is the
    // ladder's exact rung, not the parsed factor.
    if (!ok || !std::isfinite(factor))
        return std::nullopt;
    // 1/12 or 8.3333% name the rung 1.0 / 12 up to the rounding of their
    // digits.
    for (const double rung : ZoomLadder::FACTORS)
        if (std::abs(factor - rung) <= rung * 1e-4)
            return rung;
    return std::nullopt;
}

std::variant<WindowCommandLine::Startup, QString> WindowCommandLine::Parse(const QStringList& arguments)
{
    if (!m_parser.parse(arguments))
        return m_parser.errorText();
    Startup startup;
    const QStringList files = m_parser.positionalArguments();
    // Only the second file is named in the message, however many were given.
    if (files.size() > 1)
        return tr("Unexpected argument: %1 (one session file at most)").arg(files[1]);
    if (!files.isEmpty())
        startup.sessionFile = files.constFirst();
    if (!m_parser.isSet(m_rect)) {
        // Only the first of step, angle and zoom that is set is reported, in that order, by its
        // long name: "--step needs --rect".
        for (const QCommandLineOption* option : {&m_step, &m_angle, &m_zoom})
            if (m_parser.isSet(*option))
                return tr("--%1 needs --rect").arg(option->names().constFirst());
        return startup;
    }
    // A rectangle and a session file exclude each other even when both are valid.
    if (startup.sessionFile)
        return tr("Give either --rect or a session file, not both");

    StartupOutline outline;
    const QStringList corners = m_parser.value(m_rect).split(u',');
    std::int32_t c[4] = {};
    // With other than four parts, ok starts false and the loop never runs. Each part is trimmed,
    // so "0, 0, 9, 9" is accepted. A number too large for int fails toInt.
    bool ok = corners.size() == 4;
    for (qsizetype i = 0; ok && i < 4; ++i)
        c[i] = corners[i].trimmed().toInt(&ok);
    if (!ok)
        return tr("--rect %1 is not four whole numbers L,T,R,B").arg(m_parser.value(m_rect));
    outline.rect = TRect{c[0], c[1], c[2], c[3]};
    // The rectangle must also pass the same check that sessions use, and its reason is appended to
    // the message.
    if (const std::optional<QString> refusal = Session::RefusalOf(outline.rect))
        return tr("--rect %1: %2").arg(m_parser.value(m_rect), *refusal);
    if (m_parser.isSet(m_step)) {
        const std::int32_t step = m_parser.value(m_step).toInt(&ok);
        if (!ok || step < Session::MIN_STEP || step > Session::MAX_STEP)
            return tr("--step %1 is not a whole number from %2 to %3")
                .arg(m_parser.value(m_step))
                .arg(Session::MIN_STEP)
                .arg(Session::MAX_STEP);
        outline.step = step;
    }
    if (m_parser.isSet(m_angle)) {
        outline.degrees = m_parser.value(m_angle).toDouble(&ok);
        // Both ends of the range are allowed, so 0 and 180 pass.
        if (!ok || !std::isfinite(outline.degrees) || outline.degrees < 0 || outline.degrees > 180)
            return tr("--angle %1 is not a number of degrees from 0 to 180").arg(m_parser.value(m_angle));
    }
    if (m_parser.isSet(m_zoom)) {
        outline.zoom = ZoomRungOf(m_parser.value(m_zoom));
        if (!outline.zoom)
            return tr("--zoom %1 is not a rung of the zoom ladder (1/16 to 32, such as 8, 0.5, 1/16 or 800%)")
                .arg(m_parser.value(m_zoom));
    }
    // An outline is stored only when --rect was given, so StartupOutline.step stays empty unless
    // --step was set.
    startup.outline = outline;
    return startup;
}

std::optional<int> WindowCommandLine::RefuseLeftovers(const QStringList& arguments)
{
    QString error;
    // This second parse runs on what the application object left. An option the application object
    // did not take and this parser does not know fails here with the parser's own message.
    if (!m_parser.parse(arguments))
        error = m_parser.errorText();
    else if (m_parser.isSet(QStringLiteral("help-all")))
        m_parser.process(arguments); // lists Qt's options for this application object too, and exits
    else {
        // Parse reads the arguments again, so a refusal it finds (range, pairing, file count)
        // comes out as the same one-line error.
        std::variant<Startup, QString> parsed = Parse(arguments);
        if (QString* refusal = std::get_if<QString>(&parsed))
            error = *refusal;
        else
            m_startup = std::get<Startup>(std::move(parsed));
    }
    // On error m_startup keeps its default, which asks for neither an outline nor a file.
    if (error.isEmpty())
        return std::nullopt;
    std::fprintf(stderr, "%s: %s (try '%s --help')\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(error), qPrintable(QCoreApplication::applicationName()));
    // Exit code 2 marks a usage error, as distinct from 1 for a missing display.
    return 2;
}
