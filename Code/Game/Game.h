// The game object: the session's setup, the running game's shared state and the saved
// settings and records; it owns the UI manager, the resource factory and the resource getter.
#pragma once
#include "Code/Game/SavedGame.h"
#include "Code/Shell/ShellGame.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class Manager;
}
class GameCameraHost;
class IGameFlowServices;
class LoadingScreen;

// myState's values: what the front-end and round state machine is doing.
enum RoundState : int16_t {
    ROUND_FRONT_END = -1,
    ROUND_SEARCHING = 0,
    ROUND_ASKING_ADMISSION = 1,
    ROUND_WAITING = 2,
    ROUND_WORLD_MAP = 3,
    ROUND_LEVEL_START = 4,
    ROUND_ADMITTED = 5,
    ROUND_CONNECTING = 6,
    ROUND_LOBBY = 7,
    ROUND_FILL_WITH_CPUS = 8,
    ROUND_LEVEL_INTRO = 9,
    ROUND_PLAYING = 10,
    ROUND_LIFE_LOST = 11,
    ROUND_OVER = 12,
    ROUND_GAME_OVER = 13,
    ROUND_CONTINUE_OFFER = 14,
    ROUND_QUIT_QUESTION = 15,
    ROUND_LEAVE_QUESTION = 16,
    ROUND_LOST_HOST = 17,
    ROUND_ADVANCE = 18,
    ROUND_SERVER_FULL = 19,
    ROUND_IN_PROGRESS = 20,
    ROUND_WRONG_GAME_TYPE = 21,
    ROUND_ADVENTURE_SCORES = 22,
    ROUND_STORY_SCORE_NAME = 23,
    ROUND_RESULTS_SHOWN = 24,
    ROUND_BACK_TO_MENU = 25,
};

// Made by the application object once the display is open, destroyed at shutdown. Main
// thread only.
class Game : public ShellGame, public SavedGame {
public:
    static constexpr const char* STYLES_PAGE = "assets/Ui/Styles/styles.ui";
    static constexpr const char* PACK_PAGE = "assets/Ui/PackFile.ui";
    static constexpr const char* MAIN_MENU_PAGE = "assets/Ui/mainmenu.ui";
    // The number of story levels; the adventure's level index reaches it after the last one.
    static constexpr int32_t LEVELS = 24;
    static constexpr int32_t LEVELS_PER_WORLD = 4;
    static constexpr int32_t ROUNDS = 6;
    // The head-to-head rounds a match has level paths for.
    static constexpr int32_t ROUND_PATHS = 5;
    // What the network game's client searches with and its server answers to.
    static constexpr const char* GAME_NAME = "Brimvale";

    // Makes the factory and the getter over the display (which must be open) and the UI
    // manager; with launch arguments the game starts at the next update as host of a game on
    // one machine and no page is loaded, otherwise the start-up pages are. The UI library's
    // exceptions pass through.
    explicit Game(bool software);
    // The UI manager made inactive, reset, shut down and deleted; then the getter and the factory.
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ShellGame.
    void Update() override;
    void PostUpdate() override;
    void DrawUi() override;
    void OnKeyDown(uintptr_t key) override;
    ICameraHost* GetCameraHost() override;
    bool IsPaused() const override { return myPaused != 0; }
    double GetPausedAt() const override { return myPausedAt; }
    int32_t GetState() const override { return myState; }
    void LoadSaves(bool writeReferenceFiles) override;
    void CreateJoysticks(Input::Manager& manager) override;
    // Every controller that names no joystick polled valid at start-up becomes the keyboard
    // (-1); then the save, unless the save file was refused and nothing changed.
    void CheckControllers() override;
    // Writes the saved fields to the save file; nothing when a refused save file still stands
    // there. False when nothing was written.
    bool SaveGameData();
    void CloseSession() override;
    float GetMusicVolume() const override { return myMusicVolume; }

    void SetRound(int32_t round);
    int32_t GetRound() const { return myRound; }
    // 0 to 5; 6 after the last level.
    int32_t CurrentWorld() const;
    // -1 when both the play mode and the head-to-head field are non-zero; else 0 to 3.
    int32_t LevelInWorld() const;
    // The game part of the object back to the start of a new game.
    void ResetForNewGame();
    void SetPaused(bool paused);
    void ClearLevelFlags();
    void StartSession();
    void ResetArenas();
    // The loading picture replaces any still shown, on the loading colour, with the players
    // hidden; the next two updates are skipped in hardware rendering, while software rendering
    // redraws everything.
    void ShowLoadingScreen();
    // The picture gone (when shown) on black, and the players shown again.
    void HideLoadingScreen();
    // True while the UI's background capture holds nothing.
    bool IsCaptureOff() const override;
    bool IsFrontEndActive() const override { return myFrontEndActive != 0; }
    bool IsBackgroundCaptured() const override;
    void SetBackgroundRedraws(int32_t count) override;
    bool IsRedrawAllDue() const override { return myRedrawAll != 0; }
    void ClearRedrawAll() override { myRedrawAll = 0; }
    bool GetRecapture() const override { return myRecapture != 0; }
    void SetRecapture(bool value) override { myRecapture = value ? 1 : 0; }
    Ui::Manager* GetUi() const { return myUi.get(); }
    // Enters myNewScore and myEnteredName into the table of the game played, below any equal
    // score; the table stays as it was when the score beats none of its places.
    void InsertHighScore();
    // Bit n: joystick n polled valid at start-up.
    uint32_t GetValidJoysticks() const { return myValidJoysticks; }
    // Whether the start-up pages were loaded.
    bool HasPages() const { return myHasPages; }
    // Whether the game draws on the software display device.
    bool IsSoftware() const { return mySoftware; }

