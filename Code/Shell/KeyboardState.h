// The key table: one copy of the keyboard state per tick, from which the game's keys are read.
#pragma once
#include <cstdint>

// Main thread only.
class KeyboardState {
public:
    static constexpr int32_t KEY_COUNT = 256;
    // The states GetKeyState gives.
    static constexpr int32_t STATE_UP = 1;
    static constexpr int32_t STATE_DOWN = 2;
    static constexpr int32_t STATE_TOGGLED = 3;
    // Gated presses pass at most once per this much frame clock, for all keys together.
    static constexpr double REPEAT_GATE_SECONDS = 0.2;

    // Copies the window system's keyboard state into the table: bit 7 of a key's byte held,
    // bit 0 toggled. Once per tick, at the end of the game's update.
    static void Refresh();
    // Device 0 (the keyboard) only: STATE_DOWN when the key's bit 7 is set, STATE_TOGGLED when
    // only its bit 0 is, else STATE_UP. Any other device leaves state untouched.
    static void GetKeyState(int32_t device, uint8_t key, int32_t& state);
    // The table itself (tests set it; the first tick reads the copy taken at start-up).
    static uint8_t* GetTable();
    // The gate's time stamp: the frame-clock time of the last gated press that passed.
    static double& GateStamp();
};

// False unless the key is down in the table. Ungated, true. Gated, true only when more than
// the gate's time of frame clock has passed since the stamp, which then moves to now.
bool IsKeyPressed(uint8_t key, bool gated);
