// The game's flow: one step per tick from the front end through levels, rounds, questions and
// high scores back to the main menu.
#include "Code/Game/Game.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/GameFlowServices.h"
#include "Code/Game/GamePreferences.h"
#include "Code/Game/LevelTable.h"
#include "Code/Session/LaunchWords.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <algorithm>

namespace {

// Runs the game as a state machine: Update calls the one handler that belongs to myState, and that
// handler waits for time, keys or the network before it picks the next state. A local step writes
// myState, through EnterState where the next state is timed from its own start, while a step
// shared with other machines goes out through RequestState. Sessions, pages, sounds and messages
// are reached through the services that Flow returns. The play mode and the head-to-head flag
// choose among story, rounds and adventure, and many small flags make sure that a step repeated
// each tick acts once.
constexpr uint8_t KEY_RETURN = 13;
constexpr uint8_t KEY_UP = 38;
constexpr uint8_t KEY_DOWN = 40;
constexpr uint8_t KEY_F8 = 119;

constexpr double SEARCH_SECONDS = 3.0;
constexpr double ADMISSION_POLL_SECONDS = 0.25;
// A Return this soon after an in-game question was answered is the answer's, not the lobby's.
constexpr double LOBBY_RETURN_GUARD = 0.75;
constexpr double CLIENT_CHECK_SECONDS = 5.0;
constexpr double ROUND_OVER_EXTRA_SECONDS = 1.0;
constexpr double LAST_LEVEL_FACTOR = 3.0;
constexpr double ROUND_OVER_SECONDS = 6.0;
constexpr int32_t CONTINUE_COST = 5000;
constexpr int32_t CONTINUE_LIVES = 3;
constexpr int32_t LAST_STORY_LEVEL = 23;
constexpr int32_t LAST_LEVEL_IN_WORLD = 3;
// The index of the lowest place on the table, the one a new score is measured against.
constexpr int32_t LAST_PLACE = HighScoreTable::PLACES - 1;
// The character table's first entry is the computer's, not a character's.
constexpr int32_t FIRST_CHARACTER = 1;
constexpr int32_t CHARACTERS = 4;
constexpr int32_t CHARACTERS_WITH_BABY = 5;
// The story's tables come first, one per difficulty, and the adventure's follow: difficulty 1 uses
// table 1 in the story and table 3 + 1 = 4 in the adventure.
constexpr int32_t ADVENTURE_TABLES = 3;
constexpr int32_t PLAYER_SLOTS = 4;

constexpr const char* PAGE_FOLDER = "assets/Ui/";

std::string Page(const char* name) { return std::string(PAGE_FOLDER) + name; }

// The head-to-head page of a pair, or the adventure's.
std::string PageOf(const Game& game, const char* headToHead, const char* adventure)
{
    return Page(game.myHeadToHead != 0 ? headToHead : adventure);
}

} // namespace

// Makes the standard services on first use, so a set handed to SetFlowServices before that is the
// one used and the standard set is not built.
IGameFlowServices& Game::Flow()
{
    if (!myFlow)
        myFlow = MakeGameFlowServices(*this);
    return *myFlow;
}

void Game::SetFlowServices(std::unique_ptr<IGameFlowServices> services) { myFlow = std::move(services); }

bool Game::IsLaunched() { return CommandLine::HasLaunchArguments(); }

double Game::StateSeconds() const { return *GetGamePreferences().myStateSeconds; }

bool Game::HasElapsed(const double seconds) const { return Flow().Now() - myStateStart >= seconds; }

// Uses myFlow directly, so Flow must have been called before. Assigning myState alone leaves the
// old start time running, which matters to a state that calls HasElapsed.
void Game::EnterState(const int16_t state)
{
    myState = state;
    myStateStart = myFlow->Now();
}

bool Game::IsFirstLevelOrRound() const { return myHeadToHead != 0 ? myRound == 0 : myLevel == 0; }

bool Game::BeatsSeventhScore(const int32_t table, const int32_t score) const
{
    if (table < 0 || table >= TABLES)
        return false;
    // Strictly more: a score equal to the lowest place does not get in.
    return score > myHighScores[table].myScores[LAST_PLACE];
}

