// The network type page.
#include "Code/FrontEnd/NetworkTypeFrame.h"

#include "Code/FrontEnd/MenuKeys.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

// Lets the player choose between hosting and joining a network game. Init posts a delayed message
// to the frame itself, and OnMsg answers it by focusing the host button and resetting the menu
// cursor kept in theGame. After that OnMsg records the choice in theGame, moves the cursor with
// the keys and wraps the focus, and it ends by passing the message to the base Frame.
const NetworkTypeFrame::Type theType;

constexpr const char* HOST_BUTTON = "btnHost";
constexpr const char* JOIN_BUTTON = "btnJoin";
constexpr const char* EXIT_BUTTON = "btnExit";
constexpr int32_t LAST_ROW = 2;

} // namespace

NetworkTypeFrame::Type::Type() : RtType("NetworkTypeFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> NetworkTypeFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<NetworkTypeFrame>(manager);
}

NetworkTypeFrame::NetworkTypeFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& NetworkTypeFrame::GetType() const { return theType; }

void NetworkTypeFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // The delay of 1 holds the message back one queue pass, so focus and cursor are set after Init
    // has returned.
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus, 1 } });
}

bool NetworkTypeFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    const int32_t type = msg->GetType();
    // Without a game no choice or cursor is kept, but the focus wrap further down still works.
    if (theGame != nullptr) {
        Game& game = *theGame;
        if (type == Ui::MsgType::InitialFocus) {
            Screens::Focus(manager, std::string(PREFIX) + HOST_BUTTON);
            game.myMenuContext = MENU_CONTEXT;
            game.myCursor = 0;
        } else if (type == Ui::MsgType::Release1 && Screens::NameOf(origin) == HOST_BUTTON) {
            game.myIsHost = 1;
            // Only hosting resets this; choosing to join leaves the old value in place.
            game.myFirstLocalPlayer = 0;
        } else if (type == Ui::MsgType::Release1 && Screens::NameOf(origin) == JOIN_BUTTON) {
            game.myIsHost = 0;
        } else if (type == Ui::MsgType::KeyDown) {
            game.myCursor = MenuKeys::StepWrapping(game.myCursor, msg->GetArg1().myInt, LAST_ROW);
        }
    }
    if (type == Ui::MsgType::NavigateUp && Screens::FocusName(manager) == HOST_BUTTON)
        Screens::Focus(manager, std::string(PREFIX) + EXIT_BUTTON);
    else if (type == Ui::MsgType::NavigateDown && Screens::FocusName(manager) == EXIT_BUTTON)
        Screens::Focus(manager, std::string(PREFIX) + HOST_BUTTON);
    return Frame::OnMsg(origin, msg);
}
