// The message queue over SDL's events: keys and system keys, the key states they move on,
// characters, focus, sizes that really change, closing and the quit message.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <vector>
#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinMessageQueue.h"

namespace {

namespace Win32 = Platform::Win32;

// The window procedure is a plain function with no fixture to reach, so what it records lives in a
// static that SetUp empties for each test.
std::vector<Win32::Message>& Received()
{
    static std::vector<Win32::Message> theReceived;
    return theReceived;
}

// Static for the same reason as the messages: the hook is a plain function too. SetUp sets it back
// to 0.
int& HookedEvents()
{
    static int theCount = 0;
    return theCount;
}

// Records before it forwards. The default handling of WM_CLOSE destroys the window, which calls
// this procedure again with WM_DESTROY, so recording afterwards would store the two in reverse
// order.
Win32::LRESULT Procedure(const Win32::HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    Received().push_back(Win32::Message{message, wParam, lParam, window});
    return Win32::DefWindowProc(window, message, wParam, lParam);
}

void CountEvent(const SDL_Event&) { ++HookedEvents(); }

class WinMessageQueueTest : public ::testing::Test {
protected:
    // The class must exist before a window can be made of it. The hook goes in last, after the
    // start-up messages are drained, so that the count holds the test's own events alone.
    void SetUp() override
    {
        ASSERT_TRUE(Win32::RegisterClass(Win32::WndClass{0, &Procedure, "QueueTest"}));
        // The frame takes 8 pixels of the width and 27 of the height, which leaves a client area
        // of 320 x 240.
        myWindow = Win32::CreateWindowEx(0, "QueueTest", "Queue", Win32::WS_OVERLAPPED, 0, 0, 328, 267);
        ASSERT_NE(myWindow, nullptr);
        Win32::ShowWindow(myWindow, Win32::SW_SHOW);
        // What the window system says of the new window is not the test's.
        Win32::Message message;
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE)) {
        }
        Received().clear();
        HookedEvents() = 0;
        Win32::SetInputEventHook(&CountEvent);
    }
    // Unhooks before the window goes, so that its end is not counted, and unregisters the class
    // once no window uses it. A test that ends the window itself must set myWindow to null, or it
    // would be destroyed twice.
    void TearDown() override
    {
        Win32::SetInputEventHook(nullptr);
        if (myWindow)
            Win32::DestroyWindow(myWindow);
        Win32::DiscardMessages();
        Win32::UnregisterClass("QueueTest");
    }

    // Queues a key event as SDL would deliver it. The window handle is the SDL window itself, and
    // its id tells the queue which window the message is for. The modifiers are those given here,
    // not those of earlier key events.
    void PushKey(const uint32_t type, const SDL_Scancode scancode, const uint16_t modifiers, const uint8_t repeat = 0) const
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(myWindow));
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    // Queues the bare notice; the window itself is not changed by it, so the queue has to compare
    // the notice with what it knows.
    void PushWindowEvent(const uint8_t what) const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(myWindow));
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    // Every message queued now, taken out.
    static std::vector<Win32::Message> Drain()
    {
        // Messages are taken but not dispatched, so Received() stays as it was. Taking them is
        // also what moves the key states.
        std::vector<Win32::Message> messages;
        Win32::Message message;
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE))
            messages.push_back(message);
        return messages;
    }

    Win32::HWND myWindow = nullptr;
};

