// The keyboard driver: the repeat rule, the event queue and the messages it becomes.
#include "Common/UI/PC/Keyboard.h"

#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Manager.h"
#include "Platform/DInput8/DInput8Types.h"
#include "Platform/Win32/WinTime.h"
#include "Technology/Code/Input/win32/Manager.h"

namespace Ui {

namespace {

// Key codes of the keys with actions.
constexpr uint32_t KEY_RETURN = 28;
constexpr uint32_t KEY_UP = 200;
constexpr uint32_t KEY_LEFT = 203;
constexpr uint32_t KEY_RIGHT = 205;
constexpr uint32_t KEY_DOWN = 208;

} // namespace

Keyboard::Keyboard()
    : KeyboardNotifier(true)
{
    Input::KeyTable& table = GetKeyTable();
    // The arrows' actions must stay consecutive, because DispatchAction turns them into an array
    // index.
    table[KEY_LEFT] = ACTION_LEFT;
    table[KEY_RIGHT] = ACTION_RIGHT;
    table[KEY_UP] = ACTION_UP;
    table[KEY_DOWN] = ACTION_DOWN;
    table[KEY_RETURN] = ACTION_RETURN;
}

Keyboard::~Keyboard()
{
    Detach();
    ClearEvents();
}

// Here time is how long the key has been held, not a clock reading. Later notifications move only
// myLastTime, so its distance from myLastFire grows until ShouldFire finds a repeat due.
void Keyboard::UpdateState(KeyState& state, const int32_t action, const uint32_t time)
{
    if (state.myDown) {
        // A notification no newer than the last one seen changes nothing.
        if (time <= state.myLastTime)
            return;
        state.myLastTime = time;
    } else {
        // Equal times mark a fresh press, which ShouldFire lets through without an interval test.
        state.myLastFire = state.myLastTime = time;
        state.myDown = 1;
        state.myRepeating = 0;
    }
    state.myAction = action;
    state.myIdle = 0;
}

// A press fires at once at 0 ms. A notification at 250 is too early, one at 260 fires and starts
// repeating, 400 is too early again (140 ms since the last firing) and 411 fires.
bool Keyboard::ShouldFire(const uint32_t key)
{
    KeyState& state = myPressStates[key];
    if (!state.myDown || state.myIdle)
        return false;
    if (state.myLastTime != state.myLastFire) {
        const uint32_t held = state.myLastTime - state.myLastFire;
        if (!state.myRepeating) {
            if (held < FIRST_REPEAT_MS)
                return false;
            state.myRepeating = 1;
        } else if (held < NEXT_REPEAT_MS) {
            return false;
        }
    }
    state.myLastFire = state.myLastTime;
    return true;
}

// The signed difference of tick counts keeps the page test right when the counter wraps: a press
// at 0xFFFFFFF0 and a page opened at 0x10 differ by -32, so the press came before the page.
void Keyboard::OnDeviceData(const Input::Record& record, const uint32_t heldMs)
{
    const uint32_t key = record.myOffset;
    if (key >= myHeld.size())
        return KeyboardNotifier::OnDeviceData(record, heldMs);
    const bool down = (record.myData & Platform::DInput8::KEY_DOWN) != 0;
    // Further down records of a held key keep the first press time; otherwise a key held across a
    // page change would look newly pressed.
    if (down && !myHeld.test(key)) {
        myHeld.set(key);
        myPressedAt[key] = record.myTimeStamp;
    }
    // At or before: the press that opened the page came in the same millisecond.
    const bool beforePage = myHeld.test(key) && static_cast<int32_t>(myPressedAt[key] - myPageOpened.load()) <= 0;
    // Cleared only after the page test, which needs the held bit to judge a release by its own
    // press.
    if (!down)
        myHeld.reset(key);
    if (!beforePage)
        return KeyboardNotifier::OnDeviceData(record, heldMs);
    // KeyUp is not reached for this release, so the key's states are reset here in its place.
    if (!down) {
        myPressStates[key] = KeyState {};
        myReleaseStates[key] = KeyState {};
    }
}

void Keyboard::NotePageOpened()
{
    // Stored before the queue is emptied. The other way round, an old key's event arriving between
    // the two steps would pass the test and stay queued.
    myPageOpened = Platform::Win32::GetTickCount();
    ClearEvents();
}

void Keyboard::KeyDown(const uint32_t key, const int32_t action, const uint32_t heldMs)
{
    UpdateState(myPressStates[key], action, heldMs);
    if (!ShouldFire(key))
        return;
    Queue(KeyEvent { KeyEvent::PRESS, int32_t(key), action, 0, 0 });
    // Waits for the next notification.
    myPressStates[key].myIdle = 1;
}

void Keyboard::KeyUp(const uint32_t key, const int32_t action, const uint32_t heldMs)
{
    KeyState& release = myReleaseStates[key];
    UpdateState(release, action, heldMs);
    if (action == ACTION_RETURN && release.myDown && !release.myIdle)
        Queue(KeyEvent { KeyEvent::RELEASE, int32_t(key), action, 0, 0 });
    // With both states back at their defaults, the next press fires at once instead of waiting for
    // a repeat interval.
    release = KeyState {};
    myPressStates[key] = KeyState {};
}

void Keyboard::KeyChar(const char character)
{
    // The cast keeps characters above 127 positive: a signed char of -28 is stored as 228. Shift
    // is read now and travels with the event.
    Queue(KeyEvent { KeyEvent::CHARACTER, uint8_t(character), 0, uint8_t(character), uint8_t(IsShiftHeld() ? 1 : 0) });
}

void Keyboard::AttachDevice(Manager* const manager)
{
    Detach();
    myManager = manager;
    Input::Manager* const input = manager ? manager->GetInputManager() : nullptr;
    if (input)
        input->GetKeyboard()->AddNotifier(this);
}

void Keyboard::Queue(const KeyEvent& event)
{
    {
        const std::lock_guard<std::mutex> hold(myEventLock);
        myEvents.push_back(event);
    }
    myEventQueued.notify_all();
}

void Keyboard::ProcessEvents()
{
    std::vector<KeyEvent> events;
    {
        const std::lock_guard<std::mutex> hold(myEventLock);
        // Taken out under the lock and dispatched without it, so the device thread can go on
        // queueing; what it adds meanwhile waits for the next call.
        events.swap(myEvents);
    }
    for (const KeyEvent& event : events) {
        if (event.myKind == KeyEvent::PRESS)
            DispatchAction(event.myKey, event.myAction);
        else if (event.myKind == KeyEvent::RELEASE)
            DispatchRelease();
        else
            DispatchChar(event.myCharacter, event.myShift);
    }
}

void Keyboard::ClearEvents()
{
    const std::lock_guard<std::mutex> hold(myEventLock);
    myEvents.clear();
}

bool Keyboard::WaitForEvents(const size_t count, const std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> hold(myEventLock);
    // The condition is tested under the lock before waiting and after each wakeup, so events
    // already queued answer at once.
    return myEventQueued.wait_for(hold, limit, [&] { return myEvents.size() >= count; });
}

bool Keyboard::IsShiftHeld() const
{
    if (!GetDevice())
        return false;
    const Input::KeyBits keys = GetDeviceKeys();
    return keys.test(KEY_LEFT_SHIFT) || keys.test(KEY_RIGHT_SHIFT);
}

void Keyboard::DispatchAction(const int32_t key, const int32_t action)
{
    PostToFocus(MsgType::KeyDown, key, 0);
    if (action >= ACTION_LEFT && action <= ACTION_DOWN) {
        // In the order of the action numbers: ACTION_UP is 3, giving index 2 and NavigateUp.
        static constexpr int32_t navigation[] = { NavigateLeft, NavigateRight, NavigateUp, NavigateDown };
        if (myManager && myManager->GetFocus())
            PostToFocusParent(navigation[action - ACTION_LEFT], 0, 0);
        else
            PostToRoot(FocusSomething, 0, 0);
    } else if (action == ACTION_RETURN) {
        // Shift is read at dispatch here, unlike for characters.
        PostToFocus(IsShiftHeld() ? Press2 : Press1, 0, 0);
    }
}

void Keyboard::DispatchRelease() { PostToFocus(IsShiftHeld() ? Release2 : Release1, 0, 0); }

void Keyboard::DispatchChar(const uint8_t character, const uint8_t shift) { PostToFocus(Char, character, shift); }

void Keyboard::PostToRoot(const int32_t type, const int32_t first, const int32_t second)
{
    if (Compound* const root = myManager ? myManager->GetRoot() : nullptr)
        root->PostMsg(MakeMsg(type, nullptr, first, second), 0);
}

// Events carry no target: the message goes to whichever widget has the focus at dispatch.
void Keyboard::PostToFocus(const int32_t type, const int32_t first, const int32_t second)
{
    if (Widget* const focus = myManager ? myManager->GetFocus() : nullptr)
        focus->PostMsg(MakeMsg(type, nullptr, first, second), 0);
}

void Keyboard::PostToFocusParent(const int32_t type, const int32_t first, const int32_t second)
{
    Widget* const focus = myManager ? myManager->GetFocus() : nullptr;
    if (Compound* const parent = focus ? focus->GetParent() : nullptr)
        parent->PostMsg(MakeMsg(type, nullptr, first, second), 0);
}

} // namespace Ui
