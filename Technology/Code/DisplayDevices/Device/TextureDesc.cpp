// The sprite colour lookup.
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

// Resolves a sprite's packed tint, rejecting a negative index before the unsigned cast that
// compares it with count.
uint32_t SpriteColour(const ColourEntry* table, const uint32_t count, const int32_t index)
{
    if (!table || index < 0 || static_cast<uint32_t>(index) >= count)
        return 0xFFFFFFFF;
    return ColourEntryToArgb(table[index]);
}

} // namespace Vandrel