// The high bits count from bit 29: 1 for Alt held, 2 for a key that was already down, 4 for a
// release. A plain release is thus 2 + 4 = 6, a release with Alt 7, and a repeated press 2. F10 is
// a system key without Alt, so its press has 0.
TEST_F(WinMessageQueueTest, KeysWithAltAndF10AreSystemKeys)
{
    const struct {
        uint32_t myType;
        SDL_Scancode myScancode;
        uint16_t myModifiers;
        uint8_t myRepeat;
        uint32_t myMessage;
        uintptr_t myKey;
        uint32_t myHighBits; // bits 29 to 31 of lParam
    } cases[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, 0, Win32::WM_KEYDOWN, 'A', 0},
        {SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, 1, Win32::WM_KEYDOWN, 'A', 2},
        {SDL_KEYUP, SDL_SCANCODE_A, KMOD_NONE, 0, Win32::WM_KEYUP, 'A', 6},
        {SDL_KEYDOWN, SDL_SCANCODE_X, KMOD_LALT, 0, Win32::WM_SYSKEYDOWN, 'X', 1},
        {SDL_KEYUP, SDL_SCANCODE_X, KMOD_RALT, 0, Win32::WM_SYSKEYUP, 'X', 7},
        {SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT, 0, Win32::WM_SYSKEYDOWN, Win32::VK_F4, 1},
        {SDL_KEYDOWN, SDL_SCANCODE_F10, KMOD_NONE, 0, Win32::WM_SYSKEYDOWN, Win32::VK_F10, 0},
        {SDL_KEYUP, SDL_SCANCODE_F10, KMOD_NONE, 0, Win32::WM_SYSKEYUP, Win32::VK_F10, 6},
        {SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_NONE, 0, Win32::WM_SYSKEYDOWN, Win32::VK_MENU, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_NONE, 0, Win32::WM_KEYDOWN, Win32::VK_SHIFT, 0},
        {SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_LCTRL, 0, Win32::WM_KEYDOWN, Win32::VK_F12, 0},
    };
    for (const auto& c : cases) {
        PushKey(c.myType, c.myScancode, c.myModifiers, c.myRepeat);
        const std::vector<Win32::Message> messages = Drain();
        // A key gives a single message; its character comes from SDL's text event instead. The
        // assertion also guards the index below.
        ASSERT_EQ(messages.size(), 1u) << c.myScancode;
        EXPECT_EQ(messages[0].myMessage, c.myMessage) << c.myScancode;
        EXPECT_EQ(messages[0].myWParam, c.myKey) << c.myScancode;
        EXPECT_EQ(messages[0].myWindow, myWindow);
        const uint32_t lParam = static_cast<uint32_t>(messages[0].myLParam);
        EXPECT_EQ(lParam & 0xFFFFu, 1u) << "repeat count";
        // Bits 16 to 23 hold the scan code without the 0x80 that marks an extended key.
        EXPECT_EQ((lParam >> 16) & 0xFFu, Win32::ScanCodeOfSdlScancode(c.myScancode) & 0x7Fu) << c.myScancode;
        EXPECT_EQ(lParam >> 29, c.myHighBits) << c.myScancode;
    }
    // The table has eleven rows and each pushes one event, so a new row needs this number raised.
    EXPECT_EQ(HookedEvents(), 11) << "every event reached the input hook";
}

// SDL's own keyboard state never sees an event put into its queue; the key states follow the
// key messages the queue takes, as a Windows thread's do.
TEST_F(WinMessageQueueTest, AKeyIsHeldFromTheTakenPressUntilTheTakenRelease)
{
    // Reads the whole state anew at each call; the high bit of a key's byte means held.
    const auto upHeld = [] {
        uint8_t state[256] = {};
        EXPECT_TRUE(Win32::GetKeyboardState(state));
        return (state[Win32::VK_UP] & 0x80u) != 0;
    };
    const struct {
        uint32_t myType;
        uint8_t myRepeat;
        bool myHeld;
    } steps[] = {
        {SDL_KEYDOWN, 0, true},
        {SDL_KEYDOWN, 1, true},
        {SDL_KEYUP, 0, false},
    };
    // The state must start released, or the first step would prove nothing.
    EXPECT_FALSE(upHeld());
    // A repeated press leaves the key held; it does not toggle it.
    for (const auto& step : steps) {
        PushKey(step.myType, SDL_SCANCODE_UP, KMOD_NONE, step.myRepeat);
        Drain();
        EXPECT_EQ(upHeld(), step.myHeld) << step.myType << " " << int(step.myRepeat);
    }
    // Only a taken event counts.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE);
    // The press is queued but not yet taken, so the key still counts as released.
    EXPECT_FALSE(upHeld());
    Drain();
    EXPECT_TRUE(upHeld());
    // The focus leaving forgets it, and so does the window's end.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_FALSE(upHeld());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE);
    Drain();
    // No drain follows: destroying the window must release the keys at once, without a message
    // being taken.
    Win32::DestroyWindow(myWindow);
    myWindow = nullptr;
    EXPECT_FALSE(upHeld());
}

// SDL gives text as UTF-8, and WM_CHAR carries one decoded character. C3 A9 becomes (0x03 << 6) |
// 0x29 = 0xE9 and E2 82 AC becomes 0x20AC, while FF starts no sequence and is skipped without
// losing the z after it. Eight bytes give four messages.
TEST_F(WinMessageQueueTest, TextBecomesOneCharacterMessagePerCharacter)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(myWindow));
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xFFz", sizeof event.text.text);
    SDL_PushEvent(&event);
    std::vector<uintptr_t> characters;
    for (const Win32::Message& message : Drain()) {
        EXPECT_EQ(message.myMessage, Win32::WM_CHAR);
        characters.push_back(message.myWParam);
    }
    // a, e acute, the euro sign; a malformed byte is passed over.
    EXPECT_EQ(characters, (std::vector<uintptr_t>{'a', 0xE9, 0x20AC, 'z'}));
}

