// Palette entries as both platforms take them, and the part of a palette an entry range
// covers (the devices' palettes are HwPalette and SwPalette).
#pragma once
#include <array>
#include <cstdint>
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

// Red, green and blue of the engine entry (alpha, red, green, blue in memory), and its alpha
// in the flags byte.
Platform::Direct3D::PaletteEntry HardwarePaletteEntry(const ColourEntry& entry);
Platform::Direct3D::PaletteEntry SoftwarePaletteEntry(const ColourEntry& entry);

// The part of first .. first + count - 1 that lies inside the palette's 256 entries, as the
// first palette index and the number of entries; the entries before index 0 are skipped by
// starting skip entries into the caller's array.
struct PaletteRange {
    uint32_t myFirst = 0;
    uint32_t myCount = 0;
    uint32_t mySkip = 0;
};
PaletteRange ClampPaletteRange(int32_t first, int32_t count);
} // namespace Vandrel
