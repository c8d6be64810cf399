// Windows over SDL: the layer keeps each window's style and derives its outer rectangle from
// SDL's client area and the style's frame.
#include "Platform/Win32/WinWindow.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <atomic>
#include "Platform/Win32/WinMessageBox.h"
#include "Platform/Win32/WinVideo.h"
#include "Platform/Win32/WinWindowBox.h"
#include "Platform/Win32/WinWindowProcedures.h"

namespace Platform::Win32 {

namespace {

// Wraps SDL windows behind a handle that is the SDL_Window pointer itself, with a small state
// record attached to the window under this key. CreateWindow attaches the record and DestroyWindow
// frees it; the functions that take a handle look it up first and fail when there is none. Callers
// speak in outer rectangles while SDL is given client areas, so placement passes through ClientOf
// and measuring through OuterOf, both steered by the stored style.
constexpr const char* STATE_KEY = "Sorvanto.WindowState";

// Allocated by CreateWindow and owned by the SDL window's data slot until DestroyWindow deletes
// it. SDL does not free it.
struct WindowState {
    uint32_t myStyle = 0;
};

// Number of living windows; its steps from 0 to 1 and back to 0 switch on-screen message boxes on
// and off.
std::atomic<int>& WindowCount()
{
    static std::atomic<int> theCount{0};
    return theCount;
}

SDL_Window* Sdl(const HWND window) { return static_cast<SDL_Window*>(window); }

// Null for a null handle and also for an SDL window that carries no record.
WindowState* StateOf(const HWND window)
{
    return window ? static_cast<WindowState*>(SDL_GetWindowData(Sdl(window), STATE_KEY)) : nullptr;
}

bool HasFrame(const uint32_t style) { return (style & WS_POPUP) == 0; }

// The client area of an outer rectangle for the style.
Rect ClientOf(const Rect& outer, const uint32_t style)
{
    if (!HasFrame(style))
        return outer;
    // An outer rectangle of (0, 0, 640, 480) gives the client area (4, 23, 636, 476), which is 632
    // x 453.
    return Rect{outer.myLeft + FRAME_LEFT, outer.myTop + FRAME_TOP, outer.myRight - FRAME_RIGHT,
                outer.myBottom - FRAME_BOTTOM};
}

// The exact inverse of ClientOf for the same style; mixing styles between the two would shift the
// window by the frame.
Rect OuterOf(const Rect& client, const uint32_t style)
{
    if (!HasFrame(style))
        return client;
    return Rect{client.myLeft - FRAME_LEFT, client.myTop - FRAME_TOP, client.myRight + FRAME_RIGHT,
                client.myBottom + FRAME_BOTTOM};
}

// Strict comparisons also refuse a zero side: a framed window must be wider than 8 and higher than
// 27 pixels.
bool HasArea(const Rect& rect) { return rect.myRight > rect.myLeft && rect.myBottom > rect.myTop; }

Rect SdlClientRect(SDL_Window* const window)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    return Rect{x, y, x + width, y + height};
}

void PlaceClient(SDL_Window* const window, const Rect& client)
{
    SDL_SetWindowPosition(window, client.myLeft, client.myTop);
    SDL_SetWindowSize(window, client.myRight - client.myLeft, client.myBottom - client.myTop);
}

void SetVisible(SDL_Window* const window, const bool visible)
{
    if (visible)
        SDL_ShowWindow(window);
    else
        SDL_HideWindow(window);
}

} // namespace

HWND CreateWindow(const std::string& title, const uint32_t style, const int32_t x, const int32_t y, const int32_t width,
                  const int32_t height)
{
    const Rect client = ClientOf(Rect{x, y, x + width, y + height}, style);
    // The size is checked first, so an impossible one fails without starting video.
    if (!HasArea(client) || !StartVideo())
        return nullptr;
    // Created hidden, so that nothing appears before the state record is attached.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (VideoHasGl())
        flags |= SDL_WINDOW_OPENGL;
    if (!HasFrame(style))
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* const window = SDL_CreateWindow(title.c_str(), client.myLeft, client.myTop,
                                                client.myRight - client.myLeft, client.myBottom - client.myTop, flags);
    if (!window)
        return nullptr;
    SDL_SetWindowData(window, STATE_KEY, new WindowState{style});
    if (style & WS_VISIBLE)
        SDL_ShowWindow(window);
    // The test uses the count before the increment, so only the first window installs the shower,
    // bound to the thread that creates it.
    if (WindowCount()++ == 0)
        InstallOnScreenMessageBox();
    return window;
}

bool DestroyWindow(const HWND window)
{
    if (!StateOf(window))
        return false;
    // The procedure hears of the end while the handle and its state still work; the record and the
    // SDL window go only afterwards.
    EndWindowProcedure(window);
    WindowState* const state = StateOf(window);
    SDL_SetWindowData(Sdl(window), STATE_KEY, nullptr);
    delete state;
    SDL_DestroyWindow(Sdl(window));
    if (--WindowCount() == 0)
        SetOnScreenMessageBox({});
    return true;
}

