// One state of the mouse: when it was made and the sums of its movements since the start.
#pragma once
#include <cstdint>
#include <list>

namespace Input {

struct MouseState {
    uint32_t myTime = 0;   // tick count of the record that made it
    int32_t myX = 0;
    int32_t myY = 0;       // down is positive
    int32_t myWheel = 0;
    uint8_t myButtons = 0; // bit n: button n down
    friend bool operator==(const MouseState&, const MouseState&) = default;
};

// Newest first.
using MouseHistory = std::list<MouseState>;

} // namespace Input
