// The game's keys: Return on the front-end pages with their checks, Escape everywhere, and the
// menu joystick's steps through the pages.
#include "Code/Game/Game.h"

#include "Code/Game/GameFlowServices.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Common/UI/PC/Keyboard.h"

#include <algorithm>
#include <array>

namespace {

// Two key numberings meet in this code. OnKeyDown compares with these values, while TapUiKey takes
// the UI driver's, so Return is 13 here and 28 there; they must not be mixed.
constexpr uintptr_t KEY_RETURN = 13;
constexpr uintptr_t KEY_ESCAPE = 27;
constexpr const char* WRONG = "SFX_FE_WRONG";
constexpr const char* EMPTY_SLOT = "EMPTY";

// OpenQuitPage tests 0 to 3 as one range, so the settings pages must stay contiguous and NO_PAGE
// outside them.
enum MenuContext : int32_t {
    NO_PAGE = -1,
    CONTROLLERS_PAGE = 0,
    CONTROLS_PAGE = 1,
    KEYS_PAGE = 2,
    LAST_SETTINGS_PAGE = 3,
    NAME_PAGE = 4,
    ADD_PLAYERS_PAGE = 5,
    SERVER_LIST_PAGE = 6,
    NETWORK_TYPE_PAGE = 7,
};

// Row numbers have a meaning only together with the page or question shown: row 1 is the client
// choice on one and the No answer on another.
constexpr int32_t NAME_DONE_ROW = 41;
constexpr int32_t DONE_ROW = 4;
constexpr int32_t SEARCH_AGAIN_ROW = 5;
constexpr int32_t BACK_ROW = 6;
constexpr int32_t CLIENT_ROW = 1;
constexpr int32_t NO_ROW = 1;
// Only the server list's first entries are rows on the page.
constexpr int32_t LISTED_SERVERS = 5;
constexpr int32_t PLAYERS = 4;
// A stick held over moves at most six steps a second.
constexpr double MENU_STEP_SECONDS = 0.15;
// How far the stick must lean for a step, and the UI driver's key and action of each way.
constexpr float STICK_LEAN = 0.9f;
struct StickStep {
    bool myOnY;
    float mySign;
    uint32_t myKey;
    int32_t myAction;
};
// The sign turns a lean in the wanted direction positive, so one comparison serves all four ways.
// A y of -0.95 times -1 gives 0.95, which reaches 0.9 and taps down.
constexpr StickStep STICK_STEPS[] = {
    { true, 1.0f, 200, Ui::Keyboard::ACTION_UP },
    { true, -1.0f, 208, Ui::Keyboard::ACTION_DOWN },
    { false, 1.0f, 205, Ui::Keyboard::ACTION_RIGHT },
    { false, -1.0f, 203, Ui::Keyboard::ACTION_LEFT },
};
constexpr uint32_t UI_KEY_RETURN = 28;
constexpr int32_t SELECT_BUTTON = 0;
constexpr int32_t QUIT_BUTTON = 1;

std::string Page(const char* name) { return std::string("assets/Ui/") + name; }

std::array<int32_t, 4> KeysOf(const ControlRecord& control)
{
    return { control.myUp, control.myDown, control.myLeft, control.myRight };
}

} // namespace

bool Game::IsReturnKey(const uintptr_t key) { return key == KEY_RETURN; }

// Both handlers run for each key; OnEscape returns at once for anything but Escape. The joystick's
// select button also enters here, as Return.
void Game::OnKeyDown(const uintptr_t key)
{
    if (IsReturnKey(key))
        OnReturn();
    OnEscape(key);
}

// The page, and on some pages the cursor row, picks one branch. The checks stand last in their
// conditions because they play the refusal sound, which must not be heard on other pages or rows.
void Game::OnReturn()
{
    IGameFlowServices& flow = Flow();
    if (myMenuContext == CONTROLLERS_PAGE && CheckControllersUnique()) {
        flow.ChangePage(Page("mainmenu.ui"));
        myMenuContext = NO_PAGE;
        flow.SaveGameData();
    } else if (myMenuContext == NAME_PAGE && myCursor == NAME_DONE_ROW) {
        OnNameEntered();
    } else if (myMenuContext == CONTROLS_PAGE && mySelectedRow >= 0 && mySelectedRow < PLAYERS
               && myControls[mySelectedRow].myController == -1) {
        // The row is range-checked before it indexes myControls. Only a player whose controller is
        // -1 gets this page.
        flow.ChangePage(Page("configurekeys.ui"));
    } else if (myMenuContext == KEYS_PAGE && myCursor == DONE_ROW && CheckKeysUnique()) {
        flow.ChangePage(Page("controloptions.ui"));
    } else if (myMenuContext == NETWORK_TYPE_PAGE && myCursor == CLIENT_ROW) {
        // OnAddPlayersDone later reads this role to choose between starting a level and connecting
        // to a server.
        myIsHost = 0;
        myState = ROUND_SEARCHING;
        flow.ChangePage(myHeadToHead != 0 ? Page("clienth2hwaiting.ui") : Page("clientadvwaiting.ui"));
    } else if (myMenuContext == ADD_PLAYERS_PAGE) {
        OnAddPlayersDone();
    } else if (myMenuContext == SERVER_LIST_PAGE) {
        OnServerListRow();
    }
}

