// What the SDL video driver in use can do.
#include "Platform/Win32/WinSdlDriver.h"

#include <cstring>

#include <SDL2/SDL.h>

namespace Platform::Win32 {

bool IsDisplaylessDriver()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace Platform::Win32
