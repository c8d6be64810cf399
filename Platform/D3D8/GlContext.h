// The OpenGL context of a graphics device: its SDL window, the context itself and its entry
// points, shared by the device and every resource made on it.
#pragma once
#include <SDL2/SDL.h>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include "Platform/D3D8/GlFunctions.h"

namespace Platform::D3D8 {

// Starts SDL's video and loads the GL driver, once for the whole process (the driver is
// never unloaded: drivers keep allocations that only their own globals reach). False when
// video cannot start.
bool StartGlVideo();

class GlContext {
public:
    // A compatibility-profile context on window (an SDL_Window* made with SDL_WINDOW_OPENGL),
    // or, when window is null, on a hidden window of width x height that the context owns;
    // null when either cannot be made or the driver lacks an entry point.
    static std::shared_ptr<GlContext> Create(void* window, uint32_t width, uint32_t height);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes this context current (a no-op when it is); every GL call goes after it.
    void Use();
    const GlFunctions& Gl() const { return myGl; }
    SDL_Window* Window() const { return myWindow; }
    bool OwnsWindow() const { return myOwnsWindow; }
    // The size of the window's drawable when the context was made: some video drivers (the
    // offscreen one) keep the window's GL buffers at that size whatever the window becomes.
    int FirstWidth() const { return myFirstWidth; }
    int FirstHeight() const { return myFirstHeight; }

    // The resources alive on the context, by kind (the device keeps plain pointers to set
    // resources and must not follow one that was released meanwhile).
    std::unordered_set<const void*>& LiveTextures() { return myLiveTextures; }
    std::unordered_set<const void*>& LiveVertexBuffers() { return myLiveVertexBuffers; }
    std::unordered_set<const void*>& LiveIndexBuffers() { return myLiveIndexBuffers; }

private:
    GlContext() = default;

    SDL_Window* myWindow = nullptr;
    bool myOwnsWindow = false;
    int myFirstWidth = 0;
    int myFirstHeight = 0;
    SDL_GLContext myContext = nullptr;
    GlFunctions myGl;
    std::unordered_set<const void*> myLiveTextures;
    std::unordered_set<const void*> myLiveVertexBuffers;
    std::unordered_set<const void*> myLiveIndexBuffers;
};

} // namespace Platform::D3D8
