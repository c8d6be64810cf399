// The built program, offscreen, on both devices: exit codes, stderr, the screenshots, the
// single copy and failed start-ups.
#include "tests/Code/win32/ProgramRun.h"

#include <algorithm>

#include "Code/Game/GameData.h"
#include "Platform/Win32/WinSingleInstance.h"

namespace {

using namespace ProgramRun;

// The clear colour's bytes: (0.296875, 0.30078125, 0.58203125) x 255.
constexpr uint32_t CLEAR_RGB = 0x4C4D94;
// The generated welcome image: its frame, and the round figure in its middle.
constexpr uint32_t FRAME_RGB = 0xF0C828;
constexpr uint32_t CENTRE_RGB = 0xFFDC00;
// 5 and 6 bits a channel on the software device.
constexpr int TOLERANCE = 8;

struct DeviceCase {
    const char* myName;
    bool myHardware;
    uint32_t myWidth;
    uint32_t myHeight;
    uint32_t myDepth;
};

// The test's listed name carries the printed case: its name, not its bytes (which hold a pointer).
void PrintTo(const DeviceCase& deviceCase, std::ostream* const out)
{
    *out << deviceCase.myName;
}

class ProgramRunTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ProgramRunTest, RunsFramesAndShowsTheWelcomeImageCentredThenTheClearedFrame)
{
    const DeviceCase& device = GetParam();
    Installation installation;
    installation.SetSetup(device.myHardware, device.myWidth, device.myHeight, device.myDepth);
    const ChildRun run = installation.Start("--frames 3 --screenshot '" + installation.Shots() + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");

    const std::unique_ptr<Image> welcome = LoadShot(installation.Shots() + "/welcome.png");
    ASSERT_TRUE(welcome);
    ASSERT_EQ(welcome->myWidth, device.myWidth);
    ASSERT_EQ(welcome->myHeight, device.myHeight);
    // The 640 x 480 image sits in the middle of the screen, with the clear colour around it.
    const uint32_t left = (device.myWidth - 640) / 2;
    const uint32_t top = (device.myHeight - 480) / 2;
    EXPECT_TRUE(Near(RgbAt(*welcome, left + 2, top + 2), FRAME_RGB, TOLERANCE)) << std::hex << RgbAt(*welcome, left + 2, top + 2);
    EXPECT_TRUE(Near(RgbAt(*welcome, left + 637, top + 477), FRAME_RGB, TOLERANCE));
    EXPECT_TRUE(Near(RgbAt(*welcome, device.myWidth / 2, device.myHeight / 2), CENTRE_RGB, TOLERANCE));
    if (left > 0) {
        EXPECT_TRUE(Near(RgbAt(*welcome, left - 1, top - 1), CLEAR_RGB, TOLERANCE)) << std::hex << RgbAt(*welcome, left - 1, top - 1);
        EXPECT_TRUE(Near(RgbAt(*welcome, left + 640, top + 480), CLEAR_RGB, TOLERANCE));
    }

    const std::unique_ptr<Image> frame = LoadShot(installation.Shots() + "/frame1.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(RgbAt(*frame, 2, 2), CLEAR_RGB, TOLERANCE)) << std::hex << RgbAt(*frame, 2, 2);
    EXPECT_TRUE(Near(RgbAt(*frame, device.myWidth / 8, device.myHeight / 2), CLEAR_RGB, TOLERANCE));
    // The start page's frame stands in the middle of the screen.
    EXPECT_FALSE(Near(RgbAt(*frame, device.myWidth / 2, device.myHeight / 2 - 40), CLEAR_RGB, TOLERANCE));
    // Some text is drawn over the cleared screen (the version texts and the start page's).
    uint32_t differing = 0;
    for (uint32_t y = 0; y < frame->myHeight; ++y)
        for (uint32_t x = 0; x < frame->myWidth; ++x)
            differing += Near(RgbAt(*frame, x, y), CLEAR_RGB, TOLERANCE) ? 0 : 1;
    EXPECT_GT(differing, 500u);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ProgramRunTest,
                         ::testing::Values(DeviceCase{"Hardware", true, 800, 600, 32},
                                           DeviceCase{"Software", false, 640, 480, 16},
                                           DeviceCase{"SoftwareAtTheInstalledSize", false, 800, 600, 32},
                                           DeviceCase{"HardwareAtSixForty", true, 640, 480, 16}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.myName); });

TEST(ProgramRun, StartUpWritesTheReferenceSavesThenSavesTheCheckedControllers)
{
    Installation installation;
    // Player 2 on a joystick the run does not have.
    SavedGame saved;
    GameData::SetDefaults(saved, false);
    saved.myControls[1].myController = 2;
    installation.Write("assets/Save/gamedata.dat", GameData::ToFileBytes(GameData::Encode(saved)));
    const ChildRun run = installation.Start("--frames 1");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");
    const std::filesystem::path folder = std::filesystem::path(installation.Shots()).parent_path() / "assets/Save";
    for (const bool allUnlocked : {false, true}) {
        const std::filesystem::path file = folder / (allUnlocked ? "Cheat gamedata.dat" : "Default gamedata.dat");
        SavedGame defaults;
        GameData::SetDefaults(defaults, allUnlocked);
        EXPECT_FALSE(std::filesystem::is_symlink(file)) << file;
        EXPECT_EQ(Support::ReadAll(file.string()), GameData::Encode(defaults)) << file;
    }
    saved.myControls[1].myController = -1;
    EXPECT_EQ(Support::ReadAll((folder / "gamedata.dat").string()), GameData::Encode(saved));
}

TEST(ProgramRun, ARefusedSaveFileIsKeptAsideAndNotReplacedByTheDefaults)
{
    Installation installation;
    SavedGame saved;
    GameData::SetDefaults(saved, false);
    saved.myHighScores[0].myScores[0] = 424242;
    std::string refused = GameData::ToFileBytes(GameData::Encode(saved));
    // Difficulty 3 is out of range: the whole file is refused.
    refused[80] = 3;
    installation.Write("assets/Save/gamedata.dat", refused);
    const ChildRun run = installation.Start("--frames 2");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "Sorvanto: the save file 'assets/Save/gamedata.dat' could not be read; it is kept as "
                            "'assets/Save/gamedata.dat.bad' and the game starts with the default settings.\n");
    const std::filesystem::path folder = installation.Path() / "assets/Save";
    EXPECT_EQ(Support::ReadAll((folder / "gamedata.dat.bad").string()), refused);
    // Nothing the player changed, so nothing saved.
    EXPECT_FALSE(std::filesystem::exists(folder / "gamedata.dat"));
}

