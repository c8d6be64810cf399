// What the intro asks of the window system and the video layer, as one replaceable interface.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/DirectShow/DirectShow.h"
#include "Platform/Win32/WinPicture.h"

class IIntroSystem {
public:
    using HWND = Platform::Win32::HWND;
    using HRESULT = Platform::DirectShow::HRESULT;

    virtual ~IIntroSystem() = default;
    virtual HRESULT CoInitialize() = 0;
    virtual void CoUninitialize() = 0;
    // A new filter graph drawing into the window.
    virtual HRESULT CreateFilterGraph(HWND window, std::unique_ptr<Platform::DirectShow::IGraphBuilder>& out) = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Peeks, translates and dispatches every pending message; false once the quit message came
    // (it is posted again for the main loop).
    virtual bool DispatchPending(HWND window) = 0;
    // The window moved to (0, 0) at the desktop's size.
    virtual void ResizeToDesktop(HWND window) = 0;
    virtual void ShowWindow(HWND window) = 0;
    virtual void SetTimer(HWND window, uintptr_t id, uint32_t milliseconds) = 0;
    virtual void KillTimer(HWND window, uintptr_t id) = 0;
    virtual Platform::Win32::HBITMAP LoadBitmap(const std::string& path) = 0;
    virtual void StretchToClient(HWND window, const Platform::Win32::HBITMAP& bitmap) = 0;
    // Lets go of the window's pictures so that the display can take the window.
    virtual void EndPictures(HWND window) = 0;
};

// The real window system and video layer.
IIntroSystem& SystemIntro();
