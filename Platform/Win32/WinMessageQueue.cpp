// The message queue: posted messages first, then SDL's events turned into messages.
#include "Platform/Win32/WinMessageQueue.h"

#include <algorithm>
#include <cstdint>

#include <SDL2/SDL.h>
#include <deque>
#include <map>
#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinPicture.h"
#include "Platform/Win32/WinSdlDriver.h"
#include "Platform/Win32/WinTimer.h"
#include "Platform/Win32/WinWindowProcedures.h"

namespace Platform::Win32 {

namespace {

// SDL's own wait on a driver without a native one looks every millisecond: a paused window
// would keep a few per cent of a core busy. Slices of this length answer soon enough.
constexpr uint32_t WAIT_SLICE_MS = 10;

// Returns early once SDL has an event. The peek with a null buffer only counts, so the event is
// still there for TakeEvents.
void WaitInSlices(const uint32_t milliseconds)
{
    for (uint32_t waited = 0; waited < milliseconds; waited += WAIT_SLICE_MS) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return;
        // The last slice is cut to what is left: a wait of 25 ms sleeps 10, 10 and 5.
        SDL_Delay(std::min(WAIT_SLICE_MS, milliseconds - waited));
    }
}

// What the queue remembers of a window made with a class.
struct Procedure {
    WNDPROC myProcedure = nullptr;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    bool myMinimised = false;
};

// Classes matter only at creation: CreateWindowEx copies the procedure into the window's own
// entry, so unregistering a class leaves its windows working.
struct Queue {
    std::map<std::string, WndClass> myClasses;
    std::map<HWND, Procedure> myWindows;
    std::deque<Message> myMessages;
    InputEventHook myHook = nullptr;
};

Queue& TheQueue()
{
    static Queue theQueue;
    return theQueue;
}

// Null for a window not made by CreateWindowEx. The pointer stays good while other windows come
// and go, as map entries do not move, but dies with the window's own entry.
Procedure* ProcedureOf(const HWND window)
{
    auto found = TheQueue().myWindows.find(window);
    return found == TheQueue().myWindows.end() ? nullptr : &found->second;
}

// Does not look the window up, unlike PostMessage, so WM_QUIT can be queued with a null window.
void Post(const HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    TheQueue().myMessages.push_back(Message{message, wParam, lParam, window});
}

// 800 by 600 gives 0x02580320. Moves use it as well, and the masks keep a negative coordinate in
// its own half: -1 becomes 0xFFFF.
intptr_t SizeParameter(const int32_t width, const int32_t height)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(width) & 0xFFFFu) | ((static_cast<uint32_t>(height) & 0xFFFFu) << 16));
}

void TranslateKey(const HWND window, const SDL_KeyboardEvent& key)
{
    const uint32_t scanCode = ScanCodeOfSdlScancode(key.keysym.scancode);
    // The plain mapping gives unsided codes, so either Alt key arrives as VK_MENU and the test for
    // it below holds for both.
    const uint32_t virtualKey = MapVirtualKeyExA(scanCode, MAPVK_VSC_TO_VK, GetKeyboardLayout(0));
    if (virtualKey == 0)
        return;
    const bool up = key.type == SDL_KEYUP;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool system = alt || virtualKey == VK_F10 || virtualKey == VK_MENU;
    // The Up key, scan code 0xC8, puts 0x48 in bits 16 to 23 and sets bit 24: 0x01480001 on the
    // first press and 0xC1480001 on release.
    uint32_t lParam = 1u | ((scanCode & 0x7Fu) << 16);
    if (scanCode & 0x80u)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (up || key.repeat)
        lParam |= 1u << 30;
    if (up)
        lParam |= 1u << 31;
    const uint32_t message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    // Going through int32_t extends the sign, so a release has a negative lParam in 64 bits too.
    Post(window, message, virtualKey, static_cast<intptr_t>(static_cast<int32_t>(lParam)));
}