void Game::Update()
{
    // A skipped tick runs neither the state nor the tail, so the state's handler sees no keys in
    // it.
    if (myFramesToSkip > 0) {
        --myFramesToSkip;
        return;
    }
    if (UpdateState())
        UpdateTail();
}

// The result says whether Update goes on to the tail; only the level start can hold it back.
// States without a case, such as the front end and the world map, are left for something else to
// end.
bool Game::UpdateState()
{
    switch (myState) {
    case ROUND_SEARCHING: UpdateSearching(); break;
    case ROUND_ASKING_ADMISSION: UpdateAskingAdmission(); break;
    case ROUND_LEVEL_START: return UpdateLevelStart();
    case ROUND_ADMITTED: UpdateAdmitted(); break;
    case ROUND_CONNECTING: UpdateConnecting(); break;
    case ROUND_LOBBY: UpdateLobby(); break;
    case ROUND_FILL_WITH_CPUS: UpdateFillWithCpus(); break;
    case ROUND_LEVEL_INTRO: UpdateLevelIntro(); break;
    case ROUND_PLAYING: UpdatePlaying(); break;
    case ROUND_LIFE_LOST: UpdateLifeLost(); break;
    case ROUND_OVER: UpdateRoundOver(); break;
    case ROUND_GAME_OVER: UpdateGameOver(); break;
    case ROUND_CONTINUE_OFFER: UpdateContinueOffer(); break;
    case ROUND_QUIT_QUESTION: UpdateQuitQuestion(); break;
    case ROUND_LEAVE_QUESTION: UpdateLeaveQuestion(); break;
    case ROUND_LOST_HOST: UpdateLostHost(); break;
    case ROUND_ADVANCE: UpdateAdvance(); break;
    case ROUND_SERVER_FULL: UpdateRefused("clienth2hserverfull.ui", "clientadvserverfull.ui"); break;
    case ROUND_IN_PROGRESS: UpdateRefused("clienth2hserverinprogress.ui", "clientadvserverinprogress.ui"); break;
    case ROUND_WRONG_GAME_TYPE: UpdateRefused("h2hwronggametype.ui", "advwronggametype.ui"); break;
    case ROUND_ADVENTURE_SCORES: UpdateAdventureScores(); break;
    case ROUND_STORY_SCORE_NAME: UpdateStoryScoreName(); break;
    case ROUND_RESULTS_SHOWN: UpdateResultsShown(); break;
    case ROUND_BACK_TO_MENU: UpdateBackToMenu(); break;
    default: break;
    }
    return true;
}

void Game::UpdateSearching()
{
    IGameFlowServices& flow = Flow();
    if (!flow.HasClientArena()) {
        mySendInput = 1;
        mySearching = 1;
        myJoinRequestSent = 0;
        myNetFlag = 0;
        flow.StartSession();
        // Timed from after the session is made, so a slow start does not eat into the three
        // seconds of searching.
        myStateStart = flow.Now();
        return;
    }
    if (HasElapsed(SEARCH_SECONDS)) {
        ShowServerList();
        myState = ROUND_FRONT_END;
    }
}

// Works in two phases. While mySearching is set it asks to join every quarter of a second; once
// that is cleared it sends the number of local players and the state request a single time, in one
// message.
void Game::UpdateAskingAdmission()
{
    IGameFlowServices& flow = Flow();
    if (mySearching != 0) {
        if (HasElapsed(ADMISSION_POLL_SECONDS)) {
            flow.SendToServer({ { ArenaOpcodes::MSG_ASK_TO_JOIN, {} } });
            myStateStart = flow.Now();
        }
        return;
    }
    // UpdateSearching clears this flag, so a new search can send the request again.
    if (myJoinRequestSent == 0) {
        flow.SendToServer({ { ArenaOpcodes::MSG_EXPECTED_JOINS, { static_cast<int16_t>(myLocalHumans) } },
                            { MSG_REQUEST_STATE, { ROUND_WAITING } } });
        myJoinRequestSent = 1;
    }
}