void Game::OnNameEntered()
{
    // In play mode 0 the score is entered before the reset, and the save follows both. In other
    // modes a head-to-head game does nothing here.
    if (myPlayMode == 0) {
        myMenuContext = NO_PAGE;
        InsertHighScore();
        ResetForNewGame();
        Flow().SaveGameData();
        Flow().ChangePage(Page("highscore.ui"));
    } else if (myHeadToHead == 0) {
        myMenuContext = NO_PAGE;
        InsertHighScore();
        Flow().SaveGameData();
    }
}

void Game::OnAddPlayersDone()
{
    const bool client = myPlayMode == 2 && myIsHost == 0;
    // For a client, mySelectedRow holds the player count of the chosen server, set by
    // OnServerListRow. With 3 players there, one slot is left and the Done row moves up to 4 - 3 =
    // 1.
    const int32_t doneRow = client ? DONE_ROW - mySelectedRow : DONE_ROW;
    if (myCursor != doneRow || !CheckPlayerSlots())
        return;
    myMenuContext = NO_PAGE;
    if (myPlayMode != 2)
        return;
    if (!client) {
        if (myHeadToHead != 0)
            Flow().ChangePage(Page("networkh2hgamesetup.ui"));
        else
            myState = ROUND_LEVEL_START;
        return;
    }
    Flow().ChangePage(myHeadToHead != 0 ? Page("clienth2hjoining.ui") : Page("clientadvjoining.ui"));
    myState = ROUND_CONNECTING;
}

void Game::OnServerListRow()
{
    IGameFlowServices& flow = Flow();
    if (myCursor == SEARCH_AGAIN_ROW) {
        flow.CloseSession();
        myState = ROUND_SEARCHING;
        return;
    }
    if (myCursor == BACK_ROW) {
        flow.CloseSession();
        myState = ROUND_FRONT_END;
        myMenuContext = NO_PAGE;
        flow.ChangePage(myHeadToHead != 0 ? Page("networkheadtohead.ui") : Page("networkmultiadventure.ui"));
        return;
    }
    // Stored before the checks, so it changes even when the row is then refused.
    myServerIndex = myCursor;
    if (!flow.HasClientNode())
        return;
    // A row past the listed servers, or one the reply never filled, names no server.
    const int32_t players = myCursor >= 0 && myCursor < LISTED_SERVERS ? flow.GetListedServerPlayers(myCursor) : -1;
    // With four places, counts 0 to 3 leave room; 4 is full and -1 names no server.
    if (players < 0 || players >= PLAYERS) {
        flow.PlaySound(WRONG);
        return;
    }
    mySelectedRow = players;
    flow.ChangePage(myHeadToHead != 0 ? Page("clienth2haddplayers.ui") : Page("clientadvaddplayers.ui"));
}

// Returns false so that a failed check can sound and fail in one statement.
bool Game::Reject()
{
    Flow().PlaySound(WRONG);
    return false;
}

// Compares each pair once and exempts -1, which several players may share. Controllers 0, -1, -1,
// 1 pass; 0, 2, 0, -1 fail on the first and third.
bool Game::CheckControllersUnique()
{
    for (int32_t i = 0; i < PLAYERS; ++i)
        for (int32_t j = i + 1; j < PLAYERS; ++j)
            if (myControls[i].myController != -1 && myControls[i].myController == myControls[j].myController)
                return Reject();
    return true;
}

