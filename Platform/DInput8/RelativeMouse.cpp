// The relative mouse mode's wish and its switch on the event thread.
#include "Platform/DInput8/RelativeMouse.h"

#include <SDL2/SDL.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace Platform::DInput8::RelativeMouse {

namespace {

void SdlSwitch(const bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

// myMutex guards the other fields. myWanted is the latest wish and mySwitched the value last
// handed to the switch; they differ while a wish waits for the event thread.
struct State {
    std::mutex myMutex;
    Switch mySwitch = &SdlSwitch;
    bool myWanted = false;
    bool mySwitched = false;
    // The thread that hands SDL's events over: SDL's video calls belong there.
    std::thread::id myEventThread;
};

State& TheState()
{
    // Never deleted, so a mouse destroyed during static destruction can still call Want.
    static State* const theState = new State;
    return *theState;
}

// The caller holds myMutex, also during the switch call, so a switch must not call back into Want,
// Apply or SetSwitch. Wishes that cancel out between two events cause no call.
void ApplyLocked(State& state)
{
    if (state.myWanted == state.mySwitched)
        return;
    state.mySwitched = state.myWanted;
    state.mySwitch(state.mySwitched);
}

} // namespace

Switch SetSwitch(const Switch replacement)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myMutex);
    const Switch previous = state.mySwitch;
    // The new switch is not called here; it is first used at the next change of mode.
    state.mySwitch = replacement != nullptr ? replacement : &SdlSwitch;
    return previous;
}

void Want(const bool on)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myMutex);
    state.myWanted = on;
    // Until the first Apply, myEventThread matches no running thread, so Want only stores the
    // wish.
    if (std::this_thread::get_id() == state.myEventThread)
        ApplyLocked(state);
}

void Apply()
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myMutex);
    state.myEventThread = std::this_thread::get_id();
    ApplyLocked(state);
}

} // namespace Platform::DInput8::RelativeMouse
