// The game object: its making over an open display, the start-up pages and launch arguments,
// initial values, rounds and worlds, high scores and the controller check.
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/GameData.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST_F(GameTest, TheGameStartsFromItsInitialValuesAndOwnsTheResourceGlobals)
{
    // A type other than NONE goes in first, so the check for NONE further down can pass only if
    // making the game resets the type.
    LevelType::Set(LevelType::TIMED);
    {
        // The inner block ends the game's life before the last three checks, which need its
        // destructor to have set the globals back to null.
        const Game game(false);
        EXPECT_EQ(theGame, &game);
        EXPECT_NE(theFactory, nullptr);
        EXPECT_NE(theGetter, nullptr);
        ASSERT_NE(game.GetUi(), nullptr);
        EXPECT_EQ(game.myState, -1);
        EXPECT_EQ(game.myPlayMode, -1);
        EXPECT_EQ(game.myHeadToHead, -1);
        EXPECT_EQ(game.myRegisteredLocals, -999);
        EXPECT_EQ(game.myWizardPick, -1);
        EXPECT_EQ(game.mySearching, 1);
        EXPECT_EQ(game.myFrontEndActive, 1);
        EXPECT_EQ(game.myLastPoll, -999.0);
        EXPECT_EQ(game.myNetState.mySecond, 255);
        EXPECT_EQ(game.myNetState.myLastClients, -1);
        EXPECT_EQ(game.mySfxVolume, 1.0f);
        EXPECT_EQ(game.myMusicVolume, 1.0f);
        EXPECT_EQ(game.myDifficulty, 0);
        for (const ControlRecord& control : game.myControls) {
            EXPECT_EQ(control.myUp, 0);
            EXPECT_EQ(control.myController, -1);
        }
        EXPECT_EQ(LevelType::Get(), LevelType::NONE);
        EXPECT_FALSE(game.IsPaused());
    }
    EXPECT_EQ(theGame, nullptr);
    EXPECT_EQ(theFactory, nullptr);
    EXPECT_EQ(theGetter, nullptr);
}

TEST_F(GameTest, LaunchArgumentsLoadNoPageAndStartAGameOnOneMachine)
{
    // A main menu that cannot be read shows whether it was read at all.
    WritePages("%%%");
    // C++ runs no destructor for an object whose constructor threw, so the null checks after this
    // show that a failed start leaves neither global pointing at a dead object.
    EXPECT_ANY_THROW(Game(false));
    EXPECT_EQ(theFactory, nullptr);
    EXPECT_EQ(theGame, nullptr);

    // The unreadable main menu is still in place, so this second game can be made only because
    // launch arguments keep the pages from being read.
    CommandLine::Set("Castle/Level1 2");
    const Game game(false);
    EXPECT_FALSE(game.HasPages());
    EXPECT_EQ(game.myState, ROUND_LEVEL_START);
    EXPECT_EQ(game.myPlayMode, 1);
    EXPECT_EQ(game.myIsHost, 1);
}

TEST_F(GameTest, WithoutLaunchArgumentsTheStartUpPagesAreLoaded)
{
    const struct {
        const char* myCommandLine;
        // An empty command line and a lone "!" both count as having no launch arguments: pages are
        // loaded and the state is ROUND_FRONT_END. A level name gives no pages and
        // ROUND_LEVEL_START.
        bool myPages;
    } cases[] = {{"", true}, {"!", true}, {"Castle/Level1", false}};
    for (const auto& c : cases) {
        CommandLine::Set(c.myCommandLine);
        const Game game(false);
        EXPECT_EQ(game.HasPages(), c.myPages) << c.myCommandLine;
        EXPECT_EQ(game.myState, c.myPages ? ROUND_FRONT_END : ROUND_LEVEL_START) << c.myCommandLine;
    }
}

TEST_F(GameTest, TheInstalledStartPageIsTheMainMenu)
{
    // This object must be in scope before the game is made, because the constructor is what reads
    // the start page.
    const Support::CurrentDir installation(SORVANTO_INSTALL);
    const Game game(false);
    ASSERT_TRUE(game.HasPages());
    const Ui::Widget* const menu = game.GetUi()->FindWidget("pf_ROOT%menuFrame");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetType().GetName(), "MainMenuFrame");
}