    // The flow's surroundings; the program's own until a test installs others.
    void SetFlowServices(std::unique_ptr<IGameFlowServices> services);
    // Opens the file as a page: the front end starts over it. The styles come first when the
    // start-up pages were not loaded.
    void LoadPage(const std::string& file);
    // Replaces the page within the running front end.
    void ChangePage(const std::string& file);
    void CloseFrontEnd();
    void ShowServerList();
    // True once at a world's first level while the map is enabled; the players are hidden then.
    bool ShouldShowMap();
    bool ShouldShowLoading();
    // The host hands the players of a client that left to the computer.
    void CheckClients();
    // Escape: the quit page in the front end, the quit or leave question in a game.
    void OnEscape(uintptr_t key);
    void OpenQuitPage();
    // The menu joystick's select button, at most once per menu step.
    bool JoystickSelectPressed();
    // In the front end, once per menu step: the stick steps the page, the select button is
    // Return and the quit button opens the quit page.
    void NavigatePagesWithJoystick();
    // Each rejection plays the wrong-choice sound.
    bool CheckControllersUnique();
    bool CheckKeysUnique();
    bool CheckPlayerSlots();
    static bool IsReturnKey(uintptr_t key);

    int16_t myPlayMode = -1;
    int16_t myHeadToHead = -1;
    int16_t myState = ROUND_FRONT_END;
    int16_t mySavedState = -1;
    int32_t myFramesToSkip = 0;
    uint8_t myHostStarted = 0;
    int32_t myLaunchPlayers = 0;
    int32_t myPlayerCount = 0;
    int32_t myLocalHumans = 0;
    int32_t myJoinedPlayers = 0;
    int32_t myRegisteredLocals = -999;
    int32_t myFirstLocalPlayer = 0;
    std::string myLevelPath;
    int32_t myLevel = 0;
    int32_t myWavesToGo = 0;
    int32_t myCursor = 0;
    int32_t myLastHighScoreTable = 0;
    int32_t myFinishOrder[4] = {};
    int32_t myWinner = -1;
    double myStateStart = 0.0;
    uint8_t myIsHost = 0;
    int32_t myClientCount = 0;
    int32_t myExpectedClients = 0;
    uint8_t myLevelFlag = 0;
    double myLevelFlagTime = 0.0;
    uint8_t myGhostFlags[3] = {};
    int32_t myWizardPick = -1;
    uint8_t myQueenFlag = 0;
    uint8_t myCpuFillSent = 0;
    uint8_t myJoinRequestSent = 0;
    uint8_t mySearching = 1;
    uint8_t mySendInput = 1;
    uint8_t myNetFlag = 0;
    uint8_t myRedrawAll = 0;
    uint8_t myRecapture = 1;
    uint8_t myShowPlayersPending = 0;
    int32_t myShowPlayer = -1;
    uint8_t myFrontEndActive = 1;
    uint8_t myRetryLevel = 0;
    int32_t myMenuContext = -1;
    int32_t mySelectedRow = 0;
    // The position last highlighted on the server list and the name entry; the table that last
    // received a score, on which the high-score page opens.
    int32_t myPreviousCursor = 0;
    // Set by an option row when the player leaves its top row upwards; the page's screen clears
    // it and moves the focus to the page's way out.
    uint8_t myLeaveRows = 0;
    uint8_t myLifeLostOver = 0;
    uint8_t myDebugEndSent = 0;
    int32_t myUsableJoysticks = 0;
    int32_t myMenuJoystick = -1;
    double myLastMenuStep = 0.0;
    char myEnteredName[12] = {};
    int32_t myServerIndex = 0;
    // The client's and the arena's session bookkeeping.
    struct NetState {
        uint8_t myFirst = 0;
        uint8_t mySecond = 255;
        int32_t myThird = 0;
        // Also the previous client count of the host's client check.
        int32_t myLastClients = -1;
    };
    NetState myNetState;
    double myLastClientCheck = 0.0;
    int32_t myPlayerClients[4] = {-1, -1, -1, -1};
    uint8_t myMapShown = 0;
    uint8_t myLoadingShown = 0;
    uint8_t myMapEnabled = 0;
    double myQuestionClosed = 0.0;
    int32_t myCameraTarget = -1;
    int32_t myCameraTarget2 = -1;
    int32_t mySavedCameraMode = 0;
    uint8_t myLobbyStartSent = 0;
    uint8_t myFrontEndFlag = 0;
    int32_t myScoreEntryPlayer = 0;
    uint8_t myNameEntered = 0;
    int32_t myRoundCount = 0;
    std::string myRoundLevelPaths[5];
    int16_t myRoundLevels[ROUNDS] = {};
    std::string myCharacterNames[4];
    int16_t myCharacterIndex[4] = {};
    int16_t myLocalSlots[4] = {};
    Vector myPointOfInterest = Vector::ZERO;
    Vector myPointOfInterest2 = Vector::ZERO;
    int32_t myNewScore = 0;
    double myPausedAt = 0.0;
    double myLastPoll = -999.0;
    double myFirstPoll = -999.0;
    uint8_t myPaused = 0;
    int32_t myRound = 0;
    uint8_t myJinglePlayed = 0;
    // While the loading screen shows.
    std::unique_ptr<LoadingScreen> myLoadingScreen;

private:
    IGameFlowServices& Flow();
    IGameFlowServices& Flow() const { return const_cast<Game*>(this)->Flow(); }
    // The flow's step for myState; false when the update ends before its tail.
    bool UpdateState();
    void UpdateSearching();
    void UpdateAskingAdmission();
    bool UpdateLevelStart();
    void UpdateAdmitted();
    void UpdateConnecting();
    void UpdateLobby();
    bool LaunchedGameIsComplete() const;
    void UpdateFillWithCpus();
    void UpdateLevelIntro();
    void UpdatePlaying();
    void UpdateLifeLost();
    void UpdateRoundOver();
    void UpdateGameOver();
    void UpdateContinueOffer();
    void UpdateQuitQuestion();
    void UpdateLeaveQuestion();
    void UpdateLostHost();
    void UpdateAdvance();
    void AdvanceStory();
    void AdvanceRound();
    void AdvanceAdventure();
    void UpdateRefused(const char* headToHeadPage, const char* adventurePage);
    void UpdateAdventureScores();
    void UpdateStoryScoreName();
    void UpdateResultsShown();
    void UpdateBackToMenu();
    // The computer's character for a slot: a random one none of the slots before it has.
    int32_t PickComputerCharacter(int32_t taken);
    void PlayLevelAgain();
    void MoveCursorByKeys();
    // The clock runs on from where the pause stopped it.
    void Unpause();
    void EnterState(int16_t state);
    bool HasElapsed(double seconds) const;
    double StateSeconds() const;
    double RoundOverSeconds() const;
    bool IsFirstLevelOrRound() const;
    bool IsNetworkClient() const;
    bool BeatsSeventhScore(int32_t table, int32_t score) const;
    static bool IsLaunched();
    void OnReturn();
    void OnNameEntered();
    void OnAddPlayersDone();
    void OnServerListRow();
    // Plays the wrong-choice sound; false.
    bool Reject();
    // A usable joystick and more than a menu step since the last.
    bool IsMenuStepDue() const;

