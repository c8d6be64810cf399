// The window calls the software display device makes (client and window rectangles, client
// to screen, style, placement), in the Windows shape over SDL windows, and a window of its
// own for tests and tools. A window handle here is an SDL window; a null one fails every call.
#pragma once
#include <cstdint>
#include "Platform/DDraw7/DDraw7Types.h"

namespace Platform::DDraw7 {

// Window styles, in the Windows numbering.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_SYSMENU = 0x80000u;
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0xCF0000u;

// The client area in client coordinates: (0, 0) to the client size. False for a null window.
bool GetClientRect(WindowHandle window, Rect& out);
// The window with its borders, in screen coordinates.
bool GetWindowRect(WindowHandle window, Rect& out);
// Moves a client point to screen coordinates.
bool ClientToScreen(WindowHandle window, int32_t& x, int32_t& y);
// A popup window has no borders; any other style gives the framed window.
uint32_t GetWindowStyle(WindowHandle window);
void SetWindowStyle(WindowHandle window, uint32_t style);
// Places the window so that its bordered rectangle is the one given, and shows it.
bool SetWindowPos(WindowHandle window, const Rect& windowRect);

// A hidden window of the client size given, made for its lifetime (video started for it);
// Handle() is null when no window could be made.
class ScopedWindow {
public:
    ScopedWindow(int32_t width, int32_t height);
    ~ScopedWindow();
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    WindowHandle Handle() const { return myWindow; }

private:
    WindowHandle myWindow = nullptr;
    bool myVideoStarted = false;
};

} // namespace Platform::DDraw7
