// Keys put into SDL's queue for the program's window, as the keyboard's own events come.
#pragma once
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include "Code/win32/WinMain.h"

namespace ProgramRun {

inline void PushKey(const SDL_Scancode key, const bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(MainWindow()));
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

} // namespace ProgramRun
