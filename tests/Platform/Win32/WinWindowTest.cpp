// Windows over SDL's offscreen driver: frames, styles, placement and the desktop.
#include "Platform/Win32/WinWindow.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Win32;

// The variable may be unset, in which case getenv gives null; that has to be ruled out before the
// comparison.
bool Offscreen()
{
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// Each test starts with a hidden framed window at (10, 20). The frame adds 8 to the width and 27
// to the height, so the client area is 640 x 480.
class WinWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myWindow = CreateWindow("Sorvanto", WS_OVERLAPPED, 10, 20, 640 + 8, 480 + 27);
        ASSERT_NE(myWindow, nullptr);
    }
    // Expects the window to be there still, so a test must not destroy it itself.
    void TearDown() override { EXPECT_TRUE(DestroyWindow(myWindow)); }

    // Screen coordinates, with right and bottom being position plus size.
    Rect Outer() const
    {
        Rect rect;
        EXPECT_TRUE(GetWindowRect(myWindow, rect));
        return rect;
    }
    // Starts at (0, 0) whatever the window's position, so right and bottom are the client width
    // and height.
    Rect Client() const
    {
        Rect rect;
        EXPECT_TRUE(GetClientRect(myWindow, rect));
        return rect;
    }

    HWND myWindow = nullptr;
};

// The right edge is 10 + 648 = 658 and the bottom 20 + 507 = 527; the client area is that size
// less the frame.
TEST_F(WinWindowTest, AnOverlappedWindowHasItsFrameOutsideTheClientArea)
{
    EXPECT_EQ(Outer(), (Rect{10, 20, 658, 527}));
    EXPECT_EQ(Client(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(GetWindowLong(myWindow, GWL_STYLE), WS_OVERLAPPED);
}

// ShowWindow answers whether the window was visible before the call, not whether it succeeded.
// WS_OVERLAPPED adds no bits, so the style of the shown window is WS_VISIBLE alone.
TEST_F(WinWindowTest, StaysHiddenUntilShown)
{
    EXPECT_FALSE(IsWindowVisible(myWindow));
    EXPECT_FALSE(ShowWindow(myWindow, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(myWindow));
    EXPECT_EQ(GetWindowLong(myWindow, GWL_STYLE), WS_VISIBLE);
    EXPECT_TRUE(ShowWindow(myWindow, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(myWindow));
}

// The outer rectangle stays fixed, so the client area grows by the frame it loses, from 640 x 480
// to 648 x 507, and shrinks again when the frame returns. SetWindowLong answers the style it
// replaces, and the WS_VISIBLE bit shows or hides the window.
TEST_F(WinWindowTest, APopupStyleKeepsTheOuterRectangleAndLosesTheFrame)
{
    constexpr uint32_t fullscreen = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    EXPECT_EQ(SetWindowLong(myWindow, GWL_STYLE, fullscreen), WS_OVERLAPPED);
    EXPECT_EQ(GetWindowLong(myWindow, GWL_STYLE), fullscreen);
    EXPECT_EQ(Outer(), (Rect{10, 20, 658, 527}));
    EXPECT_EQ(Client(), (Rect{0, 0, 648, 507}));
    EXPECT_TRUE(IsWindowVisible(myWindow));

    EXPECT_EQ(SetWindowLong(myWindow, GWL_STYLE, WS_OVERLAPPED), fullscreen);
    EXPECT_EQ(Client(), (Rect{0, 0, 640, 480}));
    EXPECT_FALSE(IsWindowVisible(myWindow));
}

// SDL leaves a full-screen window's border alone and restores the window as it was: the frame
// a window's style gives back after full screen must end full screen to show. (The offscreen
// driver draws no borders, so only full screen's end shows here.)
TEST_F(WinWindowTest, AFramedStyleEndsFullScreen)
{
    SDL_Window* const window = static_cast<SDL_Window*>(myWindow);
    SetWindowLong(myWindow, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_SYSMENU);
    ASSERT_EQ(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN), 0);
    ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    // A change between two frameless styles must leave full screen alone.
    SetWindowLong(myWindow, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);

    SetWindowLong(myWindow, GWL_STYLE, WS_OVERLAPPED | WS_VISIBLE);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

// Another index stores nothing: writing 7 and reading it back gives 0, and the style is untouched.
TEST_F(WinWindowTest, OnlyTheStyleIndexIsKept)
{
    EXPECT_EQ(SetWindowLong(myWindow, -21, 7), 0u);
    EXPECT_EQ(GetWindowLong(myWindow, -21), 0u);
    EXPECT_EQ(GetWindowLong(myWindow, GWL_STYLE), WS_OVERLAPPED);
}

// The cases run one after another on the same window. SWP_NOSIZE ignores the given size: 30 + 648
// = 678. SWP_NOMOVE keeps the position just set: 30 + 808 = 838.
TEST_F(WinWindowTest, SetWindowPosMovesAndSizesTheOuterRectangle)
{
    struct Case {
        int32_t x, y, width, height;
        uint32_t flags;
        Rect outer;
        bool visible;
    } const cases[] = {
        {30, 40, 0, 0, SWP_NOSIZE, {30, 40, 678, 547}, false},
        {0, 0, 808, 627, SWP_NOMOVE, {30, 40, 838, 667}, false},
        {5, 6, 648, 507, SWP_SHOWWINDOW, {5, 6, 653, 513}, true},
        {5, 6, 648, 507, SWP_HIDEWINDOW, {5, 6, 653, 513}, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SetWindowPos(myWindow, HWND_NOTOPMOST, c.x, c.y, c.width, c.height, c.flags));
        EXPECT_EQ(Outer(), c.outer) << c.flags;
        EXPECT_EQ(IsWindowVisible(myWindow), c.visible) << c.flags;
    }
    EXPECT_EQ(Client(), (Rect{0, 0, 640, 480}));
}

// A width of 8 is all frame and leaves 8 - 8 = 0 for the client. The move to (0, 0) is refused
// along with the size, so nothing changes by halves.
TEST_F(WinWindowTest, ASizeThatLeavesNoClientAreaIsRefused)
{
    EXPECT_FALSE(SetWindowPos(myWindow, HWND_TOP, 0, 0, 8, 100, 0));
    EXPECT_EQ(Outer(), (Rect{10, 20, 658, 527}));
    EXPECT_EQ(CreateWindow("Sorvanto", WS_OVERLAPPED, 0, 0, 8, 27), nullptr);
}

TEST(WinWindow, ANullWindowAnswersNothing)
{
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(GetWindowRect(nullptr, rect));
    EXPECT_FALSE(GetClientRect(nullptr, rect));
    // A failed call leaves the caller's rectangle as it was.
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(GetWindowLong(nullptr, GWL_STYLE), 0u);
    EXPECT_EQ(SetWindowLong(nullptr, GWL_STYLE, WS_POPUP), 0u);
    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOP, 0, 0, 100, 100, 0));
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(nullptr));
}

TEST(WinWindow, TheOffscreenDesktopIs1024By768At32Bits)
{
    // The desktop's size depends on the video driver, so a run on a real display is skipped.
    if (!Offscreen())
        GTEST_SKIP() << "not on SDL's offscreen driver";
    Rect desktop;
    ASSERT_TRUE(GetDesktopWindowRect(desktop));
    EXPECT_EQ(desktop, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(GetDesktopBitsPerPixel(), 32);
}

// Each call answers the new count. The shows balance the hides, so the count ends at 0, where it
// began, for the tests that follow.
TEST(WinWindow, TheCursorCountsShowsAndHides)
{
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_EQ(ShowCursor(true), 0);
}

} // namespace
