// The display modes of a display, as the graphics layers offer them to the display devices.
#pragma once
#include <cstdint>
#include <vector>

namespace Platform::Win32 {

struct DisplaySettings {
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    int32_t myBitsPerPixel = 0; // 32 for the 24-bit colour of 4-byte pixels
    int32_t myRefreshRate = 0;  // 0 when the driver does not say
    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// The modes of a display, ordered by width, height, depth and refresh rate, each once: the
// video driver's list without modes of no size, and the desktop's mode when the list lacks
// it. On SDL's offscreen driver, which lists the desktop alone and switches no real screen,
// 640 x 480 and 800 x 600 at the desktop's depth are added, so that modes can change. Empty
// when video cannot start or the display does not exist.
std::vector<DisplaySettings> ListDisplayModes(int32_t display);

} // namespace Platform::Win32
