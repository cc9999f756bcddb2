#include "GuardedApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    return GuardedApplication::Run([] {
        TForm1 Form1;
        Form1.show();
        return GuardedApplication::exec();
    });
}
