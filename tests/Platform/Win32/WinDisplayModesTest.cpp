// The display modes on SDL's offscreen driver.
#include "Platform/Win32/WinDisplayModes.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Platform::Win32::DisplaySettings;
using Platform::Win32::ListDisplayModes;

// Checks the list of display modes against SDL's offscreen driver, whose sizes are fixed, and asks
// for displays that do not exist.
TEST(WinDisplayModes, TheOffscreenDriverOffersThreeSizesAtTheDesktopsDepth)
{
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    // Any other driver may report the modes of a real screen, so the comparison would depend on
    // the machine.
    if (!driver || std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "not on SDL's offscreen driver";
    const std::vector<DisplaySettings> expected = {{640, 480, 32, 0}, {800, 600, 32, 0}, {1024, 768, 32, 0}};
    EXPECT_EQ(ListDisplayModes(0), expected);
}

TEST(WinDisplayModes, AMissingDisplayHasNoModes)
{
    EXPECT_TRUE(ListDisplayModes(-1).empty());
    EXPECT_TRUE(ListDisplayModes(99).empty());
}

} // namespace
