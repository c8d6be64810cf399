// The window procedure and the debug keys.
#include "Code/win32/WinMain.h"

#include "Code/Shell/KeyboardState.h"
#include "Code/Shell/ShellFlags.h"
#include "Code/Shell/ShellGame.h"
#include "Code/Shell/ShellPreferences.h"
#include "Code/Shell/Simulation.h"
#include "Code/win32/FatalError.h"
#include "Code/win32/IntroPlayer.h"
#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Os/CrashException.h"
#include "Technology/Code/Input/win32/Manager.h"

namespace Win32 = Platform::Win32;

namespace {

// The window's caption while the game stands still for want of the focus.
constexpr const char* PAUSED_CAPTION = "Sorvanto (paused: click the window to play on)";

void ShowPausedInCaption(const Win32::HWND window)
{
    // The same test as in RunMainLoop: an unattended run ticks on without the focus, so its
    // caption must not say paused.
    const bool paused = PausedFlag() && !UnattendedFlag();
    Win32::SetWindowText(window, paused ? PAUSED_CAPTION : PRODUCT_TITLE);
}

Win32::LRESULT Handle(const Win32::HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    Simulation& simulation = TheSimulation();
    switch (message) {
    case Win32::WM_CREATE:
    case Win32::WM_MOVE:
    case Win32::WM_PAINT:
        return 0;
    case Win32::WM_DESTROY:
        // Clearing the handle is how PlayIntro learns that the player closed the window, and it
        // keeps CloseWindowAndInput from destroying the window a second time.
        if (window == MainWindow())
            MainWindow() = nullptr;
        Win32::PostQuitMessage(0);
        return 0;
    case Win32::WM_SIZE:
        // A minimised or hidden window has no size worth applying, and size messages can also come
        // before the simulation is initialised.
        if (wParam != Win32::SIZE_MINIMIZED && wParam != Win32::SIZE_MAXHIDE && simulation.IsInitialised())
            simulation.ReapplyWindowMode();
        return 0;
    case Win32::WM_ACTIVATE:
        // The low 16 bits hold the kind of activation and the high ones whether the window is
        // minimised: 0x00200001 passes on 1.
        simulation.OnActivate(static_cast<uint32_t>(wParam & 0xFFFFu));
        // Comes after OnActivate so that the caption follows the paused flag as that call leaves
        // it.
        ShowPausedInCaption(window);
        return 0;
    case Win32::WM_SETFOCUS:
        // Null before CreateInputManager and again once CloseWindowAndInput has deleted it, which
        // happens before the window is destroyed.
        if (theInputManager)
            theInputManager->AcquireAll();
        return 0;
    case Win32::WM_KEYDOWN:
        // The intro's answer is not used here: a key goes to the game as well, once there is one.
        IntroPlayer::Instance().HandleMessage(window, message, wParam, lParam);
        if (simulation.IsInitialised() && simulation.GetGame())
            simulation.GetGame()->OnKeyDown(wParam);
        return 0;
    case Win32::WM_KEYUP:
        HandleDebugKeyUp(window, message, wParam, lParam);
        return 0;
    case Win32::WM_CHAR:
        // The UI's keyboard takes typed characters from the input devices' messages.
        if (theInputManager)
            theInputManager->BroadcastMessage(Win32::Message{message, wParam, lParam, window});
        return 0;
    case Win32::WM_SYSKEYDOWN:
    case Win32::WM_SYSKEYUP:
        // Other keys pressed with Alt end here and get no default handling.
        if (wParam != Win32::VK_F4)
            return 0;
        QuitFlag() = true;
        return Win32::DefWindowProc(window, message, wParam, lParam);
    default:
        // The splash screens' timer.
        if (IntroPlayer::Instance().HandleMessage(window, message, wParam, lParam))
            return 0;
        return Win32::DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

Win32::LRESULT WndProc(const Win32::HWND window, const uint32_t message, const uintptr_t wParam, const intptr_t lParam)
{
    // Turns a processor fault during a message into the fatal error report and a set quit flag,
    // after which RunMainLoop draws no further frame. Other exceptions pass through to the code
    // that dispatched the message.
    try {
        return Handle(window, message, wParam, lParam);
    } catch (const CrashException& crash) {
        ShowFatalError(crash);
        QuitFlag() = true;
        return 0;
    }
}

void HandleDebugKeyUp(const Win32::HWND window, uint32_t, const uintptr_t key, intptr_t)
{
    if (*GetBuildPreferences().myReleaseBuild)
        return;
    // Starts as up, so Ctrl counts as held only when the query writes STATE_DOWN.
    int32_t control = KeyboardState::STATE_UP;
    KeyboardState::GetKeyState(0, Win32::VK_CONTROL, control);
    const bool ctrl = control == KeyboardState::STATE_DOWN;
    Simulation& simulation = TheSimulation();
    const bool initialised = simulation.IsInitialised();
    switch (key) {
    case Win32::VK_TAB:
        if (ctrl && initialised)
            simulation.ToggleFullscreen();
        break;
    case Win32::VK_F11:
        if (initialised)
            simulation.ToggleRenderOption();
        break;
    case Win32::VK_F12:
        // Posted, so the close arrives as a message of its own after this one has returned. Unlike
        // the other keys' actions, it works before the simulation is initialised.
        if (ctrl)
            Win32::PostMessage(window, Win32::WM_CLOSE, 0, 0);
        else if (initialised)
            simulation.CycleRenderOptions();
        break;
    default:
        break;
    }
}
