// Buttons: their headers, the press and release rules of each kind, the cycling texts and the
// radio group.
#include "Common/UI/PC/Widgets/Buttons.h"

#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/UiFile.h"

#include <algorithm>

namespace Ui {

namespace {

// Turns pointer messages into button state, style frames and sounds. Each OnMsg first swallows
// everything while the button is disabled, then applies its own rule and, unless that rule
// consumes the message, hands it to the base class, so Static sees only what got through. A press
// and its release arrive as separate messages, so whatever has to outlive one of them is kept in a
// member flag. MultiButton puts its text handling in front of PushButton's rules, while
// RadioButton goes through its parent's depth list to change its neighbours. The type objects
// below serve as identities compared by address.
const TypeOf<PushButton> thePushButtonType("PushButton", 7);
const TypeOf<RadioButton> theRadioButtonType("RadioButton", 8);
const TypeOf<CheckBox> theCheckBoxType("CheckBox", 9);
const TypeOf<MultiButton> theMultiButtonType("MultiButton", 10);

// Every button sound plays at this volume.
constexpr float BUTTON_VOLUME = 0.5f;
// The style's sounds by role, and its frames.
constexpr int32_t SOUND_PRESS = 0;
constexpr int32_t SOUND_RELEASE = 1;
constexpr int32_t SOUND_ENTER = 2;
constexpr int32_t FRAME_REST = 0;
constexpr int32_t FRAME_PRESSED = 1;
constexpr int32_t FRAME_CHECKED = 2;
// Each frame change shows its frame this many more times.
constexpr int32_t FRAME_REPEATS = 2;

// Both ends count as drags, so this relies on no other message type being numbered between
// DragStart and Drag2End.
bool IsDrag(const int32_t type) { return type >= DragStart && type <= Drag2End; }

} // namespace

// The whole header is read before Init runs. Init is virtual, so an override in a derived button
// receives the values read here.
void Button::ReadFromFile(UiFile& file)
{
    std::string name;
    StaticStyle* style = nullptr;
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    std::string text;
    file.ReadButtonHeader(name, style, w, h, d, text);
    Init(name, style, w, h, d, text);
}

void Button::Init(const std::string& name, StaticStyle* const style, const float w, const float h, const float d,
    const std::string& text)
{
    Static::Init(name, style, ALLOW_SELECT, w, h, d, text);
}

const RtType& PushButton::TheType() { return thePushButtonType; }

PushButton::PushButton(Manager* const manager)
    : Button(manager)
{
}

const RtType& PushButton::GetType() const { return thePushButtonType; }

// myPressed pairs a press with its end: an accepted press sets it, and a release or the pointer
// leaving clears it, whichever comes first. When the pointer leaves during a press, the button
// goes back to rest at once and the later release finds the flag clear and stops here.
bool PushButton::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (GetState() == STATE_DISABLED)
        return true;
    switch (msg->GetType()) {
    case Press1:
        // A press that comes while frames are still queued is dropped, so quick clicks cannot pile
        // up animations. Its release is swallowed as well, because myPressed was not set.
        if (myPressed || GetQueuedFrameCount() > 0)
            return true;
        myPressed = true;
        StartVisualAnim(FRAME_PRESSED, FRAME_REPEATS);
        PlayStyleSound(SOUND_PRESS, BUTTON_VOLUME);
        break;
    case Release1:
    case PointerLeave:
        if (!myPressed)
            return true;
        myPressed = false;
        StartVisualAnim(FRAME_REST, FRAME_REPEATS);
        PlayStyleSound(SOUND_RELEASE, BUTTON_VOLUME);
        break;
    case PointerEnter:
        PlayStyleSound(SOUND_ENTER, BUTTON_VOLUME);
        break;
    default:
        break;
    }
    return Static::OnMsg(origin, msg);
}

const RtType& MultiButton::TheType() { return theMultiButtonType; }

MultiButton::MultiButton(Manager* const manager)
    : PushButton(manager)
{
}

const RtType& MultiButton::GetType() const { return theMultiButtonType; }

// The header's text becomes entry 0 even when it is empty, so the list has at least one entry
// after a read. A header text A followed by the strings B and C gives A, B, C.
void MultiButton::ReadFromFile(UiFile& file)
{
    PushButton::ReadFromFile(file);
    myTexts.clear();
    myTexts.emplace_back();
    GetText(myTexts.back());
    Os::Parser::Token token;
    while (file.GetToken(token, false)) {
        if (token.GetType() != Os::Parser::Token::STRING) {
            // The token that ends the list belongs to whatever is read next.
            file.PushBack(token);
            break;
        }
        myTexts.push_back(token.Text());
    }
}

// Needs myCurrent to be below the number of texts; both callers take the modulo first.
void MultiButton::ShowCurrent()
{
    ClearText();
    AppendText(myTexts[myCurrent], 0);
}

