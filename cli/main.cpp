#include "CommandLine.h"
#include "OutlineCommand.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
        return PrintToStandardOutput(HelpText());
    case CommandLine::Action::Version:
        return PrintToStandardOutput(VersionText());
    case CommandLine::Action::UsageError:
        std::fprintf(stderr, "ellipse-outline: %s\n", command.error.c_str());
        return kExitUsage;
    case CommandLine::Action::Run:
        break;
    }
    try {
        return RunOutlineCommand(command.request);
    } catch (const std::bad_alloc&) {
        std::fputs("ellipse-outline: not enough memory for this outline\n", stderr);
        return kExitFailure;
    }
}
