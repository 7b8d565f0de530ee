// Preloaded into both programs of the start-up benchmark on the offscreen platform, where no
// screen shows when the first frame is done. The offscreen platform exposes and paints a shown
// window from events already queued, so the main thread's first poll that may wait (a timeout
// other than zero) comes once the first frame is painted and nothing is left to do. At that
// call the probe writes the time (CLOCK_MONOTONIC, ns), the CPU time of all the process's threads
// so far (ns) and the peak resident size (VmHWM, kB) to the descriptor in STARTUP_PROBE_FD and
// ends the process.

#include "PeakResident.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

namespace {

void Report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char* fdText = std::getenv("STARTUP_PROBE_FD");
    if (!fdText)
        return;
    char text[64];
    const int n = std::snprintf(
        text, sizeof text, "%lld %lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
        static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec, PeakResidentKb("/proc/self/status"));
    if (write(std::atoi(fdText), text, static_cast<size_t>(n)) != n)
        _exit(3);
    _exit(0);
}

bool MayWait(int timeoutMs)
{
    return timeoutMs != 0 && gettid() == getpid();
}

} // namespace

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    using Poll = int (*)(struct pollfd*, nfds_t, int);
    static const auto real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (MayWait(timeout))
        Report();
    return real(fds, count, timeout);
}

extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask)
{
    using PPoll = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static const auto real = reinterpret_cast<PPoll>(dlsym(RTLD_NEXT, "ppoll"));
    if (MayWait(timeout == nullptr || timeout->tv_sec != 0 || timeout->tv_nsec != 0 ? -1 : 0))
        Report();
    return real(fds, count, timeout, mask);
}
