// The high-resolution performance counter.
#pragma once
#include <cstdint>

namespace Platform::Win32 {

// Counts of a monotonic clock, and their rate per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
// Milliseconds of the same clock in 32 bits; wraps after about 49.7 days.
uint32_t GetTickCount();
// Gives up the rest of the thread's time slice (0) or sleeps for milliseconds.
void Sleep(uint32_t milliseconds);

} // namespace Platform::Win32