TEST(ProgramRun, AReadOnlySaveFileStaysAndTheRunSaysItIsNotSaved)
{
    Installation installation;
    SavedGame saved;
    GameData::SetDefaults(saved, false);
    // A joystick the run does not have: the start-up check changes it and saves.
    saved.myControls[0].myController = 1;
    const std::string bytes = GameData::ToFileBytes(GameData::Encode(saved));
    installation.Write("assets/Save/gamedata.dat", bytes);
    const std::filesystem::path file = installation.Path() / "assets/Save/gamedata.dat";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const ChildRun run = installation.Start("--frames 2");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "Sorvanto: 'assets/Save/gamedata.dat' is read-only, so the changes are not saved.\n");
    EXPECT_EQ(Support::ReadAll(file.string()), bytes);
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read);
}

// Ten starts as the run command makes them, each the generator over the installation and then
// the game: the save and the set-up file the player changed are the same after the tenth.
TEST(ProgramRun, TenRunsKeepTheChangedSaveAndSetupFile)
{
    Support::TempDir folder;
    const std::string generate = "'" SORVANTO_INSTALLGEN "' '" + folder.Path().string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(generate.c_str()), 0);
    const std::string setup = "{\n Resolution 640 480\n Depth 16\n Hardware false\n Windowed true\n Language 0\n}\n";
    folder.Write("Config/SetupInfo.txt", setup);
    SavedGame saved;
    GameData::SetDefaults(saved, false);
    saved.myHighScores[2].myScores[0] = 271828;
    saved.myMusicVolume = 0.5f;
    const std::string save = GameData::ToFileBytes(GameData::Encode(saved));
    folder.Write(GameData::SAVE_PATH, save);
    const std::string locks = (folder.Path() / "locks").string();
    std::filesystem::create_directories(locks);
    for (int run = 1; run <= 10; ++run) {
        ASSERT_EQ(std::system(generate.c_str()), 0) << run;
        const ChildRun child = StartIn(folder.Path(), locks, "--frames 2");
        ASSERT_EQ(child.myExitCode, 0) << run;
        EXPECT_EQ(child.myStderr, "") << run;
    }
    EXPECT_EQ(Support::ReadAll(folder / "Config/SetupInfo.txt"), setup);
    EXPECT_EQ(Support::ReadAll(folder / GameData::SAVE_PATH), save);
}