// May take several ticks. The map and the loading screen each end the call early with false, and
// their shown flags let the next visit pass them. Both flags are cleared at the end for the
// following level.
bool Game::UpdateLevelStart()
{
    IGameFlowServices& flow = Flow();
    flow.CloseFrontEnd();
    const bool mapFirst = myPlayMode == 0 || myHeadToHead == 0;
    if (mapFirst && ShouldShowMap()) {
        flow.OpenPage(Page("mapscreen.ui"));
        myState = ROUND_WORLD_MAP;
        return false;
    }
    // The state is left as it is, so the next tick comes back here and does the slow work with the
    // loading screen already up.
    if (ShouldShowLoading()) {
        flow.ShowLoadingScreen();
        return false;
    }
    // Later rounds get their path from AdvanceRound; the first has no such step before it.
    if (myPlayMode != 0 && myHeadToHead != 0 && myRound == 0)
        myLevelPath = myRoundLevelPaths[0];
    myState = ROUND_LOBBY;
    if (myIsHost != 0)
        myExpectedClients = 0;
    if (myPlayMode == 2) {
        // In a network game only a joining machine at its first level or round keeps the session
        // it has and just adds its level and players. The host, and every machine from the second
        // level or round on, starts a session and connects.
        const bool later = myHeadToHead != 0 ? myRound > 0 : myLevel > 0;
        if (later || myIsHost != 0) {
            flow.StartSession();
            myState = ROUND_CONNECTING;
        } else {
            flow.CreateClientLevel();
            flow.SendLocalPlayers();
        }
    } else {
        flow.StartSession();
    }
    myMapShown = 0;
    myLoadingShown = 0;
    flow.HideLoadingScreen();
    return true;
}

void Game::UpdateAdmitted()
{
    if (Flow().HasJoined()) {
        Flow().SendToServer({ { ArenaOpcodes::MSG_CLIENT_COUNT, {} } });
        myState = ROUND_LOBBY;
    }
}

// Polls until the client node exists and has joined. A joining machine asks for the chosen server
// again at each interval; the host looks for servers under the game's name.
void Game::UpdateConnecting()
{
    IGameFlowServices& flow = Flow();
    if (flow.HasClientNode() && flow.HasJoined()) {
        flow.SendToServer({ { ArenaOpcodes::MSG_CLIENT_COUNT, {} } });
        myState = ROUND_LOBBY;
        return;
    }
    const double now = flow.Now();
    // If the host's first pass is already due, it stamps the time without searching, so its own
    // session gets one full interval first. With an interval of 2 seconds and a first pass at 10,
    // the search begins at 12.
    const bool firstPoll = myFirstPoll <= 0.0;
    if (firstPoll)
        myFirstPoll = now;
    if (now >= myLastPoll + *GetGamePreferences().myPollSeconds) {
        if (myIsHost == 0) {
            flow.JoinServer(myServerIndex);
        } else if (!firstPoll) {
            flow.ClearJoinRequested();
            flow.FindServers(GAME_NAME);
        }
        myLastPoll = now;
    }
    flow.Yield();
}

void Game::UpdateLobby()
{
    IGameFlowServices& flow = Flow();
    flow.ShowDisplayState(ROUND_LOBBY);
    // A machine that plays on another's server waits for that server's round states.
    if (flow.HasClientNode() && !flow.HasServerArena())
        return;
    // With no other machines to wait for, the intro follows at once.
    if (myPlayMode == 0 || myPlayMode == 1) {
        EnterState(ROUND_LEVEL_INTRO);
        return;
    }
    if (myPlayMode != 2 || myIsHost == 0)
        return;
    if (IsFirstLevelOrRound()) {
        // The guard covers the launched start too, as both sides of the "or" stand before it.
        if ((flow.IsKeyDown(KEY_RETURN) || LaunchedGameIsComplete()) && flow.Now() - myQuestionClosed > LOBBY_RETURN_GUARD) {
            myHostStarted = 1;
            flow.RequestState(ROUND_FILL_WITH_CPUS);
        }
        return;
    }
    // From the second level or round on, nobody presses a key: the host goes on when the server's
    // client count equals the expected number exactly.
    myClientCount = flow.GetServerClientCount();
    if (myClientCount == myExpectedClients)
        flow.RequestState(ROUND_LEVEL_INTRO);
}

