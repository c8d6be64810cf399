// The highest set bit of a word.
#include "Technology/Code/DisplayDevices/Device/HighestSetBit.h"

#include <bit>

int32_t HighestSetBit(const uint32_t mask)
{
    return mask == 0 ? 0 : 31 - std::countl_zero(mask);
}