TEST(ProgramRun, ASecondCopyAsksTheRunningOneToRaiseItsWindowAndSaysSo)
{
    Installation installation;
    Platform::Win32::SetSingleInstanceFolder(installation.LockFolder());
    ASSERT_TRUE(Platform::Win32::ClaimSingleInstance("Sorvanto"));
    Platform::Win32::SetSingleInstanceFolder("");
    EXPECT_FALSE(Platform::Win32::TakeRaiseRequest("Sorvanto"));
    const ChildRun run = installation.Start("--frames 100000 --screenshot '" + installation.Shots() + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "Sorvanto: the game is already running; its window is brought to the front.\n");
    EXPECT_FALSE(std::filesystem::exists(installation.Shots()));
    // This process holds the lock: it is the copy that was asked.
    EXPECT_TRUE(Platform::Win32::TakeRaiseRequest("Sorvanto"));
    EXPECT_FALSE(Platform::Win32::TakeRaiseRequest("Sorvanto"));
}

TEST(ProgramRun, FailedStartsExitWithOneAndALine)
{
    struct Case {
        const char* myWhat;
        const char* myRemoved;
        const char* myArguments;
        // How stderr begins, and what it holds after that.
        const char* myExpected;
        const char* myHolds;
    };
    const Case cases[] = {
        {"missing version file", "Version_Number.txt", "--frames 1",
         "Error: Could not open file 'Version_Number.txt'. [err 0x2, 2]\n", ""},
        {"missing build notes", "Build_Notes.txt", "--frames 1",
         "Error: Could not open file 'Build_Notes.txt'. [err 0x2, 2]\n", ""},
        {"missing welcome image", "assets/textures/loading_screen_welcome.png", "--frames 1",
         "Error: Could not open file 'assets/textures/loading_screen_welcome.png'.", ""},
        {"missing settings file", "Config/Preferences.txt", "--frames 1",
         "Sorvanto: the folder '", "/Config' lacks the settings file Preferences (.txt or .dat).\n"},
        {"frames without a count", "", "--frames", "Sorvanto: --frames needs a value\n", ""},
        {"a count of zero", "", "--frames 0", "Sorvanto: --frames takes a count from 1 to 1000000000\n", ""},
        {"a count that is not a number", "", "--frames 3x", "Sorvanto: --frames takes a count from 1 to 1000000000\n", ""},
        {"a screenshot without a folder", "", "--screenshot", "Sorvanto: --screenshot needs a value\n", ""},
    };
    for (const Case& c : cases) {
        Installation installation;
        if (c.myRemoved[0] != '\0')
            installation.Remove(c.myRemoved);
        const ChildRun run = installation.Start(c.myArguments);
        EXPECT_EQ(run.myExitCode, 1) << c.myWhat;
        EXPECT_EQ(run.myStderr.rfind(c.myExpected, 0), 0u) << c.myWhat << ": " << run.myStderr;
        EXPECT_NE(run.myStderr.find(c.myHolds), std::string::npos) << c.myWhat << ": " << run.myStderr;
        // One line: what went wrong, never where in the sources.
        EXPECT_EQ(std::count(run.myStderr.begin(), run.myStderr.end(), '\n'), 1) << c.myWhat << ": " << run.myStderr;
        EXPECT_EQ(run.myStderr.find(".cpp"), std::string::npos) << c.myWhat << ": " << run.myStderr;
    }
}

TEST(ProgramRun, AMissingConfigFolderIsNamedWithWhatItHolds)
{
    Installation installation;
    std::filesystem::remove_all(installation.Path() / "Config");
    const ChildRun run = installation.Start("--frames 1");
    EXPECT_EQ(run.myExitCode, 1);
    const std::string folder = std::filesystem::canonical(installation.Path()).string() + "/Config";
    EXPECT_EQ(run.myStderr, "Sorvanto: the folder '" + folder + "' is missing, and with it the game's settings: "
                            "BuildPreferences, Preferences, SoundNamePreferences and LevelPrefsDefaults (.txt or "
                            ".dat). Start the game in its installation folder.\n");
}

TEST(ProgramRun, AnEngineErrorInALaunchedRoundEndsItInOrderWithOneLine)
{
    Installation installation;
    // The loading screen's second tile, first needed as the level starts.
    installation.Remove("assets/textures/loading_screen2.png");
    const ChildRun run = installation.Start("--frames 200 Castle/Level1 4 0");
    // A sanitizer's finding would abort the run or add its report to stderr.
    EXPECT_EQ(run.myExitCode, 1);
    EXPECT_EQ(run.myStderr, "Error: Could not open file 'assets/textures/loading_screen2.png'. [err 0x2, 2]\n");
}

} // namespace
