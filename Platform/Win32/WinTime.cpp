// The performance counter over CLOCK_MONOTONIC.
#include "Platform/Win32/WinTime.h"

#include <sched.h>
#include <time.h>

namespace Platform::Win32 {

// Reads one monotonic clock in nanoseconds, from which the millisecond ticks are divided down, and
// puts threads to sleep.
int64_t QueryPerformanceCounter()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t QueryPerformanceFrequency()
{
    return 1000000000;
}

uint32_t GetTickCount()
{
    return static_cast<uint32_t>(QueryPerformanceCounter() / 1000000);
}

void Sleep(uint32_t milliseconds)
{
    if (milliseconds == 0) {
        ::sched_yield();
        return;
    }
    timespec wait { static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000 };
    // An interrupted nanosleep writes the time still left into wait, so the loop sleeps only the
    // remainder.
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

} // namespace Platform::Win32
