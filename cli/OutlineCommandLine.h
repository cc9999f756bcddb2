#pragma once

#include "OutlineRequest.h"

#include <span>
#include <string>
#include <string_view>

// The outcome of reading ellipse-outline's arguments: what to do, the
// request to run, or the one-line description of a usage error.
struct OutlineCommandLine {
    enum class Action {
        Run,
        Help,
        Version,
        UsageError,
    };

    Action action = Action::UsageError;
    OutlineRequest request;
    std::string error;
};

// Reads the arguments that follow the program name. It never exits and never
// throws for any input: a bad argument gives Action::UsageError and a message.
//
// Options are read in order; "--name value" and "--name=value" are alike, as
// are "-o FILE" and "-oFILE"; a later value of an option replaces an earlier
// one. --help and --version end the reading where they stand. Numbers must be
// the whole argument: whole numbers in decimal within the 32-bit range, the
// angle any finite decimal real (a value too small for a double reads as 0).
OutlineCommandLine ParseOutlineCommandLine(std::span<const std::string_view> arguments);

// Text as it appears in a message: printable ASCII as it is, every other
// byte (control characters, line breaks, non-ASCII) as \xNN, so that a
// message stays on one line whatever an argument or a file name holds.
std::string EscapedForMessage(std::string_view text);

// The text of --help and of --version, each ending in a newline.
std::string HelpText();
std::string VersionText();
