// Window pictures through an SDL renderer made on first use and one streaming texture.
#include "Platform/Win32/WinPicture.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <map>
#include "Platform/Win32/WinSdlDriver.h"

namespace Platform::Win32 {

namespace {

// Shows pixel pictures stretched over a window's client area, with one renderer and one streaming
// texture kept for each window. Bitmap files are converted to the 32-bit ARGB form the texture
// takes, so both kinds of picture end in StretchPixelsToClient, which gets the canvas, uploads,
// copies and presents. The canvases share one map keyed by window, and an entry lasts until
// EndWindowPictures releases it. The width and height kept are the texture's, not the window's.
struct Canvas {
    SDL_Renderer* myRenderer = nullptr;
    SDL_Texture* myTexture = nullptr;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
};

std::map<HWND, Canvas>& Canvases()
{
    static std::map<HWND, Canvas> theCanvases;
    return theCanvases;
}

// Drivers without a display draw through SDL's own software renderer, which needs no graphics
// library.
bool WantsSoftwareRenderer() { return IsDisplaylessDriver(); }

Canvas* CanvasOf(const HWND window, const int32_t width, const int32_t height)
{
    Canvas& canvas = Canvases()[window];
    SDL_Window* const sdlWindow = static_cast<SDL_Window*>(window);
    if (!canvas.myRenderer && !WantsSoftwareRenderer())
        canvas.myRenderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    // Reached both for drivers without a display and when the default renderer could not be made.
    if (!canvas.myRenderer)
        canvas.myRenderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!canvas.myRenderer) {
        // Dropping the entry lets the next call start afresh and leaves no canvas without a
        // renderer for EndWindowPictures.
        Canvases().erase(window);
        return nullptr;
    }
    // A streaming texture cannot be resized, so a picture of another size gets a new one; the same
    // size reuses it.
    if (canvas.myTexture && (canvas.myWidth != width || canvas.myHeight != height)) {
        SDL_DestroyTexture(canvas.myTexture);
        canvas.myTexture = nullptr;
    }
    if (!canvas.myTexture) {
        canvas.myTexture =
            SDL_CreateTexture(canvas.myRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        canvas.myWidth = canvas.myTexture ? width : 0;
        canvas.myHeight = canvas.myTexture ? height : 0;
    }
    return canvas.myTexture ? &canvas : nullptr;
}

} // namespace

HBITMAP LoadBitmapFile(const std::string& path)
{
    SDL_Surface* const loaded = SDL_LoadBMP(path.c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface* const converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
        return nullptr;
    auto bitmap = std::make_shared<Bitmap>();
    // A bitmap with a side out of range keeps its pixels empty and ends as null below, after the
    // surface is freed.
    if (converted->w > 0 && converted->h > 0 && converted->w <= MAX_BITMAP_SIDE && converted->h <= MAX_BITMAP_SIDE) {
        bitmap->myWidth = converted->w;
        bitmap->myHeight = converted->h;
        bitmap->myPixels.resize(static_cast<size_t>(converted->w) * converted->h);
        // Copied by row because the surface's pitch may be more than width times 4, while myPixels
        // has no padding.
        for (int32_t y = 0; y < converted->h; ++y)
            std::memcpy(&bitmap->myPixels[static_cast<size_t>(y) * converted->w],
                        static_cast<const uint8_t*>(converted->pixels) + static_cast<ptrdiff_t>(y) * converted->pitch,
                        static_cast<size_t>(converted->w) * 4);
    }
    SDL_FreeSurface(converted);
    return bitmap->myPixels.empty() ? nullptr : bitmap;
}

bool StretchPixelsToClient(const HWND window, const uint32_t* const pixels, const int32_t width, const int32_t height,
                           const int32_t pitch)
{
    // The pitch is in bytes: a picture 640 wide needs at least 2560.
    if (!window || !pixels || width <= 0 || height <= 0 || pitch < width * 4)
        return false;
    Canvas* const canvas = CanvasOf(window, width, height);
    if (!canvas || SDL_UpdateTexture(canvas->myTexture, nullptr, pixels, pitch) != 0)
        return false;
    SDL_RenderClear(canvas->myRenderer);
    // The null rectangles mean the whole texture over the whole target, which does the stretching.
    if (SDL_RenderCopy(canvas->myRenderer, canvas->myTexture, nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(canvas->myRenderer);
    return true;
}

bool StretchBitmapToClient(const HWND window, const HBITMAP& bitmap)
{
    return bitmap && StretchPixelsToClient(window, bitmap->myPixels.data(), bitmap->myWidth, bitmap->myHeight,
                                           bitmap->myWidth * 4);
}

void EndWindowPictures(const HWND window)
{
    const auto found = Canvases().find(window);
    if (found == Canvases().end())
        return;
    if (found->second.myTexture)
        SDL_DestroyTexture(found->second.myTexture);
    // The renderer goes last because destroying it also frees its textures; the texture could not
    // be destroyed after it.
    SDL_DestroyRenderer(found->second.myRenderer);
    Canvases().erase(found);
}

} // namespace Platform::Win32
