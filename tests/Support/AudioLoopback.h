// Sound test helpers: tones, the loopback output and the levels of what it rendered.
#pragma once
#include <cstdint>
#include <vector>

namespace Support {

constexpr uint32_t OUTPUT_RATE = 44100;

// A sine of frequency at amplitude (0 to 1 of full scale), mono 16-bit.
std::vector<int16_t> Tone(double frequency, double amplitude, double seconds, uint32_t rate);

// Selects the loopback output for the next driver open, and the system device again at the end.
class LoopbackOutput {
public:
    LoopbackOutput();
    ~LoopbackOutput();
    LoopbackOutput(const LoopbackOutput&) = delete;
    LoopbackOutput& operator=(const LoopbackOutput&) = delete;
};

// The next seconds of the open loopback output, stereo interleaved; empty when none is open.
std::vector<int16_t> Render(double seconds);

struct Levels {
    double myLeft = 0.0;
    double myRight = 0.0;
};

// Root mean square of each channel, as a fraction of full scale.
Levels RmsLevels(const std::vector<int16_t>& stereo);

} // namespace Support
