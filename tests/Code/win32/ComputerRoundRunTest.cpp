// The built program plays a launched level with four computer players on both devices: the round
// ends by itself with points above 0 in the result file, and the frame one second into play is
// kept beside the test's output as LevelMaps/Round-Castle-Level1-<device>.png.
#include "tests/Code/win32/ProgramRun.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

using namespace ProgramRun;

// The installation's file with each line that starts with declaration replaced by line.
void ReplaceLine(const Installation& installation, const std::string& name, const std::string& declaration,
    const std::string& line)
{
    std::istringstream in(Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + name));
    std::string text;
    bool found = false;
    for (std::string old; std::getline(in, old);) {
        const bool match = old.rfind(declaration, 0) == 0;
        found = found || match;
        text += (match ? line : old) + "\n";
    }
    EXPECT_TRUE(found) << name << ": " << declaration;
    installation.Write(name, text);
}

// Each result line's round points (its fourth word).
std::vector<int> RoundPoints(const std::string& result)
{
    std::vector<int> points;
    std::istringstream lines(result);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string slot, character, place;
        int value = 0;
        if (words >> slot >> character >> place >> value)
            points.push_back(value);
    }
    return points;
}

class ComputerRoundRun : public ::testing::TestWithParam<bool> {};

TEST_P(ComputerRoundRun, FourComputerPlayersScoreAndTheRoundEndsByItself)
{
    const std::filesystem::path output = std::filesystem::current_path();
    Installation installation;
    installation.SetSetup(GetParam(), 640, 480, 16);
    // 20 frames a second for 12 s of play: about 250 frames of the round.
    ReplaceLine(installation, "Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 20");
    ReplaceLine(installation, "assets/Levels/Castle/Level1/LevelPrefs.txt", "float LEVEL_TIME is", "float LEVEL_TIME is 12");
    std::filesystem::create_directories(installation.Shots());
    const std::string result = installation.Shots() + "/result.txt";
    const std::string log = installation.Shots() + "/states.txt";
    // The frame count only bounds a run that would not end.
    const ChildRun run = installation.Start("Castle/Level1 4 0 --frames 2000 --result '" + result + "' --state-log '" +
                                            log + "' --screenshot '" + installation.Shots() + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");
    EXPECT_NE(Support::ReadAll(log).find(" 12\n"), std::string::npos) << "the round never ended by itself";
    const std::vector<int> points = RoundPoints(Support::ReadAll(result));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_GT(*std::max_element(points.begin(), points.end()), 0);

    const std::string device = GetParam() ? "Hardware" : "Software";
    const std::string shot = installation.Shots() + "/state10.png";
    const std::unique_ptr<Image> frame = LoadShot(shot);
    ASSERT_TRUE(frame) << shot;
    EXPECT_EQ(frame->myWidth, 640u);
    std::filesystem::create_directories(output / "LevelMaps");
    std::filesystem::copy_file(shot, output / "LevelMaps" / ("Round-Castle-Level1-" + device + ".png"),
        std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ComputerRoundRun, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
