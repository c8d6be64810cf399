// Texture-animation frames.
#include "Technology/Code/DisplayDevices/Common/TextureAnimation.h"
#include <algorithm>
#include <cmath>

namespace Vandrel {

// Turns elapsed time into a position within the animation's period, scales it by the frame count
// and truncates it to an index, with the style deciding how the position moves.
int32_t AnimationFrame(const ModifierDesc& animation, const uint32_t elapsed)
{
    const int32_t frames = std::min(animation.myFrameCount, MAX_ANIMATION_FRAMES);
    if (frames <= 0)
        return -1;
    if (!(animation.myFrequency > 0.0f) || !std::isfinite(animation.myFrequency))
        return 0;
    const double n = frames;
    const double period = 1000.0 / animation.myFrequency;
    const double time = elapsed;
    double frame;
    if (animation.myStyle == ANIMATION_CYCLIC) {
        frame = std::fmod(time, period) / period * n;
    } else if (animation.myStyle == ANIMATION_PING_PONG) {
        const double phase = std::fmod(time, period) / period;
        frame = phase > 0.5 ? n * (1.0 - phase) * 2.0 : phase * 2.0 * n;
    } else {
        frame = std::min(time / period * n, n);
    }
    const int32_t index = static_cast<int32_t>(frame);
    // The position can reach the count itself: with 4 ping-pong frames at 2 cycles per second, 250
    // ms gives 4, shown as frame 3.
    if (index < frames)
        return index;
    return animation.myStyle == ANIMATION_CYCLIC ? 0 : frames - 1;
}

} // namespace Vandrel