bool Game::LaunchedGameIsComplete() const
{
    // Launched, the host has no one at its keys to start the round: it starts once another
    // machine's players have joined its own.
    LaunchCounts counts;
    // Strictly more than the host's own players: launched with 1, it starts at 2 joined. If the
    // counts cannot be read it does not start by itself.
    return IsLaunched() && ReadLaunchCounts(counts) && myJoinedPlayers > counts.myPlayers;
}

// Returns a number from 0, to which the caller adds FIRST_CHARACTER. It starts at a random choice
// and steps on, wrapping round: with four choices and 3 taken, the next tried is (3 + 1) % 4 = 0.
// AdvanceStory sets the first unlock, which opens the fifth choice.
int32_t Game::PickComputerCharacter(const int32_t taken)
{
    const int32_t choices = myUnlocks[0] != 0 ? CHARACTERS_WITH_BABY : CHARACTERS;
    int32_t r = Flow().Random() % choices;
    // Every choice but the taken ones is tried once; four slots never take all five.
    for (int32_t tries = 0; tries < choices; ++tries) {
        // Compared as a path, because that is the form UpdateFillWithCpus stores in
        // myCharacterNames.
        const std::string candidate = LevelTable::FindPath(LevelTable::GetCharacterName(r + FIRST_CHARACTER));
        const bool used = std::any_of(myCharacterNames, myCharacterNames + std::clamp(taken, 0, PLAYER_SLOTS),
                                      [&candidate](const std::string& name) { return name == candidate; });
        if (!used)
            return r;
        r = (r + 1) % choices;
    }
    return r;
}

// Takes two passes: the first sends the joins for the empty slots, a later one asks for the intro,
// so the joins go out ahead of the state request. With 2 joined, slots 2 and 3 are filled.
void Game::UpdateFillWithCpus()
{
    IGameFlowServices& flow = Flow();
    if (!flow.HasServerArena())
        return;
    if (myCpuFillSent == 0) {
        std::vector<FlowItem> items;
        const int32_t joined = std::clamp(myJoinedPlayers, 0, PLAYER_SLOTS);
        for (int32_t slot = joined; slot < PLAYER_SLOTS; ++slot) {
            const int32_t r = PickComputerCharacter(slot);
            // Stored before the next slot is picked, since PickComputerCharacter looks through the
            // slots below it; otherwise two computer players could get the same character.
            myCharacterNames[slot] = LevelTable::FindPath(LevelTable::GetCharacterName(r + FIRST_CHARACTER));
            items.push_back({ MSG_JOIN_WITH_CHARACTER, { 0, static_cast<int16_t>(r + FIRST_CHARACTER) } });
        }
        flow.SendToServer(items);
        myCpuFillSent = 1;
    } else if (myLobbyStartSent == 0) {
        flow.RequestState(ROUND_LEVEL_INTRO);
        myLobbyStartSent = 1;
    }
}

void Game::UpdateLevelIntro()
{
    IGameFlowServices& flow = Flow();
    // Cleared here so that the next game's lobby can fill its slots again.
    myCpuFillSent = 0;
    if (myPlayMode == 2 && myIsHost != 0 && myLevel == 0)
        myClientCount = flow.GetServerClientCount();
    if (myShowPlayersPending != 0) {
        flow.ShowPlayers(myShowPlayer);
        myShowPlayersPending = 0;
    }
    flow.ShowDisplayState(ROUND_LEVEL_INTRO);
    if (!HasElapsed(StateSeconds())) {
        // The wait runs through here every tick; the flag lets the music stop and the jingle sound
        // once per intro.
        if (myJinglePlayed == 0) {
            myJinglePlayed = 1;
            flow.StopMusic();
            flow.PlayJingle(LevelType::IsClearTheMaze() ? "SFX_JINGLE_GHOST_GANG_START" : "SFX_JINGLE_LEVEL_START");
        }
        return;
    }
    myJinglePlayed = 0;
    myState = ROUND_PLAYING;
    flow.PlayWorldMusic(CurrentWorld());
    flow.StartLevel();
}

