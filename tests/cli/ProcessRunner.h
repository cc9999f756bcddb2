#pragma once

#include <string>
#include <vector>

// What a finished program left: its exit code (or -1 when a signal ended
// it) and everything it wrote to standard output and standard error.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProcessOptions {
    // Where standard output goes; empty: a pipe whose text is collected.
    std::string stdoutFile;
    // Start the program with standard output closed (stdoutFile is unused).
    bool closeStdout = false;
    // Run as this user and group instead (only possible as root).
    int asUser = -1;
};

// Runs `program` with `arguments` and waits for it to end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});
