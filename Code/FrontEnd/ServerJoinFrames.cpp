// The network game's character rows.
#include "Code/FrontEnd/ServerJoinFrames.h"

#include "Code/FrontEnd/CharacterSelectFrame.h"
#include "Code/FrontEnd/MenuKeys.h"
#include "Code/FrontEnd/OptionRowsFrame.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

#include <algorithm>

namespace {

// Runs the character rows of a network game for the host and for a joining machine. Both frames
// post themselves a fill message in Init, and both pass their messages to OnNetworkJoinMsg with
// their own path prefix before the base Frame sees them. The fill resets the places in theGame and
// loads the rows; afterwards the same handler moves the focus and the menu cursor.
const ServerJoinFrame::Type theServerJoinType;
const ClientJoinFrame::Type theClientJoinType;

constexpr const char* EXIT_BUTTON = "btnExit";
constexpr const char* LEFT_ARROW = "%btnLeft";
constexpr int32_t LAST_POSITION = 5;
constexpr int32_t NETWORK = 2;

// A network game's places start empty, and so do its rows.
void FillRows(Ui::Manager& manager, const std::string& prefix)
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    game.myCursor = 0;
    // The joining page takes the host page's context too, so the two share one number.
    game.myMenuContext = ServerJoinFrame::MENU_CONTEXT;
    std::vector<std::string> values = CharacterSelectFrame::RowValues(false);
    // The first value is overwritten, not inserted before, so RowValues must return at least one
    // entry.
    values.front() = "EMPTY";
    for (int32_t row = 1; row <= CharacterSelectFrame::ROWS; ++row)
        OptionRowsFrame::FillRow(manager, prefix, CharacterSelectFrame::RowName(row), row, values);
    // Places count from 0 while the rows above count from 1. The name matches the rows' first
    // value, and -1 marks a place without character or local slot.
    for (int32_t place = 0; place < CharacterSelectFrame::ROWS; ++place) {
        game.myCharacterNames[place] = "EMPTY";
        game.myCharacterIndex[place] = -1;
        game.myLocalSlots[place] = -1;
    }
}

void OnNetworkJoinMsg(Ui::Manager& manager, const std::string& prefix, const int32_t type, const Ui::MsgRef& msg)
{
    // A run of ROWS message types, one per row, starts at InitialFocus: InitialFocus + 2 focuses
    // the left arrow of row 3.
    if (type >= Ui::MsgType::InitialFocus && type < Ui::MsgType::InitialFocus + CharacterSelectFrame::ROWS)
        Screens::Focus(manager, prefix + CharacterSelectFrame::RowName(type - Ui::MsgType::InitialFocus + 1) + LEFT_ARROW);
    else if (type == Ui::MsgType::FillRows)
        FillRows(manager, prefix);
    if (type == Ui::MsgType::NavigateDown && Screens::FocusName(manager) == EXIT_BUTTON)
        Screens::Focus(manager, prefix + CharacterSelectFrame::RowName(1) + LEFT_ARROW);
    if (type == Ui::MsgType::KeyDown && theGame != nullptr)
        theGame->myCursor = MenuKeys::StepWrapping(theGame->myCursor, msg->GetArg1().myInt, ServerJoinFrame::LastPosition());
    // Checked on each message, because a row leaves by raising a flag and the page gets no message
    // of its own for it.
    Screens::TakeLeaveRows(manager, prefix + EXIT_BUTTON);
}

} // namespace

// Only a joining machine in network play gets a shorter cursor range. With four rows and
// mySelectedRow at 2, two rows remain at positions 0 and 1, the start button is 2 and the exit is
// 5 - 2 = 3. The clamp to ROWS - 1 keeps at least one row in the range.
int32_t ServerJoinFrame::LastPosition()
{
    if (theGame == nullptr || theGame->myPlayMode != NETWORK || theGame->myIsHost != 0)
        return LAST_POSITION;
    return LAST_POSITION - std::clamp(theGame->mySelectedRow, 0, CharacterSelectFrame::ROWS - 1);
}

ServerJoinFrame::Type::Type() : RtType("ServerJoinFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ServerJoinFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ServerJoinFrame>(manager);
}

ServerJoinFrame::ServerJoinFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& ServerJoinFrame::GetType() const { return theServerJoinType; }

void ServerJoinFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // FillRow silently skips rows it cannot find, so the filling is left to the queue and runs
    // after Init has returned.
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool ServerJoinFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    OnNetworkJoinMsg(*GetManager(), PREFIX, msg->GetType(), msg);
    return Frame::OnMsg(origin, msg);
}

ClientJoinFrame::Type::Type() : RtType("ClientJoinFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ClientJoinFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ClientJoinFrame>(manager);
}

ClientJoinFrame::ClientJoinFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& ClientJoinFrame::GetType() const { return theClientJoinType; }

void ClientJoinFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool ClientJoinFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    // Done before the shared handler and without returning, so the base Frame still gets the
    // button's release.
    if (msg->GetType() == Ui::MsgType::Release1 && Screens::NameOf(origin) == EXIT_BUTTON && theGame != nullptr)
        theGame->myMenuContext = -1;
    OnNetworkJoinMsg(*GetManager(), PREFIX, msg->GetType(), msg);
    return Frame::OnMsg(origin, msg);
}
