// Sound test helpers.
#include "tests/Support/AudioLoopback.h"
#include "Platform/Miles/Miles.h"

#include <cmath>

namespace Support {

// Makes sine tones as 16-bit samples, switches the Miles output between loopback and device, and
// pulls back rendered stereo sound to measure its levels. The loopback output has to be selected
// and open before Render can return any samples.
std::vector<int16_t> Tone(double frequency, double amplitude, double seconds, uint32_t rate)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * frequency * i / rate)));
    return samples;
}

LoopbackOutput::LoopbackOutput()
{
    Platform::Miles::SelectOutput(Platform::Miles::Output::LOOPBACK);
}

LoopbackOutput::~LoopbackOutput()
{
    Platform::Miles::SelectOutput(Platform::Miles::Output::DEVICE);
}

std::vector<int16_t> Render(double seconds)
{
    const int frames = static_cast<int>(seconds * OUTPUT_RATE);
    // Each frame is a left and a right sample, so 0.5 seconds gives 22050 frames and 44100 values.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    if (!Platform::Miles::RenderLoopback(out.data(), frames))
        out.clear();
    return out;
}

Levels RmsLevels(const std::vector<int16_t>& stereo)
{
    double left = 0.0;
    double right = 0.0;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        left += double(stereo[2 * i]) * stereo[2 * i];
        right += double(stereo[2 * i + 1]) * stereo[2 * i + 1];
    }
    // Without this, empty input would divide zero by zero and give NaN levels.
    if (frames == 0)
        return Levels();
    return Levels { std::sqrt(left / frames) / 32768.0, std::sqrt(right / frames) / 32768.0 };
}

} // namespace Support
