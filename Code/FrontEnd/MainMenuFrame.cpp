// The main menu's set-up of a story game and its return point for every finished game.
#include "Code/FrontEnd/MainMenuFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

// Resets the game whenever the menu takes its first focus and prepares a one-player story when the
// story button is released. Init posts the InitialFocus message that leads to StartOver; a later
// Release1 from the story button leads to ChooseStory, which writes the places and players into
// theGame. OnMsg also wraps the focus between the first and last button, and every message ends in
// the base Frame.
const MainMenuFrame::Type theMainMenuType;

constexpr const char* STORY_BUTTON = "btnStory";
constexpr const char* QUIT_BUTTON = "btnQuit";
// Every game has four places; the story's one player leaves the rest to the computer.
constexpr int32_t PLACES = 4;

} // namespace

MainMenuFrame::Type::Type() : RtType("MainMenuFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> MainMenuFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<MainMenuFrame>(manager);
}

MainMenuFrame::MainMenuFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& MainMenuFrame::GetType() const { return theMainMenuType; }

void MainMenuFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus, 1 } });
}

bool MainMenuFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    // Done for every message, not just the first focus, so the map is back in its walking-on mode
    // before a story is set up; StoryJoinFrame clears the flag again for a player who may choose a
    // world.
    if (theGame != nullptr) {
        theGame->myMenuContext = -1;
        theGame->myMapEnabled = 1;
    }
    Ui::Manager& manager = *GetManager();
    switch (msg->GetType()) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(manager, STORY);
        StartOver();
        break;
    case Ui::MsgType::Release1:
        if (Screens::NameOf(origin) == STORY_BUTTON)
            ChooseStory();
        break;
    case Ui::MsgType::NavigateUp:
        // FocusName is compared with the bare widget name, while Focus takes the full path, hence
        // the two constants for each button.
        if (Screens::FocusName(manager) == STORY_BUTTON)
            Screens::Focus(manager, QUIT);
        break;
    case Ui::MsgType::NavigateDown:
        if (Screens::FocusName(manager) == QUIT_BUTTON)
            Screens::Focus(manager, STORY);
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}

void MainMenuFrame::StartOver()
{
    if (theGame == nullptr)
        return;
    theGame->CloseSession();
    theGame->myLastHighScoreTable = 0;
    theGame->mySelectedRow = 0;
    theGame->ResetForNewGame();
}

void MainMenuFrame::ChooseStory()
{
    if (theGame == nullptr)
        return;
    Game& game = *theGame;
    game.myPlayMode = 0;
    game.myIsHost = 0;
    game.myPlayerCount = PLACES;
    game.myLocalHumans = 1;
    game.myJoinedPlayers = 0;
    // Overwrites every place's name, so no choice from an earlier game is carried over.
    for (std::string& character : game.myCharacterNames)
        character = "RANDOM";
}
