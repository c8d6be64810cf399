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
        return video;
    }();
    return theVideo;
}

} // namespace

bool StartVideo() { return TheVideo().myStarted; }

bool VideoHasGl() { return TheVideo().myHasGl; }

} // namespace Platform::Win32
