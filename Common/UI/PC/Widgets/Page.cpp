// Editable text pages: the cursor and its line kept in view, typing, splitting and joining
// paragraphs, the editing keys and the attached slider.
#include "Common/UI/PC/Widgets/Page.h"

#include "Common/UI/PC/AnimTextVisual.h"
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/TextStyle.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/Widgets/SliderBar.h"

#include <algorithm>

namespace Ui {

namespace {

// Edits text held as a list of paragraphs, with a cursor given by a paragraph number and an index
// from 0, before the first character, to the paragraph's length, behind the last. OnMsg sends key
// presses to HandleKey and typed characters to InsertChar, which change the paragraphs and move
// the cursor. The layout is then redone, the slider updated and the cursor placed, scrolling if
// its line is out of view. HasCursor guards the editing steps, since a page may have no
// paragraphs. The parent's navigation switch tells whether typing is in progress.
const TypeOf<Page> thePageType("Page", 6);

constexpr uint8_t CHAR_BACKSPACE = 8;
constexpr uint8_t CHAR_RETURN = 13;
constexpr int32_t SOUND_PRESS = 0;
constexpr int32_t SOUND_RELEASE = 1;
constexpr float EDIT_VOLUME = 0.5f;
// Half the cursor's blink cycle: long enough that it stays lit.
constexpr uint32_t CURSOR_BLINK = 1193180;

} // namespace

const RtType& Page::TheType() { return thePageType; }

Page::Page(Manager* const manager)
    : Static(manager)
{
}

const RtType& Page::GetType() const { return thePageType; }

void Page::ReadFromFile(UiFile& file)
{
    auto* const style = static_cast<StaticStyle*>(file.ReadStyleRef(STYLE_STATIC));
    const std::string name = file.ReadName();
    const uint32_t flags = file.ReadFlags(UiFile::FLAGS_EDIT);
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    std::string text;
    file.ReadSizeAndText(w, h, d, text);
    SliderBar* bar = nullptr;
    Os::Parser::Token token;
    // The slider is optional. The cast gives null for an item of another type, and the token is
    // then put back, as is one that is not a word.
    if (file.GetToken(token, false)) {
        // Only a slider of this block is taken; any other word is the next item's.
        if (token.GetType() == Os::Parser::Token::WORD)
            bar = dynamic_cast<SliderBar*>(file.FindInBlock(token.Text()));
        if (!bar)
            file.PushBack(token);
    }
    Init(name, style, flags, w, h, d, text, bar);
}

// Static::Init comes first because the cursor is set from the paragraphs it leaves behind. The
// cursor starts behind the last character, or at 0, 0 when there are no paragraphs.
void Page::Init(const std::string& name, StaticStyle* const style, const uint32_t flags, const float w,
    const float h, const float d, const std::string& text, SliderBar* const scrollBar)
{
    Static::Init(name, style, flags, w, h, d, text);
    myScrollBar = scrollBar ? ObjHandleRef(scrollBar->GetHandle()) : ObjHandleRef();
    myCursorParagraph = GetParagraphs().empty() ? 0 : GetParagraphs().size() - 1;
    myCursorIndex = GetParagraphs().empty() ? 0 : LengthOf(myCursorParagraph);
    if (AnimTextVisual* const visual = GetTextVisual()) {
        visual->SetCursorGlyph(myOverwrite ? CURSOR_OVERWRITE : CURSOR_INSERT);
        visual->SetBlinkPeriod(CURSOR_BLINK);
        if (StaticStyle* const style = GetStyle()) {
            const TextStyle& text = *style->GetTextStyle();
            visual->SetCursorColours({ text.GetTop(), text.GetTop(), text.GetBottom(), text.GetBottom() });
        }
    }
    UpdateScrollBar();
    PlaceCursor(true);
}

void Page::ShowTextCursor()
{
    // The focus may reach a page that cannot be edited; its cursor stays hidden.
    if (AnimTextVisual* const visual = GetTextVisual())
        visual->SetCursorVisible(HasFlags(ENABLE_EDIT));
}

void Page::HideTextCursor()
{
    if (AnimTextVisual* const visual = GetTextVisual())
        visual->SetCursorVisible(false);
}

SliderBar* Page::GetScrollBar() const
{
    return myScrollBar && myScrollBar->GetObject() ? static_cast<SliderBar*>(myScrollBar->GetObject()) : nullptr;
}

// The slider's value runs against the scroll: a scroll fraction of 0.25 gives 0.75. Edit::OnMsg
// makes the reverse conversion, so the two must agree.
void Page::UpdateScrollBar()
{
    SliderBar* const bar = GetScrollBar();
    if (!bar)
        return;
    bar->SetThumbSize(GetVisibleFraction());
    bar->SliderBar::SetValue(1.0f - GetScrollFraction());
}

// Works in lines relative to the view, where 0 is the first visible line. Without scroll it only
// shows or hides the cursor. With scroll it moves the text until the cursor's line is inside the
// view, then sets the position.
void Page::PlaceCursor(const bool scroll)
{
    AnimTextVisual* const visual = GetTextVisual();
    if (!HasFlags(ENABLE_EDIT) || !visual || !HasCursor())
        return;
    int32_t line = 0;
    int32_t column = 0;
    visual->LocateCharacter(CursorPg(), myCursorIndex, line, column);
    // LocateCharacter counts from the start of the paragraph; the paragraph's offset turns that
    // into a line of the view.
    line += CursorPg().myLineOffset;
    const int32_t visible = int32_t(GetVisibleLines());
    if (!scroll) {
        visual->SetCursorVisible(line >= 0 && line < visible);
        return;
    }
    if (line < 0) {
        // Each pass scrolls one line and corrects the number to match: line -2 takes two passes
        // and ends at 0.
        for (; line < 0; ++line)
            ScrollUp();
        UpdateScrollBar();
        visual->SetCursorVisible(true);
    } else if (line >= visible) {
        for (; line >= visible && line > 0; --line)
            ScrollDown();
        UpdateScrollBar();
        visual->SetCursorVisible(true);
    }
    // If the line was already in view, only the position is set, so a cursor hidden by a lost
    // focus stays hidden.
    visual->SetCursorPosition(line, column);
}

void Page::AppendText(const std::string& text, const int32_t attribute)
{
    if (!GetTextVisual())
        return;
    Static::AppendText(text, attribute);
    UpdateScrollBar();
    myCursorParagraph = GetParagraphs().size() - 1;
    const uint32_t length = LengthOf(myCursorParagraph);
    // A last paragraph of 5 characters gives index 4, in front of its last character, and an empty
    // one gives 0. Init differs: it puts the cursor behind the last character.
    myCursorIndex = length > 0 ? length - 1 : 0;
    PlaceCursor(true);
}

void Page::ClearText()
{
    Static::ClearText();
    UpdateScrollBar();
    myCursorParagraph = 0;
    myCursorIndex = 0;
    PlaceCursor(true);
}

// The cursor keeps its place in the text, even if its line scrolls out of view.
void Page::SetScrollFraction(const float fraction)
{
    Static::SetScrollFraction(fraction);
    UpdateScrollBar();
}

void Page::SetTextArea(const float width, const float height)
{
    AnimTextVisual* const visual = GetTextVisual();
    if (!visual)
        return;
    // A width or height of zero or less leaves that dimension as it is.
    if (width > 0.0f)
        visual->SetWidth(width);
    if (height > 0.0f)
        visual->SetHeight(height);
    Relayout();
}

// Needs a paragraph after first. The text is appended before the erase, which destroys the
// paragraph it comes from; references to that paragraph are invalid afterwards.
void Page::JoinNext(const size_t first)
{
    std::vector<std::unique_ptr<Pg>>& paragraphs = Paragraphs();
    paragraphs[first]->AppendParagraph(*paragraphs[first + 1]);
    paragraphs.erase(paragraphs.begin() + std::ptrdiff_t(first + 1));
}

void Page::InsertChar(const uint8_t character, const bool modifier)
{
    if (!HasCursor())
        return;
    Compound* const parent = GetParent();
    int32_t sound = SOUND_RELEASE;
    if (character == CHAR_RETURN && modifier) {
        std::vector<std::unique_ptr<Pg>>& paragraphs = Paragraphs();
        // This reference survives the insert below, because the vector holds pointers and moving
        // them leaves the paragraphs where they are.
        Pg& old = CursorPg();
        std::unique_ptr<Pg> tail = MakeParagraph();
        tail->myAlignment = old.myAlignment;
        tail->myLineOffset = old.myLineOffset;
        // The tail is copied before it is cut off. Splitting "hello" at index 2 leaves "he" and a
        // new paragraph "llo", with the cursor at the start of the new one.
        tail->myPairs.assign(old.myPairs.begin() + myCursorIndex, old.myPairs.end());
        old.myPairs.erase(old.myPairs.begin() + myCursorIndex, old.myPairs.end());
        paragraphs.insert(paragraphs.begin() + std::ptrdiff_t(myCursorParagraph + 1), std::move(tail));
        ++myCursorParagraph;
        myCursorIndex = 0;
    } else if (character == CHAR_RETURN) {
        sound = SOUND_PRESS;
        if (parent && !parent->IsNavigationEnabled()) {
            // Navigation has to be on before the message is handled, because an Edit passes it
            // outwards only then. If it was on already, Return just plays its sound.
            parent->SetNavigationEnabled(1);
            parent->PostMsg(MakeMsg(parent->HasFlags(LEFT_RIGHT) ? NavigateRight : NavigateDown, nullptr), 0);
        }
    } else {
        if (parent)
            parent->SetNavigationEnabled(0);
        Type(character);
    }
    PlayStyleSound(sound, EDIT_VOLUME);
    // The order matters: the slider and the cursor line are worked out from the new layout.
    Relayout();
    UpdateScrollBar();
    PlaceCursor(true);
}

void Page::Type(const uint8_t character)
{
    Vandrel::TextPairs& pairs = CursorPg().myPairs;
    if (character == CHAR_BACKSPACE) {
        if (myCursorIndex > 0) {
            pairs.erase(pairs.begin() + (myCursorIndex - 1));
            --myCursorIndex;
        } else if (myCursorParagraph > 0) {
            --myCursorParagraph;
            // The length is taken before the join, so the cursor lands on the seam: "ab" joined
            // with "cd" leaves it at 2 in "abcd". At the very start of the text Backspace does
            // nothing.
            myCursorIndex = LengthOf(myCursorParagraph);
            JoinNext(myCursorParagraph);
        }
        return;
    }
    int32_t attribute = 0;
    // The new character takes the attribute of the one at the cursor, at the end that of the last
    // one, and in an empty paragraph 0. It is read before the overwrite erases that character.
    if (myCursorIndex < pairs.size())
        attribute = pairs[myCursorIndex].myAttribute;
    else if (!pairs.empty())
        attribute = pairs.back().myAttribute;
    // Overwriting is an erase followed by an insert: "cat" with the cursor at 1 and u typed
    // becomes "cut", cursor at 2. At the paragraph's end there is nothing to erase and the text
    // grows.
    if (myOverwrite && myCursorIndex < pairs.size())
        pairs.erase(pairs.begin() + myCursorIndex);
    CursorPg().Insert(myCursorIndex, std::string(1, char(character)), attribute);
    ++myCursorIndex;
}

// From a paragraph's start the cursor steps behind the last character of the one before;
// CursorRight crosses the same border the other way.
void Page::CursorLeft()
{
    if (!HasCursor())
        return;
    if (myCursorIndex > 0) {
        --myCursorIndex;
    } else if (myCursorParagraph > 0) {
        --myCursorParagraph;
        myCursorIndex = LengthOf(myCursorParagraph);
    }
    PlaceCursor(true);
}

void Page::CursorRight()
{
    if (!HasCursor())
        return;
    if (myCursorIndex < LengthOf(myCursorParagraph)) {
        ++myCursorIndex;
    } else if (myCursorParagraph + 1 < GetParagraphs().size()) {
        ++myCursorParagraph;
        myCursorIndex = 0;
    }
    PlaceCursor(true);
}

// The cursor stays where it is in both cases, as text is only taken from behind it. At a
// paragraph's end the next one is joined on; at the end of the last there is nothing to delete.
void Page::DeleteForward()
{
    if (!HasCursor())
        return;
    Vandrel::TextPairs& pairs = CursorPg().myPairs;
    if (myCursorIndex >= pairs.size()) {
        if (myCursorParagraph + 1 < GetParagraphs().size())
            JoinNext(myCursorParagraph);
    } else {
        pairs.erase(pairs.begin() + myCursorIndex);
    }
    Relayout();
    UpdateScrollBar();
}

void Page::PreviousParagraph()
{
    if (!HasCursor())
        return;
    if (myCursorParagraph == 0) {
        myCursorIndex = 0;
    } else {
        --myCursorParagraph;
        // Keeps the index if it fits: from index 10 into a paragraph of 4 characters it becomes 4.
        myCursorIndex = std::min(myCursorIndex, LengthOf(myCursorParagraph));
    }
    Relayout();
    PlaceCursor(true);
    UpdateScrollBar();
}

void Page::NextParagraph()
{
    if (!HasCursor())
        return;
    // HasCursor has shown that there is at least one paragraph, so the subtraction cannot wrap. In
    // the last paragraph the cursor just goes to its end.
    myCursorParagraph = std::min(myCursorParagraph + 1, GetParagraphs().size() - 1);
    myCursorIndex = LengthOf(myCursorParagraph);
    Relayout();
    PlaceCursor(true);
    UpdateScrollBar();
}

// Returns whether the key was used. Home, End and the page keys are answered on any page, the rest
// only when editing is enabled; up and down are left to the caller.
bool Page::HandleKey(const int32_t key)
{
    switch (key) {
    case KEY_HOME:
    case KEY_END:
        if (HasCursor())
            myCursorIndex = key == KEY_HOME ? 0 : LengthOf(myCursorParagraph);
        PlaceCursor(true);
        UpdateScrollBar();
        return true;
    case KEY_PAGE_UP:
        PreviousParagraph();
        return true;
    case KEY_PAGE_DOWN:
        NextParagraph();
        return true;
    default:
        break;
    }
    if (!HasFlags(ENABLE_EDIT))
        return false;
    switch (key) {
    case KEY_LEFT:
        CursorLeft();
        return true;
    case KEY_RIGHT:
        CursorRight();
        return true;
    case KEY_INSERT:
        myOverwrite = !myOverwrite;
        if (AnimTextVisual* const visual = GetTextVisual())
            visual->SetCursorGlyph(myOverwrite ? CURSOR_OVERWRITE : CURSOR_INSERT);
        return true;
    case KEY_DELETE:
        DeleteForward();
        return true;
    default:
        return false;
    }
}

bool Page::OnMsg(Widget* const origin, const MsgRef& msg)
{
    const int32_t type = msg->GetType();
    // Keys come before the edit test, since some work without editing. An unused key goes on to
    // Static.
    if (type == KeyDown && HandleKey(msg->GetArg1().myInt))
        return true;
    if (!HasFlags(ENABLE_EDIT))
        return Static::OnMsg(origin, msg);
    Compound* const parent = GetParent();
    switch (type) {
    case Press1:
    case Press2:
        // While typing is in progress, presses are consumed here instead of going on to Static.
        if (parent && !parent->IsNavigationEnabled())
            return true;
        break;
    case FocusGained:
        ShowTextCursor();
        // The page is only a part of its parent, so the parent is what gets selected one level up.
        if (parent && parent->GetParent())
            parent->GetParent()->Select(parent);
        return true;
    case FocusLost:
        HideTextCursor();
        return true;
    case Char:
        // Only the low eight bits of the first argument are kept as the character; the second
        // tells whether Return splits the paragraph.
        InsertChar(uint8_t(msg->GetArg1().myInt), msg->GetArg2().AsFlag());
        return true;
    default:
        break;
    }
    return Static::OnMsg(origin, msg);
}

} // namespace Ui
