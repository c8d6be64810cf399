// The timer.
#include "Technology/Code/Base/Os/Timer.h"
#include "Platform/Win32/WinTime.h"

namespace {
// Shared by every timer; set again by each one's construction.
double theFrequency = 1.0;
} // namespace

Timer::Timer()
{
    theFrequency = static_cast<double>(Platform::Win32::QueryPerformanceFrequency());
    Reset();
}

void Timer::Reset()
{
    myStart = Platform::Win32::QueryPerformanceCounter();
}

double Timer::Elapsed() const
{
    return static_cast<double>(Platform::Win32::QueryPerformanceCounter() - myStart) / theFrequency;
}
