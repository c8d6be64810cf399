// The one start of SDL's video.
#include "Platform/Win32/WinVideo.h"

#include <SDL2/SDL.h>

namespace Platform::Win32 {

namespace {

struct Video {
    bool myStarted = false;
    bool myHasGl = false;
};

const Video& TheVideo()
{
    static const Video theVideo = [] {
        Video video;
        video.myStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        video.myHasGl = video.myStarted && SDL_GL_LoadLibrary(nullptr) == 0;
        // A window's pixel format is chosen when the window is made: give GL windows the
        // depth and stencil of the hardware device's 32-bit modes, so that its back buffer can
        // be the window's own and a present needs no copy.
        if (video.myHasGl) {
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        }
        return video;
    }();
    return theVideo;
}

} // namespace

bool StartVideo() { return TheVideo().myStarted; }

bool VideoHasGl() { return TheVideo().myHasGl; }

} // namespace Platform::Win32