void Game::UpdatePlaying()
{
    IGameFlowServices& flow = Flow();
    // A held key is answered once per round, as UpdateRoundOver clears the flag. A joined machine
    // only notes the press, since ending the round is for the machine that runs it.
    if (*GetGamePreferences().myDebugEndKey && flow.IsKeyDown(KEY_F8) && myDebugEndSent == 0) {
        myDebugEndSent = 1;
        if (!IsNetworkClient())
            flow.RequestState(ROUND_OVER);
    }
    if (myPlayMode == 2 && myIsHost != 0 && flow.Now() - myLastClientCheck >= CLIENT_CHECK_SECONDS) {
        myLastClientCheck = flow.Now();
        CheckClients();
    }
}

bool Game::IsNetworkClient() const { return myPlayMode == 2 && myIsHost == 0; }

void Game::UpdateLifeLost()
{
    if (HasElapsed(StateSeconds())) {
        // Left set for code outside this step, which learns from it that the pause after a lost
        // life has run out.
        myLifeLostOver = 1;
        myState = ROUND_PLAYING;
    }
}

// The first case that fits wins. With a state time of 4 seconds, a head-to-head round outside play
// mode 0 or a clear-the-maze level stays 5, the last story level 12 and the rest 6. A
// clear-the-maze round at the last level therefore gets 5, not 12.
double Game::RoundOverSeconds() const
{
    if ((myPlayMode != 0 && myHeadToHead != 0) || LevelType::IsClearTheMaze())
        return StateSeconds() + ROUND_OVER_EXTRA_SECONDS;
    if (myHeadToHead == 0 && myLevel == LAST_STORY_LEVEL)
        return StateSeconds() * LAST_LEVEL_FACTOR;
    return ROUND_OVER_SECONDS;
}

void Game::UpdateRoundOver()
{
    Flow().ShowDisplayState(ROUND_OVER);
    if (!HasElapsed(RoundOverSeconds()))
        return;
    // The usual way on. In the story, PlayLevelAgain below overwrites it when the same level
    // number is to be played once more.
    myState = ROUND_ADVANCE;
    myDebugEndSent = 0;
    if (myPlayMode != 0) {
        // A head-to-head special keeps its type from round to round; other types last for one
        // round.
        if (!LevelType::IsHeadToHeadSpecial())
            LevelType::Set(LevelType::NONE);
        return;
    }
    if (myRetryLevel != 0) {
        PlayLevelAgain();
        myRetryLevel = 0;
        return;
    }
    // The last level of a world is followed by an extra round under the same level number, of the
    // wizard type after level 23 and the ghost gang type elsewhere. The clear-the-maze test keeps
    // such a round from leading to another.
    if (LevelInWorld() == LAST_LEVEL_IN_WORLD && !LevelType::IsClearTheMaze()) {
        LevelType::Set(myLevel >= LAST_STORY_LEVEL ? LevelType::WIZARD : LevelType::GHOST_GANG);
        myShowPlayer = 0;
        PlayLevelAgain();
        return;
    }
    LevelType::Set(LevelType::NONE);
}

// The level type must be set before the call, because it is read here. The level number does not
// change, and the intro is timed afresh.
void Game::PlayLevelAgain()
{
    if (LevelType::IsClearTheMaze())
        myShowPlayer = 0;
    Flow().LoadLevel();
    ClearLevelFlags();
    EnterState(ROUND_LEVEL_INTRO);
}

void Game::UpdateGameOver()
{
    Flow().ShowDisplayState(ROUND_GAME_OVER);
    if (!HasElapsed(StateSeconds()))
        return;
    // The total is read while the client arena still stands; the states that follow close the
    // session.
    myNewScore = Flow().GetTotal(FlowSide::CLIENT, 0);
    myState = BeatsSeventhScore(myDifficulty, myNewScore) ? ROUND_STORY_SCORE_NAME : ROUND_BACK_TO_MENU;
}

// With both keys down the lower entry wins, as it is tested last.
void Game::MoveCursorByKeys()
{
    IGameFlowServices& flow = Flow();
    if (flow.IsKeyDown(KEY_UP)) {
        myCursor = 0;
        flow.RebuildDisplayText();
    }
    if (flow.IsKeyDown(KEY_DOWN)) {
        myCursor = 1;
        flow.RebuildDisplayText();
    }
}

