// Palette entries and ranges.
#include "Technology/Code/DisplayDevices/Common/DevicePalette.h"
#include <algorithm>

namespace Vandrel {

namespace Direct3D = Platform::Direct3D;

namespace {

// Converts engine colour entries to the platform's palette entries and cuts a caller's range down
// to the palette. Both public converters go through one template, so they give equal entries.
template <class Entry>
Entry Convert(const ColourEntry& entry)
{
    Entry converted;
    converted.myRed = entry.myRed;
    converted.myGreen = entry.myGreen;
    converted.myBlue = entry.myBlue;
    converted.myFlags = entry.myAlpha;
    return converted;
}

} // namespace

Direct3D::PaletteEntry HardwarePaletteEntry(const ColourEntry& entry) { return Convert<Direct3D::PaletteEntry>(entry); }

Direct3D::PaletteEntry SoftwarePaletteEntry(const ColourEntry& entry) { return Convert<Direct3D::PaletteEntry>(entry); }

PaletteRange ClampPaletteRange(const int32_t first, const int32_t count)
{
    const int64_t begin = std::max<int64_t>(first, 0);
    // Summed in 64 bits, so a large first cannot overflow; a negative count acts as zero.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + std::max(count, 0), PALETTE_SIZE);
    if (begin >= end)
        return {};
    // First -4 with count 10 gives begin 0 and end 6: index 0, 6 entries, skip 4.
    return {static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin), static_cast<uint32_t>(begin - first)};
}

} // namespace Vandrel
