// The high-score tables page and the name entry's grid, typing and heading.
#include "Code/FrontEnd/HighScoreFrames.h"

#include "Code/FrontEnd/ScreenWidgets.h"
#include "Code/Game/Game.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/TextStyle.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <array>
#include <cstring>

namespace {

// Shows the stored score tables and takes the letters of a new score's name. HighScoreFrame keeps
// the table number in theGame->myCursor and redraws on FillRows after left or right changes it.
// HighScoreNameFrame uses the same field as a grid position from 0 to 41, so each page sets it on
// InitialFocus before relying on it. A key press runs from OnMsg through OnKey to a cursor move, a
// typed character or a deletion. The name is built in theGame->myEnteredName, with myLength
// counting its characters, and both change together.
const HighScoreFrame::Type theHighScoreType;
const HighScoreNameFrame::Type theHighScoreNameType;

constexpr int32_t KEY_LEFT = 203;
constexpr int32_t KEY_RIGHT = 205;
constexpr int32_t KEY_UP = 200;
constexpr int32_t KEY_DOWN = 208;
constexpr int32_t KEY_RETURN = 28;
constexpr int32_t KEY_BACKSPACE = 14;
constexpr int32_t KEY_SPACE = 57;
constexpr int32_t NAME_PAGE = 4;
constexpr int32_t GRID_LINE = 7;

constexpr std::array<const char*, 6> TITLES = { "Hall of Fame - Story Easy", "Hall of Fame - Story Medium",
    "Hall of Fame - Story Hard", "Hall of Fame - Adventure Easy", "Hall of Fame - Adventure Medium",
    "Hall of Fame - Adventure Hard" };
constexpr std::array<const char*, 3> DIFFICULTIES = { "EASY - ", "MEDIUM - ", "HARD - " };

// "A" to "Z", "num0" to "num9", then the grid's four signs and its three special keys.
const std::array<std::string, HighScoreNameFrame::KEYS>& KeyNames()
{
    // Built once, on the first call. The positions are fixed: letters 0 to 25, digits 26 to 35,
    // then "exclam" 36, "quest" 37, "at" 38, "spc" 39, "del" 40 and "end" 41. DELETE_KEY, END_KEY
    // and KEYS must agree with them, and the names are also the last part of the widgets' paths.
    static const std::array<std::string, HighScoreNameFrame::KEYS> theNames = [] {
        std::array<std::string, HighScoreNameFrame::KEYS> names;
        for (int32_t i = 0; i < 26; ++i)
            names[static_cast<size_t>(i)] = std::string(1, static_cast<char>('A' + i));
        for (int32_t i = 0; i < 10; ++i)
            names[static_cast<size_t>(26 + i)] = "num" + std::to_string(i);
        const char* const rest[] = { "exclam", "quest", "at", "spc", "del", "end" };
        for (size_t i = 0; i < std::size(rest); ++i)
            names[36 + i] = rest[i];
        return names;
    }();
    return theNames;
}

// The key-down codes of the letters in keyboard order, each row from its first code.
struct LetterRow {
    int32_t myFirst;
    const char* myLetters;
};
// Codes run on without a gap inside a row, so one first code is enough: 16 is Q, 17 is W and 25 is
// P.
constexpr LetterRow LETTER_ROWS[] = { { 16, "QWERTYUIOP" }, { 30, "ASDFGHJKL" }, { 44, "ZXCVBNM" } };

// The page's normal and marked key texts.
const Ui::TextStyle& KeyStyle(const bool marked)
{
    static const Ui::TextStyle theNormal(Vandrel::Colour { 1.0f, 0.945f, 0.8125f, 1.0f },
        Vandrel::Colour { 1.0f, 0.945f, 0.8125f, 1.0f }, 0);
    static const Ui::TextStyle theMarked(
        Vandrel::Colour { 1.0f, 0.0f, 0.0f, 1.0f }, Vandrel::Colour { 1.0f, 0.0f, 0.0f, 1.0f }, 0);
    return marked ? theMarked : theNormal;
}

} // namespace

HighScoreFrame::Type::Type() : RtType("HighScoreFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> HighScoreFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<HighScoreFrame>(manager);
}

HighScoreFrame::HighScoreFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& HighScoreFrame::GetType() const { return theHighScoreType; }

