// Window timers: WM_TIMER once the period has passed and the queue is empty, again a period
// later, and none once killed or once the window is gone. Window pictures: a bitmap file
// stretched over the client area.
#include <gtest/gtest.h>
#include <chrono>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinMessageQueue.h"
#include "Platform/Win32/WinPicture.h"
#include "Platform/Win32/WinTime.h"
#include "Platform/Win32/WinTimer.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace Win32 = Platform::Win32;

Win32::LRESULT Procedure(Win32::HWND, uint32_t, uintptr_t, intptr_t) { return 0; }

class WinTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Win32::RegisterClass(Win32::WndClass{0, &Procedure, "TimerTest"}));
        myWindow = Win32::CreateWindowEx(0, "TimerTest", "Timer", Win32::WS_POPUP, 0, 0, 64, 48);
        ASSERT_NE(myWindow, nullptr);
        Drain();
    }
    void TearDown() override
    {
        if (myWindow)
            Win32::DestroyWindow(myWindow);
        Win32::DiscardMessages();
        Win32::UnregisterClass("TimerTest");
    }
    static void Drain()
    {
        Win32::Message message;
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE)) {
        }
    }
    // The milliseconds until the next WM_TIMER (its id in id), or -1 when none came in limit.
    static int64_t WaitForTimer(const uint32_t limit, uintptr_t& id)
    {
        const uint32_t start = Win32::GetTickCount();
        while (Win32::GetTickCount() - start < limit) {
            Win32::Message message;
            while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE))
                if (message.myMessage == Win32::WM_TIMER) {
                    id = message.myWParam;
                    return Win32::GetTickCount() - start;
                }
            Win32::Sleep(1);
        }
        return -1;
    }

    Win32::HWND myWindow = nullptr;
};

TEST_F(WinTimerTest, ATimerFiresEachPeriodUntilKilled)
{
    EXPECT_EQ(Win32::SetTimer(myWindow, 7, 40), 7u);
    uintptr_t id = 0;
    const int64_t first = WaitForTimer(1000, id);
    EXPECT_GE(first, 40);
    EXPECT_EQ(id, 7u);
    EXPECT_GE(WaitForTimer(1000, id), 39);
    EXPECT_TRUE(Win32::KillTimer(myWindow, 7));
    EXPECT_FALSE(Win32::KillTimer(myWindow, 7));
    EXPECT_EQ(WaitForTimer(150, id), -1);
}

TEST_F(WinTimerTest, ReArmingStartsThePeriodAgainAndAGoneWindowKeepsNoTimer)
{
    Win32::SetTimer(myWindow, 1, 5000);
    Win32::SetTimer(myWindow, 1, 30);
    uintptr_t id = 0;
    EXPECT_GE(WaitForTimer(1000, id), 30);
    EXPECT_EQ(Win32::SetTimer(nullptr, 1, 30), 0u);
    Win32::DestroyWindow(myWindow);
    myWindow = nullptr;
    Drain();
    EXPECT_EQ(WaitForTimer(100, id), -1);
}

TEST_F(WinTimerTest, ABitmapFileIsStretchedOverTheClientArea)
{
    // A 2 x 1 24-bit bitmap, bottom-up: red on the left, blue on the right.
    std::string bmp = "BM";
    const auto put = [&bmp](const uint32_t value, const int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(62, 4), put(0, 4), put(54, 4), put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2);
    put(0, 4), put(8, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    // Each pixel as 0xRRGGBB written low byte first: blue, green, red.
    put(0xFF0000, 3), put(0x0000FF, 3), put(0, 2);
    Support::TempDir folder;
    const Win32::HBITMAP bitmap = Win32::LoadBitmapFile(folder.Write("two.bmp", bmp));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->myPixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    EXPECT_FALSE(Win32::LoadBitmapFile(folder.Write("bad.bmp", "BM not really")));
    EXPECT_FALSE(Win32::LoadBitmapFile(folder.Path().string() + "/none.bmp"));
    ASSERT_TRUE(Win32::StretchBitmapToClient(myWindow, bitmap));
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(Platform::DDraw7::ReadPresentedPixels(myWindow, shown, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    EXPECT_EQ(shown[10 * 64 + 5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[40 * 64 + 60] & 0xFFFFFF, 0x0000FFu);
    Win32::EndWindowPictures(myWindow);
    EXPECT_FALSE(Platform::DDraw7::ReadPresentedPixels(myWindow, shown, width, height));
}

} // namespace