TEST_F(GameTest, OnTheSoftwareDeviceTheCaptureIsOffUntilThePagesAreCapturedAndAgainOnceInvalidated)
{
    myDisplay.Close();
    // The maker has to be in place before Open asks for the software kind. The display was closed
    // first so that it can be opened again with this device.
    const Vandrel::ScopedDeviceKind software(Vandrel::DEVICE_KIND_SOFTWARE,
        [] { return std::make_unique<Support::RecordingDevice>(Vandrel::DEVICE_KIND_SOFTWARE, WIDTH, HEIGHT); });
    ASSERT_TRUE(myDisplay.Open(myWindow, Vandrel::DEVICE_KIND_SOFTWARE, false));
    Game game(true);
    EXPECT_TRUE(game.IsFrontEndActive());
    EXPECT_TRUE(game.IsCaptureOff());
    game.GetUi()->CaptureBackground();
    EXPECT_FALSE(game.IsCaptureOff());
    game.GetUi()->InvalidateCapture();
    EXPECT_TRUE(game.IsCaptureOff());
    // Loading a page turns the capture on by itself, with no call to CaptureBackground here,
    // although the line before had just invalidated it.
    game.LoadPage("assets/Ui/mainmenu.ui");
    EXPECT_FALSE(game.IsCaptureOff());
    game.CloseFrontEnd();
    EXPECT_FALSE(game.IsFrontEndActive());
    EXPECT_TRUE(game.IsCaptureOff());
}

TEST_F(GameTest, APageOpenedAfterARoundIsDrawnOnTheStartUpBlueAgain)
{
    Game game(false);
    // A round's end leaves the screen cleared to black.
    myDisplay.SetClearColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f });
    game.LoadPage("assets/Ui/mainmenu.ui");
    // The recording device keeps the last clear colour it was given, so the black set above would
    // still be there if LoadPage did not set its own.
    const auto* const device = dynamic_cast<const Support::RecordingDevice*>(myDisplay.GetDevice());
    ASSERT_NE(device, nullptr);
    // The colour parts are whole 256ths, which a float holds exactly: 76/256 = 0.296875, 77/256 =
    // 0.30078125 and 149/256 = 0.58203125.
    EXPECT_FLOAT_EQ(device->myClearColour.r, 0.296875f);
    EXPECT_FLOAT_EQ(device->myClearColour.g, 0.30078125f);
    EXPECT_FLOAT_EQ(device->myClearColour.b, 0.58203125f);
    EXPECT_FLOAT_EQ(device->myClearColour.a, 1.0f);
}

TEST_F(GameTest, SkippedFramesRunNoneOfTheUpdatesTail)
{
    Game game(false);
    game.myFramesToSkip = 2;
    // A key the window system does not hold down: only a refresh of the table clears it.
    constexpr uint8_t KEY = 0x4B;
    KeyboardState::GetTable()[KEY] = 0x80;
    const uint32_t ticks = game.GetUi()->GetTickCount();
    for (int skipped = 1; skipped <= 2; ++skipped) {
        game.Update();
        // The count goes 2, 1, 0 over the two skipped updates, while the key table and the tick
        // count stay as they were.
        EXPECT_EQ(game.myFramesToSkip, 2 - skipped);
        EXPECT_EQ(KeyboardState::GetTable()[KEY], 0x80);
        EXPECT_EQ(game.GetUi()->GetTickCount(), ticks);
    }
    // With the count at 0 this update runs in full: the key is cleared, the interface ticks once,
    // and the count stays at 0 instead of going to -1.
    game.Update();
    EXPECT_EQ(game.myFramesToSkip, 0);
    EXPECT_EQ(KeyboardState::GetTable()[KEY], 0);
    EXPECT_EQ(game.GetUi()->GetTickCount(), ticks + 1);
}

