// The world map page's walk and its end in the start of the level.
#include "Code/FrontEnd/MapScreenFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Code/Shell/Simulation.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

const MapScreenFrame::Type theMapScreenType;

// The path of one of the map's widgets.
std::string Object(const char* const name) { return std::string(MapScreenFrame::OBJECTS) + name; }

void Post(MapScreenFrame& frame, const int32_t type) { frame.PostMsg(Ui::MakeMsg(type, &frame), 0); }

} // namespace

MapScreenFrame::Type::Type() : RtType("MapScreenFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> MapScreenFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<MapScreenFrame>(manager);
}

MapScreenFrame::MapScreenFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& MapScreenFrame::GetType() const { return theMapScreenType; }

bool MapScreenFrame::IsWalkingOn() { return theGame != nullptr && theGame->myMapEnabled != 0; }

void MapScreenFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    myReady = false;
    myLeaving = false;
    if (theGame != nullptr && !IsWalkingOn())
        theGame->myLevel = 0;
    Post(*this, Ui::MsgType::InitialFocus);
    Post(*this, Ui::MsgType::SecondStep);
    Post(*this, Ui::MsgType::FillRows);
}

bool MapScreenFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    switch (msg->GetType()) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(*GetManager(), Object("myFamilyIcon"));
        if (!myLeaving)
            StartWalk();
        break;
    case Ui::MsgType::SecondStep:
        if (!IsWalkingOn())
            ShowChoosingTexts();
        break;
    case Ui::MsgType::FillRows:
        if (!myLeaving)
            StepWalk();
        break;
    case Ui::MsgType::KeyDown:
        if (!IsWalkingOn() && myReady && msg->GetArg1().myInt == KEY_RETURN) {
            StartLevel();
            myLeaving = true;
            myReady = false;
        }
        break;
    default:
        break;
    }
    return Frame::OnMsg(origin, msg);
}

void MapScreenFrame::StartWalk()
{
    if (theGame != nullptr)
        theGame->myMenuContext = MENU_CONTEXT;
    myWalkStart = TheSimulation().GetFrameTime();
}

void MapScreenFrame::ShowChoosingTexts()
{
    if (theGame != nullptr)
        theGame->myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(0));
    Screens::SetText(*GetManager(), Object("infoMsg1"), "Press Left/Right to Select World");
    Screens::SetText(*GetManager(), Object("infoMsg2"), "Press Enter to Begin");
}

void MapScreenFrame::StepWalk()
{
    const double duration = IsWalkingOn() ? WALK_ON_SECONDS : CHOOSING_WALK_SECONDS;
    const double now = TheSimulation().GetFrameTime();
    if (now - myWalkStart <= duration) {
        Post(*this, Ui::MsgType::FillRows);
        return;
    }
    myWalkStart = now;
    if (!IsWalkingOn()) {
        myReady = true;
        return;
    }
    StartLevel();
    if (theGame != nullptr)
        theGame->myMapShown = 1;
}

void MapScreenFrame::StartLevel()
{
    Screens::SetText(*GetManager(), Object("infoLoading"), LOADING_TEXT);
    if (theGame == nullptr)
        return;
    theGame->myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(theGame->myLevel));
    theGame->myState = ROUND_LEVEL_START;
}
