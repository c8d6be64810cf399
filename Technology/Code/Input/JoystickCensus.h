// The joysticks the game can use, found at start-up: gamepads first, so they take the lower
// numbers, then the other joysticks.
#pragma once

namespace Input {

class Manager;

struct JoystickCensus {
    int myUsable = 0;      // 0 to Manager::MAX_JOYSTICKS
    int myFirstValid = -1; // the first number whose poll read a valid state, -1 for none
    unsigned myValid = 0;  // bit n: joystick n's poll read a valid state
};

// Creates every gamepad and then every joystick, polls each numbered one once and counts
// those that read valid; raises Input::Exception. Main thread only.
JoystickCensus CreateJoysticks(Manager& manager);

} // namespace Input
