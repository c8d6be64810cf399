// The game object's making, unmaking, update tail and operations.
#include "Code/Game/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/GameCameraHost.h"
#include "Code/Game/GameData.h"
#include "Code/Game/GameFlowServices.h"
#include "Code/Game/GamePreferences.h"
#include "Code/Game/GameUiSound.h"
#include "Code/Game/GameWizardSession.h"
#include "Code/Game/LoadingScreen.h"
#include "Code/Game/RoundResult.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/Session/Client.h"
#include "Code/Session/NetSession.h"
#include "Code/Session/Server.h"
#include "Code/Shell/ClearColour.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Camera.h"
#include "Common/UI/PC/Manager.h"
#include "Platform/WinSock/WinSock.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Input/JoystickCensus.h"
#include "Technology/Code/Vandrel/Display.h"

// Builds the game object, wires it into the net session and takes it apart again. The constructor
// resets the fields, makes the UI manager, hands the session pointers to the game's own fields,
// and then either prepares a launched round or loads the start pages. The session works on those
// fields directly, so the destructor closes the session and withdraws the pointers before the
// object goes. Between the two stand the operations the round flow calls: saving, choosing a
// round, pausing, the loading picture and the high-score tables.
Game* theGame = nullptr;

namespace {

// Index of the first adventure table, after those of play mode 0. InsertHighScore adds the
// difficulty, so difficulty 2 in an adventure gives table 3 + 2 = 5.
constexpr int32_t ADVENTURE_TABLES = 3;
// The updates skipped after the loading picture is made in hardware rendering, so that it is
// presented before the level's load holds the loop.
constexpr int32_t LOADING_FRAMES_TO_SKIP = 2;
// The entered name as the tables keep it.
constexpr size_t NAME_CHARACTERS = HighScoreTable::NAME_BYTES - 1;

// Target must have room for NAME_BYTES. A source with no terminator in its first NAME_CHARACTERS
// bytes is cut there, and the copy is terminated either way.
void CopyName(char* const target, const char* const source)
{
    const size_t length = strnlen(source, NAME_CHARACTERS);
    std::memcpy(target, source, length);
    target[length] = '\0';
}

} // namespace

// The member of this type is declared before myUi, so the factory exists by the time the
// constructor body makes the UI manager, and outlives it.
Game::ResourceGlobals::ResourceGlobals() { CreateResourceGlobals(); }

Game::ResourceGlobals::~ResourceGlobals() { DestroyResourceGlobals(); }

Game::Game(const bool software) : mySoftware(software)
{
    // Runs while myUi is still null, so the reset must not use the UI manager. It also has to
    // precede the launch branch, whose state and mode it would otherwise overwrite.
    ResetForNewGame();
    myUi = std::make_unique<Ui::Manager>(theFactory, theInputManager, *GetGamePreferences().myUiKeyboardOff);
    myUi->SetHighlightMarginX(0);
    myUi->SetHighlightMarginY(0);
    myUi->SetSound(&GetGameUiSound());
    InstallSession();
    if (CommandLine::HasLaunchArguments()) {
        myState = ROUND_LEVEL_START;
        myPlayMode = 1;
        // Searching backwards from position 0 tests only the first character. A word that starts
        // with the mark leaves myHeadToHead at the reset's -1 and myRoundCount at 0.
        myIsHost = 1;
        // A launch plays one head-to-head round; the wizard's mark keeps the story.
        if (CommandLine::GetWord(0).rfind('%', 0) != 0) {
            myHeadToHead = 1;
            myRoundCount = 1;
        }
    } else {
        LoadStartPages();
    }
    // Set last, so a constructor that throws does not leave the global pointing at a half-made
    // game.
    theGame = this;
}

Game::~Game()
{
    // Shutdown has closed the session already; a game unmade otherwise leaves no arena behind
    // that reads its fields.
    CloseSession();
    // The session holds raw pointers into this object; empty fields and makers replace them before
    // the members are destroyed.
    GetNetSession().SetGameFields({});
    GetNetSession().SetMakers({});
    // myLoadingScreen is declared before myResources and would be destroyed after it, so the
    // picture is released here, while the factory and getter still stand.
    DeleteLoadingScreen();
    if (theGame == this)
        theGame = nullptr;
    myUi->SetActive(false);
    myUi->Reset();
    myUi->Shutdown();
    myUi.reset();
}