void Game::UpdateContinueOffer()
{
    IGameFlowServices& flow = Flow();
    flow.ShowDisplayState(ROUND_CONTINUE_OFFER);
    MoveCursorByKeys();
    if (!flow.IsKeyDown(KEY_RETURN))
        return;
    // Entry 0 buys the continue and entry 1 declines it.
    if (myCursor != 0) {
        EnterState(ROUND_GAME_OVER);
        return;
    }
    // The price comes off both sides' totals, so that the server and the client go on with the
    // same score.
    flow.AddToTotal(FlowSide::CLIENT, 0, -CONTINUE_COST);
    flow.AddToTotal(FlowSide::SERVER, 0, -CONTINUE_COST);
    if (LevelType::IsClearTheMaze())
        myShowPlayer = 0;
    flow.LoadLevel();
    ClearLevelFlags();
    flow.SetLives(CONTINUE_LIVES);
    EnterState(ROUND_LEVEL_INTRO);
}

void Game::Unpause()
{
    SetPaused(false);
    // Adds the length of the pause: paused at 100 and resumed at 107, the offset grows by 7
    // seconds.
    Flow().AddTimeOffset(Flow().Now() - myPausedAt);
}

// A question put to the whole session. Only the machine with the server arena moves the cursor,
// and it broadcasts each move so the others show the same entry.
void Game::UpdateQuitQuestion()
{
    IGameFlowServices& flow = Flow();
    if (!flow.HasClientArena())
        return;
    flow.ShowDisplayState(ROUND_QUIT_QUESTION);
    if (flow.HasServerArena()) {
        if (flow.IsKeyDown(KEY_UP)) {
            myCursor = 0;
            flow.BroadcastMenuCursor(0);
        }
        if (flow.IsKeyDown(KEY_DOWN)) {
            myCursor = 1;
            flow.BroadcastMenuCursor(1);
        }
    }
    // This preference stands in for Return and for the first entry, whatever the cursor says.
    const bool quitAtOnce = *GetGamePreferences().myQuitAtOnce;
    if (!flow.IsKeyDown(KEY_RETURN) && !quitAtOnce)
        return;
    Unpause();
    if (myCursor == 0 || quitAtOnce) {
        flow.RequestState(ROUND_BACK_TO_MENU);
    } else if (myCursor == 1) {
        // Goes back to the state that was running when the question came up.
        flow.RequestState(mySavedState);
        flow.BroadcastMenuCursor(static_cast<int16_t>(myCursor));
        // The lobby reads this time, so that the Return pressed here does not also start the
        // round.
        myQuestionClosed = flow.Now();
    }
}

// Concerns this machine alone, so the answer is written to myState directly and no state is
// requested from the server.
void Game::UpdateLeaveQuestion()
{
    IGameFlowServices& flow = Flow();
    if (!flow.HasClientArena())
        return;
    flow.ShowDisplayState(ROUND_LEAVE_QUESTION);
    MoveCursorByKeys();
    if (!flow.IsKeyDown(KEY_RETURN))
        return;
    if (myCursor == 0) {
        flow.LeaveNetworkGame();
        myState = ROUND_BACK_TO_MENU;
    } else if (myCursor == 1) {
        // The question paused this machine: staying in the game runs its clock on again.
        Unpause();
        myQuestionClosed = flow.Now();
        myState = mySavedState;
        flow.ShowDisplayState(mySavedState);
    }
}

void Game::UpdateLostHost()
{
    if (!Flow().HasClientArena())
        return;
    Flow().ShowDisplayState(ROUND_LOST_HOST);
    // Launched, no one may be at the keys: the message stands for the state's time.
    if (Flow().IsKeyDown(KEY_RETURN) || (IsLaunched() && HasElapsed(StateSeconds())))
        myState = ROUND_BACK_TO_MENU;
}

// Clears the finished level before the mode's own step chooses what comes next.
void Game::UpdateAdvance()
{
    IGameFlowServices& flow = Flow();
    ClearLevelFlags();
    flow.ResetArenas();
    flow.SetPlayersPoseFlag(true);
    if (myPlayMode == 0)
        AdvanceStory();
    else if (myHeadToHead != 0)
        AdvanceRound();
    else
        AdvanceAdventure();
}

