// Elapsed seconds from the high-resolution counter.
#pragma once
#include <cstdint>

class Timer {
public:
    Timer();
    void Reset();
    // Seconds since the last reset.
    double Elapsed() const;

private:
    int64_t myStart = 0;
};
