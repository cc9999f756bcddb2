#pragma once

#include "OutlineRequest.h"

#include <string_view>

// The exit codes of ellipse-outline.
enum ExitCode : int {
    kExitSuccess = 0,
    kExitFailure = 1, // a refused rectangle or an output that cannot be written
    kExitUsage = 2,
};

// Runs a request: writes the outline to standard output or to the file, or a
// one-line message to standard error. Returns the exit code.
int RunOutlineCommand(const OutlineRequest& request);

// Writes the text (the help or the version) to standard output; when that
// fails (closed, full), says why in one line on standard error. Returns the
// exit code.
int PrintToStandardOutput(std::string_view text);