// The rows run in order on one window and build on each other: a second MINIMIZED says nothing
// new, and RESTORED gives a WM_SIZE because the window was minimized before it.
TEST_F(WinMessageQueueTest, FocusActivatesAndSizesComeOnlyWhenTheyChange)
{
    const struct {
        uint8_t myEvent;
        std::vector<std::pair<uint32_t, uintptr_t>> myMessages;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, {{Win32::WM_ACTIVATE, Win32::WA_ACTIVE}, {Win32::WM_SETFOCUS, 0}}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {{Win32::WM_ACTIVATE, Win32::WA_INACTIVE}, {Win32::WM_KILLFOCUS, 0}}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, {}}, // the size it already had
        {SDL_WINDOWEVENT_MINIMIZED, {{Win32::WM_SIZE, Win32::SIZE_MINIMIZED}}},
        {SDL_WINDOWEVENT_MINIMIZED, {}},
        {SDL_WINDOWEVENT_RESTORED, {{Win32::WM_SIZE, Win32::SIZE_RESTORED}}},
        {SDL_WINDOWEVENT_RESTORED, {}},
        {SDL_WINDOWEVENT_EXPOSED, {{Win32::WM_PAINT, 0}}},
        {SDL_WINDOWEVENT_CLOSE, {{Win32::WM_CLOSE, 0}}},
    };
    for (const auto& c : cases) {
        PushWindowEvent(c.myEvent);
        std::vector<std::pair<uint32_t, uintptr_t>> messages;
        for (const Win32::Message& message : Drain())
            messages.emplace_back(message.myMessage, message.myWParam);
        // Compares the whole list, so an extra message or a wrong order fails as well; activation
        // comes before the focus message.
        EXPECT_EQ(messages, c.myMessages) << int{c.myEvent};
    }
    // A real change of size, with the client size in lParam.
    Win32::SetWindowPos(myWindow, 0, 0, 0, 408, 327, Win32::SWP_NOMOVE);
    // Whatever SDL queues for the resize itself, a single WM_SIZE may come out, since a further
    // notice finds the size already reported.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    const std::vector<Win32::Message> sized = Drain();
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].myMessage, Win32::WM_SIZE);
    // The width is in the low word and the height in the high one: 408 - 8 = 400 and 327 - 27 =
    // 300.
    EXPECT_EQ(sized[0].myLParam, 400 | (300 << 16));
}

TEST_F(WinMessageQueueTest, ClosingDestroysTheWindowAndQuitEndsGetMessage)
{
    EXPECT_TRUE(Win32::PostMessage(myWindow, Win32::WM_CLOSE, 0, 0));
    Win32::Message message;
    ASSERT_TRUE(Win32::GetMessage(message, nullptr, 0, 0));
    // Dispatching runs the procedure, whose default handling destroys the window; both messages
    // are recorded before this returns.
    Win32::DispatchMessage(message);
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[0].myMessage, Win32::WM_CLOSE);
    EXPECT_EQ(Received()[1].myMessage, Win32::WM_DESTROY);
    // The window is already destroyed, so TearDown must not do it again.
    myWindow = nullptr;
    // Messages for a window that is gone are not posted.
    EXPECT_FALSE(Win32::PostMessage(Received()[0].myWindow, Win32::WM_CLOSE, 0, 0));
    Win32::PostQuitMessage(3);
    // WM_QUIT makes GetMessage answer false, which ends a message loop, yet the message is still
    // filled in with the exit code as wParam.
    EXPECT_FALSE(Win32::GetMessage(message, nullptr, 0, 0));
    EXPECT_EQ(message.myMessage, Win32::WM_QUIT);
    EXPECT_EQ(message.myWParam, 3u);
}

// Runs without the fixture, as it opens no window. The name Twin is free again after the first
// UnregisterClass, so the second finds nothing to remove.
TEST(WinMessageClasses, NeedANameAProcedureAndNoTwin)
{
    EXPECT_FALSE(Win32::RegisterClass(Win32::WndClass{0, &Procedure, ""}));
    EXPECT_FALSE(Win32::RegisterClass(Win32::WndClass{0, nullptr, "None"}));
    EXPECT_TRUE(Win32::RegisterClass(Win32::WndClass{0, &Procedure, "Twin"}));
    EXPECT_FALSE(Win32::RegisterClass(Win32::WndClass{0, &Procedure, "Twin"}));
    EXPECT_EQ(Win32::CreateWindowEx(0, "Unknown", "x", 0, 0, 0, 100, 100), nullptr);
    EXPECT_TRUE(Win32::UnregisterClass("Twin"));
    EXPECT_FALSE(Win32::UnregisterClass("Twin"));
}

} // namespace
