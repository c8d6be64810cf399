// The whole program run in this process from its main menu, driven by actions, until its quit
// page ends it: the shots it took by name and what it wrote on stderr.
#pragma once
#include "tests/Code/win32/MenuKeys.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ProgramRun {

// How long a run may take before the test calls it stalled. Wall-clock, not ticks: the loop
// ticks as fast as the device presents, which differs tenfold between the devices and the
// builds, while the game's own waits are in seconds.
constexpr std::chrono::seconds STALL_LIMIT { 600 };

using Shots = std::map<std::string, std::unique_ptr<Image>>;

struct MenuRun {
    // The folder under the test's own that keeps the shots, and their names' prefix.
    std::string myFolder;
    std::string myDevice;
    // How many frames in a row an action's sight must hold before it is done.
    int mySettle = 3;
    // Once a frame while the game exists, before the actions.
    std::function<void()> myEachFrame;
};

// The program without launch words in the installation, the actions done in turn, until it
// ends; what it wrote on stderr. Checks that it ended well, by its quit page, every action done.
inline std::string RunThroughMenus(const Installation& installation, const MenuRun& run,
    const std::vector<Action>& actions, Shots& shots)
{
    const std::filesystem::path folder = std::filesystem::current_path() / run.myFolder;
    std::filesystem::create_directories(folder);
    const Support::CurrentDir inside(installation.Path());
    ActionRunner runner(actions, run.mySettle);
    const auto shoot = [&](const std::string& name) {
        const std::string path = (folder / (run.myDevice + "-" + name + ".png")).string();
        EXPECT_TRUE(SaveFrameShot(*theDisplay->GetDevice(), path));
        shots[name] = LoadShot(path);
    };
    const auto start = std::chrono::steady_clock::now();
    bool stalled = false;
    testing::internal::CaptureStderr();
    const int exitCode = WinMain("", Platform::Win32::SW_SHOWNORMAL, 0, [&](uint64_t) {
        if (std::chrono::steady_clock::now() - start > STALL_LIMIT) {
            stalled = true;
            QuitFlag() = true;
        }
        if (theGame == nullptr)
            return;
        if (run.myEachFrame)
            run.myEachFrame();
        runner.OnFrame(shoot);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(runner.Done(), runner.Count()) << "every action was done";
    EXPECT_FALSE(stalled) << "the quit page, not the time limit, ended the run";
    EXPECT_TRUE(QuitFlag());
    return errors;
}

// The ways through the menus a player takes, from the page each starts on; a shot named is
// taken as the step it goes with is seen, before its key.

// From the main menu, its Quit and the quit page's "Yes" (up from "No"), which end the run.
inline std::vector<Action> QuitFromTheMainMenu(const std::string& yesShot = std::string())
{
    return Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnQuit", SDL_SCANCODE_RETURN),
        Tap("quitFrame", "btnNo", SDL_SCANCODE_UP),
        Tap("quitFrame", "btnYes", SDL_SCANCODE_RETURN, yesShot),
    });
}

// The main menu as it shows, its focus moved down and back: it answers the keys.
inline std::vector<Action> ShootTheMainMenu(const std::string& shot)
{
    return Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_DOWN, shot),
        Tap("menuFrame", "btnMultiAdv", SDL_SCANCODE_UP),
    });
}

// From the main menu, the story's page with Gubbo in its row (its shot so), then Continue.
inline std::vector<Action> StartTheStoryAsGubbo(const std::string& rowShot = std::string())
{
    return Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_RETURN),
        Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_DOWN, rowShot),
        Tap("storyJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
    });
}

// From the main menu to the adventure's and the head-to-head's menus.
inline std::vector<Action> OpenTheAdventureMenu()
{
    return Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_DOWN),
        Tap("menuFrame", "btnMultiAdv", SDL_SCANCODE_RETURN),
    });
}
inline std::vector<Action> OpenTheHeadToHeadMenu(const std::string& menuShot = std::string())
{
    return Join({
        Tap("menuFrame", "btnStory", SDL_SCANCODE_DOWN, menuShot),
        Tap("menuFrame", "btnMultiAdv", SDL_SCANCODE_DOWN),
        Tap("menuFrame", "btnHeadToHead", SDL_SCANCODE_RETURN),
    });
}

