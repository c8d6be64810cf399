// What the SDL video driver in use can do.
#pragma once

namespace Platform::Win32 {

// SDL's offscreen and dummy drivers: no display, no native event wait, no window system.
bool IsDisplaylessDriver();

} // namespace Platform::Win32
