// The control options page and its rows.
#include "Code/FrontEnd/ControlOptionsFrames.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"

#include <array>

namespace {

// Lets each of four players choose the keyboard or a joystick. The page frame fills the rows with
// labels and follows the focus, while the row frame cycles a row's label and turns it back into a
// controller number. They share theGame: the controllers in myControls, the player in
// mySelectedRow, and in myMenuContext whether the focus is in the rows or on the exit. Players
// count from 0 and rows from 1, so most code here converts between the two.
const ControlOptionsFrame::Type theControlOptionsType;
const ControlOptionsSelectFrame::Type theControlOptionsRowType;

// Entry order is player order: index 0 is player 0 and row 1. Each entry pairs the row's widget
// name with the name of the text widget inside it.
const std::array<OptionRowsFrame::Row, ControlOptionsSelectFrame::ROWS> ROW_NAMES = { {
    { "playerOneSettings", "playerOneOption" },
    { "playerTwoSettings", "playerTwoOption" },
    { "playerThreeSettings", "playerThreeOption" },
    { "playerFourSettings", "playerFourOption" },
} };

constexpr int32_t KEYBOARD = -1;
constexpr const char* KEYBOARD_LABEL = "Keyboard";
constexpr int32_t JOYSTICKS = 4;
constexpr const char* EXIT = "btnExit";

// The row must be 1 to 4, as it is not checked before indexing. RowPath(2, "%btnLeft") gives
// PREFIX followed by "playerTwoSettings%btnLeft".
std::string RowPath(const int32_t row, const char* const end)
{
    return std::string(ControlOptionsFrame::PREFIX) + ROW_NAMES[static_cast<size_t>(row - 1)].myName + end;
}

bool IsPlayer(const int32_t player) { return player >= 0 && player < ControlOptionsSelectFrame::ROWS; }

// The row (1 to 4) the widget is in; 0 outside the rows.
int32_t RowHolding(const Ui::Widget* widget)
{
    // Climbs from the widget through its parents, so focus on a button inside
    // "playerThreeSettings" gives 3. Both name and type must match, so another kind of widget with
    // a row's name is passed over.
    for (; widget != nullptr; widget = widget->GetParent())
        for (size_t i = 0; i < ROW_NAMES.size(); ++i)
            if (widget->GetName() == ROW_NAMES[i].myName && dynamic_cast<const ControlOptionsSelectFrame*>(widget))
                return static_cast<int32_t>(i) + 1;
    return 0;
}

} // namespace

ControlOptionsFrame::Type::Type() : RtType("ControlOptionsFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ControlOptionsFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ControlOptionsFrame>(manager);
}

ControlOptionsFrame::ControlOptionsFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& ControlOptionsFrame::GetType() const { return theControlOptionsType; }

std::string ControlOptionsFrame::LabelOf(const int32_t controller)
{
    return controller >= 0 && controller < JOYSTICKS ? "Joy " + std::to_string(controller + 1) : KEYBOARD_LABEL;
}

std::string ControlOptionsFrame::ControllerLabel(const int32_t player)
{
    return theGame != nullptr && IsPlayer(player) ? LabelOf(theGame->myControls[player].myController) : KEYBOARD_LABEL;
}

void ControlOptionsFrame::ClampController(const int32_t player)
{
    if (theGame == nullptr || !IsPlayer(player))
        return;
    int32_t& controller = theGame->myControls[player].myController;
    // With 2 usable joysticks, controllers 0 and 1 stay, 2 and 3 become the keyboard, and the
    // keyboard's -1 stays as it is.
    if (controller >= theGame->myUsableJoysticks)
        controller = KEYBOARD;
}

void ControlOptionsFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
}

bool ControlOptionsFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    Ui::Manager& manager = *GetManager();
    const int32_t type = msg->GetType();
    // Four message types in a row stand for the four rows: InitialFocus + 2 puts the focus on row
    // 3's left button.
    if (type >= Ui::MsgType::InitialFocus && type < Ui::MsgType::InitialFocus + ControlOptionsSelectFrame::ROWS)
        Screens::Focus(manager, RowPath(type - Ui::MsgType::InitialFocus + 1, "%btnLeft"));
    else if (type == Ui::MsgType::FillRows)
        FillRows();
    else if (type == Ui::MsgType::FocusGained)
        FollowFocus(origin);
    if (theGame != nullptr) {
        Game& game = *theGame;
        if (type == Ui::MsgType::NavigateUp) {
            game.mySelectedRow = 0;
            game.myMenuContext = CONTEXT_ROWS;
        } else if (type == Ui::MsgType::NavigateDown && Screens::FocusName(manager) == EXIT) {
            // Down from the exit button wraps round to the first player's row.
            game.mySelectedRow = 0;
            game.myMenuContext = CONTEXT_ROWS;
            Screens::Focus(manager, RowPath(1, "%btnLeft"));
        }
        // This runs for every message and comes last, so it overrides the context set above. The
        // flag is cleared at once; left set, it would pull the focus back to the exit on each
        // later message.
        if (game.myLeaveRows != 0) {
            game.myLeaveRows = 0;
            game.myMenuContext = CONTEXT_EXIT;
            Screens::Focus(manager, std::string(PREFIX) + EXIT);
        }
    }
    return Frame::OnMsg(origin, msg);
}

