// The option rows' values, cycling, filling and the hand-over upwards to the page's way out.
#include "Code/FrontEnd/OptionRowsFrame.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <algorithm>

namespace {

using Appender = void (OptionRowsFrame::*)(const std::string&);

// Holds the values behind each option row and steps the row's text through them. An owning screen
// calls FillRow once the row is on the page, which stores the path prefix and appends the values;
// CycleRow later finds the text widget through that prefix and replaces its text. Row numbers
// start at 1 throughout, and 0 means no row. The way out at the top is signalled through a flag in
// theGame.
constexpr std::array<Appender, OptionRowsFrame::MAX_ROWS> APPENDS = {
    &OptionRowsFrame::AppendRowOption1,
    &OptionRowsFrame::AppendRowOption2,
    &OptionRowsFrame::AppendRowOption3,
    &OptionRowsFrame::AppendRowOption4,
    &OptionRowsFrame::AppendRowOption5,
    &OptionRowsFrame::AppendRowOption6,
    &OptionRowsFrame::AppendRowOption7,
};

// GetOptions returns a reference, so the empty answer for an unknown row needs an object that
// outlives the call.
const std::vector<std::string> NO_OPTIONS;

} // namespace

// Rows past MAX_ROWS are cut off, which keeps each accepted row number inside myOptions. Only a
// span is kept, so the table passed in must outlive the frame.
OptionRowsFrame::OptionRowsFrame(Ui::Manager* const manager, const std::span<const Row> rows)
    : Frame(manager), myRows(rows.first(std::min<size_t>(rows.size(), MAX_ROWS)))
{
}

void OptionRowsFrame::AppendRowOption1(const std::string& text) { Append(1, text); }
void OptionRowsFrame::AppendRowOption2(const std::string& text) { Append(2, text); }
void OptionRowsFrame::AppendRowOption3(const std::string& text) { Append(3, text); }
void OptionRowsFrame::AppendRowOption4(const std::string& text) { Append(4, text); }
void OptionRowsFrame::AppendRowOption5(const std::string& text) { Append(5, text); }
void OptionRowsFrame::AppendRowOption6(const std::string& text) { Append(6, text); }
void OptionRowsFrame::AppendRowOption7(const std::string& text) { Append(7, text); }

void OptionRowsFrame::SetPathPrefix(const std::string& prefix) { myPathPrefix = prefix; }

void OptionRowsFrame::Append(const int32_t row, const std::string& text)
{
    if (row >= 1 && row <= GetRowCount())
        myOptions[static_cast<size_t>(row - 1)].push_back(text);
}

std::string OptionRowsFrame::CycleOption(Ui::Static& row, const std::vector<std::string>& options, const bool left)
{
    std::string current;
    row.GetText(current);
    // With no options the search below finds nothing, and the cleared text is what gets written
    // back.
    if (options.empty())
        current.clear();
    // The position comes from the text alone, so values should be distinct: a repeated one is
    // found at its first place.
    const auto found = std::find(options.begin(), options.end(), current);
    if (found != options.end()) {
        const auto at = found - options.begin();
        const auto last = static_cast<std::ptrdiff_t>(options.size()) - 1;
        // With three options, left from index 0 goes to 2 and right from index 2 goes to 0.
        current = options[static_cast<size_t>(left ? (at == 0 ? last : at - 1) : (at == last ? 0 : at + 1))];
    }
    row.ClearText();
    row.AppendText(current, 0);
    return current;
}

int32_t OptionRowsFrame::RowNumber(const std::string& name) const
{
    for (size_t i = 0; i < myRows.size(); ++i)
        if (name == myRows[i].myName)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

const std::vector<std::string>& OptionRowsFrame::GetOptions(const int32_t row) const
{
    return row >= 1 && row <= GetRowCount() ? myOptions[static_cast<size_t>(row - 1)] : NO_OPTIONS;
}

std::string OptionRowsFrame::TextPath(const int32_t row) const
{
    if (row < 1 || row > GetRowCount())
        return std::string();
    const Row& named = myRows[static_cast<size_t>(row - 1)];
    // Prefix "p%", row name "r" and text name "t" give "p%r%t"; the prefix has to bring its own
    // final "%".
    return myPathPrefix + named.myName + "%" + named.myTextName;
}

Ui::Static* OptionRowsFrame::FindRowText(const int32_t row) const
{
    const std::string path = TextPath(row);
    // The cast turns both a missing widget and one that is not a text widget into null.
    return path.empty() ? nullptr : dynamic_cast<Ui::Static*>(GetManager()->FindWidget(path));
}

bool OptionRowsFrame::CycleRow(const int32_t row, const bool left, std::string& out)
{
    Ui::Static* const text = FindRowText(row);
    if (text == nullptr)
        return false;
    out = CycleOption(*text, GetOptions(row), left);
    return true;
}

void OptionRowsFrame::FillRow(Ui::Manager& manager, const std::string& prefix, const std::string& rowName,
    const int32_t row, const std::span<const std::string> values)
{
    auto* const rows = dynamic_cast<OptionRowsFrame*>(manager.FindWidget(prefix + rowName));
    if (rows == nullptr)
        return;
    // The prefix is stored before the row number is checked, so a row given a wrong number still
    // gets its path.
    rows->SetPathPrefix(prefix);
    if (row < 1 || row > MAX_ROWS)
        return;
    // Calling through a pointer to a virtual method still reaches an override in the row's own
    // class. Values are added to those already there, so filling twice lists them twice.
    const Appender append = APPENDS[static_cast<size_t>(row - 1)];
    for (const std::string& value : values)
        (rows->*append)(value);
}

void OptionRowsFrame::NoteLeavingUp(Ui::Widget* const origin, const int32_t type) const
{
    if (type != Ui::MsgType::NavigateUp || origin != this || myRows.empty() || theGame == nullptr)
        return;
    // Each row is its own frame, so the name test lets just the top row raise the flag.
    // Screens::TakeLeaveRows lowers it again.
    if (GetName() == myRows.front().myName && Screens::FocusName(*GetManager()) == LEFT_ARROW)
        theGame->myLeaveRows = 1;
}