// One WM_CHAR per character of the UTF-8 text; a malformed byte is passed over.
void TranslateText(const HWND window, const char* const text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < SDL_TEXTINPUTEVENT_TEXT_SIZE && bytes[i] != 0;) {
        const unsigned char lead = bytes[i];
        // The lead byte's high bits tell the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        // The shifted mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A9 gives 3, then 3 << 6 | 0x29, which is 0xE9.
        uint32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
        bool complete = true;
        for (int k = 1; k < length; ++k) {
            // A terminating zero is no continuation byte either, so a sequence cut short by the
            // end of the text stops here.
            if (i + k >= SDL_TEXTINPUTEVENT_TEXT_SIZE || (bytes[i + k] & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            character = (character << 6) | (bytes[i + k] & 0x3Fu);
        }
        // A broken sequence costs only its lead byte, so what follows is read afresh: C3 41 still
        // posts the A.
        i += complete ? length : 1;
        if (complete)
            Post(window, WM_CHAR, character, 1);
    }
}

// Compares with the size and state last reported, because SDL can send several events for one
// change. Minimising leaves the remembered size alone.
void TranslateSize(const HWND window, Procedure& procedure, const bool minimised)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
    if (minimised) {
        if (!procedure.myMinimised)
            Post(window, WM_SIZE, SIZE_MINIMIZED, SizeParameter(0, 0));
        procedure.myMinimised = true;
        return;
    }
    // Coming back from minimised is posted even at the old size, as the procedure was last told 0
    // by 0.
    if (!procedure.myMinimised && width == procedure.myWidth && height == procedure.myHeight)
        return;
    procedure.myMinimised = false;
    procedure.myWidth = width;
    procedure.myHeight = height;
    Post(window, WM_SIZE, SIZE_RESTORED, SizeParameter(width, height));
}

