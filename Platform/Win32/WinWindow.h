// Windows over SDL: creation with a style, showing, the style word, the window and client
// rectangles, placement, the desktop's size and depth, the cursor, and message boxes on
// screen while a window exists.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::Win32 {

// A window as the layer hands it out: an SDL_Window* (with OpenGL support where the video
// driver has it), opaque here. The display devices hand it on to the graphics layers.
using HWND = void*;

// Window styles. An overlapped window (no WS_POPUP) has a border and a caption.
constexpr uint32_t WS_OVERLAPPED = 0x00000000u;
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;

// The frame of an overlapped window around its client area, in pixels: border and caption.
constexpr int32_t FRAME_LEFT = 4;
constexpr int32_t FRAME_TOP = 23;
constexpr int32_t FRAME_RIGHT = 4;
constexpr int32_t FRAME_BOTTOM = 4;

// GetWindowLong and SetWindowLong.
constexpr int32_t GWL_STYLE = -16;

// SetWindowPos: the place in the stacking order (kept by the window system, not by this
// layer) and the flags.
constexpr intptr_t HWND_TOP = 0;
constexpr intptr_t HWND_NOTOPMOST = -2;
constexpr uint32_t SWP_NOSIZE = 0x1;
constexpr uint32_t SWP_NOMOVE = 0x2;
constexpr uint32_t SWP_NOZORDER = 0x4;
constexpr uint32_t SWP_SHOWWINDOW = 0x40;
constexpr uint32_t SWP_HIDEWINDOW = 0x80;

// ShowWindow commands.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOW = 5;

// Left and top inside, right and bottom outside.
struct Rect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window whose outer rectangle is (x, y, x + width, y + height): its client area is that
// less the style's frame. It stays hidden until shown (or made with WS_VISIBLE). Null when
// video cannot start, the size leaves no client area, or the window system refuses. While a
// window exists, message boxes of the main thread show on screen (WinMessageBox.h).
HWND CreateWindow(const std::string& title, uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height);
// False for null.
bool DestroyWindow(HWND window);

// Hides (SW_HIDE) or shows (any other command) the window; answers whether it was visible.
bool ShowWindow(HWND window, int32_t command);
bool IsWindowVisible(HWND window);

// The style word (GWL_STYLE; any other index answers 0).
uint32_t GetWindowLong(HWND window, int32_t index);
// Sets the style and answers the old one (0 for another index, which changes nothing). The
// outer rectangle stays where it was, so the client area grows or shrinks with the frame;
// WS_VISIBLE shows or hides the window.
uint32_t SetWindowLong(HWND window, int32_t index, uint32_t value);

// The outer rectangle in screen coordinates; false for null.
bool GetWindowRect(HWND window, Rect& out);
// The client area: (0, 0, width, height); false for null.
bool GetClientRect(HWND window, Rect& out);
// Moves a point of the client area into screen coordinates; false for null.
bool ClientToScreen(HWND window, int32_t& x, int32_t& y);

// Moves (unless SWP_NOMOVE) and sizes (unless SWP_NOSIZE) the outer rectangle; SWP_SHOWWINDOW
// and SWP_HIDEWINDOW show and hide. False for null or a size that leaves no client area.
bool SetWindowPos(HWND window, intptr_t insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags);

// The desktop (the first display): its rectangle and its bits per pixel (32 for the 24-bit
// colour of 4-byte pixels). False or 0 when video cannot start.
bool GetDesktopWindowRect(Rect& out);
int32_t GetDesktopBitsPerPixel();

// The caption; false for null.
bool SetWindowText(HWND window, const std::string& text);
bool GetWindowText(HWND window, std::string& out);
// Raises the window above the others, shown and restored, and asks for the input focus;
// false for null.
bool SetForegroundWindow(HWND window);

// The cursor's display counter: shown while it is 0 or more. Answers the new count.
int32_t ShowCursor(bool show);

} // namespace Platform::Win32