std::string HighScoreFrame::Title(const int32_t table)
{
    return table >= 0 && table < static_cast<int32_t>(TITLES.size()) ? TITLES[static_cast<size_t>(table)] : "";
}

void HighScoreFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    // InitialFocus stands first because it chooses the table in myCursor that FillRows then shows.
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus }, { Ui::MsgType::FillRows } });
}

bool HighScoreFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (theGame != nullptr) {
        Game& game = *theGame;
        switch (msg->GetType()) {
        case Ui::MsgType::InitialFocus:
            // A previous cursor outside the tables falls back to table 0.
            game.myCursor = game.myPreviousCursor >= 1 && game.myPreviousCursor < SavedGame::TABLES
                ? game.myPreviousCursor
                : 0;
            Screens::Focus(*GetManager(), std::string(OPTIONS) + "btnExit");
            game.myMenuContext = -1;
            break;
        case Ui::MsgType::FillRows: ShowTable(); break;
        case Ui::MsgType::KeyDown: {
            const int32_t code = msg->GetArg1().myInt;
            if (code == KEY_LEFT || code == KEY_RIGHT) {
                const int32_t step = code == KEY_LEFT ? -1 : 1;
                // The clamp brings in a cursor left outside the tables, and adding TABLES before
                // the remainder keeps a step left from going negative. With six tables, left from
                // 0 gives (0 - 1 + 6) % 6 = 5 and right from 5 gives 0.
                game.myCursor = (std::clamp(game.myCursor, 0, SavedGame::TABLES - 1) + step + SavedGame::TABLES)
                    % SavedGame::TABLES;
                Screens::PostSetUp(*this, { { Ui::MsgType::FillRows } });
            }
            break;
        }
        default: break;
        }
    }
    return Frame::OnMsg(origin, msg);
}

// Relies on OnMsg having checked theGame. The cursor is clamped here as well, so the array index
// holds whatever the field contains.
void HighScoreFrame::ShowTable()
{
    Ui::Manager& manager = *GetManager();
    const int32_t table = std::clamp(theGame->myCursor, 0, SavedGame::TABLES - 1);
    const HighScoreTable& scores = theGame->myHighScores[table];
    const std::string options = OPTIONS;
    Screens::SetText(manager, options + "titleMsg2", Title(table));
    for (int32_t i = 0; i < HighScoreTable::PLACES; ++i) {
        const std::string place = std::to_string(i + 1);
        // strnlen stops at NAME_BYTES, so a name that fills its field without a nul is still read
        // within bounds.
        Screens::SetText(manager, options + "nameTxt" + place,
            std::string(scores.myNames[i], strnlen(scores.myNames[i], HighScoreTable::NAME_BYTES)));
        Screens::SetText(manager, options + "scoreTxt" + place, std::to_string(scores.myScores[i]));
    }
}

HighScoreNameFrame::Type::Type() : RtType("HighScoreNameFrame", TYPE_ID) {}

std::unique_ptr<Ui::Widget> HighScoreNameFrame::Type::Create(Ui::Manager* const manager) const
{
    return std::make_unique<HighScoreNameFrame>(manager);
}

HighScoreNameFrame::HighScoreNameFrame(Ui::Manager* const manager) : Frame(manager) {}

const Ui::RtType& HighScoreNameFrame::GetType() const { return theHighScoreNameType; }

int32_t HighScoreNameFrame::KeyPosition(const std::string& keyName)
{
    for (int32_t i = 0; i < KEYS; ++i)
        if (KeyNames()[static_cast<size_t>(i)] == keyName)
            return i;
    return -1;
}

std::string HighScoreNameFrame::KeyName(const int32_t position)
{
    return position >= 0 && position < KEYS ? KeyNames()[static_cast<size_t>(position)] : std::string();
}

// One grid line up is seven positions back. From the top line, 0 to 6, the cursor wraps to the end
// key. Two keys of the last line have their own targets: 41 goes to 38 and 40 goes to 34.
int32_t HighScoreNameFrame::Up(const int32_t position)
{
    const int32_t to = position - GRID_LINE;
    if (to >= -GRID_LINE && to < 0)
        return END_KEY;
    if (to == 34)
        return 38;
    if (to == 33)
        return 34;
    return std::clamp(to, 0, END_KEY);
}

