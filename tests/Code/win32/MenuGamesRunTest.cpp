// The whole program in this process, on both devices, set up from its menus by keys put into
// SDL's queue as a player would: a story, an adventure of two players on this machine and a
// head-to-head match of three games each start from the main menu and play their first level
// with the characters chosen; Escape and "Yes" end each game back at the main menu, and the
// quit page ends the run.
#include "tests/Code/win32/MenuKeys.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <array>

namespace {

using namespace ProgramRun;

bool Playing() { return theGame->myState == ROUND_PLAYING; }

// The game as the first level plays: its level, characters and counts.
struct Played {
    std::string myLevelPath;
    std::array<std::string, 4> myCharacters;
    int32_t myHumans = -1;
    int32_t myGames = -1;
    int16_t myPlayMode = -1;
    int16_t myHeadToHead = -1;
};

class MenuGamesRun : public ::testing::TestWithParam<bool> {
protected:
    MenuGamesRun()
    {
        myInstallation.SetSetup(GetParam(), 640, 480, 16);
        myInstallation.SetLine("Config/Preferences.txt", "int FRAME_RATE is", "int FRAME_RATE is 60");
        Platform::Win32::SetSingleInstanceFolder(myInstallation.LockFolder());
    }
    ~MenuGamesRun() override
    {
        Platform::Win32::SetSingleInstanceFolder("");
        CommandLine::Set("");
        QuitFlag() = false;
    }

    // Escape once the level plays, noting the game, then "Yes" ends it.
    std::vector<Action> PlayThenLeave()
    {
        return Join({
            { { "", "", [this] { Note(); }, "", Playing } },
            TapWhen(Playing, SDL_SCANCODE_ESCAPE),
            TapWhen([] { return theGame->myState == ROUND_QUIT_QUESTION; }, SDL_SCANCODE_UP),
            TapWhen([] { return theGame->myState == ROUND_QUIT_QUESTION && theGame->myCursor == 0; },
                SDL_SCANCODE_RETURN),
        });
    }
    void Note()
    {
        Played played;
        played.myLevelPath = theGame->myLevelPath;
        for (size_t i = 0; i < 4; ++i)
            played.myCharacters[i] = theGame->myCharacterNames[i];
        played.myHumans = theGame->myLocalHumans;
        played.myGames = theGame->myRoundCount;
        played.myPlayMode = theGame->myPlayMode;
        played.myHeadToHead = theGame->myHeadToHead;
        myPlayed.push_back(played);
    }

    void Run(const std::vector<Action>& actions)
    {
        const Support::CurrentDir inside(myInstallation.Path());
        ActionRunner runner(actions, SETTLE);
        testing::internal::CaptureStderr();
        const int exitCode = WinMain("", Platform::Win32::SW_SHOWNORMAL, FRAME_LIMIT, [&](uint64_t) {
            if (theGame != nullptr)
                runner.OnFrame([](const std::string&) {});
        });
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(runner.Done(), runner.Count()) << "every action was done";
        EXPECT_TRUE(QuitFlag()) << "the quit page, not the frame limit, ended the run";
    }

    static constexpr uint64_t FRAME_LIMIT = 20000;
    static constexpr int SETTLE = 3;
    Installation myInstallation;
    std::vector<Played> myPlayed;
};

TEST_P(MenuGamesRun, TheStoryAnAdventureOfTwoAndAHeadToHeadOfThreeGamesPlayTheirFirstLevels)
{
    const std::string story = "characterSettings1";
    const std::vector<Action> actions = Join({
        // The story as Gubbo: Continue walks the map to the forest's first level.
        Tap("menuFrame", "btnStory", SDL_SCANCODE_RETURN),
        Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("storyJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("storyJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
        PlayThenLeave(),
        // An adventure on this machine: Gubbo and Gubbina, the computer in the other places.
        Tap("menuFrame", "btnStory", SDL_SCANCODE_DOWN),
        Tap("menuFrame", "btnMultiAdv", SDL_SCANCODE_RETURN),
        Tap("multiadventureFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("multiplayerJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
        Tap("worldselectFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("worldselectFrame", "btnStartGame", SDL_SCANCODE_RETURN),
        PlayThenLeave(),
        // Head-to-head on this machine, Gubbo against the computer, three games.
        Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnQuit", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnHeadToHead", SDL_SCANCODE_RETURN),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("multiplayerJoinFrame", "btnExit", SDL_SCANCODE_UP),
        Tap("multiplayerJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnExit", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnStartGame", SDL_SCANCODE_RETURN),
        PlayThenLeave(),
        // Then the quit page ends the run.
        Tap("menuFrame", "btnStory", SDL_SCANCODE_UP),
        Tap("menuFrame", "btnQuit", SDL_SCANCODE_RETURN),
        Tap("quitFrame", "btnNo", SDL_SCANCODE_UP),
        Tap("quitFrame", "btnYes", SDL_SCANCODE_RETURN),
    });
    Run(actions);
    ASSERT_EQ(myPlayed.size(), 3u);
    const Played& storyGame = myPlayed[0];
    EXPECT_EQ(storyGame.myPlayMode, 0);
    EXPECT_EQ(storyGame.myLevelPath, "SwampForest/Level1");
    EXPECT_EQ(storyGame.myCharacters[0], "Gubbo");
    EXPECT_EQ(storyGame.myHumans, 1);
    const Played& adventure = myPlayed[1];
    EXPECT_EQ(adventure.myPlayMode, 1);
    EXPECT_EQ(adventure.myHeadToHead, 0);
    EXPECT_EQ(adventure.myLevelPath, "SwampForest/Level1");
    EXPECT_EQ(adventure.myCharacters[0], "Gubbo");
    EXPECT_EQ(adventure.myCharacters[1], "Gubbina");
    EXPECT_EQ(adventure.myHumans, 2);
    EXPECT_EQ(adventure.myGames, 24);
    const Played& match = myPlayed[2];
    EXPECT_EQ(match.myPlayMode, 1);
    EXPECT_EQ(match.myHeadToHead, 1);
    EXPECT_EQ(match.myCharacters[0], "Gubbo");
    EXPECT_EQ(match.myHumans, 1);
    EXPECT_EQ(match.myGames, 3);
    EXPECT_NE(match.myLevelPath.find("/Level1"), std::string::npos) << match.myLevelPath;
}

INSTANTIATE_TEST_SUITE_P(BothDevices, MenuGamesRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
