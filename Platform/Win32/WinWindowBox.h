// Message boxes on screen through SDL, for the window layer to install while a window exists.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::Win32 {

// Installs the on-screen shower (WinMessageBox.h) for boxes raised on the calling thread,
// which must be the one that runs the windows; boxes of other threads stay headless.
void InstallOnScreenMessageBox();

// Shows an SDL message box with the buttons of the style (OK, or Abort, Retry and Ignore)
// and the error icon for MB_ICONERROR; answers the button pressed, or 0 when no box could
// be shown.
int ShowSdlMessageBox(const std::string& caption, const std::string& text, uint32_t style);

} // namespace Platform::Win32
