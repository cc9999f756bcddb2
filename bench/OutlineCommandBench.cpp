// Runs ellipse-outline on the largest admitted outline (r = 1,048,576, a
// circle of about 5.9 million points), as a separate process each time, and
// measures its wall time and peak resident memory (the child's ru_maxrss).
// Prints the medians as JSON for bench/report.py.
#include "Grapellipse.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRepetitions = 7;

struct Run {
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the command with its standard output going to `stdoutPath`.
Run RunOnce(const std::vector<std::string>& arguments, const char* stdoutPath)
{
    std::vector<char*> argv;
    const std::string program = ELLIPSE_OUTLINE_PATH;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int out = ::open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ellipse-outline failed\n");
        std::exit(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    constexpr std::int32_t r = TGrapEllipse::MAX_RADIUS;
    const std::string rect = "0,0," + std::to_string(2 * r) + "," + std::to_string(2 * r);

    // Counted in a scope of its own: a child forked while this process still
    // held the outline would start with that memory in its peak.
    long points = 0;
    {
        TGrapEllipse ellipse(768);
        ellipse.BuildFromRect({0, 0, 2 * r, 2 * r});
        for (const auto& list : ellipse.listQuadrant)
            points += ellipse.CountList(list);
    }
    // The stored points and the one export array the command writes from.
    const long pointDataBytes = 2 * points * static_cast<long>(sizeof(TPoint));

    char folder[] = "/tmp/ellipse-outline-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string file = std::string(folder) + "/outline.csv";

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* stdoutPath;
    };
    const std::vector<Case> cases = {
        {"csv_file", {"--rect", rect, "-o", file}, "/dev/null"},
        {"csv_file_turned_30", {"--rect", rect, "--angle", "30", "-o", file}, "/dev/null"},
        {"csv_stdout", {"--rect", rect}, "/dev/null"},
        {"json_stdout", {"--rect", rect, "--format", "json"}, "/dev/null"},
        {"svg_stdout", {"--rect", rect, "--format", "svg"}, "/dev/null"},
        {"version_only", {"--version"}, "/dev/null"},
    };

    std::printf("{\n  \"points\": %ld,\n  \"point_data_bytes\": %ld,\n  \"repetitions\": %d,\n  \"runs\": [\n", points,
                pointDataBytes, kRepetitions);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::vector<double> seconds;
        std::vector<long> peaks;
        for (int k = 0; k < kRepetitions; ++k) {
            const Run run = RunOnce(cases[c].arguments, cases[c].stdoutPath);
            seconds.push_back(run.seconds);
            peaks.push_back(run.peakKiB);
        }
        std::printf("    {\"name\": \"%s\", \"median_s\": %.4f, \"worst_s\": %.4f, \"peak_kib\": %ld}%s\n",
                    cases[c].name, Median(seconds), *std::max_element(seconds.begin(), seconds.end()),
                    *std::max_element(peaks.begin(), peaks.end()), c + 1 < cases.size() ? "," : "");
    }
    std::printf("  ]\n}\n");
    std::remove(file.c_str());
    ::rmdir(folder);
    return 0;
}
