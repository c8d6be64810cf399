// A launched timed round ends by itself and writes its players' results.
#include "tests/Code/win32/ProgramRun.h"

#include <sstream>
#include <vector>

namespace {

using namespace ProgramRun;

struct ResultLine {
    int mySlot = -1;
    std::string myCharacter;
    int myPlace = 0;
    int myPoints = 0;
    int myTotal = 0;
};

std::vector<ResultLine> ReadResult(const std::string& text)
{
    std::vector<ResultLine> lines;
    std::istringstream in(text);
    ResultLine line;
    while (in >> line.mySlot >> line.myCharacter >> line.myPlace >> line.myPoints >> line.myTotal)
        lines.push_back(line);
    return lines;
}

TEST(ResultRun, ALaunchedTimedRoundEndsByItselfAndWritesEachPlayersResult)
{
    Installation installation;
    installation.SetSetup(false, 640, 480, 16);
    // A fixed 60 frames a second, and a round of two seconds.
    const std::string preferences = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/Config/Preferences.txt");
    installation.Write("Config/Preferences.txt", Replaced(preferences, "int FRAME_RATE is -1", "int FRAME_RATE is 60"));
    const std::string levelKeys = "assets/Levels/Castle/Level1/LevelPrefs.txt";
    const std::string keys = Support::ReadAll(std::string(SORVANTO_INSTALL) + "/" + levelKeys);
    installation.Write(levelKeys, Replaced(keys, "float LEVEL_TIME is 90", "float LEVEL_TIME is 2"));

    std::filesystem::create_directories(installation.Shots());
    const std::string log = installation.Shots() + "/states.txt";
    const std::string result = installation.Shots() + "/result.txt";
    const ChildRun run = installation.Start("Castle/Level1 2 0 --state-log '" + log + "' --result '" + result + "'");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myStderr, "");

    // Start, lobby, intro, play, round over, advance, back to the menu, and the end.
    std::istringstream states(Support::ReadAll(log));
    std::vector<int> entered;
    double time = 0.0;
    int state = 0;
    while (states >> time >> state)
        entered.push_back(state);
    EXPECT_EQ(entered, (std::vector<int> { 4, 7, 9, 10, 12, 18, 25, -1 }));

    const std::vector<ResultLine> lines = ReadResult(Support::ReadAll(result));
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].mySlot, static_cast<int>(i));
        EXPECT_NE(lines[i].myCharacter, "-");
        // Head-to-head: the round's points are the game's.
        EXPECT_EQ(lines[i].myTotal, lines[i].myPoints);
        // One place more than the players with more points; ties share it.
        int ahead = 0;
        for (const ResultLine& other : lines)
            ahead += other.myPoints > lines[i].myPoints ? 1 : 0;
        EXPECT_EQ(lines[i].myPlace, 1 + ahead);
    }
    EXPECT_NE(lines[0].myCharacter, lines[1].myCharacter);
}

} // namespace
