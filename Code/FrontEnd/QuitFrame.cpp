// The quit page's question and answer.
#include "Code/FrontEnd/QuitFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Shell/ShellFlags.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

// Asks whether to leave the program and acts on the answer. Init posts a message that makes OnMsg
// focus "no", close the network session and put the game back in its front-end state. Activating
// "yes" then sets the quit flag, while other messages go on to the base Frame.
const QuitFrame::Type theQuitType;

constexpr const char* YES_BUTTON = "btnYes";
constexpr const char* NO_BUTTON = "btnNo";

} // namespace

QuitFrame::Type::Type() : RtType("QuitFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> QuitFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<QuitFrame>(manager);
}

QuitFrame::QuitFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& QuitFrame::GetType() const { return theQuitType; }

void QuitFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool QuitFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    const int32_t type = msg->GetType();
    if (type == Ui::MsgType::InitialFocus) {
        // The focus is set before the game is checked, so "no" is preselected even without a game.
        Screens::Focus(manager, NO);
        if (theGame != nullptr) {
            theGame->CloseSession();
            theGame->myState = ROUND_FRONT_END;
            theGame->myMenuContext = -1;
        }
    } else if (type == Ui::MsgType::Release1 && Screens::NameOf(origin) == YES_BUTTON) {
        QuitFlag() = true;
        // Returning here keeps the base Frame from handling the "yes" release as well.
        return true;
    }
    // Only the outward moves are handled: up from "yes" and down from "no".
    if (type == Ui::MsgType::NavigateUp && Screens::FocusName(manager) == YES_BUTTON)
        Screens::Focus(manager, NO);
    else if (type == Ui::MsgType::NavigateDown && Screens::FocusName(manager) == NO_BUTTON)
        Screens::Focus(manager, YES);
    return Frame::OnMsg(origin, msg);
}
