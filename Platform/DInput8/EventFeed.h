// The devices that SDL's events reach, and whether the window has the focus.
#pragma once
#include <SDL2/SDL_events.h>

namespace Platform::DInput8 {

class BufferedDevice;

namespace EventFeed {

// Leave waits for an event being handed out, so a device that has left receives nothing.
void Join(BufferedDevice& device);
void Leave(BufferedDevice& device);
// True until the window loses the focus (and after it regains it).
bool HasFocus();

} // namespace EventFeed

} // namespace Platform::DInput8
