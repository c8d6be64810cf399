// The join pages' character rows, the world choice and the head-to-head set-up on the installed
// pages: what each row offers and writes, the pictures beside the rows, and the focus's ways.
#include "Code/Actors/LevelKeys.h"
#include "Code/FrontEnd/CharacterSelectFrame.h"
#include "Code/FrontEnd/GameSetupFrames.h"
#include "Code/FrontEnd/JoinFrames.h"
#include "Code/FrontEnd/ScreenPictures.h"
#include "Code/FrontEnd/WorldSelectFrames.h"
#include "Code/Game/LevelTable.h"
#include "Common/UI/PC/Msg.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

#include <cstdlib>

namespace {

using Values = std::vector<std::string>;

// Drives the join, world-choice and match set-up pages by messages to their widgets, then compares
// the game object's fields, the shown texts and the picture depths. Game fields are mostly preset
// before a page opens, since the load and the few frames after it may read or overwrite them.
// Presets often hold values no correct result would give, so that a passing check means the page
// wrote the field. Rows are stepped through Cycle, which first puts the focus on the row's left
// arrow, while plain Navigate starts from wherever the focus was left. The two helpers here read
// the pictures, which hang directly below the root and not inside their rows.
class SetupScreenTest : public PageTest {
protected:
    // A picture that does not exist gives -1 instead of a null access, so the caller's comparison
    // reports it by name and the test goes on.
    float Depth(const std::string& name) const
    {
        Ui::Widget* const picture = Find("pf_ROOT%" + name);
        return picture != nullptr ? picture->GetPosition().z : -1.0f;
    }
    // The one picture of names (each prefixed) in front, the others behind.
    void ExpectInFront(const std::string& prefix, const std::vector<std::string>& names, const std::string& front) const
    {
        // The front name is given without the prefix, because it is compared with the bare entries
        // of the list. With prefix "characterSettings1" and front "gubboIcon", the widget looked
        // up is "pf_ROOT%characterSettings1gubboIcon". A front name that is not in the list would
        // demand that all the pictures lie behind.
        for (const std::string& name : names)
            EXPECT_EQ(Depth(prefix + name), name == front ? Screens::FRONT_DEPTH : Screens::BEHIND_DEPTH)
                << prefix + name << " with " << front << " in front";
    }