void ControlOptionsFrame::FillRows()
{
    if (theGame == nullptr)
        return;
    Ui::Manager& manager = *GetManager();
    std::vector<std::string> labels = { LabelOf(KEYBOARD) };
    // With 2 usable joysticks the values are "Keyboard", "Joy 1" and "Joy 2". The cap of 4 matters
    // because LabelOf would call a fifth joystick "Keyboard" again.
    for (int32_t joystick = 0; joystick < std::min(theGame->myUsableJoysticks, JOYSTICKS); ++joystick)
        labels.push_back(LabelOf(joystick));
    for (int32_t player = 0; player < ControlOptionsSelectFrame::ROWS; ++player) {
        OptionRowsFrame::FillRow(manager, PREFIX, ROW_NAMES[static_cast<size_t>(player)].myName, player + 1, labels);
        // Clamping comes before the text is set, so the row does not show a joystick that is
        // missing from the values just filled in.
        ClampController(player);
        Screens::SetText(manager, RowPath(player + 1, "%") + ROW_NAMES[static_cast<size_t>(player)].myTextName,
            ControllerLabel(player));
    }
}

// Focus on the exit changes the context but keeps the selected player; focus outside both the exit
// and the rows changes neither.
void ControlOptionsFrame::FollowFocus(const Ui::Widget* const focus) const
{
    if (theGame == nullptr || focus == nullptr)
        return;
    if (focus->GetName() == EXIT) {
        theGame->myMenuContext = CONTEXT_EXIT;
    } else if (const int32_t row = RowHolding(focus); row != 0) {
        theGame->myMenuContext = CONTEXT_ROWS;
        theGame->mySelectedRow = row - 1;
    }
}

ControlOptionsSelectFrame::Type::Type() : RtType("ControlOptionsSelectFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> ControlOptionsSelectFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<ControlOptionsSelectFrame>(manager);
}

ControlOptionsSelectFrame::ControlOptionsSelectFrame(Ui::Manager* const manager) : OptionRowsFrame(manager, ROW_NAMES)
{
}

const Ui::RtType& ControlOptionsSelectFrame::GetType() const { return theControlOptionsRowType; }

// Storing the label made by LabelOf, here and in the three methods below, keeps a row's values
// readable by LabelToController.
void ControlOptionsSelectFrame::AppendRowOption1(const int32_t controller)
{
    OptionRowsFrame::AppendRowOption1(ControlOptionsFrame::LabelOf(controller));
}
void ControlOptionsSelectFrame::AppendRowOption2(const int32_t controller)
{
    OptionRowsFrame::AppendRowOption2(ControlOptionsFrame::LabelOf(controller));
}
void ControlOptionsSelectFrame::AppendRowOption3(const int32_t controller)
{
    OptionRowsFrame::AppendRowOption3(ControlOptionsFrame::LabelOf(controller));
}
void ControlOptionsSelectFrame::AppendRowOption4(const int32_t controller)
{
    OptionRowsFrame::AppendRowOption4(ControlOptionsFrame::LabelOf(controller));
}

// Tries the four joystick labels in turn, so "Joy 3" gives 2. The text must match LabelOf exactly;
// a change of wording there is followed here without an edit.
int32_t ControlOptionsSelectFrame::LabelToController(const std::string& label)
{
    for (int32_t joystick = 0; joystick < JOYSTICKS; ++joystick)
        if (label == ControlOptionsFrame::LabelOf(joystick))
            return joystick;
    return KEYBOARD;
}

std::string ControlOptionsSelectFrame::RowName(const int32_t row)
{
    return row >= 1 && row <= ROWS ? ROW_NAMES[static_cast<size_t>(row - 1)].myName : std::string();
}

void ControlOptionsSelectFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool ControlOptionsSelectFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    const int32_t type = msg->GetType();
    // Only a message that starts at this frame itself gets a row number; one from a widget inside
    // it gets 0, and the row steps below are skipped.
    const int32_t row = origin == this ? RowNumber(GetName()) : 0;
    Game* const game = theGame;
    switch (type) {
    case Ui::MsgType::InitialFocus:
        Screens::Focus(*GetManager(), std::string(ControlOptionsFrame::PREFIX) + ROW_NAMES[0].myName);
        if (game != nullptr) {
            game->myMenuContext = ControlOptionsFrame::CONTEXT_ROWS;
            game->mySelectedRow = 0;
        }
        break;
    case Ui::MsgType::NavigateLeft:
    case Ui::MsgType::NavigateRight:
        if (row != 0) {
            std::string text;
            // The controller changes only when CycleRow reports success: row 2 arriving at "Joy 1"
            // sets player 1's controller to 0. The message ends here either way and does not reach
            // Frame::OnMsg.
            if (CycleRow(row, type == Ui::MsgType::NavigateLeft, text) && game != nullptr)
                game->myControls[row - 1].myController = LabelToController(text);
            return true;
        }
        break;
    case Ui::MsgType::NavigateUp:
        if (row != 0 && game != nullptr) {
            // Row 3 is player 2, so the player above is 3 - 2 = 1. Row 1 has none above and stays
            // at 0.
            game->mySelectedRow = row == 1 ? 0 : row - 2;
            game->myMenuContext = ControlOptionsFrame::CONTEXT_ROWS;
        }
        NoteLeavingUp(origin, type);
        break;
    case Ui::MsgType::NavigateDown:
        if (row != 0 && game != nullptr) {
            // A row's number is also the index of the next player, so down from row 2 selects
            // player 2. Below row 4 comes the exit.
            if (row < ROWS)
                game->mySelectedRow = row;
            else
                game->myMenuContext = ControlOptionsFrame::CONTEXT_EXIT;
        }
        break;
    default: break;
    }
    return Frame::OnMsg(origin, msg);
}
