#include "WindowProgram.h"

#include "GuardedApplication.h"
#include "ProgramTranslation.h"
#include "Unit1.h"
#include "WindowCommandLine.h"

#include <QDirIterator>
#include <QIcon>
#include <QSettings>

#include <csignal>

int RunWindowProgram(int argc, char** argv, const std::function<void(QMainWindow& window)>& shown)
{
    // A reader that leaves a pipe early (the help piped into head) must not
    // end the program.
    std::signal(SIGPIPE, SIG_IGN);
    GuardedApplication::setApplicationName(QStringLiteral("ellipse-rotation"));
    GuardedApplication::setApplicationVersion(QStringLiteral(ELLIPSE_VERSION));
    WindowCommandLine commandLine;
    if (const auto answered = commandLine.AnswerHelpOrVersion(argc, argv))
        return *answered;
    // Before Qt, which aborts when it finds no display.
    if (const auto missing = WindowCommandLine::RefuseWithoutDisplay(argc, argv))
        return *missing;

    GuardedApplication app(argc, argv);
    if (const auto refused = commandLine.RefuseLeftovers(GuardedApplication::arguments()))
        return *refused;
    GuardedApplication::setDesktopFileName(QStringLiteral(ELLIPSE_APP_ID));
    // The window in the system's language, where there is a translation.
    const ProgramTranslation translation;
    // The icon at every size the build made (the resource's icons/<size>/).
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    GuardedApplication::setWindowIcon(icon);
    const WindowCommandLine::Startup startup = commandLine.StartupRequest();
    return GuardedApplication::Run([&shown, &startup] {
        TForm1 Form1;
        // The settings of the last run (none on the first: the window is
        // centred), saved again when the window closes.
        Form1.RememberSettingsIn(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                             QCoreApplication::applicationName(),
                                                             QCoreApplication::applicationName()));
        Form1.show();
        if (const auto& outline = startup.outline)
            Form1.OpenOutline(outline->rect, outline->step.value_or(Form1.editResolution->value()), outline->degrees,
                              outline->zoom);
        if (startup.sessionFile)
            if (const std::optional<QString> problem = Form1.OpenSessionFile(*startup.sessionFile))
                Form1.ShowSessionProblem(TForm1::tr("Open Session"), *problem);
        if (shown)
            shown(Form1);
        return GuardedApplication::exec();
    });
}