void Game::AdvanceStory()
{
    IGameFlowServices& flow = Flow();
    myPlayerCount = PLAYER_SLOTS;
    myState = ROUND_LEVEL_START;
    ++myLevel;
    // The difficulty indexes two arrays below, so it is forced into their range first.
    const int32_t difficulty = std::clamp<int32_t>(myDifficulty, 0, DIFFICULTIES - 1);
    // Progress only rises: finishing level 5 makes myLevel 6, which changes nothing when 10 is
    // already stored.
    if (myLevel > myProgress[difficulty]) {
        myProgress[difficulty] = myLevel;
        flow.SaveGameData();
    }
    // A launched game keeps the path it was given. The level test stops a lookup past the last
    // level.
    if (!IsLaunched() && myLevel < LEVELS)
        myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(myLevel));
    if (myLevel != LEVELS)
        return;
    // The file is written only when the unlock is new, not each time the story is finished.
    if (myUnlocks[difficulty] == 0) {
        myUnlocks[difficulty] = 1;
        flow.SaveGameData();
    }
    flow.OpenPage(Page("credits.ui"));
}

void Game::AdvanceRound()
{
    SetRound(myRound + 1);
    // Tested before the path is read, against both the chosen number of rounds and the size of the
    // path list. With 3 rounds chosen, rounds 0 to 2 are played and 3 leads back to the menu.
    if (myRound >= myRoundCount || myRound < 0 || myRound >= ROUND_PATHS) {
        myState = ROUND_BACK_TO_MENU;
        return;
    }
    myPlayerCount = PLAYER_SLOTS;
    if (!IsLaunched())
        myLevelPath = myRoundLevelPaths[myRound];
    EnterState(ROUND_LEVEL_START);
}

// Moves on like the story but stores no progress and no unlock.
void Game::AdvanceAdventure()
{
    ++myLevel;
    if (myLevel >= LEVELS) {
        Flow().OpenPage(Page("credits.ui"));
        return;
    }
    myPlayerCount = PLAYER_SLOTS;
    if (!IsLaunched())
        myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(myLevel));
    EnterState(ROUND_LEVEL_START);
}

void Game::UpdateRefused(const char* headToHeadPage, const char* adventurePage)
{
    Flow().CloseSession();
    myState = ROUND_FRONT_END;
    Flow().OpenPage(PageOf(*this, headToHeadPage, adventurePage));
}

// Handles one player per tick. While a name page is open the menu context is not -1 and the step
// waits; when it is -1 again, the next player is looked at. After the last one it goes to the
// score page if a name was asked for, else to the menu.
void Game::UpdateAdventureScores()
{
    IGameFlowServices& flow = Flow();
    if (myMenuContext != -1)
        return;
    const int32_t player = myScoreEntryPlayer;
    if (player < PLAYER_SLOTS) {
        // Set for each player in turn before the name page opens, so it holds that player's score
        // and not the one before.
        myNewScore = flow.GetTotal(FlowSide::CLIENT, player);
        if (flow.IsHuman(player) && BeatsSeventhScore(ADVENTURE_TABLES + myDifficulty, myNewScore)) {
            myNameEntered = 1;
            flow.OpenPage(Page("highscorename.ui"));
            myMenuContext = 4;
        }
        // Counted on even when a page was just opened, or the same player would be asked again
        // once it closes.
        ++myScoreEntryPlayer;
        return;
    }
    if (myNameEntered == 0) {
        myState = ROUND_BACK_TO_MENU;
        return;
    }
    flow.CloseSession();
    myState = ROUND_FRONT_END;
    flow.ChangePage(Page("highscore.ui"));
}

void Game::UpdateStoryScoreName()
{
    Flow().CloseSession();
    myState = ROUND_FRONT_END;
    Flow().OpenPage(Page("highscorename.ui"));
}

