// The intro over a fake window system and video layer: the order of the videos and splash
// bitmaps, what the skip keys end, the splash times and the messages the hook consumes.
#include <gtest/gtest.h>
#include "Code/win32/IntroPlayer.h"
#include "Platform/Win32/WinKeyboard.h"
#include "tests/Code/win32/IntroFake.h"

namespace {

namespace Win32 = Platform::Win32;
namespace DirectShow = Platform::DirectShow;
using IntroFake::KeyPress;

constexpr const char* INTRO = "Videos/Intro.AVI";
constexpr const char* LOGO = "Videos/KOLM.AVI";

class IntroPlayerTest : public ::testing::Test {
protected:
    IntroPlayerTest() : myPlayer(mySystem) { mySystem.myPlayer = &myPlayer; }

    void WithVideos(const uint32_t introMs, const uint32_t logoMs)
    {
        mySystem.myVideos[INTRO] = {DirectShow::S_OK, introMs};
        mySystem.myVideos[LOGO] = {DirectShow::S_OK, logoMs};
    }
    bool Play() { return myPlayer.Play(mySystem.myWindow, "", SplashTable()); }
    // The log's lines that start with a time and then what.
    std::vector<std::string> Lines(const std::string& what) const
    {
        std::vector<std::string> found;
        for (const std::string& line : mySystem.myLog)
            if (line.find(" " + what) != std::string::npos)
                found.push_back(line);
        return found;
    }

