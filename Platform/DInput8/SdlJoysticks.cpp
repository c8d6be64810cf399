// SDL's joystick support, counted by SDL itself.
#include "Platform/DInput8/SdlJoysticks.h"

#include <SDL2/SDL.h>

namespace Platform::DInput8 {

SdlJoysticks::SdlJoysticks() : myStarted(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlJoysticks::~SdlJoysticks()
{
    if (myStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace Platform::DInput8
