// Presentation of system-memory pixels through an SDL streaming texture.
#include "Platform/DDraw7/SdlPresenter.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include <SDL.h>
#include <cstring>

namespace Platform::DDraw7 {

namespace {

// Copies frames from system memory into an SDL texture and draws it to a window. Present drives
// the work: it matches the colour masks to an SDL format, makes the renderer on first use and the
// texture when size or format change, then uploads, draws and shows the pixels. Renderer and
// texture are kept between frames. ReadPresentedPixels works apart from the class and finds the
// renderer through the window, so one must have been made before.
SDL_Window* Sdl(const WindowHandle window) { return static_cast<SDL_Window*>(window); }

// Drivers without a display (offscreen, dummy) draw through SDL's own software renderer,
// which starts at once and needs no graphics library.
bool WantsSoftwareRenderer()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

SDL_Rect SdlRect(const Rect& rect)
{
    return SDL_Rect{rect.myLeft, rect.myTop, rect.myRight - rect.myLeft, rect.myBottom - rect.myTop};
}

} // namespace

SdlPresenter::SdlPresenter(const WindowHandle window)
    : myWindow(window), myVideoStarted(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
{
}

SdlPresenter::~SdlPresenter()
{
    // The texture goes first, since destroying a renderer also frees its textures and would leave
    // this pointer stale.
    if (myTexture)
        SDL_DestroyTexture(myTexture);
    if (myRenderer)
        SDL_DestroyRenderer(myRenderer);
    // SDL counts the starts of a subsystem, so the one start made in the constructor is given
    // back, and nothing is when that start failed.
    if (myVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPresenter::MakeRenderer()
{
    if (myRenderer)
        return true;
    if (!myWindow || !myVideoStarted)
        return false;
    if (!WantsSoftwareRenderer())
        myRenderer = SDL_CreateRenderer(Sdl(myWindow), -1, 0);
    else // nor a graphics library behind the window's own pixels
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Reached for drivers without a display and also when the default renderer could not be made.
    // The hint has to be set before this call to affect the window surface it draws to.
    if (!myRenderer)
        myRenderer = SDL_CreateRenderer(Sdl(myWindow), -1, SDL_RENDERER_SOFTWARE);
    return myRenderer != nullptr;
}

bool SdlPresenter::MakeTexture(const uint32_t width, const uint32_t height, const uint32_t sdlFormat)
{
    if (myTexture && myTextureWidth == width && myTextureHeight == height && myTextureFormat == sdlFormat)
        return true;
    if (myTexture)
        SDL_DestroyTexture(myTexture);
    myTexture = SDL_CreateTexture(myRenderer, sdlFormat, SDL_TEXTUREACCESS_STREAMING, static_cast<int>(width),
                                  static_cast<int>(height));
    myTextureWidth = myTexture ? width : 0;
    myTextureHeight = myTexture ? height : 0;
    myTextureFormat = myTexture ? sdlFormat : 0;
    return myTexture != nullptr;
}

bool SdlPresenter::Present(const void* const pixels, const int32_t pitch, const uint32_t imageWidth,
                           const uint32_t imageHeight, const PixelFormat& format, const Rect& from,
                           const Rect* const screenRect)
{
    if (format.myBitCount != 16 && format.myBitCount != 32)
        return false;
    const uint32_t sdlFormat = SDL_MasksToPixelFormatEnum(static_cast<int>(format.myBitCount), format.myRedMask,
                                                          format.myGreenMask, format.myBlueMask, format.myAlphaMask);
    if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN || !MakeRenderer() || !MakeTexture(imageWidth, imageHeight, sdlFormat))
        return false;
    const SDL_Rect source = SdlRect(from);
    SDL_Rect destination{};
    if (screenRect) {
        int x = 0;
        int y = 0;
        // Turns screen coordinates into window coordinates: with the window at 200, 100, a left
        // edge of 300 lands at 100.
        SDL_GetWindowPosition(Sdl(myWindow), &x, &y);
        destination = SdlRect(*screenRect);
        destination.x -= x;
        destination.y -= y;
    }
    // With left 10, top 2, a pitch of 1280 and 16 bits, the first pixel is 2 * 1280 + 10 * 2 =
    // 2580 bytes in. The same rectangle is the upload's target, so the texture keeps the image's
    // coordinates.
    const auto* const first =
        static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(from.myTop) * pitch +
        static_cast<ptrdiff_t>(from.myLeft) * (format.myBitCount / 8);
    if (SDL_UpdateTexture(myTexture, &source, first, pitch) != 0)
        return false;
    // The image covers the whole window unless it goes to a rectangle of the screen.
    if (screenRect) {
        // Blackens what lies outside the destination, which would otherwise be undefined after the
        // last present.
        SDL_SetRenderDrawColor(myRenderer, 0, 0, 0, 255);
        SDL_RenderClear(myRenderer);
    }
    if (SDL_RenderCopy(myRenderer, myTexture, &source, screenRect ? &destination : nullptr) != 0)
        return false;
    SDL_RenderPresent(myRenderer);
    return true;
}

bool ReadPresentedPixels(const WindowHandle window, std::vector<uint32_t>& out, int32_t& width, int32_t& height)
{
    SDL_Renderer* const renderer = window ? SDL_GetRenderer(Sdl(window)) : nullptr;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    out.assign(static_cast<size_t>(width) * height, 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) == 0;
}

} // namespace Platform::DDraw7
