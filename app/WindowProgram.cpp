#include "WindowProgram.h"

#include "GuardedApplication.h"
#include "ProgramTranslation.h"
#include "Unit1.h"
#include "WindowCommandLine.h"

#include <QDirIterator>
#include <QIcon>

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
    return GuardedApplication::Run([&shown] {
        TForm1 Form1;
        Form1.show();
        if (shown)
            shown(Form1);
        return GuardedApplication::exec();
    });
}
