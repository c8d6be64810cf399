// The index of a mask's highest set bit, for placing channels of the display's pixel format.
#pragma once
#include <cstdint>

// 31 to 0; 0 for 0 and for 1.
int32_t HighestSetBit(uint32_t mask);
