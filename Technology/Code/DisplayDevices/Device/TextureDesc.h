// What textures, palettes and colour tables are made from.
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

struct TextureDesc {
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    int32_t myFormat = PIXEL_A8R8G8B8; // a PixelFormatId
    int32_t myMipLevelCount = 1;       // 0 asks for a full chain
    int32_t myFlags = 0;               // kept with the texture, not interpreted
    const void* myPixels = nullptr;    // rows top first, width x pixel size bytes each
};

// One palette or colour-table entry, in this memory order.
struct ColourEntry {
    uint8_t myAlpha = 0;
    uint8_t myRed = 0;
    uint8_t myGreen = 0;
    uint8_t myBlue = 0;
    friend bool operator==(const ColourEntry&, const ColourEntry&) = default;
};

constexpr int32_t PALETTE_SIZE = 256;

// A palette of PALETTE_SIZE entries.
struct PaletteDesc {
    const ColourEntry* myEntries = nullptr;
};

// A colour table: sprite tints picked by each sprite's colour index.
struct ColourTableDesc {
    uint32_t myReserved[2] = {};
    uint32_t myCount = 0;
    const ColourEntry* myEntries = nullptr;
};

// The packed ARGB value of an entry: (alpha << 24) | (red << 16) | (green << 8) | blue.
constexpr uint32_t ColourEntryToArgb(const ColourEntry& entry)
{
    return static_cast<uint32_t>(entry.myAlpha) << 24 | static_cast<uint32_t>(entry.myRed) << 16 |
           static_cast<uint32_t>(entry.myGreen) << 8 | entry.myBlue;
}

// The colour of a sprite: its colour table's entry at index, opaque white without a table;
// an index outside the table also gives opaque white.
uint32_t SpriteColour(const ColourEntry* table, uint32_t count, int32_t index);

} // namespace Vandrel
