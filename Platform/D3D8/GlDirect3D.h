// The hardware graphics layer over OpenGL: the graphics object that lists SDL's displays and
// their modes and makes OpenGL devices. A device draws with a compatibility-profile context
// on the window it is given (an SDL_Window* made with SDL_WINDOW_OPENGL), or on a hidden
// window of its own when the window is null; it is never lost.
#pragma once
#include "Platform/D3D8/D3D8.h"

namespace Platform::D3D8 {

// The graphics object over SDL's video (started once for the process); null when video
// cannot start or has no display.
std::unique_ptr<IDirect3D> MakeGlDirect3D();

// A creator of OpenGL graphics objects for SetCreator; it answers null for any version but
// SDK_VERSION.
Creator GlCreator();

} // namespace Platform::D3D8
