// The intro's window system: the platform layers' calls, one for one.
#include "Code/win32/IntroSystem.h"

#include "Platform/Win32/WinMessageQueue.h"
#include "Platform/Win32/WinTimer.h"

namespace Win32 = Platform::Win32;
namespace DirectShow = Platform::DirectShow;

namespace {

// Carries out the intro's system calls through the platform layers, as one shared object without
// state behind IIntroSystem. Most methods pass their arguments straight on; DispatchPending
// empties the message queue and ResizeToDesktop works out a size first. SystemIntro hands out the
// single instance.
class SystemIntroImpl final : public IIntroSystem {
public:
    HRESULT CoInitialize() override { return DirectShow::CoInitialize(); }
    void CoUninitialize() override { DirectShow::CoUninitialize(); }
    HRESULT CreateFilterGraph(const HWND window, std::unique_ptr<DirectShow::IGraphBuilder>& out) override
    {
        return DirectShow::CreateFilterGraph(window, out);
    }
    // The running video shows its frames while the intro sleeps.
    void Sleep(const uint32_t milliseconds) override { DirectShow::SleepPresenting(milliseconds); }
    bool DispatchPending(HWND) override
    {
        Win32::Message message;
        // The null window takes messages for all of the thread's windows, and PeekMessage does not
        // block, so an empty queue returns true at once.
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE)) {
            if (message.myMessage == Win32::WM_QUIT) {
                // PeekMessage has removed the quit message, so it is posted again with its exit
                // code for the main loop to find.
                Win32::PostQuitMessage(static_cast<int32_t>(message.myWParam));
                return false;
            }
            Win32::TranslateMessage(message);
            Win32::DispatchMessage(message);
        }
        return true;
    }
    void ResizeToDesktop(const HWND window) override
    {
        Win32::Rect desktop;
        // If the desktop's size cannot be read, the window stays as it is. SWP_NOZORDER makes the
        // call ignore HWND_TOP.
        if (Win32::GetDesktopWindowRect(desktop))
            Win32::SetWindowPos(window, Win32::HWND_TOP, 0, 0, desktop.myRight - desktop.myLeft,
                                desktop.myBottom - desktop.myTop, Win32::SWP_NOZORDER);
    }
    void ShowWindow(const HWND window) override { Win32::ShowWindow(window, Win32::SW_SHOW); }
    void SetTimer(const HWND window, const uintptr_t id, const uint32_t milliseconds) override
    {
        Win32::SetTimer(window, id, milliseconds);
    }
    void KillTimer(const HWND window, const uintptr_t id) override { Win32::KillTimer(window, id); }
    Win32::HBITMAP LoadBitmap(const std::string& path) override { return Win32::LoadBitmapFile(path); }
    void StretchToClient(const HWND window, const Win32::HBITMAP& bitmap) override
    {
        Win32::StretchBitmapToClient(window, bitmap);
    }
    void EndPictures(const HWND window) override { Win32::EndWindowPictures(window); }
};

} // namespace

IIntroSystem& SystemIntro()
{
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static SystemIntroImpl theSystem;
    return theSystem;
}