TEST_F(GameTest, WorldsAndLevelsFollowTheLevelIndexAndTheModes)
{
    // A world has four levels: level 23 is world 23 / 4 = 5 and place 23 % 4 = 3. The place is -1
    // when the play mode is unset (-1), or when it is 1 or 2 with head to head at 1; with play
    // mode 0, head to head makes no difference. The world is given in all of these cases.
    const struct {
        int32_t myLevel;
        int16_t myPlayMode;
        int16_t myHeadToHead;
        int32_t myWorld;
        int32_t myInWorld;
    } cases[] = {
        {0, 0, 0, 0, 0}, {5, 0, -1, 1, 1}, {23, 1, 0, 5, 3}, {24, 0, 0, 6, 0},
        {5, 0, 1, 1, 1}, {5, 1, 1, 1, -1}, {5, -1, -1, 1, -1}, {9, 2, 1, 2, -1},
    };
    Game game(false);
    for (const auto& c : cases) {
        game.myLevel = c.myLevel;
        game.myPlayMode = c.myPlayMode;
        game.myHeadToHead = c.myHeadToHead;
        EXPECT_EQ(game.CurrentWorld(), c.myWorld) << c.myLevel;
        EXPECT_EQ(game.LevelInWorld(), c.myInWorld) << c.myLevel << " " << c.myPlayMode << " " << c.myHeadToHead;
    }
    // SetRound also takes the level from this list, so entry 2 must be filled before round 2 is
    // set.
    game.myRoundLevels[2] = 17;
    game.SetRound(2);
    EXPECT_EQ(game.GetRound(), 2);
    EXPECT_EQ(game.myLevel, 17);
}

TEST_F(GameTest, AHighScoreGoesBelowEqualScoresInTheTableOfTheGamePlayed)
{
    // Play mode 0 uses the table of its difficulty. Modes 1 and 2 with head to head at 0 use 3 +
    // difficulty, so difficulty 1 gives table 4. With head to head at 1 the table is 0 whatever
    // the difficulty.
    const struct {
        int16_t myPlayMode;
        int16_t myHeadToHead;
        int16_t myDifficulty;
        int32_t myTable;
    } cases[] = {{0, -1, 2, 2}, {0, 0, 0, 0}, {1, 0, 1, 4}, {2, 0, 2, 5}, {1, 1, 2, 0}, {2, 1, 1, 0}};
    Game game(false);
    for (const auto& c : cases) {
        // The defaults go back in for each case, or the score inserted by the case before would
        // still be in its table.
        GameData::SetDefaults(game, false);
        game.myPlayMode = c.myPlayMode;
        game.myHeadToHead = c.myHeadToHead;
        game.myDifficulty = c.myDifficulty;
        game.myNewScore = 9000;
        // Eleven letters go in and nine are kept, as the expected "ABCDEFGHI" shows.
        std::strcpy(game.myEnteredName, "ABCDEFGHIJK");
        game.InsertHighScore();
        EXPECT_EQ(game.myLastHighScoreTable, c.myTable);
        const HighScoreTable& table = game.myHighScores[c.myTable];
        // The new 9000 lands at index 2, below the 9000 that was there, and pushes 8000 and the
        // rest down by one.
        const int32_t scores[] = {10000, 9000, 9000, 8000, 7000, 6000, 5000};
        const char* const names[] = {"Ketlo", "Dravo", "ABCDEFGHI", "Ulo", "Vek", "Brannt", "Verno"};
        for (int i = 0; i < HighScoreTable::PLACES; ++i) {
            EXPECT_EQ(table.myScores[i], scores[i]) << c.myTable << " " << i;
            EXPECT_STREQ(table.myNames[i], names[i]) << c.myTable << " " << i;
        }
        // The other tables are as they were.
        EXPECT_EQ(game.myHighScores[(c.myTable + 1) % SavedGame::TABLES].myScores[1], 9000);
        EXPECT_EQ(game.myHighScores[(c.myTable + 1) % SavedGame::TABLES].myScores[2], 8000);
    }
}

