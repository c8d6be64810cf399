// Palettes, clippers and gamma control of the software layer.
#include "Platform/DDraw7/SurfaceAttachments.h"
#include <SDL.h>
#include <algorithm>

namespace Platform::DDraw7 {

// Holds the palette entries, the clipper's window and the gamma access for a window. Palette
// changes are checked, copied and counted in myVersion, while gamma calls go straight to SDL and
// turn its nonzero error codes into FAIL.
MemoryPalette::MemoryPalette(const uint32_t flags, const PaletteEntry* const entries) : myFlags(flags)
{
    if (entries)
        std::copy(entries, entries + myEntries.size(), myEntries.begin());
}

Result MemoryPalette::SetEntries(uint32_t, const uint32_t first, const uint32_t count, const PaletteEntry* const entries)
{
    // Testing first before subtracting keeps the difference from wrapping. A null source is
    // refused even for a count of 0.
    if (!entries || first > myEntries.size() || count > myEntries.size() - first)
        return ERR_INVALIDPARAMS;
    std::copy(entries, entries + count, myEntries.begin() + first);
    // Moves on after a successful change, so a saved version number that differs means the entries
    // were set again.
    ++myVersion;
    return OK;
}

Result WindowClipper::SetHWnd(uint32_t, const WindowHandle window)
{
    myWindow = window;
    return OK;
}

Result WindowGammaControl::SetGammaRamp(uint32_t, const GammaRamp& ramp)
{
    if (!myWindow)
        return FAIL;
    return SDL_SetWindowGammaRamp(static_cast<SDL_Window*>(myWindow), ramp.myRed, ramp.myGreen, ramp.myBlue) == 0
               ? OK
               : FAIL;
}

Result WindowGammaControl::GetGammaRamp(uint32_t, GammaRamp& out)
{
    if (!myWindow)
        return FAIL;
    return SDL_GetWindowGammaRamp(static_cast<SDL_Window*>(myWindow), out.myRed, out.myGreen, out.myBlue) == 0 ? OK
                                                                                                                : FAIL;
}

} // namespace Platform::DDraw7
