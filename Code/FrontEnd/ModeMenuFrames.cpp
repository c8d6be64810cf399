// The two mode menus' set-ups of a game on this machine or over the network.
#include "Code/FrontEnd/ModeMenuFrames.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

// Sets up theGame for a match or an adventure, on this machine or over the network, from two menus
// that share one message handler. Both OnMsg methods call OnModeMenuMsg with their own path and a
// head-to-head flag, then pass the message to the base Frame. Releasing a game button runs
// SetUpPlaces for the four places and then chooses the opening: round 0 for head-to-head, a named
// first level for the adventure. The shared handler also sets the first focus that Init posts and
// wraps the focus between the first button and the exit.
const HeadToHeadFrame::Type theHeadToHeadType;
const MultiAdventureFrame::Type theMultiAdventureType;

constexpr const char* LOCAL_BUTTON = "btnLocalGame";
constexpr const char* NETWORK_BUTTON = "btnLanGame";
constexpr const char* EXIT_BUTTON = "btnExit";
constexpr int32_t PLACES = 4;
constexpr const char* FIRST_LEVEL = "Forest - L1";

// Four places for the join page to fill: the computer's on this machine, empty ones over the
// network, whose host flag the network type page sets.
void SetUpPlaces(Game& game, const bool network)
{
    // Play mode 0 belongs to the story, set in MainMenuFrame; here 1 is a game on this machine and
    // 2 a network game.
    game.myPlayMode = network ? 2 : 1;
    if (!network)
        game.myIsHost = 0;
    game.myPlayerCount = PLACES;
    // No human has a place yet, unlike the story, which counts its one player at once.
    game.myLocalHumans = 0;
    game.myJoinedPlayers = 0;
    for (int32_t place = 0; place < PLACES; ++place) {
        // The name and index change together: a place on this machine starts as "CPU" with
        // character 0, a network place as "EMPTY" with -1. The local slots are cleared to -1 only
        // for the network and otherwise keep their values.
        game.myCharacterNames[place] = network ? "EMPTY" : "CPU";
        game.myCharacterIndex[place] = network ? -1 : 0;
        if (network)
            game.myLocalSlots[place] = -1;
    }
}

// What both menus share: the first focus, the games' set-up by button and the focus's wrap.
// headToHead chooses what a game button sets up besides the places.
void OnModeMenuMsg(Ui::Manager& manager, const std::string& options, const Ui::Widget* const origin,
    const int32_t type, const bool headToHead)
{
    switch (type) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(manager, options + LOCAL_BUTTON);
        if (theGame != nullptr)
            theGame->myMenuContext = -1;
        break;
    case Ui::MsgType::Release1: {
        const std::string name = Screens::NameOf(origin);
        // The exit button's release also arrives here, and it must leave the game's settings as
        // they are.
        if (theGame == nullptr || (name != LOCAL_BUTTON && name != NETWORK_BUTTON))
            break;
        SetUpPlaces(*theGame, name == NETWORK_BUTTON);
        // Written on both paths, so an adventure chosen after a head-to-head match clears the
        // earlier flag.
        theGame->myHeadToHead = headToHead ? 1 : 0;
        if (headToHead) {
            theGame->SetRound(0);
        } else {
            // Path and index are both looked up from the same level name, so they describe the
            // same level; changing FIRST_LEVEL moves both.
            theGame->myLevelPath = LevelTable::FindPath(FIRST_LEVEL);
            theGame->myLevel = LevelTable::FindIndex(FIRST_LEVEL);
        }
        break;
    }
    case Ui::MsgType::NavigateUp:
        // Only the two ends are handled: up from the first button goes to the exit, and down from
        // the exit goes back to the first.
        if (Screens::FocusName(manager) == LOCAL_BUTTON)
            Screens::Focus(manager, options + EXIT_BUTTON);
        break;
    case Ui::MsgType::NavigateDown:
        if (Screens::FocusName(manager) == EXIT_BUTTON)
            Screens::Focus(manager, options + LOCAL_BUTTON);
        break;
    default: break;
    }
}

} // namespace

HeadToHeadFrame::Type::Type() : RtType("HeadToHeadFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> HeadToHeadFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<HeadToHeadFrame>(manager);
}

HeadToHeadFrame::HeadToHeadFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& HeadToHeadFrame::GetType() const { return theHeadToHeadType; }

void HeadToHeadFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool HeadToHeadFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    // The set-up comes before the base frame's handling, so theGame already holds the new places
    // when the frame acts on the release.
    OnModeMenuMsg(*GetManager(), OPTIONS, origin, msg->GetType(), true);
    return Frame::OnMsg(origin, msg);
}

MultiAdventureFrame::Type::Type() : RtType("MultiAdventureFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> MultiAdventureFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<MultiAdventureFrame>(manager);
}

MultiAdventureFrame::MultiAdventureFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& MultiAdventureFrame::GetType() const { return theMultiAdventureType; }

void MultiAdventureFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool MultiAdventureFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    OnModeMenuMsg(*GetManager(), OPTIONS, origin, msg->GetType(), false);
    return Frame::OnMsg(origin, msg);
}