// The fields are matched by position, so their order here must follow the session's structure.
// They are addresses, not copies: what the session writes shows in the game at once.
void Game::InstallSession()
{
    // The players-created flag is the host's confirmation of the players, the second player
    // count the launch's, and the chosen head-to-head entry the round.
    GetNetSession().SetGameFields({ &myPlayMode, &myHeadToHead, &myHostStarted, &myPlayerCount, &myLaunchPlayers,
        &myLocalHumans, &myLevel, &myRound, &myIsHost, &mySendInput, &myWizardPick, &myState,
        &myNetState.mySecond, &myNetState.myThird, myCharacterIndex, &myStateStart });
    SessionMakers makers;
    makers.myArena = MakeArena;
    makers.myServer = [] { return std::make_unique<Server>(GetNetSession()); };
    makers.myClient = [] { return std::make_unique<Client>(GetNetSession(), Platform::WinSock::GetLocalAddresses()); };
    GetNetSession().SetMakers(std::move(makers));
}

void Game::LoadStartPages()
{
    myUi->LoadStyles(STYLES_PAGE);
    myUi->LoadUi(PACK_PAGE, nullptr);
    myUi->LoadUi(MAIN_MENU_PAGE, nullptr);
    // Stays false when one of the loads above throws.
    myHasPages = true;
}

void Game::UpdateTail()
{
    KeyboardState::Refresh();
    if (theCamera)
        theCamera->Update();
    if (theSoundManager)
        theSoundManager->UpdateMusic();
    // Comes before the UI update, so that a joystick step is part of the same update.
    NavigatePagesWithJoystick();
    myUi->Update(0, 0);
}

void Game::PostUpdate()
{
    if (IArena* const arena = GetNetSession().GetClientArenaToChange())
        arena->AddDirtyRects();
}

// Made at the first call and kept; the game owns it, so the pointer is good only while the game
// lives.
ICameraHost* Game::GetCameraHost()
{
    if (!myCameraHost)
        myCameraHost = std::make_unique<GameCameraHost>(*this);
    return myCameraHost.get();
}

void Game::DrawUi() { myUi->Draw(0); }

void Game::LoadSaves(const bool writeReferenceFiles)
{
    if (writeReferenceFiles) {
        GameData::WriteDefaults(*this, false);
        GameData::WriteDefaults(*this, true);
    }
    const GameData::LoadResult loaded = GameData::Load(*this);
    // A file set aside marks the save refused but still lets a new one be written; a file that
    // could not be moved also sets mySaveHeld, which stops SaveGameData.
    mySaveRefused = loaded == GameData::LoadResult::SET_ASIDE || loaded == GameData::LoadResult::REFUSED;
    mySaveHeld = loaded == GameData::LoadResult::REFUSED;
}

bool Game::SaveGameData() { return !mySaveHeld && GameData::Save(*this); }

void Game::CreateJoysticks(Input::Manager& manager)
{
    const Input::JoystickCensus census = Input::CreateJoysticks(manager);
    myUsableJoysticks = census.myUsable;
    myValidJoysticks = census.myValid;
    // A menu joystick already chosen is kept; only -1, none, takes the first valid one.
    if (myMenuJoystick == -1)
        myMenuJoystick = census.myFirstValid;
}

void Game::CheckControllers()
{
    bool changed = false;
    for (ControlRecord& control : myControls) {
        const int32_t joystick = control.myController;
        // The range is tested first because shifting a 32-bit value by a negative count or by 32
        // or more is undefined. With valid mask 5 (joysticks 0 and 2), controller 1 gives 5 >> 1 =
        // 2, low bit 0, and falls back to the keyboard. CreateJoysticks must have filled the mask,
        // or every joystick would be dropped.
        const bool valid = joystick >= 0 && joystick < 32 && (myValidJoysticks >> joystick & 1u) != 0;
        if (!valid && joystick != -1) {
            control.myController = -1;
            changed = true;
        }
    }
    if (!mySaveRefused || changed)
        SaveGameData();
}

// Runs at shutdown and again from the destructor, so each step must bear repeating. The result is
// written while the arenas still exist, and a failed write is reported without stopping the close.
void Game::CloseSession()
{
    if (!WriteRoundResult(myCharacterNames))
        std::fprintf(stderr, "could not write the result file %s\n", ResultFile().c_str());
    GameWizardSession::Uninstall();
    GetNetSession().DestroyArenas();
    GetNetSession().DestroyNetwork();
}

// A round outside 0 to 5 is still stored, but myLevel keeps its value, since myRoundLevels has no
// entry for it.
void Game::SetRound(const int32_t round)
{
    myRound = round;
    if (round >= 0 && round < ROUNDS)
        myLevel = myRoundLevels[round];
}

int32_t Game::CurrentWorld() const { return myLevel / LEVELS_PER_WORLD; }

// The reset's -1 counts as non-zero in both fields, so a new game gives -1 until a mode is set.
// Story level 7 gives 7 % 4 = 3, the last of world 1.
int32_t Game::LevelInWorld() const
{
    if (myPlayMode != 0 && myHeadToHead != 0)
        return -1;
    return myLevel % LEVELS_PER_WORLD;
}