void Game::UpdateResultsShown()
{
    IGameFlowServices& flow = Flow();
    if (!flow.IsKeyDown(KEY_RETURN) && !JoystickSelectPressed())
        return;
    if (!flow.HasClientArena()) {
        myState = ROUND_BACK_TO_MENU;
    } else if (myPlayMode == 0) {
        myNewScore = flow.GetTotal(FlowSide::CLIENT, 0);
        myState = BeatsSeventhScore(myDifficulty, myNewScore) ? ROUND_STORY_SCORE_NAME : ROUND_BACK_TO_MENU;
    } else if (myHeadToHead != 0) {
        // Head-to-head results are not ended from here; the key press has no effect while the
        // client arena stands.
        return;
    } else if (flow.HasServerArena()) {
        myState = ROUND_ADVENTURE_SCORES;
        // Starts UpdateAdventureScores at the first player with no name asked for and no page
        // open; values left from an earlier game would make it skip players or wait.
        myScoreEntryPlayer = 0;
        myNameEntered = 0;
        myMenuContext = -1;
    } else {
        myState = ROUND_BACK_TO_MENU;
    }
}

void Game::UpdateBackToMenu()
{
    IGameFlowServices& flow = Flow();
    LevelType::Set(LevelType::NONE);
    flow.PlayWorldMusic(-1);
    flow.CloseSession();
    ResetForNewGame();
    // A launched game has no menu to return to and ends the program instead.
    if (IsLaunched())
        flow.Quit();
    else
        flow.OpenPage(Page("mainmenu.ui"));
}

// Asking changes state: a yes marks the map as shown and hides the players, and a no switches the
// map on again. So a cleared myMapEnabled suppresses the map for one call only.
bool Game::ShouldShowMap()
{
    // The lower bound is needed because a negative multiple also leaves remainder 0.
    const bool worldStart = myLevel % LEVELS_PER_WORLD == 0 && myLevel >= 0 && myLevel < LEVELS;
    if (worldStart && myMapShown == 0 && myMapEnabled == 1) {
        myMapShown = 1;
        Flow().SetPlayersVisible(false);
        return true;
    }
    myMapEnabled = 1;
    return false;
}

bool Game::ShouldShowLoading()
{
    if (myLoadingShown != 0)
        return false;
    const bool worldStart = myLevel % LEVELS_PER_WORLD == 0 && myLevel >= 0 && myLevel < LEVELS;
    // Head-to-head always gets the loading screen; other games get it except at the first level of
    // a world, where ShouldShowMap has its turn.
    const bool show = myHeadToHead == 1 || ((myPlayMode == 0 || myHeadToHead == 0) && !worldStart);
    if (show)
        myLoadingShown = 1;
    return show;
}

void Game::ShowServerList() { Flow().ChangePage(PageOf(*this, "clienth2hshowservers.ui", "clientadvshowservers.ui")); }

// Compares the server's clients with those noted at the last check, to find who has left. With a,
// b and c noted and a and c remaining, slot 1 holds b against c, so b is handed over.
void Game::CheckClients()
{
    IGameFlowServices& flow = Flow();
    const int32_t now = flow.GetServerClientCount();
    const int32_t kept = myNetState.myLastClients;
    const std::vector<int32_t> clients = flow.GetServerClients();
    // Slots past the end of the list read as -1, the same mark an empty slot carries.
    auto clientAt = [&clients](const size_t i) { return i < clients.size() ? clients[i] : -1; };
    // Also true when the count stayed or grew: 2 kept and 3 now gives -1.
    const bool shrankByOne = kept - now < 2;
    // A kept count of -1 means there was no check before, so there is nothing to compare and the
    // slots are just filled in.
    if (kept != -1 && now != kept) {
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i) {
            if (myPlayerClients[i] == clientAt(static_cast<size_t>(i)))
                continue;
            // When a client has joined, the first difference is an empty slot, and there is no one
            // to hand over.
            if (myPlayerClients[i] != -1)
                flow.HandOverClient(myPlayerClients[i]);
            break;
        }
    }
    // After a change of one the noted clients stay as they were; the next check finds the count
    // equal and copies the new list.
    if (kept == -1 || now == kept || !shrankByOne) {
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            myPlayerClients[i] = clientAt(static_cast<size_t>(i));
    }
    myNetState.myLastClients = shrankByOne ? now : kept - 1;
}
