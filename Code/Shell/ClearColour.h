// The blue the screen is cleared to at start-up, behind the loading picture and behind every
// page the front end opens: (76, 77, 148) in bytes; and the black behind a level.
#pragma once
#include "Technology/Code/DisplayDevices/Device/Colour.h"

inline constexpr Vandrel::Colour START_UP_CLEAR_COLOUR{0.296875f, 0.30078125f, 0.58203125f, 1.0f};
inline constexpr Vandrel::Colour LEVEL_CLEAR_COLOUR{0.0f, 0.0f, 0.0f, 1.0f};