// Checks the selected player's four keys against each other and against the other players' keys,
// but not the others among themselves.
bool Game::CheckKeysUnique()
{
    if (mySelectedRow < 0 || mySelectedRow >= PLAYERS)
        return Reject();
    const std::array<int32_t, 4> own = KeysOf(myControls[mySelectedRow]);
    // The count includes the key itself, so 1 means unique.
    for (size_t k = 0; k < own.size(); ++k)
        if (std::count(own.begin(), own.end(), own[k]) > 1)
            return Reject();
    for (int32_t other = 0; other < PLAYERS; ++other) {
        if (other == mySelectedRow)
            continue;
        const std::array<int32_t, 4> theirs = KeysOf(myControls[other]);
        for (const int32_t key : own)
            if (std::find(theirs.begin(), theirs.end(), key) != theirs.end())
                return Reject();
    }
    return true;
}

// Taken slots must come first without a gap, and at least one must be taken. A name, then EMPTY,
// then a name is refused, as is a list of EMPTY alone.
bool Game::CheckPlayerSlots()
{
    bool emptySeen = false;
    bool anyTaken = false;
    for (const std::string& name : myCharacterNames) {
        const bool empty = name == EMPTY_SLOT;
        if (!empty && emptySeen)
            return Reject();
        emptySeen = emptySeen || empty;
        anyTaken = anyTaken || !empty;
    }
    return anyTaken ? true : Reject();
}

void Game::OnEscape(const uintptr_t key)
{
    if (key != KEY_ESCAPE)
        return;
    if (myState == ROUND_FRONT_END) {
        OpenQuitPage();
        return;
    }
    switch (myState) {
    case ROUND_SEARCHING:
    case ROUND_WORLD_MAP:
    case ROUND_LEVEL_START:
    case ROUND_OVER:
    case ROUND_ADVANCE:
    case ROUND_RESULTS_SHOWN: return;
    default: break;
    }
    myCursor = NO_ROW;
    // Escape pressed again during a question must not save the question as the state to return to,
    // nor move the pause time.
    if (myState != ROUND_QUIT_QUESTION && myState != ROUND_LEAVE_QUESTION) {
        mySavedState = myState;
        SetPaused(true);
        myPausedAt = Flow().Now();
    }
    // A local game and a network client change their own state. The host sends the server a
    // request carrying the state and the cursor row, and leaves its own state alone here.
    if (myPlayMode != 2)
        myState = ROUND_QUIT_QUESTION;
    else if (myIsHost != 0)
        Flow().SendToServer({ { MSG_REQUEST_STATE, { ROUND_QUIT_QUESTION, static_cast<int16_t>(myCursor) } } });
    else
        myState = ROUND_LEAVE_QUESTION;
}

// Shared by Escape and the joystick's quit button. Pages 0 to 3 refuse with a sound, so their
// settings are not left this way.
void Game::OpenQuitPage()
{
    if (myMenuContext >= CONTROLLERS_PAGE && myMenuContext <= LAST_SETTINGS_PAGE) {
        Flow().PlaySound(WRONG);
        return;
    }
    myMenuContext = NO_PAGE;
    Flow().ChangePage(Page("quit.ui"));
}

bool Game::IsMenuStepDue() const
{
    return myUsableJoysticks != 0 && Flow().Now() - myLastMenuStep > MENU_STEP_SECONDS;
}

void Game::NavigatePagesWithJoystick()
{
    if (myState != ROUND_FRONT_END || !IsMenuStepDue())
        return;
    IGameFlowServices& flow = Flow();
    const FlowStick stick = flow.PollJoystickStick(myMenuJoystick);
    // Both axes are tested, so a full diagonal lean taps two keys.
    for (const StickStep& step : STICK_STEPS)
        if ((step.myOnY ? stick.myY : stick.myX) * step.mySign >= STICK_LEAN)
            flow.TapUiKey(step.myKey, step.myAction);
    // This call tests the step time again, so myLastMenuStep must not be updated before it, or
    // select would never register.
    if (JoystickSelectPressed()) {
        // The UI gets its Return first, then the game's own page handling runs.
        flow.TapUiKey(UI_KEY_RETURN, Ui::Keyboard::ACTION_RETURN);
        OnKeyDown(KEY_RETURN);
    }
    if (flow.PollJoystickButton(myMenuJoystick, QUIT_BUTTON) == 1.0f)
        OpenQuitPage();
    myLastMenuStep = flow.Now();
}

bool Game::JoystickSelectPressed()
{
    if (!IsMenuStepDue())
        return false;
    if (Flow().PollJoystickButton(myMenuJoystick, SELECT_BUTTON) != 1.0f)
        return false;
    // Restarts the delay, so a button held down counts as a new press only after more than 0.15
    // seconds.
    myLastMenuStep = Flow().Now();
    return true;
}