    // These are name endings, not whole widget names: a row's prefix goes before them for the
    // small pictures, and "big_" for the large ones. A picture left out of this list would go
    // unchecked when another is in front.
    static const inline std::vector<std::string> SMALL = { "gubboIcon", "gubjnrIcon", "gubbinaIcon", "profgubIcon",
        "babygubIcon", "randomIcon", "cpuIcon", "emptyIcon" };
};

// The types are looked up by name at run time, so a changed class name or id shows up here and not
// when the tests are built.
TEST_F(SetupScreenTest, EachScreenIsRegisteredUnderItsClassNameWithItsId)
{
    const struct {
        const char* myName;
        int32_t myId;
    } cases[] = {
        {"WorldSelectFrame", 17}, {"WorldSelectTypeFrame", 18}, {"MultiplayerJoinFrame", 19},
        {"CharacterSelectFrame", 22}, {"GameSetupFrame", 23}, {"GameSetupTypeFrame", 24}, {"StoryJoinFrame", 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::RtType::Find(c.myName).GetId(), c.myId) << c.myName;
}

// The host flag matters in play mode 2 alone, where it chooses between the client and the server
// page. Mode 1 gives the same prefix with either flag, mode 0 has the story page, and a mode
// without a page gives an empty prefix.
TEST_F(SetupScreenTest, TheRowsFindTheirPageByPlayModeAndHostFlag)
{
    const struct {
        int16_t myPlayMode;
        uint8_t myHost;
        const char* myPrefix;
    } cases[] = {
        {2, 0, "pf_ROOT%clientJoinFrame%characterSelectSettings%"},
        {2, 1, "pf_ROOT%serverJoinFrame%characterSelectSettings%"},
        {1, 0, "pf_ROOT%multiplayerJoinFrame%characterSelectSettings%"},
        {1, 1, "pf_ROOT%multiplayerJoinFrame%characterSelectSettings%"},
        {0, 1, "pf_ROOT%storyJoinFrame%characterSelectSettings%"},
        {-1, 0, ""},
    };
    for (const auto& c : cases) {
        myGame->myPlayMode = c.myPlayMode;
        myGame->myIsHost = c.myHost;
        // The row is built by hand without loading a page, so the prefix has to come from the two
        // game fields set just before. A fresh row per case keeps an earlier prefix from carrying
        // over.
        CharacterSelectFrame row(myGame->GetUi());
        row.Init("characterSettings2", nullptr, 0, Ui::STATE_ENABLED, 160, 24, 1);
        EXPECT_EQ(row.GetPathPrefix(), c.myPrefix) << c.myPlayMode << " " << int(c.myHost);
    }
}

// The row starts on the random entry, so one step right gives the first character and one step
// left wraps to the last. The last is index 4 while the extra character is locked and index 5 once
// it is unlocked.
TEST_F(SetupScreenTest, TheStoryRowCyclesFromRandomThroughTheCharactersAndWritesThePlace)
{
    // The shown text and the stored value are separate columns because they differ: "Professor
    // Gub" on the page is "ProfessorGub" in the game's field.
    const struct {
        bool myUnlocked;
        int32_t myType;
        const char* myShown;
        const char* myValue;
        int16_t myIndex;
        const char* myPicture;
    } cases[] = {
        {false, Ui::MsgType::NavigateRight, "Gubbo", "Gubbo", 1, "gubboIcon"},
        {false, Ui::MsgType::NavigateLeft, "Professor Gub", "ProfessorGub", 4, "profgubIcon"},
        {true, Ui::MsgType::NavigateLeft, "Baby Gub", "BabyGub", 5, "babygubIcon"},
    };
    for (const auto& c : cases) {
        myGame->myUnlocks[0] = c.myUnlocked ? 1 : 0;
        myGame->myPlayMode = 0;
        // Three is a wrong count on purpose: the later check for one human passes only if the page
        // has written the field.
        myGame->myLocalHumans = 3;
        Open("storyjoin.ui");
        EXPECT_EQ(FocusPath(), "storyJoinFrame%characterSelectSettings%characterSettings1%btnLeft");
        ExpectInFront("characterSettings1", SMALL, "randomIcon");
        Cycle(std::string(StoryJoinFrame::PREFIX) + "characterSettings1", c.myType);
        EXPECT_EQ(TextOf(std::string(StoryJoinFrame::PREFIX) + "characterSettings1%characterOption1"), c.myShown);
        EXPECT_EQ(myGame->myCharacterNames[0], c.myValue);
        EXPECT_EQ(myGame->myCharacterIndex[0], c.myIndex);
        EXPECT_EQ(myGame->myLocalHumans, 1);
        ExpectInFront("characterSettings1", SMALL, c.myPicture);
    }
}

// The boundary is a progress of 4, the first level of the second world. Progress 3 sends the level
// back to 0 and enables the map field, while progress 4 leaves the level as it was and clears that
// field.
TEST_F(SetupScreenTest, TheStorysContinueSendsAStoryBeforeItsSecondWorldToTheFirstLevelsWalk)
{
    const struct {
        int32_t myProgress;
        int32_t myLevel;
        uint8_t myMapEnabled;
    } cases[] = {{0, 0, 1}, {3, 0, 1}, {4, 9, 0}, {24, 9, 0}};
    for (const auto& c : cases) {
        myGame->myPlayMode = 0;
        myGame->myDifficulty = 2;
        // Progress is kept per difficulty, so the index here has to match the difficulty set in
        // the line before.
        myGame->myProgress[2] = c.myProgress;
        Open("storyjoin.ui");
        // Both values are set after the page has opened, so that only the button can change them.
        // An expected 9 therefore means the level was left alone, and 7 is neither of the two map
        // values the button may write.
        myGame->myLevel = 9;
        myGame->myMapEnabled = 7;
        Activate(std::string(StoryJoinFrame::PREFIX) + "btnContinue");
        EXPECT_EQ(myGame->myLevel, c.myLevel) << c.myProgress;
        EXPECT_EQ(myGame->myMapEnabled, c.myMapEnabled) << c.myProgress;
    }
    // The way on is the map.
    Step();
    // The click itself is handled at once, but the new page is looked for only after one more
    // update of the game.
    EXPECT_NE(Find("pf_ROOT%mapscreenFrame"), nullptr);
}

// Here the rows start with the computer and not on the random entry, and a row counts as a human
// once it holds a character. The large picture is shared by the four rows, so it has to change
// with the focus as well as with a row's own choice.
TEST_F(SetupScreenTest, OnThisMachineTheRowsCountTheHumansAndTheLargePictureFollowsTheRowInHand)
{
    myGame->myPlayMode = 1;
    Open("adventurejoin.ui");
    const std::string prefix = MultiplayerJoinFrame::PREFIX;
    EXPECT_EQ(FocusPath(), "multiplayerJoinFrame%characterSelectSettings%characterSettings1%btnLeft");
    std::vector<std::string> large;
    // The large pictures carry the same endings in the same order, so their list is derived from
    // the small one and the two cannot drift apart.
    for (const std::string& name : SMALL)
        large.push_back("big_" + name);
    for (int row = 1; row <= 4; ++row)
        ExpectInFront("characterSettings" + std::to_string(row), SMALL, "cpuIcon");
    ExpectInFront("", large, "big_cpuIcon");
    // Rows 2 and 3 take characters: two humans, the others stay with the computer.
    Cycle(prefix + "characterSettings2", Ui::MsgType::NavigateRight);
    // The first of two steps: from the computer to Gubbo, then on to Gubbina, which is why index 2
    // is expected below.
    Cycle(prefix + "characterSettings3", Ui::MsgType::NavigateRight);
    Cycle(prefix + "characterSettings3", Ui::MsgType::NavigateRight);
    EXPECT_EQ(myGame->myLocalHumans, 2);
    EXPECT_EQ(myGame->myCharacterNames[1], "Gubbo");
    EXPECT_EQ(myGame->myCharacterNames[2], "Gubbina");
    EXPECT_EQ(myGame->myCharacterIndex[2], 2);
    // Row 3 was cycled last, so its character is the large one although row 2 holds a character
    // too.
    ExpectInFront("", large, "big_gubbinaIcon");
    ExpectInFront("characterSettings3", SMALL, "gubbinaIcon");
    // Up from row 3 shows row 2's character large; down from row 1 shows row 2's too.
    Navigate(Ui::MsgType::NavigateUp);
    ExpectInFront("", large, "big_gubboIcon");
    // Cycle serves here only to put the focus on row 1 before the key is sent. Down moves between
    // rows, so no choice changes.
    Cycle(prefix + "characterSettings1", Ui::MsgType::NavigateDown);
    ExpectInFront("", large, "big_gubboIcon");
    // A row taken back to the computer counts no more.
    Cycle(prefix + "characterSettings2", Ui::MsgType::NavigateLeft);
    // Row 3 still holds its character, so the count falls from two to one and not to zero.
    EXPECT_EQ(myGame->myLocalHumans, 1);
    EXPECT_EQ(myGame->myCharacterNames[1], "CPU");
    EXPECT_EQ(myGame->myCharacterIndex[1], 0);
}

// Both pages are built on the same frame name, so one set of paths serves them. Navigate sends to
// the parent of the focused widget, so the steps depend on each other: each starts where the one
// before left the focus.
TEST_F(SetupScreenTest, UpOnTheFirstRowGoesToTheWayBackAndDownFromThereBack)
{
    for (const char* page : {"adventurejoin.ui", "headtoheadjoin.ui"}) {
        myGame->myPlayMode = 1;
        Open(page);
        Navigate(Ui::MsgType::NavigateUp);
        EXPECT_EQ(FocusPath(), "multiplayerJoinFrame%characterSelectSettings%btnExit") << page;
        // The flag has to be back at 0 once the focus has arrived on the exit button. If it stayed
        // set, a later move among the rows could be taken for another way out.
        EXPECT_EQ(myGame->myLeaveRows, 0);
        Navigate(Ui::MsgType::NavigateDown);
        EXPECT_EQ(FocusPath(), "multiplayerJoinFrame%characterSelectSettings%characterSettings1%btnLeft") << page;
        // Down from row 1 moves to row 2 and leaves the flag alone; up again to row 1.
        Navigate(Ui::MsgType::NavigateDown);
        EXPECT_EQ(FocusPath(), "multiplayerJoinFrame%characterSelectSettings%characterSettings2%btnLeft") << page;
        Navigate(Ui::MsgType::NavigateUp);
        EXPECT_EQ(FocusPath(), "multiplayerJoinFrame%characterSelectSettings%characterSettings1%btnLeft") << page;
        // Coming up from row 2 must stop at row 1. Only a further up from there would lead to the
        // exit button.
        EXPECT_EQ(myGame->myLeaveRows, 0);
    }
}

// A world is offered for every four levels of progress, starting with one. The expected lists fit
// progress / 4 + 1 with the division cutting towards zero, held to six: 19 gives 4 + 1 = 5 worlds,
// 99 is held to 6, -3 gives 0 + 1 = 1, and -4 gives -1 + 1 = 0, an empty list.
TEST_F(SetupScreenTest, TheWorldsOfferedFollowTheStoryProgress)
{
    const Values all = {"Forest", "Mine", "Snow", "Graveyard", "Lab", "Castle"};
    const struct {
        int32_t myProgress;
        Values myWorlds;
    } cases[] = {
        {0, {"Forest"}}, {3, {"Forest"}}, {4, {"Forest", "Mine"}}, {19, {"Forest", "Mine", "Snow", "Graveyard", "Lab"}},
        {20, all}, {24, all}, {99, all}, {-3, {"Forest"}}, {-4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldSelectFrame::WorldsReached(c.myProgress), c.myWorlds) << c.myProgress;
}

// Progress 12 offers 12 / 4 + 1 = 4 worlds, so the graveyard is the last entry. Its first level is
// 3 * 4 = 12, which leaves 24 - 12 = 12 levels to play, against 24 when starting from the forest.
TEST_F(SetupScreenTest, TheWorldChoiceStartsAtItsFirstLevelWithTheLevelsFromThereToPlay)
{
    myGame->myDifficulty = 1;
    myGame->myProgress[1] = 12;
    // Level 7 and the round count of 2 are leftovers that opening the page has to replace with the
    // forest's values.
    myGame->myLevel = 7;
    myGame->myRoundCount = 2;
    Open("worldselect.ui");
    const std::string row = std::string(WorldSelectFrame::PREFIX) + WorldSelectFrame::ROW;
    EXPECT_EQ(FocusPath(), "worldselectFrame%levelSelectSettingsFrame%levelSelectSettings%btnLeft");
    EXPECT_EQ(myGame->myLevel, 0);
    // The folder in the path is not the shown name: the entry "Forest" leads to "SwampForest".
    EXPECT_EQ(myGame->myLevelPath, "SwampForest/Level1");
    EXPECT_EQ(myGame->myRoundCount, 24);
    // Left of the forest wraps to the furthest world reached.
    Navigate(Ui::MsgType::NavigateLeft);
    EXPECT_EQ(TextOf(row + "%levelOption"), "Graveyard");
    EXPECT_EQ(myGame->myLevelPath, "Graveyard/Level1");
    EXPECT_EQ(myGame->myLevel, 12);
    EXPECT_EQ(myGame->myRoundCount, 12);
    // One step right from the last world offered wraps back to the forest.
    Navigate(Ui::MsgType::NavigateRight);
    EXPECT_EQ(myGame->myLevel, 0);
    myGame->myState = ROUND_FRONT_END;
    Activate("pf_ROOT%worldselectFrame%menuOptions%btnStartGame");
    EXPECT_EQ(myGame->myState, ROUND_LEVEL_START);
}

// With a single entry both directions wrap onto that same entry, so neither the text nor the level
// may change.
TEST_F(SetupScreenTest, WithOnlyTheForestOfferedTheWorldStaysAtTheFirstLevel)
{
    myGame->myProgress[0] = 0;
    Open("worldselect.ui");
    for (const int32_t type : {Ui::MsgType::NavigateLeft, Ui::MsgType::NavigateRight}) {
        Navigate(type);
        EXPECT_EQ(TextOf(std::string(WorldSelectFrame::PREFIX) + "levelSelectSettings%levelOption"), "Forest");
        EXPECT_EQ(myGame->myLevel, 0);
    }
}

// The highest of the three progress values decides. In the last case that is 5, so levels 0 to 5
// are offered, the forest's four and two of the mine, followed by the first level of each later
// world. Values below zero count like zero, and those past the last level give the full list.
TEST_F(SetupScreenTest, AMapRowOffersTheLevelsReachedAndEachLaterWorldsFirst)
{
    const Values firsts = {"RANDOM", "Forest - L1", "Mine - L1", "Snow - L1", "Garden - L1", "Lab - L1", "Castle - L1"};
    Values every = {"RANDOM"};
    // The full list is "RANDOM" and then the 24 level names in table order, taken from the table
    // so that a renamed level does not break this case.
    for (int i = 0; i < 24; ++i)
        every.emplace_back(LevelTable::GetLevelName(i));
    const struct {
        int32_t myProgress[3];
        Values myMaps;
    } cases[] = {
        {{0, 0, 0}, firsts},
        {{-5, 0, -2}, firsts},
        {{24, 0, 0}, every},
        {{0, 0, 30}, every},
        {{1, 5, 2},
            {"RANDOM", "Forest - L1", "Forest - L2", "Forest - L3", "Forest - L4", "Mine - L1", "Mine - L2", "Snow - L1",
                "Garden - L1", "Lab - L1", "Castle - L1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameSetupFrame::MapsOffered(c.myProgress), c.myMaps) << c.myProgress[0] << c.myProgress[1];
}

// Opening the page resolves "RANDOM" to a real level for all five maps, even though only one game
// is set, so raising the number of games later finds them filled.
TEST_F(SetupScreenTest, OpeningTheSetUpGivesEveryMapARandomLevelAndOneGame)
{
    myGame->myRoundCount = 5;
    myGame->myRound = 3;
    // The first map's pick, from the generator's next number and the seven maps offered.
    std::srand(11);
    // Entry 0 of the seven offered is "RANDOM" itself, so the pick is 1 plus a number from 0 to 5.
    // Seeding again with the same value afterwards makes the page draw this same number. Another
    // draw from the generator before the first map's would break the match.
    const int first = 1 + std::rand() % 6;
    std::srand(11);
    Open("gamesetup.ui");
    const Values offered = GameSetupFrame::MapsOffered(myGame->myProgress);
    EXPECT_EQ(myGame->myRoundLevelPaths[0], LevelTable::FindPath(offered[static_cast<size_t>(first)]));
    for (int round = 0; round < 5; ++round) {
        EXPECT_NE(myGame->myRoundLevelPaths[round], "RANDOM") << round;
        // With nothing reached yet only the worlds' first levels are offered, and these are the
        // multiples of four: 0, 4, 8, 12, 16 and 20.
        EXPECT_EQ(myGame->myRoundLevels[round] % 4, 0) << round;
        // Level number and path are stored separately, so going from number to name to path proves
        // that they mean the same level.
        EXPECT_EQ(LevelTable::FindPath(LevelTable::GetLevelName(myGame->myRoundLevels[round])),
            myGame->myRoundLevelPaths[round]) << round;
    }
    // The match starts on the first map, so the current level and path have to be copies of round
    // 0's, and the leftover round 3 and count 5 are replaced.
    EXPECT_EQ(myGame->myLevelPath, myGame->myRoundLevelPaths[0]);
    EXPECT_EQ(myGame->myRound, 0);
    EXPECT_EQ(myGame->myLevel, myGame->myRoundLevels[0]);
    EXPECT_EQ(myGame->myRoundCount, 1);
    EXPECT_EQ(FocusPath(), "gameSetupFrame%gamesetupSelectSettings%gametypeSettings%btnLeft");
    // The seven world pictures, the random one in front.
    const std::vector<std::string> worlds = {"forestIcon", "mineIcon", "snowIcon", "graveyardIcon", "labIcon",
        "castleIcon", "randomLevelIcon"};
    ExpectInFront("", worlds, "randomLevelIcon");
    Ui::Widget* const random = Find("pf_ROOT%randomLevelIcon");
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->GetPosition().x, 230.0f);
    EXPECT_EQ(random->GetPosition().y, -51.0f);
}

// These types hang on unlocks 1 and 2, apart from unlock 0, which adds a character. While they are
// locked, a step right comes back to "Normal" and still writes the level type.
TEST_F(SetupScreenTest, TheGameTypeRowSetsTheLevelTypeOfTheUnlockedTypes)
{
    const std::string row = std::string(GameSetupFrame::PREFIX) + "gametypeSettings";
    const struct {
        bool myUnlocked;
        const char* myShown;
        int myLevelType;
    } cases[] = {{false, "Normal", 0}, {true, "Paint-a-Pellet", 6}};
    for (const auto& c : cases) {
        myGame->myUnlocks[1] = c.myUnlocked ? 1 : 0;
        myGame->myUnlocks[2] = c.myUnlocked ? 1 : 0;
        // Starting from no type separates the page's opening, which must leave the type alone,
        // from the first cycle, which sets it.
        LevelType::Set(LevelType::NONE);
        Open("gamesetup.ui");
        EXPECT_EQ(LevelType::Get(), LevelType::NONE) << "until the row is cycled";
        Cycle(row, Ui::MsgType::NavigateRight);
        EXPECT_EQ(TextOf(row + "%gametypeOption"), c.myShown);
        EXPECT_EQ(LevelType::Get(), c.myLevelType);
    }
    // Unlocked, left of "Normal" is the last type.
    Cycle(row, Ui::MsgType::NavigateLeft);
    // The step before went from "Paint-a-Pellet" back to "Normal", and this one wraps to the end
    // of the list.
    Cycle(row, Ui::MsgType::NavigateLeft);
    EXPECT_EQ(TextOf(row + "%gametypeOption"), "Grab-a-Hat");
    EXPECT_EQ(LevelType::Get(), LevelType::GRAB_A_HAT);
}

// The steps build on each other: a row keeps its choice while others are cycled, so later
// expectations count on from earlier ones. The number of games goes 1, 3, 5.
TEST_F(SetupScreenTest, TheNumberOfGamesAndAChosenOrRandomMapGoIntoTheMatch)
{
    Open("gamesetup.ui");
    const std::string prefix = GameSetupFrame::PREFIX;
    Cycle(prefix + "numgamesSettings", Ui::MsgType::NavigateRight);
    EXPECT_EQ(myGame->myRoundCount, 3);
    Cycle(prefix + "numgamesSettings", Ui::MsgType::NavigateRight);
    EXPECT_EQ(myGame->myRoundCount, 5);
    const std::vector<std::string> worlds = {"forestIcon", "mineIcon", "snowIcon", "graveyardIcon", "labIcon",
        "castleIcon", "randomLevelIcon"};
    // Map 3 on the mine's first level, then back to "RANDOM".
    Cycle(prefix + "map3Settings", Ui::MsgType::NavigateRight);
    // From "RANDOM" the first step reaches the forest's first level and this one the mine's. Map 3
    // is stored at index 2, and the mine starts at level 4.
    Cycle(prefix + "map3Settings", Ui::MsgType::NavigateRight);
    EXPECT_EQ(TextOf(prefix + "map3Settings%map3Option"), "Mine - L1");
    EXPECT_EQ(myGame->myRoundLevelPaths[2], "Mine/Level1");
    EXPECT_EQ(myGame->myRoundLevels[2], 4);
    ExpectInFront("", worlds, "mineIcon");
    Cycle(prefix + "map3Settings", Ui::MsgType::NavigateLeft);
    Cycle(prefix + "map3Settings", Ui::MsgType::NavigateLeft);
    EXPECT_EQ(TextOf(prefix + "map3Settings%map3Option"), "RANDOM");
    // The row shows "RANDOM" again, but the match must hold a level that can be loaded, so a new
    // pick is stored in place of the word.
    EXPECT_NE(myGame->myRoundLevelPaths[2], "RANDOM");
    EXPECT_GE(myGame->myRoundLevels[2], 0);
    ExpectInFront("", worlds, "randomLevelIcon");
    // Map 1 is the start: its level is the current one, on round 0.
    Cycle(prefix + "map1Settings", Ui::MsgType::NavigateLeft);
    // One step left of "RANDOM" wraps to the last entry, the castle's first level, number 5 * 4 =
    // 20.
    EXPECT_EQ(TextOf(prefix + "map1Settings%map1Option"), "Castle - L1");
    EXPECT_EQ(myGame->myLevelPath, "Castle/Level1");
    EXPECT_EQ(myGame->myLevel, 20);
    EXPECT_EQ(myGame->myRound, 0);
    ExpectInFront("", worlds, "castleIcon");
    // Up from map 2 shows map 1's world, and so does down from the games row.
    Cycle(prefix + "map2Settings", Ui::MsgType::NavigateRight);
    ExpectInFront("", worlds, "forestIcon");
    Navigate(Ui::MsgType::NavigateUp);
    ExpectInFront("", worlds, "castleIcon");
    // Map 2 was already on the forest, so this second step takes it to the mine. The picture then
    // differs from map 1's castle, and the move down from the games row has something to change.
    Cycle(prefix + "map2Settings", Ui::MsgType::NavigateRight);
    ExpectInFront("", worlds, "mineIcon");
    Cycle(prefix + "numgamesSettings", Ui::MsgType::NavigateDown);
    ExpectInFront("", worlds, "castleIcon");
    // The state is set just before the click, so that reaching the level start can only come from
    // the button.
    myGame->myState = ROUND_FRONT_END;
    Activate(prefix + "btnStartGame");
    EXPECT_EQ(myGame->myState, ROUND_LEVEL_START);
}

} // namespace