    IntroFake::System mySystem;
    IntroPlayer myPlayer;
};

TEST_F(IntroPlayerTest, TheIntroThenTheLogoEachToItsEnd)
{
    WithVideos(3000, 2000);
    EXPECT_TRUE(Play());
    const std::vector<std::string> expected = {
        "0 render Videos/Intro.AVI", "0 fullscreen", "0 run",   "3000 complete", "3000 release",
        "3000 render Videos/KOLM.AVI", "3000 fullscreen", "3000 run", "5000 complete", "5000 release", "5000 end"};
    EXPECT_EQ(mySystem.myLog, expected);
    EXPECT_FALSE(myPlayer.IsActive());
}

// Enter, Escape and Space end the intro at once and the logo follows; the logo cannot be
// skipped, and no other key ends the intro.
TEST_F(IntroPlayerTest, SkipKeysEndTheIntroButNotTheLogo)
{
    struct Case {
        uintptr_t myKey;
        uint32_t myLogoStart;
    };
    const Case cases[] = {{Win32::VK_RETURN, 500}, {Win32::VK_ESCAPE, 500}, {Win32::VK_SPACE, 500}, {'A', 3000}};
    for (const Case& c : cases) {
        IntroFake::System system;
        IntroPlayer player(system);
        system.myPlayer = &player;
        system.myVideos[INTRO] = {DirectShow::S_OK, 3000};
        system.myVideos[LOGO] = {DirectShow::S_OK, 2000};
        // Pressed during the intro, and during the logo.
        system.myKeys = {KeyPress{450, c.myKey}, KeyPress{c.myLogoStart + 450, c.myKey}};
        EXPECT_TRUE(player.Play(system.myWindow, "", SplashTable()));
        const std::string start = std::to_string(c.myLogoStart);
        const std::string end = std::to_string(c.myLogoStart + 2000);
        EXPECT_NE(std::find(system.myLog.begin(), system.myLog.end(), start + " render Videos/KOLM.AVI"),
                  system.myLog.end()) << c.myKey;
        EXPECT_NE(std::find(system.myLog.begin(), system.myLog.end(), end + " complete"), system.myLog.end())
            << c.myKey;
        const size_t stops = std::count_if(system.myLog.begin(), system.myLog.end(),
                                           [](const std::string& line) { return line.ends_with(" stop"); });
        EXPECT_EQ(stops, c.myLogoStart == 500 ? 1u : 0u) << c.myKey;
        EXPECT_EQ(system.myConsumed, std::vector<bool>(2, true)) << c.myKey;
    }
}

// Without a playable intro: the window takes the desktop's size and the five bitmaps show in
// the table's order for 6, 4, 4, 4 and 6 seconds; the logo is not tried.
TEST_F(IntroPlayerTest, AnUnplayableIntroShowsTheSplashBitmapsForTheirTimes)
{
    struct Case {
        const char* myWhat;
        DirectShow::HRESULT myCreate;
        DirectShow::HRESULT myRender;
    };
    const Case cases[] = {{"missing", DirectShow::S_OK, DirectShow::VFW_E_NOT_FOUND},
                          {"unreadable", DirectShow::S_OK, DirectShow::VFW_E_UNSUPPORTED_STREAM},
                          {"no graph", DirectShow::E_FAIL, DirectShow::S_OK}};
    for (const Case& c : cases) {
        IntroFake::System system;
        IntroPlayer player(system);
        system.myPlayer = &player;
        system.myCreateResult = c.myCreate;
        system.myVideos[INTRO] = {c.myRender, 3000};
        system.myVideos[LOGO] = {DirectShow::S_OK, 2000};
        EXPECT_FALSE(player.Play(system.myWindow, "", SplashTable())) << c.myWhat;
        std::vector<std::string> timers;
        for (const std::string& line : system.myLog)
            if (line.find(" timer ") != std::string::npos)
                timers.push_back(line);
        const std::vector<std::string> expected = {"0 timer 1 6000", "6000 timer 1 4000", "10000 timer 1 4000",
                                                   "14000 timer 1 4000", "18000 timer 1 6000"};
        EXPECT_EQ(timers, expected) << c.myWhat;
        EXPECT_EQ(system.myLog.back(), "24000 end") << c.myWhat;
        for (const std::string& line : system.myLog)
            EXPECT_EQ(line.find("KOLM"), std::string::npos) << c.myWhat << ": " << line;
        EXPECT_NE(std::find(system.myLog.begin(), system.myLog.end(), "0 desktop size"), system.myLog.end());
        EXPECT_EQ(std::count(system.myConsumed.begin(), system.myConsumed.end(), true), 5) << c.myWhat;
    }
}

TEST_F(IntroPlayerTest, SkipKeysEndEverySplashButTheLast)
{
    mySystem.myKeys = {KeyPress{1000, Win32::VK_RETURN}, KeyPress{2000, Win32::VK_ESCAPE},
                       KeyPress{3000, Win32::VK_SPACE}, KeyPress{4000, Win32::VK_SPACE},
                       KeyPress{5000, Win32::VK_RETURN}};
    EXPECT_FALSE(Play());
    const std::vector<std::string> expected = {"0 timer 1 6000", "1000 timer 1 4000", "2000 timer 1 4000",
                                               "3000 timer 1 4000", "4000 timer 1 6000"};
    EXPECT_EQ(Lines("timer "), expected);
    // The legal page ran its whole six seconds from its start at 4000.
    EXPECT_EQ(mySystem.myLog.back(), "10000 end");
    EXPECT_EQ(Lines("bitmap").size(), 5u);
}

TEST_F(IntroPlayerTest, ABitmapThatCannotBeReadShowsNothingNewButKeepsItsTime)
{
    mySystem.myMissingBitmaps = {"Videos/orvane_logo.bmp"};
    EXPECT_FALSE(Play());
    const std::vector<std::string> expected = {"0 bitmap", "10000 bitmap", "14000 bitmap", "18000 bitmap"};
    EXPECT_EQ(Lines("bitmap"), expected);
    EXPECT_EQ(mySystem.myLog.back(), "24000 end");
}

TEST_F(IntroPlayerTest, AnUnplayableLogoEndsTheIntroWithoutSplashes)
{
    mySystem.myVideos[INTRO] = {DirectShow::S_OK, 1000};
    mySystem.myVideos[LOGO] = {DirectShow::VFW_E_CANNOT_RENDER, 0};
    EXPECT_FALSE(Play());
    EXPECT_TRUE(Lines("timer").empty());
    EXPECT_TRUE(Lines("desktop").empty());
    EXPECT_EQ(mySystem.myLog.back(), "1000 end");
}

TEST_F(IntroPlayerTest, SwitchingAwayFromTheVideoMakesItFullscreenAgainWithinAStep)
{
    WithVideos(3000, 2000);
    mySystem.myLeaveFullscreenAt = 1050;
    EXPECT_TRUE(Play());
    const std::vector<std::string> expected = {"0 fullscreen", "1100 fullscreen", "3000 fullscreen"};
    EXPECT_EQ(Lines("fullscreen"), expected);
}

// The hook consumes every key-down and the timer, in the intro or not; after it the skip keys
// stop nothing. Other messages go on to the default handling.
TEST_F(IntroPlayerTest, TheHookConsumesKeyDownsAndTimersAlways)
{
    EXPECT_TRUE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_KEYDOWN, Win32::VK_SPACE, 0));
    EXPECT_TRUE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_KEYDOWN, 'Q', 0));
    EXPECT_TRUE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_TIMER, 1, 0));
    EXPECT_FALSE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_PAINT, 0, 0));
    EXPECT_FALSE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_KEYUP, Win32::VK_SPACE, 0));
    WithVideos(1000, 1000);
    EXPECT_TRUE(Play());
    mySystem.myLog.clear();
    EXPECT_TRUE(myPlayer.HandleMessage(mySystem.myWindow, Win32::WM_KEYDOWN, Win32::VK_ESCAPE, 0));
    EXPECT_TRUE(mySystem.myLog.empty());
}

} // namespace
