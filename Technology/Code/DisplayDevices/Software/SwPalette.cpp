// The software device's palette.
#include "Technology/Code/DisplayDevices/Software/SwPalette.h"
#include <algorithm>
#include <array>

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

// Converts engine colours to platform palette entries and keeps them in a DirectDraw palette.
// Create reads PALETTE_SIZE entries, so the caller's array must hold that many, and it answers
// null on failure. SetEntries later replaces a clamped part of them.
std::unique_ptr<SwPalette> SwPalette::Create(DDraw7::IDirectDraw& directDraw, const ColourEntry* const entries)
{
    if (!entries)
        return nullptr;
    std::array<DDraw7::PaletteEntry, PALETTE_SIZE> converted;
    std::transform(entries, entries + PALETTE_SIZE, converted.begin(), SoftwarePaletteEntry);
    std::unique_ptr<SwPalette> palette(new SwPalette);
    if (DDraw7::Failed(directDraw.CreatePalette(DDraw7::PCAPS_8BIT | DDraw7::PCAPS_ALLOW256, converted.data(),
                                                palette->myPalette)) ||
        !palette->myPalette)
        return nullptr;
    return palette;
}

void SwPalette::SetEntries(const int32_t first, const int32_t count, const ColourEntry* const entries)
{
    const PaletteRange range = ClampPaletteRange(first, count);
    if (!entries || range.myCount == 0)
        return;
    std::array<DDraw7::PaletteEntry, PALETTE_SIZE> converted;
    // Skipping mySkip entries keeps the colours in step with myFirst after clamping. They are
    // packed from the front of the array, so converted[0] goes to palette index myFirst.
    std::transform(entries + range.mySkip, entries + range.mySkip + range.myCount, converted.begin(),
                   SoftwarePaletteEntry);
    myPalette->SetEntries(0, range.myFirst, range.myCount, converted.data());
}

} // namespace Vandrel
