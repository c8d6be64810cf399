// A launch command line the session cannot run ends the program before any window, with exit 1
// and one line on stderr.
#include "Code/win32/WinMain.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(WinMain, BadLaunchWordsAreRefusedBeforeTheWindowWithExitOne)
{
    // No level folder lies under the test's working folder.
    for (const char* line : { "go a", "go 2 3", "go 2 1 networked", "Castle/Level1 12", "Castle/Level1 4x 1y",
             "Castle/Level1 4 1 bogus", "Castle/Level9 4 1", "NoSuchWorld/Level1 4 1", " 4 1" }) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(line, Platform::Win32::SW_SHOWNORMAL, 1, {}), EXIT_STARTUP_FAILED) << line;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind(std::string(PRODUCT_TITLE) + ": ", 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(printed.back(), '\n') << printed;
        EXPECT_EQ(MainWindow(), nullptr) << line;
    }
}

} // namespace