bool ShowWindow(const HWND window, const int32_t command)
{
    WindowState* const state = StateOf(window);
    if (!state)
        return false;
    // Read before the change, since the answer is the earlier visibility as SDL reports it.
    const bool wasVisible = IsWindowVisible(window);
    const bool visible = command != SW_HIDE;
    // The style bit follows the command, so that GetWindowLong agrees with what was last asked
    // here.
    state->myStyle = visible ? state->myStyle | WS_VISIBLE : state->myStyle & ~WS_VISIBLE;
    SetVisible(Sdl(window), visible);
    return wasVisible;
}

bool SetWindowText(const HWND window, const std::string& text)
{
    if (!StateOf(window))
        return false;
    SDL_SetWindowTitle(Sdl(window), text.c_str());
    return true;
}

bool GetWindowText(const HWND window, std::string& out)
{
    if (!StateOf(window))
        return false;
    out = SDL_GetWindowTitle(Sdl(window));
    return true;
}

bool SetForegroundWindow(const HWND window)
{
    if (!StateOf(window))
        return false;
    SDL_ShowWindow(Sdl(window));
    SDL_RestoreWindow(Sdl(window));
    SDL_RaiseWindow(Sdl(window));
    return true;
}

bool IsWindowVisible(const HWND window)
{
    return StateOf(window) && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_SHOWN) != 0;
}

uint32_t GetWindowLong(const HWND window, const int32_t index)
{
    const WindowState* const state = StateOf(window);
    return state && index == GWL_STYLE ? state->myStyle : 0;
}

uint32_t SetWindowLong(const HWND window, const int32_t index, const uint32_t value)
{
    WindowState* const state = StateOf(window);
    if (!state || index != GWL_STYLE)
        return 0;
    // Measured before the style changes: OuterOf must add the frame the window has now, not the
    // one it is about to get.
    Rect outer;
    GetWindowRect(window, outer);
    const uint32_t old = state->myStyle;
    state->myStyle = value;
    // SDL keeps a full-screen window's border as it was and puts the window back that way: a
    // framed style ends full screen first, so that the frame comes back with the window.
    if (HasFrame(value) && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(Sdl(window), 0);
    SDL_SetWindowBordered(Sdl(window), HasFrame(value) ? SDL_TRUE : SDL_FALSE);
    // A framed window with outer rectangle (100, 100, 740, 580) has a 632 x 453 client area;
    // turned into a popup, it gets the full 640 x 480 at (100, 100).
    const Rect client = ClientOf(outer, value);
    // When the new frame would leave no client area, the style is still kept but the window is not
    // placed anew.
    if (HasArea(client))
        PlaceClient(Sdl(window), client);
    SetVisible(Sdl(window), (value & WS_VISIBLE) != 0);
    return old;
}

bool GetWindowRect(const HWND window, Rect& out)
{
    const WindowState* const state = StateOf(window);
    if (!state)
        return false;
    out = OuterOf(SdlClientRect(Sdl(window)), state->myStyle);
    return true;
}

bool GetClientRect(const HWND window, Rect& out)
{
    if (!StateOf(window))
        return false;
    const Rect client = SdlClientRect(Sdl(window));
    out = Rect{0, 0, client.myRight - client.myLeft, client.myBottom - client.myTop};
    return true;
}

bool ClientToScreen(const HWND window, int32_t& x, int32_t& y)
{
    if (!StateOf(window))
        return false;
    const Rect client = SdlClientRect(Sdl(window));
    x += client.myLeft;
    y += client.myTop;
    return true;
}

// The stacking argument is ignored. The work starts from the current outer rectangle, so whatever
// the flags exclude keeps its value.
bool SetWindowPos(const HWND window, intptr_t, const int32_t x, const int32_t y, const int32_t width,
                  const int32_t height, const uint32_t flags)
{
    WindowState* const state = StateOf(window);
    if (!state)
        return false;
    Rect outer;
    GetWindowRect(window, outer);
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom move by the same distance as left and top, which preserves the size.
        // They must be shifted before left and top are overwritten.
        outer.myRight += x - outer.myLeft;
        outer.myBottom += y - outer.myTop;
        outer.myLeft = x;
        outer.myTop = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Sized from the left and top that the move may just have set, so this step has to come
        // second.
        outer.myRight = outer.myLeft + width;
        outer.myBottom = outer.myTop + height;
    }
    const Rect client = ClientOf(outer, state->myStyle);
    // Leaves before anything is applied: neither the place nor the show and hide flags take
    // effect.
    if (!HasArea(client))
        return false;
    PlaceClient(Sdl(window), client);
    // Showing wins when both flags are given.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return true;
}

bool GetDesktopWindowRect(Rect& out)
{
    SDL_DisplayMode mode{};
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    out = Rect{0, 0, mode.w, mode.h};
    return true;
}

int32_t GetDesktopBitsPerPixel()
{
    SDL_DisplayMode mode{};
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    // SDL counts the colour bits; a pixel of 24-bit colour takes four bytes.
    const int32_t bytes = SDL_BYTESPERPIXEL(mode.format);
    // Three or four bytes count as 32 bits; a 16-bit format takes two bytes and answers 16.
    return bytes >= 3 ? 32 : 8 * bytes;
}

int32_t ShowCursor(const bool show)
{
    // One counter for the whole process, kept even when video cannot start. Two hides bring it to
    // -2, and the cursor returns only after two shows.
    static int32_t theCount = 0;
    theCount += show ? 1 : -1;
    if (StartVideo())
        SDL_ShowCursor(theCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return theCount;
}

} // namespace Platform::Win32