void TranslateWindowEvent(const HWND window, const SDL_WindowEvent& event)
{
    Procedure* const procedure = ProcedureOf(window);
    if (!procedure)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
        Post(window, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release of a key let go in another window may not arrive here, and a noted press
        // would then go on counting as held.
        ForgetKeyEvents();
        Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
        Post(window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        TranslateSize(window, *procedure, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        TranslateSize(window, *procedure, true);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Post(window, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        Post(window, WM_MOVE, 0, SizeParameter(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

HWND WindowOfId(const uint32_t id) { return SDL_GetWindowFromID(id); }

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Noted ahead of the window check, so key states also follow events whose window has no
        // procedure here.
        NoteKeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        if (ProcedureOf(WindowOfId(event.key.windowID)))
            TranslateKey(WindowOfId(event.key.windowID), event.key);
        break;
    case SDL_TEXTINPUT:
        if (ProcedureOf(WindowOfId(event.text.windowID)))
            TranslateText(WindowOfId(event.text.windowID), event.text.text);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(WindowOfId(event.window.windowID), event.window);
        break;
    case SDL_QUIT:
        // SDL's quit names no window, so each window with a procedure is asked to close.
        for (const auto& [window, procedure] : TheQueue().myWindows)
            Post(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Moves SDL's pending events into the queue.
void TakeEvents()
{
    // Without SDL's video there are no window events to take; posted messages and timers still
    // pass through the queue.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (TheQueue().myHook)
            TheQueue().myHook(event);
        Translate(event);
    }
}

} // namespace

bool RegisterClass(const WndClass& windowClass)
{
    if (windowClass.myClassName.empty() || windowClass.myProcedure == nullptr)
        return false;
    return TheQueue().myClasses.emplace(windowClass.myClassName, windowClass).second;
}

bool UnregisterClass(const std::string& className) { return TheQueue().myClasses.erase(className) == 1; }

HWND CreateWindowEx(uint32_t, const std::string& className, const std::string& title, const uint32_t style,
                    const int32_t x, const int32_t y, const int32_t width, const int32_t height)
{
    const auto found = TheQueue().myClasses.find(className);
    if (found == TheQueue().myClasses.end())
        return nullptr;
    const HWND window = CreateWindow(title, style, x, y, width, height);
    if (!window)
        return nullptr;
    Procedure procedure;
    procedure.myProcedure = found->second.myProcedure;
    // The size SDL really gave is remembered, not the one asked for, so a first size event that
    // changes nothing posts no WM_SIZE.
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &procedure.myWidth, &procedure.myHeight);
    // The entry has to be there before WM_CREATE is sent, since SendMessage finds the procedure
    // through it.
    TheQueue().myWindows[window] = procedure;
    if (SendMessage(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

// The order matters: WM_DESTROY needs the entry to reach the procedure, so the entry is erased
// only after it. Messages still queued for the window stay, and dispatching them finds no
// procedure. A second call does nothing.
void EndWindowProcedure(const HWND window)
{
    if (!ProcedureOf(window))
        return;
    SendMessage(window, WM_DESTROY, 0, 0);
    KillTimers(window);
    EndWindowPictures(window);
    TheQueue().myWindows.erase(window);
    ForgetKeyEvents();
}

void SetInputEventHook(const InputEventHook hook) { TheQueue().myHook = hook; }

bool PeekMessage(Message& out, HWND, uint32_t, uint32_t, const uint32_t remove)
{
    TakeEvents();
    std::deque<Message>& messages = TheQueue().myMessages;
    // Timers are looked at only when nothing else is queued, so input and posted messages go ahead
    // of them. The front() below relies on PostDueTimers answering true only when it has queued a
    // message.
    if (messages.empty() && !PostDueTimers())
        return false;
    out = messages.front();
    if (remove & PM_REMOVE)
        messages.pop_front();
    return true;
}

bool WaitMessage(const uint32_t milliseconds)
{
    TakeEvents();
    if (!TheQueue().myMessages.empty())
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // With no video there is nothing to wake the wait, so it sleeps the full time.
        SDL_Delay(milliseconds);
        return false;
    }
    // The event stays in SDL's queue for the next peek.
    if (IsDisplaylessDriver())
        WaitInSlices(milliseconds);
    else
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(milliseconds, INT32_MAX)));
    // An event that turns into no message still ends the wait, so false can come back before the
    // time is up.
    TakeEvents();
    return !TheQueue().myMessages.empty();
}

bool GetMessage(Message& out, const HWND window, const uint32_t first, const uint32_t last)
{
    while (!PeekMessage(out, window, first, last, PM_REMOVE)) {
        // The null event leaves SDL's event in place for the next peek. The short sleep keeps the
        // loop from spinning when there is no video or the wait fails.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_WaitEvent(nullptr) == 0)
            SDL_Delay(1);
    }
    return out.myMessage != WM_QUIT;
}

bool TranslateMessage(const Message& message)
{
    return message.myMessage >= WM_KEYDOWN && message.myMessage <= WM_SYSKEYUP;
}

LRESULT DispatchMessage(const Message& message)
{
    return SendMessage(message.myWindow, message.myMessage, message.myWParam, message.myLParam);
}

// Calls the procedure at once, past the queue. The entry is not touched after the call, since the
// procedure may destroy its own window and so erase it.
LRESULT SendMessage(const HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    const Procedure* const procedure = ProcedureOf(window);
    return procedure ? procedure->myProcedure(window, message, wParam, lParam) : 0;
}

bool PostMessage(const HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    if (!ProcedureOf(window))
        return false;
    Post(window, message, wParam, lParam);
    return true;
}

void PostQuitMessage(const int32_t exitCode)
{
    // The code goes through uint32_t, so -1 arrives as 0xFFFFFFFF. WM_QUIT joins the back of the
    // queue, behind messages posted before it.
    Post(nullptr, WM_QUIT, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)), 0);
}

LRESULT DefWindowProc(const HWND window, const uint32_t message, const uintptr_t wParam, intptr_t)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    else if (message == WM_SYSKEYDOWN && wParam == VK_F4)
        PostMessage(window, WM_CLOSE, 0, 0);
    return 0;
}

// Events still waiting in SDL's own queue are untouched and become messages at the next peek.
void DiscardMessages() { TheQueue().myMessages.clear(); }

} // namespace Platform::Win32
