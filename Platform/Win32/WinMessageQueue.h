// Window classes, window procedures and the main thread's message queue over SDL's events.
#pragma once
#include <SDL2/SDL_events.h>
#include <cstdint>
#include <string>
#include "Platform/Win32/WinMessage.h"
#include "Platform/Win32/WinWindow.h"

namespace Platform::Win32 {

using LRESULT = intptr_t;
using WNDPROC = LRESULT (*)(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Class styles (kept, not interpreted: SDL redraws and counts clicks itself).
constexpr uint32_t CS_VREDRAW = 0x1;
constexpr uint32_t CS_HREDRAW = 0x2;
constexpr uint32_t CS_DBLCLKS = 0x8;

// PeekMessage's removal flags.
constexpr uint32_t PM_NOREMOVE = 0x0;
constexpr uint32_t PM_REMOVE = 0x1;

// A window class: its procedure under a name. The icon, cursor and brush of the system's
// classes have no counterpart here.
struct WndClass {
    uint32_t myStyle = 0;
    WNDPROC myProcedure = nullptr;
    std::string myClassName;
};

// False for an empty name, a null procedure or a name already registered.
bool RegisterClass(const WndClass& windowClass);
// False when the name is not registered.
bool UnregisterClass(const std::string& className);

// A window of a registered class (CreateWindow of WinWindow.h for the rest), whose procedure
// receives WM_CREATE before this returns. Null for an unknown class, when the window cannot be
// made, or when WM_CREATE answers -1 (the window is then destroyed). DestroyWindow sends it
// WM_DESTROY before it goes.
HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& title, uint32_t style,
                    int32_t x, int32_t y, int32_t width, int32_t height);

// Every event the queue takes from SDL is handed to the hook first (the input devices' entry).
// The queue is SDL's only reader: nothing else may poll SDL's events while it is in use.
using InputEventHook = void (*)(const SDL_Event& event);
void SetInputEventHook(InputEventHook hook);

// The queue, main thread only. SDL's pending events become messages behind those posted:
// keys as WM_KEYDOWN and WM_KEYUP, or WM_SYSKEYDOWN and WM_SYSKEYUP while Alt is held and for
// F10 and Alt itself (wParam the virtual key, lParam the repeat count 1, the scan code in bits
// 16 to 23, bit 24 for an extended key, 29 with Alt, 30 when it was down before, 31 on release);
// text input as one WM_CHAR per character; the focus as WM_ACTIVATE (WA_ACTIVE or WA_INACTIVE)
// followed by WM_SETFOCUS or WM_KILLFOCUS; WM_SIZE only when the client size or the minimised
// state really changes; exposure as WM_PAINT; moves as WM_MOVE; a close request (and SDL's
// quit, on a signal) as WM_CLOSE.

// The first message (any window, any number): true with it in out, removed with PM_REMOVE;
// false when there is none.
bool PeekMessage(Message& out, HWND window, uint32_t first, uint32_t last, uint32_t remove);
// Waits until a message is queued or the milliseconds have passed, without spinning (as
// MsgWaitForMultipleObjects over the queue alone); true when a message is there.
bool WaitMessage(uint32_t milliseconds);
// Waits for a message and removes it; false when it is WM_QUIT.
bool GetMessage(Message& out, HWND window, uint32_t first, uint32_t last);
// Characters come from SDL's text input, so there is nothing to add; true for key messages.
bool TranslateMessage(const Message& message);
// Calls the procedure of the message's window; 0 for a window without one (a destroyed one).
LRESULT DispatchMessage(const Message& message);
LRESULT SendMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for a window that has a procedure; false for any other.
bool PostMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues WM_QUIT with the exit code.
void PostQuitMessage(int32_t exitCode);
// What the system does by default: WM_CLOSE destroys the window, Alt+F4 (WM_SYSKEYDOWN with
// VK_F4) posts WM_CLOSE; everything else answers 0.
LRESULT DefWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Empties the posted messages (tests).
void DiscardMessages();

} // namespace Platform::Win32
