// The whole program in this process on its menus, on both devices, driven by keys put into
// SDL's queue and by a virtual joystick as a player would: from the main menu to the story, the
// adventure and the head-to-head menus and back, then the quit page's "Yes" ends the run with
// exit code 0. Each menu's frame is written as a picture and checked at its buttons.
#include "tests/Code/win32/ProgramRun.h"
#include "tests/Code/win32/MenuRun.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include "Code/Game/Game.h"
#include "Code/Shell/Simulation.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Common/UI/PC/Manager.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <SDL2/SDL.h>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace ProgramRun;

// A button's box on a 640 x 480 screen: the UI's middle is (320, 240) and its y runs up.
struct ButtonBox {
    int myX;
    int myY;
    int myWidth = 176;
    int myHeight = 32;
    int Left() const { return 320 + myX - myWidth / 2; }
    int Top() const { return 240 - myY - myHeight / 2; }
};

constexpr uint32_t FOCUS_RGB = 0xFFE040;
constexpr uint32_t BUTTON_RGB = 0x203060;
// The main menu's frame picture, inside its border.
constexpr uint32_t MENU_FRAME_RGB = 0x102040;

class FrontEndRun : public MenuRunTest {
protected:
    // Runs the program without launch words, each action once its sight has held for a few
    // frames, in turn, until the program ends. The pages seen, in order.
    std::vector<std::string> Run(const std::vector<Action>& actions)
    {
        std::vector<std::string> pages;
        const auto eachFrame = [&] {
            const std::string page = PageName();
            if (pages.empty() || pages.back() != page)
                pages.push_back(page);
        };
        EXPECT_EQ(RunMenus("MenuFrames", actions, eachFrame), "");
        return pages;
    }

    // The shot shows the button at box, focused (the outline's corners) or not, its own colour
    // just inside its left edge.
    void ExpectButton(const std::string& shot, const ButtonBox& box, const bool focused) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        const Image& image = *myShots.at(shot);
        ASSERT_EQ(image.myWidth, 640u);
        ASSERT_EQ(image.myHeight, 480u);
        const uint32_t inside = RgbAt(image, box.Left() + 6, box.Top() + 6);
        EXPECT_TRUE(Near(inside, BUTTON_RGB, TOLERANCE)) << shot << std::hex << " " << inside;
        const int right = box.Left() + box.myWidth - 1;
        const int bottom = box.Top() + box.myHeight - 1;
        for (const auto& [x, y] : { std::pair { box.Left(), box.Top() }, std::pair { right, box.Top() },
                 std::pair { box.Left(), bottom }, std::pair { right, bottom } }) {
            const uint32_t corner = RgbAt(image, x, y);
            EXPECT_EQ(Near(corner, FOCUS_RGB, TOLERANCE), focused) << shot << " " << x << ", " << y << std::hex << " "
                                                                   << corner;
        }
    }

};

TEST_P(FrontEndRun, TheMenusLeadToEachModeAndBackAndTheQuitPagesYesEndsTheProgram)
{
    const std::vector<Action> actions = Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_RETURN, "mainmenu"),
        // Up from the story's character row is its way back.
        Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("storyJoinFrame", "btnExit", SDL_SCANCODE_RETURN),
        OpenTheAdventureMenu(),
        Tap("multiadventureFrame", "btnLocalGame", SDL_SCANCODE_UP, "multiadventure"),
        Tap("multiadventureFrame", "btnExit", SDL_SCANCODE_RETURN),
        OpenTheHeadToHeadMenu(),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_UP, "headtohead"),
        Tap("multiheadtoheadFrame", "btnExit", SDL_SCANCODE_RETURN),
        // Up from the first button wraps to the last.
        QuitFromTheMainMenu("quit"),
    });
    EXPECT_EQ(Run(actions), (std::vector<std::string>{ "menuFrame", "storyJoinFrame", "menuFrame", "multiadventureFrame",
                                "menuFrame", "multiheadtoheadFrame", "menuFrame", "quitFrame" }));
    // The main menu's seven buttons, 176 x 26, about y -10, one on another; each mode menu's
    // three about y -20, 40 apart.
    ExpectButton("mainmenu", { 0, 68, 176, 26 }, true);
    for (const int y : { 42, 16, -10, -36, -62, -88 })
        ExpectButton("mainmenu", { 0, y, 176, 26 }, false);
    for (const char* menu : { "multiadventure", "headtohead" }) {
        ExpectButton(menu, { 0, 20 }, true);
        ExpectButton(menu, { 0, -20 }, false);
        ExpectButton(menu, { 0, -60 }, false);
    }
    ExpectButton("quit", { 0, -10 }, true);
    ExpectButton("quit", { 0, -50 }, false);
}

