// The built program plays a launched level from its start to its end on both devices: the
// states it passes, the shots of the intro, the round and the results, and a clean exit.
#include "tests/Code/win32/ProgramRun.h"

#include <sstream>
#include <vector>

namespace {

using namespace ProgramRun;

// Replaces the one line that starts with the key's declaration.
std::string WithLine(std::string text, const std::string& declaration, const std::string& line)
{
    const size_t at = text.find(declaration);
    EXPECT_NE(at, std::string::npos) << declaration;
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, line);
}

std::vector<std::string> LoggedStates(const std::string& log)
{
    std::vector<std::string> states;
    std::istringstream lines(log);
    std::string time;
    std::string state;
    while (lines >> time >> state)
        states.push_back(state);
    return states;
}

class LaunchedRoundRun : public ::testing::TestWithParam<bool> {};

TEST_P(LaunchedRoundRun, ALaunchedLevelIsOneRoundFromItsStartToTheProgramsEnd)
{
    Installation installation;
    installation.SetSetup(GetParam(), 640, 480, 16);
    const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
    installation.Write("Config/Preferences.txt", WithLine(preferences, "int FRAME_RATE is", "int FRAME_RATE is 60"));
    const std::string level = "assets/Levels/Castle/Level1/LevelPrefs.txt";
    const std::string keys = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + level);
    installation.Write(level, WithLine(keys, "float LEVEL_TIME is", "float LEVEL_TIME is 2"));

    const std::string log = installation.Shots() + "/states.txt";
    std::filesystem::create_directories(installation.Shots());
    // The frame count only bounds a run that would not end: the round takes about 600 frames.
    const ChildRun run = installation.Start("Castle/Level1 4 0 --frames 3000 --state-log '" + log + "' --screenshot '" +
                                            installation.Shots() + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");
    // Start, lobby, intro, play, results, advance, back to the menu, which ends a launch.
    std::vector<std::string> states = LoggedStates(Support::ReadAll(log));
    if (!states.empty() && states.back() == "-1")
        states.pop_back();
    EXPECT_EQ(states, (std::vector<std::string>{ "4", "7", "9", "10", "12", "18", "25" }));
    for (const char* shot : { "/state9.png", "/state10.png", "/state12.png" }) {
        const std::unique_ptr<Image> image = LoadShot(installation.Shots() + shot);
        ASSERT_TRUE(image) << shot;
        EXPECT_EQ(image->myWidth, 640u);
        EXPECT_EQ(image->myHeight, 480u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, LaunchedRoundRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
