// The video playback layer: a filter graph that renders a file into the program's window, its
// media control, video window and media events, with results as the graph's callers expect them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Win32/WinWindow.h"

namespace Platform::DirectShow {

using HRESULT = int32_t;
using OAHWND = Platform::Win32::HWND;
using LONG_PTR = intptr_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// The file does not exist or cannot be opened.
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
// The file's contents are not a format the graph can read.
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
// The file holds no stream the graph can decode.
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
// An operation that needs a rendered file came before RenderFile, or a second RenderFile.
constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);

constexpr int32_t OATRUE = -1;
constexpr int32_t OAFALSE = 0;

// Media event codes.
constexpr int32_t EC_COMPLETE = 0x01;

inline bool SUCCEEDED(const HRESULT result) { return result >= 0; }
inline bool FAILED(const HRESULT result) { return result < 0; }

// Runs, pauses and stops the graph.
class IMediaControl {
public:
    virtual ~IMediaControl() = default;
    // Shows the first frame and holds the clock.
    virtual HRESULT Pause() = 0;
    // Starts (or resumes) the clock; frames follow the file's frame rate.
    virtual HRESULT Run() = 0;
    // Stops presenting; the clock is rewound.
    virtual HRESULT Stop() = 0;
};

// The window the video is shown in: the program's window, at its size.
class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    // The window that receives the video window's keyboard and mouse messages (the drain):
    // here the video is drawn into that window itself, so its messages are the window's own.
    virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
    virtual HRESULT get_MessageDrain(OAHWND* drain) = 0;
    // OATRUE when the video fills the screen; OAFALSE once the player has switched away from it
    // (the window left fullscreen or was minimised).
    virtual HRESULT get_FullScreenMode(int32_t* mode) = 0;
    // Fills the screen with the window (the desktop's own mode) or puts it back as it was.
    virtual HRESULT put_FullScreenMode(int32_t mode) = 0;
};

// The events the graph raises while it runs.
class IMediaEventEx {
public:
    virtual ~IMediaEventEx() = default;
    // The next event; E_ABORT when none came within timeout milliseconds (0: do not wait).
    // EC_COMPLETE comes once the last frame has had its time.
    virtual HRESULT GetEvent(int32_t* code, LONG_PTR* param1, LONG_PTR* param2, int32_t timeout) = 0;
    virtual HRESULT FreeEventParams(int32_t code, LONG_PTR param1, LONG_PTR param2) = 0;
};

// The graph: the file is rendered (opened, its video stream and decoder found) and the other
// interfaces are asked of it. They live as long as the graph.
class IGraphBuilder {
public:
    virtual ~IGraphBuilder() = default;
    // VFW_E_NOT_FOUND when the file cannot be opened, VFW_E_UNSUPPORTED_STREAM when it cannot
    // be read as a container, VFW_E_CANNOT_RENDER when it has no decodable video of a size up to
    // MAX_VIDEO_SIDE.
    virtual HRESULT RenderFile(const std::u16string& file) = 0;
    virtual HRESULT QueryMediaControl(IMediaControl** out) = 0;
    virtual HRESULT QueryVideoWindow(IVideoWindow** out) = 0;
    virtual HRESULT QueryMediaEventEx(IMediaEventEx** out) = 0;
};

// The largest width or height of a video the graph plays.
constexpr int32_t MAX_VIDEO_SIDE = 4096;

// The thread's use of the layer: counted, always S_OK.
HRESULT CoInitialize();
void CoUninitialize();

// A new graph that draws into the window; the window is its message drain until told otherwise.
HRESULT CreateFilterGraph(OAHWND window, std::unique_ptr<IGraphBuilder>& out);

// Sleeps for milliseconds on the main thread while the running graphs show each frame when its
// time comes (the graphs draw on the thread that owns the window, which this lends them).
void SleepPresenting(uint32_t milliseconds);

} // namespace Platform::DirectShow
