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

// The resources of one kind alive on a context. The device keeps plain pointers to the
// resources set on it and must not follow one released meanwhile; counting the releases lets
// it skip the look-up while nothing of the kind has gone since it last found one alive.
class GlLiveSet {
public:
    void Insert(const void* resource) { myResources.insert(resource); }
    void Erase(const void* resource)
    {
        myResources.erase(resource);
        ++myReleases;
    }
    // Whether resource is alive. liveAt belongs to the caller's pointer (0 for one not yet
    // found alive) and remembers when it was last found so.
    bool Holds(const void* resource, uint64_t& liveAt) const
    {
        if (liveAt == myReleases + 1)
            return true;
        if (!myResources.count(resource))
            return false;
        liveAt = myReleases + 1;
        return true;
    }

private:
    std::unordered_set<const void*> myResources;
    uint64_t myReleases = 0;
};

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

    // The resources alive on the context, by kind.
    GlLiveSet& LiveTextures() { return myLiveTextures; }
    GlLiveSet& LiveVertexBuffers() { return myLiveVertexBuffers; }
    GlLiveSet& LiveIndexBuffers() { return myLiveIndexBuffers; }

private:
    GlContext() = default;

    SDL_Window* myWindow = nullptr;
    bool myOwnsWindow = false;
    int myFirstWidth = 0;
    int myFirstHeight = 0;
    SDL_GLContext myContext = nullptr;
    GlFunctions myGl;
    GlLiveSet myLiveTextures;
    GlLiveSet myLiveVertexBuffers;
    GlLiveSet myLiveIndexBuffers;
};

} // namespace Platform::D3D8
