// Shows system-memory pixels in a window: an SDL renderer with one streaming texture that
// each presented frame is copied into. The presenter keeps the video driver started while it lives.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/DDraw7/DDraw7Types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::DDraw7 {

class SdlPresenter {
public:
    explicit SdlPresenter(WindowHandle window);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    WindowHandle Window() const { return myWindow; }

    // Shows the rectangle from of an image (pixels at its top-left corner, rows pitch bytes
    // apart, 16 or 32 bits under the format's masks, imageWidth x imageHeight pixels) scaled
    // into the rectangle screenRect of the screen (the window's client area begins at its
    // position), or over the whole window when screenRect is null. False when the format
    // cannot be shown or the video driver fails.
    bool Present(const void* pixels, int32_t pitch, uint32_t imageWidth, uint32_t imageHeight,
                 const PixelFormat& format, const Rect& from, const Rect* screenRect);

private:
    bool MakeRenderer();
    bool MakeTexture(uint32_t width, uint32_t height, uint32_t sdlFormat);

    WindowHandle myWindow;
    bool myVideoStarted;
    SDL_Renderer* myRenderer = nullptr;
    SDL_Texture* myTexture = nullptr;
    uint32_t myTextureWidth = 0;
    uint32_t myTextureHeight = 0;
    uint32_t myTextureFormat = 0;
};

} // namespace Platform::DDraw7
