// A launch command line the session cannot run ends the program before any window, with exit 1.
#include "Code/win32/WinMain.h"

#include <gtest/gtest.h>

namespace {

TEST(WinMain, BadLaunchWordsAreRefusedBeforeTheWindowWithExitOne)
{
    for (const char* line : { "go a", "go 2 3", "go 2 1 networked" }) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(line, Platform::Win32::SW_SHOWNORMAL, 1, {}), EXIT_STARTUP_FAILED) << line;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind(std::string(PRODUCT_TITLE) + ": ", 0), 0u) << printed;
        EXPECT_EQ(MainWindow(), nullptr) << line;
    }
}

} // namespace
