// The frames per second of a frame drawn until a benchmark stops.
#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

namespace FrameRate {

// Runs frame once (the first frame builds shaders and buffers), then until the state stops;
// the frames per second of wall time, also reported as the counter "fps".
template <class Frame>
double Measure(benchmark::State& state, Frame&& frame)
{
    frame();
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["fps"] = fps;
    return fps;
}

} // namespace FrameRate
