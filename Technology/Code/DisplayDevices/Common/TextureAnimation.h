// The frame a texture animation shows at a time.
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"

namespace Vandrel {

// The frame index (0 to frames - 1) after elapsed milliseconds, the animation running at its
// frequency in cycles per second: cyclic animations loop, ping-pong ones run forth and back
// within each cycle, one-time ones stop on the last frame. The frame count is taken as at most
// MAX_ANIMATION_FRAMES; a frequency that is not a finite value above 0 shows frame 0. -1 when there are no
// frames.
int32_t AnimationFrame(const ModifierDesc& animation, uint32_t elapsed);

} // namespace Vandrel