// Seven positions on. From 35 to 40 the sum passes the grid and is clamped to the end key, 41;
// from the end key itself it is 48, which wraps to 3, the letter D.
int32_t HighScoreNameFrame::Down(const int32_t position)
{
    const int32_t to = position + GRID_LINE;
    if (to == 48)
        return 3;
    return std::clamp(to, 0, END_KEY);
}

// Letters are found by their offset in a row: code 18 is 2 past 16, which is E. Code 26 is 10 past
// 16, beyond the ten letters of that row, and matches no other row either.
std::string HighScoreNameFrame::KeyOfCode(const int32_t code)
{
    for (const LetterRow& row : LETTER_ROWS) {
        const int32_t at = code - row.myFirst;
        if (at >= 0 && at < static_cast<int32_t>(std::strlen(row.myLetters)))
            return std::string(1, row.myLetters[at]);
    }
    // The digit keys start at 1, so code 2 is "num1" and code 10 is "num9"; zero comes after nine,
    // at code 11.
    if (code >= 2 && code <= 10)
        return "num" + std::to_string(code - 1);
    if (code == 11)
        return "num0";
    if (code == KEY_SPACE)
        return "spc";
    return std::string();
}

// A difficulty outside 0 to 2 leaves its part out, and the text then begins with the score.
std::string HighScoreNameFrame::Heading(const int32_t difficulty, const int32_t score, const bool headToHead,
    const int32_t player)
{
    const std::string level = difficulty >= 0 && difficulty < 3 ? DIFFICULTIES[static_cast<size_t>(difficulty)] : "";
    return level + std::to_string(score) + (headToHead ? "" : " - PLAYER " + std::to_string(player));
}

void HighScoreNameFrame::Init(const std::string& name, Ui::FrameStyle* const style, const uint32_t flags,
    const int32_t state, const float w, const float h, const float d)
{
    Frame::Init(name, style, flags, state, w, h, d);
    Screens::PostSetUp(*this, { { Ui::MsgType::InitialFocus } });
}

bool HighScoreNameFrame::OnMsg(Ui::Widget* const origin, const Ui::MsgRef& msg)
{
    if (theGame != nullptr) {
        // This message does the page's whole reset, not just the focus. Cursor, name buffer and
        // length are cleared before the highlight and titles are drawn from them.
        if (msg->GetType() == Ui::MsgType::InitialFocus) {
            Screens::Focus(*GetManager(), std::string(OPTIONS) + "A");
            theGame->myMenuContext = NAME_PAGE;
            theGame->myCursor = 0;
            theGame->myPreviousCursor = 0;
            std::memset(theGame->myEnteredName, 0, sizeof(theGame->myEnteredName));
            myLength = 0;
            UpdateKeyHighlight();
            ShowTitles();
        } else if (msg->GetType() == Ui::MsgType::KeyDown) {
            OnKey(msg->GetArg1().myInt);
        }
    }
    return Frame::OnMsg(origin, msg);
}

// The story has its one player; an adventure's score pass has counted on to the player whose
// name is entered.
void HighScoreNameFrame::ShowTitles()
{
    const Game& game = *theGame;
    // The head-to-head flag counts only outside the story, so a value left in it does not alter
    // the story's titles.
    const bool headToHead = game.myPlayMode != 0 && game.myHeadToHead != 0;
    const std::string options = OPTIONS;
    Screens::SetText(*GetManager(), options + "titleMsg1",
        headToHead ? std::string() : (game.myPlayMode == 0 ? "Story" : "Adventure"));
    Screens::SetText(*GetManager(), options + "titleHeading",
        Heading(game.myDifficulty, game.myNewScore, headToHead, game.myPlayMode == 0 ? 1 : game.myScoreEntryPlayer));
}

