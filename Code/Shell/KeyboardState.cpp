// The key table and the shared repeat gate.
#include "Code/Shell/KeyboardState.h"

#include "Code/Shell/Simulation.h"
#include "Platform/Win32/WinKeyboard.h"

namespace {

// Keeps one snapshot of the keyboard, which Refresh overwrites and GetKeyState decodes, so that
// reads between two refreshes agree. IsKeyPressed adds a time gate whose single stamp moves only
// when a gated press passes.
struct Table {
    Table() { Platform::Win32::GetKeyboardState(myKeys); }
    uint8_t myKeys[KeyboardState::KEY_COUNT] = {};
};

Table& TheTable()
{
    static Table theTable;
    return theTable;
}

} // namespace

void KeyboardState::Refresh() { Platform::Win32::GetKeyboardState(TheTable().myKeys); }

void KeyboardState::GetKeyState(const int32_t device, const uint8_t key, int32_t& state)
{
    if (device != 0)
        return;
    const uint8_t bits = TheTable().myKeys[key];
    // Bit 7 is tested first, so a byte of 0x81, held and toggled, gives STATE_DOWN.
    state = (bits & 0x80u) ? STATE_DOWN : (bits & 0x01u) ? STATE_TOGGLED : STATE_UP;
}

uint8_t* KeyboardState::GetTable() { return TheTable().myKeys; }

double& KeyboardState::GateStamp()
{
    static double theStamp = 0.0;
    return theStamp;
}

bool IsKeyPressed(const uint8_t key, const bool gated)
{
    int32_t state = KeyboardState::STATE_UP;
    KeyboardState::GetKeyState(0, key, state);
    if (state != KeyboardState::STATE_DOWN)
        return false;
    if (!gated)
        return true;
    const double now = TheSimulation().GetFrameTime();
    // With the stamp at 5.0, a press at 5.1 fails and one at 5.3 passes. A failed press leaves the
    // stamp alone, so a held key repeats.
    if (now - KeyboardState::GateStamp() <= KeyboardState::REPEAT_GATE_SECONDS)
        return false;
    KeyboardState::GateStamp() = now;
    return true;
}
