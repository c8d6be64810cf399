// Between the window layer and the message queue: a window's procedure hears of its end.
#pragma once
#include "Platform/Win32/WinWindow.h"

namespace Platform::Win32 {

// Sends WM_DESTROY to the window's procedure, when it has one, and forgets the procedure, so
// that messages still queued for the window are dropped. Called by DestroyWindow first.
void EndWindowProcedure(HWND window);

} // namespace Platform::Win32
