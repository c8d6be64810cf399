// The OpenGL context of a graphics device, and the process's one start of SDL's video.
#include "Platform/D3D8/GlContext.h"

namespace Platform::D3D8 {

namespace {

// Remembers which context was made current last, so that Use can skip SDL's call. It is one
// variable for the process, while GL keeps a current context per thread, so it is right only while
// all contexts are used from one thread.
GlContext*& CurrentContext()
{
    static GlContext* theCurrent = nullptr;
    return theCurrent;
}

} // namespace

bool GlFunctions::Load()
{
    bool complete = true;
#define SORVANTO_GL_LOAD(name)                                                                                        \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name));                                            \
    complete = complete && name != nullptr;
    SORVANTO_GL_FUNCTIONS(SORVANTO_GL_LOAD)
#undef SORVANTO_GL_LOAD
    return complete;
}

bool StartGlVideo()
{
    // The static's initialiser runs once, so a failed start is remembered too and later calls
    // answer false without trying again.
    static const bool theStarted = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    return theStarted;
}

std::shared_ptr<GlContext> GlContext::Create(void* window, uint32_t width, uint32_t height)
{
    if (!StartGlVideo())
        return nullptr;
    std::shared_ptr<GlContext> context(new GlContext);
    // SDL reads these attributes when it creates a window or a context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The depth and stencil that the devices' 32-bit modes take, so that their back buffer can
    // be the window's own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (window) {
        context->myWindow = static_cast<SDL_Window*>(window);
    } else {
        context->myWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                             static_cast<int>(width), static_cast<int>(height),
                                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Set only for a window made here; the destructor must leave the caller's window alone.
        context->myOwnsWindow = context->myWindow != nullptr;
    }
    if (!context->myWindow)
        return nullptr;
    context->myContext = SDL_GL_CreateContext(context->myWindow);
    if (!context->myContext) {
        // A GL without that depth-stencil takes SDL's least; the back buffer is then a
        // framebuffer of the device's own.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        context->myContext = SDL_GL_CreateContext(context->myWindow);
    }
    if (!context->myContext)
        return nullptr;
    // SDL makes a new context current itself. Recording it before Load lets the destructor unbind
    // it if Load fails.
    CurrentContext() = context.get();
    SDL_GL_GetDrawableSize(context->myWindow, &context->myFirstWidth, &context->myFirstHeight);
    if (!context->myGl.Load())
        return nullptr;
    return context;
}

GlContext::~GlContext()
{
    if (myContext) {
        if (CurrentContext() == this) {
            SDL_GL_MakeCurrent(myWindow, nullptr);
            // Otherwise a later GlContext allocated at the same address would pass for current,
            // and its Use would do nothing.
            CurrentContext() = nullptr;
        }
        SDL_GL_DeleteContext(myContext);
    }
    // The window goes last, after the context that was made on it.
    if (myOwnsWindow)
        SDL_DestroyWindow(myWindow);
}

void GlContext::Use()
{
    if (CurrentContext() == this)
        return;
    SDL_GL_MakeCurrent(myWindow, myContext);
    CurrentContext() = this;
}

} // namespace Platform::D3D8
