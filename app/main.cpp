/*
 * Runs the window program: it answers help or version before any application object exists, then
 * builds the application, stops on any arguments the command line leaves unused, sets an icon made
 * from every PNG under the resource's icons folder, and shows one TForm1 inside
 * GuardedApplication::Run, whose result becomes the exit code.
 */
#include "CommandLine.h"
#include "GuardedApplication.h"
#include "Unit1.h"

#include <QDirIterator>
#include <QIcon>

int main(int argc, char* argv[])
{
    GuardedApplication::setApplicationName(QStringLiteral("ellipse-rotation"));
    GuardedApplication::setApplicationVersion(QStringLiteral(ELLIPSE_VERSION));
    CommandLine commandLine;
    if (const auto answered = commandLine.AnswerHelpOrVersion(argc, argv))
        return *answered;

    GuardedApplication app(argc, argv);
    if (const auto refused = commandLine.RefuseLeftovers(GuardedApplication::arguments()))
        return *refused;
    GuardedApplication::setDesktopFileName(QStringLiteral(ELLIPSE_APP_ID));
    // The icon at every size the build made (the resource's icons/<size>/).
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    GuardedApplication::setWindowIcon(icon);
    // Form1 lives inside the lambda, so it is destroyed before Run returns and before app goes out
    // of scope.
    return GuardedApplication::Run([] {
        TForm1 Form1;
        Form1.show();
        return GuardedApplication::exec();
    });
}
