// The credits page's making and first focus.
#include "Code/FrontEnd/CreditFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

const CreditFrame::Type theCreditType;

} // namespace

CreditFrame::Type::Type() : RtType("CreditFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> CreditFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<CreditFrame>(manager);
}

CreditFrame::CreditFrame(Ui::Manager* const manager) : Frame(manager)
{
    if (theGame != nullptr)
        theGame->myState = ROUND_RESULTS_SHOWN;
}

const Ui::RtType& CreditFrame::GetType() const { return theCreditType; }

void CreditFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    PostMsg(Ui::MakeMsg(Ui::MsgType::InitialFocus, this), 1);
}

bool CreditFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (msg->GetType() == Ui::MsgType::InitialFocus) {
        Screens::Focus(*GetManager(), CANCEL);
        if (theGame != nullptr)
            theGame->myMenuContext = -1;
    }
    return Frame::OnMsg(origin, msg);
}
