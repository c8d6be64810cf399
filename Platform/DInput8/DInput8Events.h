// The entry through which SDL's events reach the input devices: the window's message pump
// hands each event here on the main thread (SDL pumps events only there), and the devices'
// own threads read the records it leaves.
#pragma once
#include <SDL2/SDL_events.h>

namespace Platform::DInput8 {

// Keyboard, mouse and joystick events become records of every acquired device of their
// kind; focus changes lose and regain foreground devices. Answers whether the event was input.
// Not from an SDL event watch or filter: SDL may hold its joystick lock there, which the
// joysticks' reads take after their own.
bool HandleEvent(const SDL_Event& event);

// Pumps SDL's queue and hands every event to HandleEvent; answers how many were handled.
// For programs and tests without a message pump of their own.
int PumpEvents();

} // namespace Platform::DInput8