TEST_F(GameTest, AScoreThatBeatsNoPlaceChangesNothing)
{
    Game game(false);
    GameData::SetDefaults(game, false);
    game.myPlayMode = 0;
    // Play mode 0 picks its table by difficulty, 0 to 2 in the cases above, so 3 would be
    // overwritten if a table were chosen here.
    game.myLastHighScoreTable = 3;
    // Comparing the encoded form catches a change to any value that goes into the save, not just
    // to the scores.
    const std::string before = GameData::Encode(game);
    for (const int32_t score : {4000, 0, -5}) {
        game.myNewScore = score;
        std::strcpy(game.myEnteredName, "Nobody");
        game.InsertHighScore();
        EXPECT_EQ(GameData::Encode(game), before) << score;
        EXPECT_EQ(game.myLastHighScoreTable, 3);
    }
}

TEST_F(GameTest, WithoutJoysticksEveryControllerBecomesTheKeyboardAndIsSaved)
{
    Game game(false);
    GameData::SetDefaults(game, false);
    // The values 0, 2 and 3 name joysticks and -1 is the keyboard. No joysticks have been created
    // for this game, so none of the three can stay.
    const int32_t chosen[] = {0, 2, -1, 3};
    for (int i = 0; i < SavedGame::PLAYERS; ++i)
        game.myControls[i].myController = chosen[i];
    game.CheckControllers();
    SavedGame saved;
    // The test itself saves nothing, so a file that loads here must have been written by
    // CheckControllers.
    ASSERT_EQ(GameData::Load(saved, GameData::SAVE_PATH), GameData::LoadResult::LOADED);
    for (int i = 0; i < SavedGame::PLAYERS; ++i) {
        EXPECT_EQ(game.myControls[i].myController, -1) << i;
        EXPECT_EQ(saved.myControls[i].myController, -1) << i;
    }
}

TEST_F(GameTest, ControllersNamingAJoystickThatPolledValidStay)
{
    InputTest::VirtualJoystick first(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    InputTest::VirtualJoystick second(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    Input::Manager manager(nullptr);
    Platform::DInput8::PumpEvents();
    Game game(false);
    game.CreateJoysticks(manager);
    EXPECT_EQ(game.myUsableJoysticks, 2);
    // The value 3 has bits 0 and 1 set, one for each of the two joysticks.
    EXPECT_EQ(game.GetValidJoysticks(), 3u);
    EXPECT_EQ(game.myMenuJoystick, 0);
    // Controllers 1 and 0 are among the two valid joysticks and stay in their swapped order; 2 and
    // 3 lie past them and fall back to the keyboard, -1.
    const int32_t chosen[] = {1, 0, 2, 3};
    const int32_t kept[] = {1, 0, -1, -1};
    for (int i = 0; i < SavedGame::PLAYERS; ++i)
        game.myControls[i].myController = chosen[i];
    game.CheckControllers();
    for (int i = 0; i < SavedGame::PLAYERS; ++i)
        EXPECT_EQ(game.myControls[i].myController, kept[i]) << i;
}

TEST_F(GameTest, SavesLoadedAtStartUpTakeTheSaveFileOverTheReferenceFiles)
{
    SavedGame shipped;
    GameData::SetDefaults(shipped, false);
    // A new game starts with a music volume of 1.0, so reading 0.25 afterwards shows that the
    // value came from the save file.
    shipped.myMusicVolume = 0.25f;
    ASSERT_TRUE(GameData::Save(shipped, GameData::SAVE_PATH));
    Game game(false);
    game.LoadSaves(true);
    EXPECT_EQ(game.GetMusicVolume(), 0.25f);
    // The four bytes are the number 24 (0x18) with its low byte first. The length is passed to the
    // string because the text would otherwise end at the first zero byte.
    EXPECT_EQ(Support::ReadAll(GameData::CHEAT_PATH).substr(694, 4), std::string("\x18\0\0\0", 4));
    EXPECT_TRUE(std::filesystem::exists(GameData::DEFAULT_PATH));

    // Without a save file the game keeps the all-unlocked values and says it could not open it.
    std::filesystem::remove(GameData::SAVE_PATH);
    // The capture must exist before LoadSaves runs, since that call is what raises the message
    // box.
    Support::BoxCapture boxes;
    game.LoadSaves(true);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText, std::string("Can't open\n") + GameData::SAVE_PATH);
    EXPECT_EQ(game.myProgress[1], 24);
    EXPECT_EQ(game.myUnlocks[0], 1);
}

} // namespace
