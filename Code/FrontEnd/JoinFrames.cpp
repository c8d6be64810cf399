// The story's and this machine's join pages.
#include "Code/FrontEnd/JoinFrames.h"

#include "Code/FrontEnd/CharacterSelectFrame.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

namespace {

// Fills the character rows of two join pages and sets up the game when the player goes on. Init
// posts a FillRows message to its own page; OnMsg first acts on the page's own button, then runs
// the shared OnJoinMsg, then hands the message to the base Frame. The pages differ in their path
// prefix, in the flag given to RowValues and in what the button writes to theGame: the story picks
// the mode of the map, the other page sets the state for the level's start.
const StoryJoinFrame::Type theStoryJoinType;
const MultiplayerJoinFrame::Type theMultiplayerJoinType;

constexpr const char* FIRST_ARROW = "characterSettings1%btnLeft";
constexpr const char* EXIT_BUTTON = "btnExit";
// A story that has reached this level index lets the player choose the world on the map.
constexpr int32_t FIRST_LEVEL_OF_SECOND_WORLD = 4;

// What both join pages share: the first focus, the filling of their rows, the way back's hand
// over to the rows and the rows' hand over to the way back.
void OnJoinMsg(Ui::Manager& manager, const std::string& prefix, const int32_t type, const bool story)
{
    switch (type) {
    case Ui::MsgType::InitialFocus: Screens::Focus(manager, prefix + FIRST_ARROW); break;
    case Ui::MsgType::FillRows: {
        if (theGame != nullptr)
            theGame->myMenuContext = -1;
        // The values are read once and the same list goes to every row; row numbers run from 1 to
        // ROWS inclusive.
        const std::vector<std::string> values = CharacterSelectFrame::RowValues(story);
        for (int32_t row = 1; row <= CharacterSelectFrame::ROWS; ++row)
            OptionRowsFrame::FillRow(manager, prefix, CharacterSelectFrame::RowName(row), row, values);
        break;
    }
    case Ui::MsgType::NavigateDown:
        if (Screens::FocusName(manager) == EXIT_BUTTON)
            Screens::Focus(manager, prefix + FIRST_ARROW);
        break;
    default: break;
    }
    // Stands outside the switch, so it runs for every message the page gets, after any focus
    // change made above.
    Screens::TakeLeaveRows(manager, prefix + EXIT_BUTTON);
}

} // namespace

StoryJoinFrame::Type::Type() : RtType("StoryJoinFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> StoryJoinFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<StoryJoinFrame>(manager);
}

StoryJoinFrame::StoryJoinFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& StoryJoinFrame::GetType() const { return theStoryJoinType; }

void StoryJoinFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool StoryJoinFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (msg->GetType() == Ui::MsgType::Release1 && Screens::NameOf(origin) == "btnContinue" && theGame != nullptr) {
        Game& game = *theGame;
        // Clamped because it indexes myProgress: a negative difficulty reads entry 0, one past the
        // end reads the last entry.
        const int32_t difficulty = std::clamp<int32_t>(game.myDifficulty, 0, SavedGame::DIFFICULTIES - 1);
        // Progress 3 goes to level 0 with the map walking on by itself; progress 4 clears
        // myMapEnabled, which MapScreenFrame takes as the player choosing. That branch leaves
        // myLevel alone because the map's Init sets it to 0 in that mode.
        if (game.myProgress[difficulty] < FIRST_LEVEL_OF_SECOND_WORLD) {
            game.myLevel = 0;
            game.myMapEnabled = 1;
        } else {
            game.myMapEnabled = 0;
        }
    }
    OnJoinMsg(*GetManager(), PREFIX, msg->GetType(), true);
    return Frame::OnMsg(origin, msg);
}

MultiplayerJoinFrame::Type::Type() : RtType("MultiplayerJoinFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> MultiplayerJoinFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<MultiplayerJoinFrame>(manager);
}

MultiplayerJoinFrame::MultiplayerJoinFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& MultiplayerJoinFrame::GetType() const { return theMultiplayerJoinType; }

void MultiplayerJoinFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool MultiplayerJoinFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    // Only the state changes here; the message still goes on to the shared handling and the base
    // frame.
    if (msg->GetType() == Ui::MsgType::Release1 && Screens::NameOf(origin) == "btnStartGame" && theGame != nullptr)
        theGame->myState = ROUND_LEVEL_START;
    OnJoinMsg(*GetManager(), PREFIX, msg->GetType(), false);
    return Frame::OnMsg(origin, msg);
}
