// The makers an arena uses: the game's facts gathered for the texts and panels, and the made
// display and panels building on the overlay list and leaving it.
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/InGameMakers.h"
#include "Code/Shell/Simulation.h"
#include "Code/World/Env.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/Game/OverlayOptions.h"
#include "tests/Code/Game/ScoreAssets.h"

namespace {

class FourPlayers : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t) const override { return 0; }
    int32_t GetFinishPlace(int32_t player) const override { return player + 1; }
    bool IsServerHere() const override { return true; }
    int32_t GetPlayerCount() const override { return 4; }
};

// The game's surroundings with the installation's score fonts, material, lead indicator and
// icons, on a screen of 640 x 480.
class InGameMakersTest : public GameTest {
protected:
    InGameMakersTest() : myOldWidth(ScreenWidth()), myOldHeight(ScreenHeight())
    {
        CopyScoreAssets(myFolder);
        ScreenWidth() = WIDTH;
        ScreenHeight() = HEIGHT;
    }
    ~InGameMakersTest() override
    {
        ScreenWidth() = myOldWidth;
        ScreenHeight() = myOldHeight;
        LevelType::Set(LevelType::NONE);
    }

    uint32_t myOldWidth;
    uint32_t myOldHeight;
};

TEST_F(InGameMakersTest, TheGamesFactsReachTheTextsAndPanels)
{
    Game game(false);
    game.myPlayMode = 0;
    game.myHeadToHead = 0;
    game.myIsHost = 1;
    // The round first: it picks the round's level.
    game.SetRound(2);
    game.myLevel = 7;
    game.myRoundCount = 5;
    game.myCursor = 1;
    const int32_t order[4] = { 2, 0, 1, 3 };
    for (int32_t k = 0; k < 4; ++k) {
        game.myFinishOrder[k] = order[k];
        game.myCharacterNames[k] = "Name" + std::to_string(k);
    }
    game.myWinner = 2;
    game.myWavesToGo = -3;
    game.myRetryLevel = 1;
    game.myDifficulty = 2;
    game.myUnlocks[2] = 1;
    game.myJoinedPlayers = 3;
    LevelType::Set(LevelType::WIZARD);
    *GetLevelKeys().LEVEL_POINTS = 750;

    const RoundFacts f = GatherRoundFacts(game, true);
    EXPECT_EQ(f.myPlayMode, 0);
    EXPECT_EQ(f.myHeadToHead, 0);
    EXPECT_TRUE(f.myIsHost);
    EXPECT_EQ(f.myLevel, 7);
    EXPECT_EQ(f.myLevelInWorld, 3);
    EXPECT_EQ(f.myRound, 2);
    EXPECT_EQ(f.myRoundCount, 5);
    EXPECT_EQ(f.myCursor, 1);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(f.myFinishOrder[k], order[k]);
        EXPECT_EQ(f.myCharacterNames[k], "Name" + std::to_string(k));
    }
    EXPECT_EQ(f.myWinner, 2);
    EXPECT_EQ(f.myWavesToGo, -3);
    EXPECT_TRUE(f.myRetryLevel);
    EXPECT_EQ(f.myDifficulty, 2);
    EXPECT_TRUE(f.myUnlocked);
    // The wizard's level: a time limit, no points goal, clear the maze.
    EXPECT_EQ(f.myLevelType, 4);
    EXPECT_EQ(f.myLevelPoints, 750);
    EXPECT_TRUE(f.myHasTimeLimit);
    EXPECT_FALSE(f.myHasPointsGoal);
    EXPECT_TRUE(f.myClearTheMaze);
    EXPECT_TRUE(f.mySoftware);
    // Another difficulty's unlock is not this one's.
    game.myDifficulty = 1;
    EXPECT_FALSE(GatherRoundFacts(game, false).myUnlocked);

    const ScoreFacts s = GatherScoreFacts(game, false, 1024.0f, 768.0f);
    EXPECT_EQ(s.myPlayMode, 0);
    EXPECT_EQ(s.myHeadToHead, 0);
    EXPECT_EQ(s.myJoinedPlayers, 3);
    EXPECT_FLOAT_EQ(s.myWidth, 1024.0f);
    EXPECT_FLOAT_EQ(s.myHeight, 768.0f);
    EXPECT_FALSE(s.mySoftware);
}

TEST_F(InGameMakersTest, TheMadeDisplayAndPanelsBuildOnTheOverlayListAndLeaveIt)
{
    const OverlayOptions drawn(true);
    Game game(false);
    game.myCharacterNames[1] = "Gubbina";
    const uint32_t before = OverlayEnv().GetCount();
    const FourPlayers players;
    const std::unique_ptr<InGameDisplay> display = MakeInGameDisplay(players);
    EXPECT_EQ(OverlayEnv().GetCount(), before);
    display->Init(false, 0);
    EXPECT_EQ(OverlayEnv().GetCount(), before + 10);
    {
        // Three lines, the icon and the lead indicator; a panel without visuals adds nothing.
        const std::unique_ptr<Score> panel = MakeScore(2, true);
        EXPECT_EQ(OverlayEnv().GetCount(), before + 15);
        const std::unique_ptr<Score> bare = MakeScore(3, false);
        bare->UpdatePanel(3, ScoreFacts {});
        EXPECT_EQ(OverlayEnv().GetCount(), before + 15);
    }
    EXPECT_EQ(OverlayEnv().GetCount(), before + 10);
    display->ReleaseTexts();
    EXPECT_EQ(OverlayEnv().GetCount(), before);
}

TEST_F(InGameMakersTest, TheGameDrivesTheMadeDisplayAndPanels)
{
    const OverlayOptions drawn(true);
    const FourPlayers players;
    const std::unique_ptr<InGameDisplay> display = MakeInGameDisplay(players);
    const std::unique_ptr<Score> panel = MakeScore(4, false);
    // Without a game nothing is built or laid out.
    InitForGame(*display);
    ShowRoundState(*display, ROUND_GAME_OVER);
    UpdatePanelForGame(*panel, 2);
    EXPECT_FALSE(display->IsBuilt());
    EXPECT_FALSE(display->IsShown(5));
    EXPECT_EQ(panel->myDirty, 1);

    Game game(false);
    game.myCharacterNames[3] = "Gubbina";
    InitForGame(*display);
    EXPECT_TRUE(display->IsBuilt());
    ShowRoundState(*display, ROUND_QUIT_QUESTION);
    EXPECT_EQ(display->myShownState, ROUND_QUIT_QUESTION);
    EXPECT_TRUE(display->IsShown(7));
    const std::unique_ptr<Score> drawnPanel = MakeScore(4, true);
    UpdatePanelForGame(*drawnPanel, 2);
    EXPECT_EQ(drawnPanel->myDirty, 0);
    display->ReleaseTexts();
}

} // namespace