// The equality test uses the index before it is wrapped. With three texts and entry 1 shown, index
// 5 selects 5 % 3 = 2, while index 4 wraps to 1 and shows the same text again.
void MultiButton::SetIndex(const uint32_t index)
{
    // Without texts there is nothing to show and no modulo to take.
    if (myTexts.empty() || index == myCurrent)
        return;
    myCurrent = index % uint32_t(myTexts.size());
    ShowCurrent();
}

// The text step runs before PushButton's rules, so when a release is passed on to Static, GetIndex
// already gives the new entry.
bool MultiButton::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (GetState() == STATE_DISABLED)
        return true;
    switch (msg->GetType()) {
    case Press1:
        PlayStyleSound(SOUND_PRESS, BUTTON_VOLUME);
        break;
    case Release1:
        if (!myTexts.empty()) {
            // With three texts the index runs 0, 1, 2 and then (2 + 1) % 3 = 0.
            myCurrent = (myCurrent + 1) % uint32_t(myTexts.size());
            ShowCurrent();
        }
        PlayStyleSound(SOUND_RELEASE, BUTTON_VOLUME);
        break;
    case PointerEnter:
        PlayStyleSound(SOUND_ENTER, BUTTON_VOLUME);
        break;
    default:
        break;
    }
    return PushButton::OnMsg(origin, msg);
}

const RtType& RadioButton::TheType() { return theRadioButtonType; }

RadioButton::RadioButton(Manager* const manager)
    : Button(manager)
{
}

const RtType& RadioButton::GetType() const { return theRadioButtonType; }

// Remembers only whether it is checked, not whether it was pressed. Once checked, further presses
// and releases change nothing here and simply go on to Static, while drags stop here.
bool RadioButton::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (GetState() == STATE_DISABLED)
        return true;
    const int32_t type = msg->GetType();
    if (IsDrag(type))
        return true;
    switch (type) {
    case Press1:
        if (!myChecked && GetQueuedFrameCount() == 0) {
            StartVisualAnim(FRAME_PRESSED, FRAME_REPEATS);
            PlayStyleSound(SOUND_PRESS, BUTTON_VOLUME);
        }
        break;
    case Release1:
        // No frame is started on release: the frame from the press stays as the checked look until
        // a neighbour's UncheckGroup sends this button back to rest.
        if (!myChecked) {
            myChecked = true;
            UncheckGroup();
            PlayStyleSound(SOUND_RELEASE, BUTTON_VOLUME);
        }
        break;
    case PointerEnter:
        PlayStyleSound(SOUND_ENTER, BUTTON_VOLUME);
        break;
    default:
        break;
    }
    return Static::OnMsg(origin, msg);
}

// The group is not stored anywhere; it is the unbroken run of radio buttons around this one in the
// depth list. In the order radio A, radio B, push button, radio C, checking B unchecks A, and the
// push button ends the walk before C. Reordering or inserting children can therefore split or
// merge groups.
void RadioButton::UncheckGroup()
{
    Compound* const parent = GetParent();
    if (!parent)
        return;
    const std::vector<Widget*>& siblings = parent->GetDepthList();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return;
    // Returns whether the walk may go on. A radio button that is already unchecked keeps the run
    // alive without restarting its rest animation.
    const auto uncheck = [](Widget* const sibling) {
        // The address test matches the exact type, which is what makes the static_cast below
        // valid; a class derived from RadioButton with its own type object would end the run.
        if (&sibling->GetType() != &theRadioButtonType)
            return false;
        auto* const radio = static_cast<RadioButton*>(sibling);
        if (radio->myChecked) {
            radio->myChecked = false;
            radio->StartVisualAnim(FRAME_REST, FRAME_REPEATS);
        }
        return true;
    };
    // Both walks start beside this button, so it is not unchecked itself. The backward one tests
    // the entry before its iterator and so stops at begin().
    for (auto at = self + 1; at != siblings.end() && uncheck(*at); ++at) { }
    for (auto at = self; at != siblings.begin() && uncheck(*(at - 1)); --at) { }
}

const RtType& CheckBox::TheType() { return theCheckBoxType; }

CheckBox::CheckBox(Manager* const manager)
    : Button(manager)
{
}

const RtType& CheckBox::GetType() const { return theCheckBoxType; }

// The press frame is only a passing state: myChecked changes on release, which then picks the
// frame to rest on.
bool CheckBox::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (GetState() == STATE_DISABLED)
        return true;
    switch (msg->GetType()) {
    case Press1:
        StartVisualAnim(FRAME_PRESSED, FRAME_REPEATS);
        PlayStyleSound(SOUND_PRESS, BUTTON_VOLUME);
        return true;
    case Release1:
        myChecked = !myChecked;
        StartVisualAnim(myChecked ? FRAME_CHECKED : FRAME_REST, FRAME_REPEATS);
        PlayStyleSound(SOUND_RELEASE, BUTTON_VOLUME);
        return true;
    case PointerEnter:
        PlayStyleSound(SOUND_ENTER, BUTTON_VOLUME);
        break;
    default:
        break;
    }
    return Static::OnMsg(origin, msg);
}

} // namespace Ui
