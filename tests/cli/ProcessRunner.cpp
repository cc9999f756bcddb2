/*
 * Runs a program in a child process and returns its exit code and the text it wrote to standard
 * error. Standard output is collected the same way unless it is sent to a file or closed. The
 * parent drains both pipes with poll until each closes, and only then reaps the child, so a chatty
 * program never blocks on a full pipe.
 */
#include "ProcessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads both pipes until both are closed, so that neither side blocks on a
// full pipe.
void Drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    // Standard error is always piped, so it always counts as open. Standard output counts only
    // when its read end exists; otherwise its entry gets a negative descriptor, which poll skips.
    int open = (outFd >= 0 ? 1 : 0) + 1;
    if (outFd < 0)
        fds[0].fd = -1;
    char buffer[65536];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            // A read of 0 is end of file and closes that pipe. A failed read also closes it,
            // unless a signal interrupted it; then the next poll tries again.
            if (n > 0) {
                sinks[k]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    const bool collectOut = options.stdoutFile.empty() && !options.closeStdout;
    // Both pipes are close-on-exec, so after execv only the copies that dup2 puts on descriptors 1
    // and 2 stay open in the program.
    if ((collectOut && ::pipe2(outPipe, O_CLOEXEC) != 0) || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (::dup2(errPipe[1], STDERR_FILENO) < 0)
            ::_exit(127);
        if (options.closeStdout) {
            ::close(STDOUT_FILENO);
        } else {
            int outFd = outPipe[1];
            if (!options.stdoutFile.empty())
                outFd = ::open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0)
                ::_exit(127);
        }
        // setgroups and setgid come before setuid because, once the user id is no longer root, the
        // other two would be refused.
        if (options.asUser >= 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(options.asUser)) != 0
                || ::setuid(static_cast<uid_t>(options.asUser)) != 0))
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The parent must close its write ends, or the reads in Drain never see end of file.
    if (outPipe[1] >= 0)
        ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProcessResult result;
    Drain(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
