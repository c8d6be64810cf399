// Display modes from SDL's video.
#include "Platform/Win32/WinDisplayModes.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <tuple>
#include "Platform/Win32/WinVideo.h"

namespace Platform::Win32 {

namespace {

// The sizes the offscreen driver also offers.
constexpr DisplaySettings OFFSCREEN_EXTRAS[] = {{640, 480, 0, 0}, {800, 600, 0, 0}};

// Three and four bytes both count as 32 bits; a two-byte format gives 16, even one with 15 colour
// bits.
int32_t BitsOf(const uint32_t format)
{
    const int32_t bytes = SDL_BYTESPERPIXEL(format);
    return bytes >= 3 ? 32 : 8 * bytes;
}

DisplaySettings SettingsOf(const SDL_DisplayMode& mode)
{
    return DisplaySettings{mode.w, mode.h, BitsOf(mode.format), std::max(mode.refresh_rate, 0)};
}

bool IsOffscreen()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// Covers the same four fields as the equality of DisplaySettings, so equal modes end up side by
// side after sorting.
auto Key(const DisplaySettings& mode)
{
    return std::make_tuple(mode.myWidth, mode.myHeight, mode.myBitsPerPixel, mode.myRefreshRate);
}

} // namespace

std::vector<DisplaySettings> ListDisplayModes(const int32_t display)
{
    SDL_DisplayMode desktop{};
    // StartVideo comes first because the display queries after it need video running.
    if (!StartVideo() || display < 0 || display >= SDL_GetNumVideoDisplays() ||
        SDL_GetDesktopDisplayMode(display, &desktop) != 0)
        return {};
    // The desktop's mode goes in first, so the list is never empty from here on and front() stays
    // the desktop until the sort.
    std::vector<DisplaySettings> modes{SettingsOf(desktop)};
    const int count = SDL_GetNumDisplayModes(display);
    // A negative count, SDL's sign of failure, skips the loop and leaves the desktop's mode.
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, index, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back(SettingsOf(mode));
    }
    if (IsOffscreen())
        for (DisplaySettings extra : OFFSCREEN_EXTRAS) {
            // A 32-bit desktop at 60 Hz adds 640 x 480 and 800 x 600, both 32-bit at 60 Hz.
            extra.myBitsPerPixel = modes.front().myBitsPerPixel;
            extra.myRefreshRate = modes.front().myRefreshRate;
            modes.push_back(extra);
        }
    std::sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) { return Key(a) < Key(b); });
    // unique drops only neighbouring duplicates, so it depends on the sort above.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

} // namespace Platform::Win32
