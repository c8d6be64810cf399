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

    // The shot's top left corner, which no page draws over, shows the start-up clear colour.
    void ExpectStartUpBlue(const std::string& shot) const
    {
        ASSERT_TRUE(myShots.count(shot) != 0 && myShots.at(shot)) << shot;
        const Image& image = *myShots.at(shot);
        ASSERT_EQ(image.myWidth, 640u);
        const uint32_t corner = RgbAt(image, 2, 2);
        EXPECT_TRUE(Near(corner, START_UP_BLUE, BLUE_TOLERANCE)) << shot << std::hex << " " << corner;
    }

    // The start-up clear colour, (76, 77, 149) of 256, as the screen shows it; 5 and 6 bits a
    // channel on the software device.
    static constexpr uint32_t START_UP_BLUE = 0x4C4D95;
    static constexpr int BLUE_TOLERANCE = 8;
    static constexpr int SETTLE = 3;
    static constexpr const char* PREFERENCES = "Config/Preferences.txt";
    Installation myInstallation;
    Shots myShots;
};

} // namespace ProgramRun
