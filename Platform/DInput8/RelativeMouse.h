// SDL's relative mouse mode, on while the mouse is acquired for exclusive use: the pointer is
// held in the window and motion keeps coming at its edges, as an exclusive mouse reads.
#pragma once

namespace Platform::DInput8 {

namespace RelativeMouse {

// What switches the mode; SDL's own unless a test installs another. Answers the previous one.
using Switch = void (*)(bool on);
Switch SetSwitch(Switch replacement);

// The mouse asks for the mode from any thread; it is switched at once on the thread that hands
// SDL's events to the devices, else at the next event handed over there.
void Want(bool on);
// The event feed, on that thread: switches the mode when what is wanted changed.
void Apply();

} // namespace RelativeMouse

} // namespace Platform::DInput8
