#include "BackgroundPriority.h"

#include <cerrno>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// On Linux the nice value belongs to each thread (the one given by its
// thread id), unlike what POSIX says of processes; a raised nice value needs
// no privilege.
void LowerThisThreadPriority()
{
#ifdef __linux__
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < 10)
        setpriority(PRIO_PROCESS, thread, 10);
#endif
}
