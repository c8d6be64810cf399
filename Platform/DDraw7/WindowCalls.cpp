// The window calls over SDL windows.
#include "Platform/DDraw7/WindowCalls.h"
#include <SDL.h>

namespace Platform::DDraw7 {

namespace {

// Translates between SDL, which places a window by its client area, and Windows, which places it
// by its bordered rectangle. The free functions keep no state of their own: each turns away a null
// handle and otherwise asks or changes the SDL window directly. GetWindowRect adds the borders and
// SetWindowPos takes them off again, so a rectangle read from one can be handed to the other.
// ScopedWindow owns its window and one start of SDL's video subsystem, and gives them back in
// reverse order.
SDL_Window* Sdl(const WindowHandle window) { return static_cast<SDL_Window*>(window); }

struct Borders {
    int myTop = 0;
    int myLeft = 0;
    int myBottom = 0;
    int myRight = 0;
};

// Drivers that know no borders (the offscreen one) answer none.
Borders BordersOf(SDL_Window* const window)
{
    Borders borders;
    // A failure resets all four widths, so callers can do their sums without checking for it.
    if (SDL_GetWindowBordersSize(window, &borders.myTop, &borders.myLeft, &borders.myBottom, &borders.myRight) != 0)
        borders = Borders();
    return borders;
}

} // namespace

bool GetClientRect(const WindowHandle window, Rect& out)
{
    if (!window)
        return false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Sdl(window), &width, &height);
    out = Rect{0, 0, width, height};
    return true;
}

bool GetWindowRect(const WindowHandle window, Rect& out)
{
    if (!window)
        return false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(Sdl(window), &x, &y);
    SDL_GetWindowSize(Sdl(window), &width, &height);
    const Borders borders = BordersOf(Sdl(window));
    // A client area at (100, 100) of 640 by 480, with borders of 30 on top and 8 elsewhere, gives
    // (92, 70) to (748, 588).
    out = Rect{x - borders.myLeft, y - borders.myTop, x + width + borders.myRight, y + height + borders.myBottom};
    return true;
}

bool ClientToScreen(const WindowHandle window, int32_t& x, int32_t& y)
{
    if (!window)
        return false;
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(Sdl(window), &left, &top);
    x += left;
    y += top;
    return true;
}

uint32_t GetWindowStyle(const WindowHandle window)
{
    if (!window)
        return 0;
    const uint32_t flags = SDL_GetWindowFlags(Sdl(window));
    const uint32_t visible = (flags & SDL_WINDOW_SHOWN) ? WS_VISIBLE : 0;
    // Built from SDL's current flags, so other bits handed to SetWindowStyle do not read back.
    return ((flags & SDL_WINDOW_BORDERLESS) ? WS_POPUP | WS_SYSMENU : WS_OVERLAPPEDWINDOW) | visible;
}

void SetWindowStyle(const WindowHandle window, const uint32_t style)
{
    if (window)
        SDL_SetWindowBordered(Sdl(window), (style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
}

bool SetWindowPos(const WindowHandle window, const Rect& windowRect)
{
    if (!window)
        return false;
    const Borders borders = BordersOf(Sdl(window));
    const int width = windowRect.myRight - windowRect.myLeft - borders.myLeft - borders.myRight;
    const int height = windowRect.myBottom - windowRect.myTop - borders.myTop - borders.myBottom;
    SDL_SetWindowPosition(Sdl(window), windowRect.myLeft + borders.myLeft, windowRect.myTop + borders.myTop);
    // A rectangle no larger than its borders leaves no client area; the window then moves and
    // shows but keeps its size.
    if (width > 0 && height > 0)
        SDL_SetWindowSize(Sdl(window), width, height);
    SDL_ShowWindow(Sdl(window));
    return true;
}

ScopedWindow::ScopedWindow(const int32_t width, const int32_t height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    // Kept apart from the window, because video may start and the window still fail; the
    // destructor must then stop video alone.
    myVideoStarted = true;
    myWindow = SDL_CreateWindow("Sorvanto", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_HIDDEN);
}

ScopedWindow::~ScopedWindow()
{
    if (myWindow)
        SDL_DestroyWindow(Sdl(myWindow));
    if (myVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Platform::DDraw7
