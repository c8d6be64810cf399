// Window timers: WM_TIMER messages for a window, every period, while the queue has nothing else.
#pragma once
#include <cstdint>
#include "Platform/Win32/WinWindow.h"

namespace Platform::Win32 {

// Arms (or re-arms) timer id of the window: a WM_TIMER with wParam id is posted when the period
// has passed and the queue is empty, then again one period later. Periods below 1 ms count as
// 1 ms. Answers id, or 0 for a null window.
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t milliseconds);
// Disarms the timer; false when it was not armed.
bool KillTimer(HWND window, uintptr_t id);
// Disarms every timer of the window (its destruction).
void KillTimers(HWND window);
// Posts WM_TIMER for each timer that is due (the queue calls it when it holds nothing). True
// when any was posted.
bool PostDueTimers();

} // namespace Platform::Win32