    // The session reads and writes this object's fields and makes the real arenas.
    void InstallSession();
    // Releases and deletes the loading picture when shown; true when it was.
    bool DeleteLoadingScreen();
    // Software rendering: the background captured anew as a page opens, no actor left on it.
    void RecaptureUnderPage();
    // A page over a game still in session leaves none of its score panels on screen.
    static void HideScorePanels();
    void LoadStartPages();
    // The closing part of every update that is not skipped.
    void UpdateTail();

    // Makes the resource factory and getter for the game's life; they go after the UI manager.
    struct ResourceGlobals {
        ResourceGlobals();
        ~ResourceGlobals();
        ResourceGlobals(const ResourceGlobals&) = delete;
        ResourceGlobals& operator=(const ResourceGlobals&) = delete;
    };

    const bool mySoftware;
    ResourceGlobals myResources;
    std::unique_ptr<Ui::Manager> myUi;
    uint32_t myValidJoysticks = 0;
    // The save file did not load: the game plays on defaults until the player changes something.
    bool mySaveRefused = false;
    // A refused save file that could not be moved aside: nothing is saved over it.
    bool mySaveHeld = false;
    bool myHasPages = false;
    std::unique_ptr<GameCameraHost> myCameraHost;
    std::unique_ptr<IGameFlowServices> myFlow;
};

// The one game object while it exists, else null.
extern Game* theGame;
