#include "GuardedApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    try {
        TForm1 Form1;
        Form1.show();
        return GuardedApplication::exec();
    } catch (...) {
        // Start-up failed: show why, and report the failure in the exit code.
        GuardedApplication::ShowCurrentException();
        return 1;
    }
}
