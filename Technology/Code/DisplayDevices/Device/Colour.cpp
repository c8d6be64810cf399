// Packing of the engine's colours.
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include <cmath>

namespace Vandrel {

namespace {

// Truncates first, as the devices always have; the range check keeps the conversion defined.
uint32_t Channel(const float value)
{
    const float scaled = value * 255.0f;
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFF;
}

} // namespace

uint32_t ColourToArgb(const Colour& colour)
{
    return Channel(colour.a) << 24 | Channel(colour.r) << 16 | Channel(colour.g) << 8 | Channel(colour.b);
}

} // namespace Vandrel
