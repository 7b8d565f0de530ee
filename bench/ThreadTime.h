#pragma once
// The processor time of this thread in milliseconds: the machine is shared, so the time on the
// clock also holds whatever else ran meanwhile.

#include <ctime>

inline double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