void Game::ResetForNewGame()
{
    myLastPoll = -999.0;
    myFirstPoll = -999.0;
    LevelType::Set(LevelType::NONE);
    myLastClientCheck = 0.0;
    myState = ROUND_FRONT_END;
    myPlayMode = -1;
    myHeadToHead = -1;
    myHostStarted = 0;
    myDebugEndSent = 0;
    myNetFlag = 0;
    // Restores the structure's own defaults, 255 and -1 among them, not zeros. Assigning in place
    // keeps the addresses the session holds.
    myNetState = NetState{};
    myRecapture = 1;
    myGhostFlags[0] = 0;
    myGhostFlags[1] = 0;
    myLobbyStartSent = 0;
    myQueenFlag = 0;
    myScoreEntryPlayer = 0;
    myNameEntered = 0;
    SetPaused(false);
    SetCameraMode(mySavedCameraMode);
    myCameraTarget = -1;
    myCameraTarget2 = -1;
}

// Changes the flag and the session's animations together; writing myPaused alone would leave them
// out of step. myPausedAt is the caller's to set.
void Game::SetPaused(const bool paused)
{
    myPaused = paused ? 1 : 0;
    GetNetSession().SetAnimationsPaused(paused);
}

void Game::ClearLevelFlags()
{
    myShowPlayersPending = 1;
    myLevelFlag = 0;
    myGhostFlags[0] = 0;
    myGhostFlags[1] = 0;
}

void Game::StartSession()
{
    GetNetSession().Start();
    GameWizardSession::Install();
}

void Game::ResetArenas()
{
    // The reset takes the round's points: a launched game's result file gives those of its last round.
    KeepRoundResult(myCharacterNames);
    GetNetSession().ResetArenas();
}

void Game::ShowLoadingScreen()
{
    // The old picture goes first; assigning over it would make the new one beforehand and skip
    // Release.
    DeleteLoadingScreen();
    theDisplay->SetClearColour(START_UP_CLEAR_COLOUR);
    myLoadingScreen = std::make_unique<LoadingScreen>();
    myLoadingScreen->Show();
    myLoadingShown = 1;
    GetNetSession().SetPlayersVisible(false);
    if (!mySoftware) {
        myFramesToSkip = LOADING_FRAMES_TO_SKIP;
        return;
    }
    myRedrawAll = 1;
    // Only a host's first level or round of a game for several players keeps the capture.
    const bool first = myHeadToHead != 0 ? myRound == 0 : myLevel == 0;
    if (!(myPlayMode != 0 && first && myIsHost != 0))
        myRecapture = 0;
}

void Game::HideLoadingScreen()
{
    // The colour changes only if a picture was up, but the players are shown again in either case.
    if (DeleteLoadingScreen())
        theDisplay->SetClearColour(LEVEL_CLEAR_COLOUR);
    GetNetSession().SetPlayersVisible(true);
}

bool Game::DeleteLoadingScreen()
{
    if (!myLoadingScreen)
        return false;
    myLoadingScreen->Release();
    myLoadingScreen.reset();
    return true;
}

bool Game::IsCaptureOff() const { return !myUi->GetCapture().IsCaptured(); }

bool Game::IsBackgroundCaptured() const { return myUi->GetCapture().IsCaptured(); }

void Game::SetBackgroundRedraws(const int32_t count) { myUi->GetCapture().SetFullRedraws(count); }

void Game::InsertHighScore()
{
    int32_t table = 0;
    if (myPlayMode == 0)
        table = myDifficulty;
    else if (myHeadToHead == 0)
        table = ADVENTURE_TABLES + myDifficulty;
    if (table < 0 || table >= TABLES)
        return;
    HighScoreTable& scores = myHighScores[table];
    // Takes the first strictly lower score, which relies on the table running from high to low.
    // With 500, 300, 300, 100, a new 300 lands at index 3, below its equals.
    const int32_t* const place = std::find_if(std::begin(scores.myScores), std::end(scores.myScores),
                                              [this](const int32_t score) { return score < myNewScore; });
    if (place == std::end(scores.myScores))
        return;
    const int32_t at = static_cast<int32_t>(place - std::begin(scores.myScores));
    // Works from the bottom up, so each entry is copied before it is overwritten; the last place
    // drops out.
    for (int32_t i = HighScoreTable::PLACES - 1; i > at; --i) {
        scores.myScores[i] = scores.myScores[i - 1];
        CopyName(scores.myNames[i], scores.myNames[i - 1]);
    }
    scores.myScores[at] = myNewScore;
    CopyName(scores.myNames[at], myEnteredName);
    myLastHighScoreTable = table;
    myPreviousCursor = table;
}
