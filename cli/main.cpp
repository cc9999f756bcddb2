/*
 * Reads the arguments after the program name, prints the help or version text, reports a usage
 * error on standard error with kExitUsage, or runs the request, turning a failed allocation into a
 * one-line message and kExitFailure instead of an uncaught exception.
 */
#include "OutlineCommandLine.h"
#include "OutlineCommand.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    // With argc 0 there is no program name to skip, and the range is empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const OutlineCommandLine command = ParseOutlineCommandLine(arguments);
    switch (command.action) {
    case OutlineCommandLine::Action::Help:
        return PrintToStandardOutput(HelpText());
    case OutlineCommandLine::Action::Version:
        return PrintToStandardOutput(VersionText());
    case OutlineCommandLine::Action::UsageError:
        std::fprintf(stderr, "ellipse-outline: %s\n", command.error.c_str());
        return kExitUsage;
    case OutlineCommandLine::Action::Run:
        break;
    }
    try {
        return RunOutlineCommand(command.request);
    } catch (const std::bad_alloc&) {
        std::fputs("ellipse-outline: not enough memory for this outline\n", stderr);
        return kExitFailure;
    }
}
