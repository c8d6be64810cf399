// The whole program in this process, on both devices, set up from its menus by keys put into
// SDL's queue as a player would: a story, an adventure of two players on this machine, a
// head-to-head match of three games on random maps and one of five on a chosen map each start
// from the main menu and play their first level with the characters chosen; Escape and "Yes"
// end each game back at the main menu, and the quit page ends the run. The set-up pages are written as pictures and checked at their
// character and world pictures.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <array>
#include <map>

namespace {

using namespace ProgramRun;

// The pictures' fills, as the installation draws them: a character's is its model's main colour.
constexpr uint32_t GUBBO_RGB = 0x3CB43C;
constexpr uint32_t GUBBINA_RGB = 0xE0509A;
constexpr uint32_t CPU_RGB = 0x606060;
constexpr uint32_t RANDOM_RGB = 0xB0B0B0;
constexpr uint32_t FOREST_RGB = 0x208030;
// The screen's clear colour in play.
constexpr uint32_t LEVEL_BLACK = 0x000000;

// The middle of a picture of side units placed at (x, y) on a 640 x 480 screen, whose middle is
// the UI's (0, 0) and whose y runs up.
struct Spot {
    uint32_t myX;
    uint32_t myY;
};
constexpr Spot At(const int x, const int y) { return { static_cast<uint32_t>(320 + x), static_cast<uint32_t>(240 - y) }; }
// The large character pictures stand at (230, 1), the head-to-head's world pictures at (230, -51),
// right of the page; each row's small pictures 140 left of the row, whose rows stand 28 right of
// the middle, 28 apart down from 62 (one row alone at 34).
constexpr Spot LARGE = At(230, 1);
constexpr Spot WORLD = At(230, -51);
constexpr Spot SmallOfRow(const int row, const int rows)
{
    return At(28 - 140, (rows == 1 ? 34 : 62) - (row - 1) * 28);
}

// The game as the first level plays: its level, characters and counts.
struct Played {
    std::string myLevelPath;
    std::array<std::string, 4> myCharacters;
    int32_t myHumans = -1;
    int32_t myGames = -1;
    int16_t myPlayMode = -1;
    int16_t myHeadToHead = -1;
};

class MenuGamesRun : public MenuRunTest {
protected:
    // Escape once the level plays, noting the game (and shooting it, when named), then "Yes"
    // ends it.
    std::vector<Action> PlayThenLeave(const std::string& playShot = std::string())
    {
        return Join({
            { { "", "", [this] { Note(); }, playShot, Playing } },
            LeaveByTheQuitQuestion(Playing),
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
        RunMenus("MenuFrames", actions);
    }

    // The shot shows colour at spot.
    void ExpectColour(const std::string& shot, const Spot spot, const uint32_t colour) const
    {
        ExpectPixel(shot, spot.myX, spot.myY, colour);
    }

    std::vector<Played> myPlayed;
};

TEST_P(MenuGamesRun, TheStoryAnAdventureOfTwoAndAHeadToHeadOfThreeGamesPlayTheirFirstLevels)
{
    const std::string story = "characterSettings1";
    const std::vector<Action> actions = Join({
        // The story as Gubbo: Continue walks the map to the forest's first level.
        StartTheStoryAsGubbo("storyjoin"),
        PlayThenLeave("story-play"),
        // An adventure on this machine: Gubbo and Gubbina, the computer in the other places.
        JoinAnAdventureOfTwo("adventurejoin"),
        StartTheWorldInHand(),
        PlayThenLeave("adventure-play"),
        // Head-to-head on this machine, Gubbo against the computer, three games.
        OpenTheHeadToHeadMenu(),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        JoinGubboAlone("multiplayerJoinFrame", "btnContinue"),
        StartThreeGames("gamesetup"),
        PlayThenLeave("match-play"),
        // Head-to-head again, Gubbina against the computer, five games, the first on the
        // forest's first level.
        OpenTheHeadToHeadMenu(),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("multiplayerJoinFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("multiplayerJoinFrame", "btnExit", SDL_SCANCODE_UP),
        Tap("multiplayerJoinFrame", "btnContinue", SDL_SCANCODE_RETURN),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_DOWN),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_RIGHT),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP, "gamesetup-forest"),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnLeft", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnExit", SDL_SCANCODE_UP),
        Tap("gameSetupFrame", "btnStartGame", SDL_SCANCODE_RETURN),
        PlayThenLeave(),
        // Then the quit page ends the run.
        QuitFromTheMainMenu(),
    });
    Run(actions);
    ASSERT_EQ(myPlayed.size(), 4u);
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
    const Played& chosen = myPlayed[3];
    EXPECT_EQ(chosen.myHeadToHead, 1);
    EXPECT_EQ(chosen.myCharacters[0], "Gubbina");
    EXPECT_EQ(chosen.myHumans, 1);
    EXPECT_EQ(chosen.myGames, 5);
    EXPECT_EQ(chosen.myLevelPath, "SwampForest/Level1");
    // The story's one row shows Gubbo small and large.
    ExpectColour("storyjoin", SmallOfRow(1, 1), GUBBO_RGB);
    ExpectColour("storyjoin", LARGE, GUBBO_RGB);
    // Gubbo and Gubbina in the first rows, the computer in the others; the large picture is the
    // row's in hand, the second.
    ExpectColour("adventurejoin", SmallOfRow(1, 4), GUBBO_RGB);
    ExpectColour("adventurejoin", SmallOfRow(2, 4), GUBBINA_RGB);
    ExpectColour("adventurejoin", SmallOfRow(3, 4), CPU_RGB);
    ExpectColour("adventurejoin", SmallOfRow(4, 4), CPU_RGB);
    ExpectColour("adventurejoin", LARGE, GUBBINA_RGB);
    // The rows' texts as cycled: Gubbo's first row is not the computer's third.
    const UiBox firstRowText { 28, 62, 104, 24 };
    const UiBox thirdRowText { 28, 6, 104, 24 };
    ASSERT_TRUE(myShots.at("adventurejoin"));
    EXPECT_GT(BrightPixels(*myShots.at("adventurejoin"), firstRowText), 0u);
    EXPECT_FALSE(SamePixels(*myShots.at("adventurejoin"), firstRowText, thirdRowText));
    // Play after the map page (the story's, the adventure's) and after the loading picture (the
    // match's) on the level's black: the corner no panel reaches is the clear colour.
    for (const char* const shot : { "story-play", "adventure-play", "match-play" })
        ExpectPixel(shot, 2, 2, LEVEL_BLACK);
    // Every map random at first: the random map's picture; the forest's once chosen.
    ExpectColour("gamesetup", WORLD, RANDOM_RGB);
    ExpectColour("gamesetup-forest", WORLD, FOREST_RGB);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, MenuGamesRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
