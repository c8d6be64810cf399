// The one start of SDL's video for the window layers.
#pragma once

namespace Platform::Win32 {

// Starts SDL's video once for the process, loading the OpenGL driver where there is one (it is
// never unloaded: drivers keep allocations that only their own globals reach). False when
// video cannot start.
bool StartVideo();
// Whether windows can be made with OpenGL support (after StartVideo).
bool VideoHasGl();

} // namespace Platform::Win32