TEST_P(FrontEndRun, TheJoysticksSecondButtonShowsTheQuitPageItsStickPicksYesAndItsFirstButtonQuits)
{
    const Joysticks joysticks;
    // Attached before the program counts its joysticks: two axes, two buttons.
    InputTest::VirtualJoystick joystick(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 2, 0);
    const std::vector<Action> actions = {
        { "menuFrame", "btnStory", [&joystick] { joystick.SetButton(1, true); }, "", {} },
        { "quitFrame", "btnNo", [&joystick] { joystick.SetButton(1, false); }, "", {} },
        // SDL's y axis runs down: the stick up.
        { "quitFrame", "btnNo", [&joystick] { joystick.SetAxis(1, SDL_JOYSTICK_AXIS_MIN); }, "", {} },
        { "quitFrame", "btnYes", [&joystick] { joystick.SetAxis(1, 0); }, "", {} },
        { "quitFrame", "btnYes", [&joystick] { joystick.SetButton(0, true); }, "", {} },
    };
    EXPECT_EQ(Run(actions), (std::vector<std::string>{ "menuFrame", "quitFrame" }));
}

// The software device on a 32-bit desktop (the offscreen driver's): its full screen keeps the
// window's depth, so that the pictures made before the switch still draw, and the page's captured
// background is put back whole on the new surfaces. (SDL's offscreen driver gives the hardware
// device no full-screen mode.)
using SoftwareFrontEndRun = FrontEndRun;

// Ctrl+Tab on the main menu to full screen and back: each time the menu shows whole, its frame
// and buttons on the start-up blue, and so does the next page opened.
TEST_P(SoftwareFrontEndRun, SwitchingToFullScreenAndBackKeepsThePagesWhole)
{
    const auto fullscreen = [](const bool on) { return [on] { return TheSimulation().IsFullscreen() == on; }; };
    const auto ctrlTab = [](const std::function<bool()>& before) {
        return std::vector<Action> {
            { "menuFrame", "btnStory", [] { PushKey(SDL_SCANCODE_LCTRL, true); }, "", before },
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, true); }, "", {} },
            { "", "", [] { PushKey(SDL_SCANCODE_TAB, false); }, "", {} },
            { "", "", [] { PushKey(SDL_SCANCODE_LCTRL, false); }, "", {} },
        };
    };
    const std::vector<Action> actions = Join({
        ctrlTab(fullscreen(false)),
        { { "menuFrame", "btnStory", [] {}, "fullscreen", fullscreen(true) } },
        ctrlTab(fullscreen(true)),
        { { "menuFrame", "btnStory", [] {}, "windowed", fullscreen(false) } },
        OpenTheAdventureMenu(),
        Tap("multiadventureFrame", "btnLocalGame", SDL_SCANCODE_UP, "nextpage"),
        Tap("multiadventureFrame", "btnExit", SDL_SCANCODE_RETURN),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    for (const char* shot : { "fullscreen", "windowed" }) {
        ExpectButton(shot, { 0, 68, 176, 26 }, true);
        for (const int y : { 42, 16, -10, -36, -62, -88 })
            ExpectButton(shot, { 0, y, 176, 26 }, false);
        // The menu's frame, drawn only into the captured background: left of the buttons, and
        // above them where the title stands.
        ExpectPixel(shot, 200, 240, MENU_FRAME_RGB);
        ExpectPixel(shot, 200, 130, MENU_FRAME_RGB);
        ExpectPixel(shot, 600, 400, START_UP_BLUE);
    }
    ExpectButton("nextpage", { 0, 20 }, true);
    ExpectButton("nextpage", { 0, -20 }, false);
    ExpectPixel("nextpage", 600, 400, START_UP_BLUE);
}

INSTANTIATE_TEST_SUITE_P(Software, SoftwareFrontEndRun, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Software"; });

INSTANTIATE_TEST_SUITE_P(BothDevices, FrontEndRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
