// The highest set bit of a word.
#include <gtest/gtest.h>
#include "Technology/Code/DisplayDevices/Device/HighestSetBit.h"

namespace {

// Checks that only the top bit counts, so 0x07E0 (bits 5 to 10) gives 10, and that 0, with no bit
// set, gives 0 just as 1 does.
TEST(HighestSetBit, GivesTheTopBitsIndex)
{
    const struct {
        uint32_t myMask;
        int32_t myIndex;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {0x001F, 4}, {0x07E0, 10}, {0xF800, 15}, {0xFF000000, 31}, {0x80000000, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(HighestSetBit(c.myMask), c.myIndex) << std::hex << c.myMask;
}

} // namespace