// Keys that type a character are dealt with first and return; the switch sees only the editing and
// cursor keys. Needs theGame, which OnMsg has checked.
void HighScoreNameFrame::OnKey(const int32_t code)
{
    Game& game = *theGame;
    if (const std::string key = KeyOfCode(code); !key.empty()) {
        TypeKey(key);
        return;
    }
    switch (code) {
    case KEY_BACKSPACE:
        if (myLength > 0)
            DeleteLast();
        break;
    case KEY_RETURN:
        // Positions 0 to 39 type their character and 40 deletes. Return on 41 does nothing here.
        if (game.myCursor >= 0 && game.myCursor < DELETE_KEY && myLength < MAX_LENGTH)
            TypeCursorKey();
        else if (game.myCursor == DELETE_KEY && myLength > 0)
            DeleteLast();
        // Also catches Return on a character key when the name is already full: nothing is typed,
        // and the cursor goes to the end key.
        if (myLength == MAX_LENGTH)
            MoveCursor(END_KEY);
        break;
    case KEY_UP: MoveCursor(Up(game.myCursor)); break;
    case KEY_DOWN: MoveCursor(Down(game.myCursor)); break;
    // Left and right run through the grid as one line, passing from one row to the next, and stop
    // at 0 and 41 without wrapping.
    case KEY_LEFT: MoveCursor(std::max(game.myCursor - 1, 0)); break;
    case KEY_RIGHT: MoveCursor(std::min(game.myCursor + 1, END_KEY)); break;
    default: break;
    }
}

void HighScoreNameFrame::MoveCursor(const int32_t position)
{
    theGame->myCursor = position;
    UpdateKeyHighlight();
}

void HighScoreNameFrame::UpdateKeyHighlight()
{
    Ui::Manager& manager = *GetManager();
    const std::string options = OPTIONS;
    // Plain first, marked second: when both cursors are the same, as after the reset, the key must
    // end up marked. A widget that is not found, or is no Static, is passed over.
    if (auto* const old = dynamic_cast<Ui::Static*>(manager.FindWidget(options + KeyName(theGame->myPreviousCursor))))
        old->SetTextAttribute(KeyStyle(false), 0);
    if (auto* const now = dynamic_cast<Ui::Static*>(manager.FindWidget(options + KeyName(theGame->myCursor))))
        now->SetTextAttribute(KeyStyle(true), 0);
    theGame->myPreviousCursor = theGame->myCursor;
}

// Moves the grid cursor to the typed key first, because TypeCursorKey takes its character from the
// key under the cursor. When the name is full nothing is added, and the cursor still goes to the
// end key.
void HighScoreNameFrame::TypeKey(const std::string& keyName)
{
    if (const int32_t position = KeyPosition(keyName); position >= 0)
        theGame->myCursor = position;
    if (myLength < MAX_LENGTH)
        TypeCursorKey();
    if (myLength == MAX_LENGTH)
        theGame->myCursor = END_KEY;
    UpdateKeyHighlight();
}

void HighScoreNameFrame::TypeCursorKey()
{
    // The name buffer holds nine characters and the nul.
    if (myLength >= MAX_LENGTH)
        return;
    // The character comes from the text shown on the key, not from the key's name: "num3" is a
    // name, and what counts is the first character of that widget's text. The space key shows a
    // word, so it is translated.
    std::string text = Screens::GetText(*GetManager(), std::string(OPTIONS) + KeyName(theGame->myCursor));
    if (text == "Spc")
        text = " ";
    theGame->myEnteredName[myLength] = text.empty() ? '\0' : text[0];
    // Ends the name after each character, so the buffer reads as a complete string at any moment.
    theGame->myEnteredName[myLength + 1] = '\0';
    ++myLength;
    ShowName();
    if (myLength == MAX_LENGTH)
        MoveCursor(END_KEY);
}

// Shared by Backspace and the grid's delete key. It leaves the cursor on the delete key, so Return
// pressed next removes another character.
void HighScoreNameFrame::DeleteLast()
{
    if (myLength <= 0)
        return;
    --myLength;
    theGame->myEnteredName[myLength] = '\0';
    ShowName();
    MoveCursor(DELETE_KEY);
}

// Writes all nine places each time, one widget per character from "name1" to "name9". Places past
// myLength get an empty text, which is what makes a deleted character disappear.
void HighScoreNameFrame::ShowName()
{
    for (int32_t position = 1; position <= MAX_LENGTH; ++position) {
        const std::string path = std::string(OPTIONS) + "name" + std::to_string(position);
        const char character = theGame->myEnteredName[position - 1];
        Screens::SetText(*GetManager(), path, position <= myLength ? std::string(1, character) : std::string());
    }
}
