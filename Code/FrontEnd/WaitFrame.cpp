// The waiting and joining pages.
#include "Code/FrontEnd/WaitFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {
// Shows a network game's waiting page and lets the player cancel. Init posts a message that makes
// OnMsg focus the cancel button and clear the menu context; cancelling closes the session and
// returns the game to its front-end state.
const WaitFrame::Type theType;
} // namespace

WaitFrame::Type::Type() : RtType("WaitFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> WaitFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<WaitFrame>(manager);
}

WaitFrame::WaitFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& WaitFrame::GetType() const { return theType; }

void WaitFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool WaitFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    // Without a game even the first focus is left out, unlike on the quit page.
    if (theGame != nullptr) {
        if (msg->GetType() == Ui::MsgType::InitialFocus) {
            Screens::Focus(*GetManager(), CANCEL);
            theGame->myMenuContext = -1;
        } else if (msg->GetType() == Ui::MsgType::Release1 && Screens::NameOf(origin) == "btnCancel") {
            theGame->CloseSession();
            // There is no early return here, so the base Frame still receives the release after
            // the session is closed.
            theGame->myState = ROUND_FRONT_END;
        }
    }
    return Frame::OnMsg(origin, msg);
}