// From the main menu, an adventure on this machine: Gubbo and Gubbina in the first two rows,
// the computer in the other places, to the world choice. The rows' shot with the second in hand.
inline std::vector<Action> JoinAnAdventureOfTwo(const std::string& rowsShot = std::string())
{
    return Join({
        OpenTheAdventureMenu(),
        Tap("multiadventureFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN, rowsShot),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
    });
}

// The world choice's world in hand started.
inline std::vector<Action> StartTheWorldInHand()
{
    return Join({
        Tap("worldselectFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("worldselectFrame", "btnStartGame", SDL_SCANCODE_RETURN),
    });
}

// On a head-to-head's join page (the host's rows or this machine's), Gubbo in the first row
// and the others left to the computer; then up past the way out to the page's button on.
inline std::vector<Action> JoinGubboAlone(
    const std::string& page, const std::string& onButton, const std::string& rowsShot = std::string())
{
    return Join({
        Tap(page, "btnLeft", SDL_SCANCODE_RIGHT),
        Tap(page, "btnLeft", SDL_SCANCODE_UP),
        Tap(page, "btnExit", SDL_SCANCODE_UP),
        Tap(page, onButton, SDL_SCANCODE_RETURN, rowsShot),
    });
}

// The head-to-head's set-up page as it opens, then three games on its random maps started.
inline std::vector<Action> StartThreeGames(const std::string& openedShot = std::string())
{
    return Join({
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_DOWN, openedShot),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnExit", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnStartGame", SDL_SCANCODE_RETURN),
    });
}

// In play (once playing holds), Escape, then the quit question's "Yes" (up from "No"), which
// ends the game back at the main menu.
inline std::vector<Action> LeaveByTheQuitQuestion(const std::function<bool()>& playing)
{
    return Join({
        TapWhen(playing, SDL_SCANCODE_ESCAPE),
        TapWhen([] { return InState(ROUND_QUIT_QUESTION); }, SDL_SCANCODE_UP),
        TapWhen([] { return InState(ROUND_QUIT_QUESTION) && theGame->myCursor == 0; }, SDL_SCANCODE_RETURN),
    });
}

// A run through the menus on the device the parameter names (true: the hardware one): the
// installation's copy at 640 x 480, a fixed 60 frames a second, a lock folder of its own; what a
// run leaves in the process is put back after.
class MenuRunTest : public ::testing::TestWithParam<bool> {
protected:
    MenuRunTest()
    {
        myInstallation.SetSetup(GetParam(), 640, 480, 16);
        myInstallation.SetLine(PREFERENCES, "int FRAME_RATE is", "int FRAME_RATE is 60");
        Platform::Win32::SetSingleInstanceFolder(myInstallation.LockFolder());
    }
    ~MenuRunTest() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    std::string Device() const { return GetParam() ? "Hardware" : "Software"; }
    // The timed states half a second long and F8 ending a level as if it were won.
    void ShortStatesAndEndKey() const
    {
        myInstallation.SetLine(PREFERENCES, "float STATE_SECONDS is", "float STATE_SECONDS is 0.5");
        myInstallation.SetLine(PREFERENCES, "bool DEBUG_END_KEY is", "bool DEBUG_END_KEY is yes");
    }
    // RunThroughMenus with the shots in folder, each action once seen for a few frames.
    std::string RunMenus(const std::string& folder, const std::vector<Action>& actions,
        const std::function<void()>& eachFrame = {})
    {
        return RunThroughMenus(myInstallation, { folder, Device(), SETTLE, eachFrame }, actions, myShots);
    }

    // RunMenus, every state the game enters kept in turn in myStates.
    std::string RunNotingStates(const std::string& folder, const std::vector<Action>& actions)
    {
        return RunMenus(folder, actions, [this] {
            if (myStates.empty() || myStates.back() != theGame->myState)
                myStates.push_back(theGame->myState);
        });
    }

    // The 640 x 480 shot shows colour (0xRRGGBB) at (x, y).
    void ExpectPixel(const std::string& shot, const uint32_t x, const uint32_t y, const uint32_t colour) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        const Image& image = *myShots.at(shot);
        ASSERT_EQ(image.myWidth, 640u);
        ASSERT_EQ(image.myHeight, 480u);
        const uint32_t seen = RgbAt(image, x, y);
        EXPECT_TRUE(Near(seen, colour, TOLERANCE))
            << shot << " " << x << ", " << y << std::hex << " " << seen << " for " << colour;
    }
    // The shot's top left corner, which no page draws over, shows the start-up clear colour.
    void ExpectStartUpBlue(const std::string& shot) const { ExpectPixel(shot, 2, 2, START_UP_BLUE); }

    // The start-up clear colour, (76, 77, 149) of 256, as the screen shows it.
    static constexpr uint32_t START_UP_BLUE = 0x4C4D95;
    // 5 and 6 bits a channel on the software device.
    static constexpr int TOLERANCE = 8;
    static constexpr int SETTLE = 3;
    static constexpr const char* PREFERENCES = "Config/Preferences.txt";
    Installation myInstallation;
    Shots myShots;
    std::vector<int16_t> myStates;
};

} // namespace ProgramRun
