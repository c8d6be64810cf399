// A window system and video layer for the intro on a clock of their own: videos that complete
// after their length, keys pressed at given times, timers, bitmaps and the calls' record.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Code/win32/IntroPlayer.h"
#include "Platform/Win32/WinMessage.h"

namespace IntroFake {

namespace DirectShow = Platform::DirectShow;
using Platform::Win32::HWND;

// A key pressed at a time of the clock, in milliseconds.
struct KeyPress {
    uint32_t myAt = 0;
    uintptr_t myKey = 0;
};

// Graph keeps a reference to System and System makes Graphs, so Graph's methods that use the clock
// or the log are defined below System, inline because they stand in a header.
class System;

// One object answers for all four interfaces: the Query methods hand out this object itself,
// uncounted, so their pointers last only as long as the unique_ptr that CreateFilterGraph filled.
// The System must outlive its graphs, since even the destructor writes to its log.
class Graph final : public DirectShow::IGraphBuilder,
                    public DirectShow::IMediaControl,
                    public DirectShow::IVideoWindow,
                    public DirectShow::IMediaEventEx {
public:
    explicit Graph(System& system) : mySystem(system) {}
    ~Graph() override;
    DirectShow::HRESULT RenderFile(const std::u16string& file) override;
    DirectShow::HRESULT QueryMediaControl(DirectShow::IMediaControl** out) override { *out = this; return 0; }
    DirectShow::HRESULT QueryVideoWindow(DirectShow::IVideoWindow** out) override { *out = this; return 0; }
    DirectShow::HRESULT QueryMediaEventEx(DirectShow::IMediaEventEx** out) override { *out = this; return 0; }
    DirectShow::HRESULT Pause() override;
    DirectShow::HRESULT Run() override;
    DirectShow::HRESULT Stop() override;
    // The drain is only stored and given back. Keys reach the player through DispatchPending
    // whatever window is set here.
    DirectShow::HRESULT put_MessageDrain(DirectShow::OAHWND drain) override { myDrain = drain; return 0; }
    DirectShow::HRESULT get_MessageDrain(DirectShow::OAHWND* drain) override { *drain = myDrain; return 0; }
    DirectShow::HRESULT get_FullScreenMode(int32_t* mode) override;
    DirectShow::HRESULT put_FullScreenMode(int32_t mode) override;
    DirectShow::HRESULT GetEvent(int32_t* code, DirectShow::LONG_PTR* first, DirectShow::LONG_PTR* second,
                                 int32_t timeout) override;
    DirectShow::HRESULT FreeEventParams(int32_t, DirectShow::LONG_PTR, DirectShow::LONG_PTR) override { return 0; }

private:
    System& mySystem;
    std::string myFile;
    DirectShow::OAHWND myDrain = nullptr;
    bool myRunning = false;
    bool myFullscreen = false;
    // Set by the first EC_COMPLETE and never cleared, so a graph reports its end once, even if it
    // is run again.
    bool myCompleteTaken = false;
    uint32_t myStartedAt = 0;
};

class System : public IIntroSystem {
public:
    // What happens to a video file: its RenderFile result and its length.
    struct Video {
        HRESULT myRender = DirectShow::S_OK;
        // At the default of 0 the video completes at the first GetEvent after Run.
        uint32_t myMilliseconds = 0;
    };

    // Only Sleep moves this clock, in milliseconds, so 24 seconds of splashes take no real time. A
    // loop that waits for a later time without calling Sleep would not end.
    uint32_t myNow = 0;
    // What making a graph answers.
    HRESULT myCreateResult = DirectShow::S_OK;
    // Keyed by the path exactly as RenderFile receives it. A path without an entry answers
    // VFW_E_NOT_FOUND.
    std::map<std::string, Video> myVideos;
    std::vector<KeyPress> myKeys;
    // Files LoadBitmap cannot read.
    std::vector<std::string> myMissingBitmaps;
    // When the player switches away from the fullscreen video.
    uint32_t myLeaveFullscreenAt = UINT32_MAX;
    // The calls, one line each, with the clock: "<ms> <what>".
    std::vector<std::string> myLog;
    // Must be set before the first key or timer falls due: DispatchPending calls through it
    // unchecked. The player takes the system in its constructor, so the link back can only be made
    // afterwards.
    IntroPlayer* myPlayer = nullptr;
    HWND myWindow = reinterpret_cast<HWND>(0x1234);

    void Note(const std::string& what) { myLog.push_back(std::to_string(myNow) + " " + what); }

    HRESULT CoInitialize() override { return DirectShow::S_OK; }
    void CoUninitialize() override {}
    HRESULT CreateFilterGraph(HWND, std::unique_ptr<DirectShow::IGraphBuilder>& out) override
    {
        // On failure out is left as it was and nothing is logged.
        if (DirectShow::FAILED(myCreateResult))
            return myCreateResult;
        out = std::make_unique<Graph>(*this);
        return DirectShow::S_OK;
    }
    void Sleep(const uint32_t milliseconds) override { myNow += milliseconds; }
    // Keys and timers due reach the window procedure's hook as WndProc hands them on.
    bool DispatchPending(HWND window) override
    {
        // Due keys go out in list order, not by time, and each is erased so that it arrives once.
        // A key is seen at the first call at or after its time: with the clock at 400 and then
        // 500, a key for 450 is logged at 500.
        for (auto key = myKeys.begin(); key != myKeys.end();) {
            if (key->myAt > myNow) {
                ++key;
                continue;
            }
            Note("key " + std::to_string(key->myKey));
            myConsumed.push_back(myPlayer->HandleMessage(window, Platform::Win32::WM_KEYDOWN, key->myKey, 0));
            key = myKeys.erase(key);
        }
        // Checked after the keys, so a timer that a key's handling sets anew starts from now and
        // does not fire in the same call. At most one WM_TIMER is sent per call, however late it
        // is.
        if (myTimerArmed && myNow - myTimerSetAt >= myTimerPeriod) {
            // Restarted before the hook runs, so that a SetTimer or KillTimer made by the hook has
            // the last word. Left alone, the timer repeats, counted from this delivery and not
            // from when it was due.
            myTimerSetAt = myNow;
            myConsumed.push_back(myPlayer->HandleMessage(window, Platform::Win32::WM_TIMER, 1, 0));
        }
        return true;
    }
    void ResizeToDesktop(HWND) override { Note("desktop size"); }
    void ShowWindow(HWND) override {}
    // There is a single timer slot: a new call replaces the running timer and counts from now, so
    // 4000 set at 1000 is due at 5000. The id is only logged; WM_TIMER always carries 1.
    void SetTimer(HWND, uintptr_t id, const uint32_t milliseconds) override
    {
        Note("timer " + std::to_string(id) + " " + std::to_string(milliseconds));
        myTimerArmed = true;
        myTimerSetAt = myNow;
        myTimerPeriod = milliseconds;
    }
    void KillTimer(HWND, uintptr_t) override { myTimerArmed = false; }
    Platform::Win32::HBITMAP LoadBitmap(const std::string& path) override
    {
        for (const std::string& missing : myMissingBitmaps)
            if (path == missing)
                return nullptr;
        // An empty bitmap is enough, since StretchToClient only logs that something was drawn. No
        // picture files are needed.
        return std::make_shared<Platform::Win32::Bitmap>();
    }
    void StretchToClient(HWND, const Platform::Win32::HBITMAP&) override { Note("bitmap"); }
    void EndPictures(HWND) override { Note("end"); }

    // What the hook answered to each message it was handed.
    std::vector<bool> myConsumed;

private:
    bool myTimerArmed = false;
    uint32_t myTimerSetAt = 0;
    uint32_t myTimerPeriod = 0;
};

inline Graph::~Graph() { mySystem.Note("release"); }

inline DirectShow::HRESULT Graph::RenderFile(const std::u16string& file)
{
    // Each UTF-16 unit is cut to a char, which keeps ASCII paths intact and would garble others.
    // GetEvent uses the same name to find the length.
    myFile.assign(file.begin(), file.end());
    mySystem.Note("render " + myFile);
    // Looked up with find, because operator[] would add the unknown file with a successful result.
    const auto found = mySystem.myVideos.find(myFile);
    return found == mySystem.myVideos.end() ? DirectShow::VFW_E_NOT_FOUND : found->second.myRender;
}

inline DirectShow::HRESULT Graph::Pause() { return DirectShow::S_OK; }

inline DirectShow::HRESULT Graph::Run()
{
    mySystem.Note("run");
    myRunning = true;
    // The length counts from here. Pause neither starts the clock nor leaves a line in the log.
    myStartedAt = mySystem.myNow;
    return DirectShow::S_OK;
}

inline DirectShow::HRESULT Graph::Stop()
{
    mySystem.Note("stop");
    // From here GetEvent answers E_ABORT, so a skipped video leaves "stop" in the log and no
    // "complete".
    myRunning = false;
    return DirectShow::S_OK;
}

inline DirectShow::HRESULT Graph::get_FullScreenMode(int32_t* const mode)
{
    // The switch away happens when the mode is asked for, and once: the time is reset so that a
    // return to fullscreen holds. With 1050 set and a query at 1100, the mode reads windowed at
    // 1100; without the reset each later query would drop it again.
    if (myFullscreen && mySystem.myNow >= mySystem.myLeaveFullscreenAt) {
        myFullscreen = false;
        mySystem.myLeaveFullscreenAt = UINT32_MAX;
    }
    *mode = myFullscreen ? DirectShow::OATRUE : DirectShow::OAFALSE;
    return DirectShow::S_OK;
}

inline DirectShow::HRESULT Graph::put_FullScreenMode(const int32_t mode)
{
    mySystem.Note(mode == DirectShow::OAFALSE ? "windowed" : "fullscreen");
    myFullscreen = mode != DirectShow::OAFALSE;
    return DirectShow::S_OK;
}

inline DirectShow::HRESULT Graph::GetEvent(int32_t* const code, DirectShow::LONG_PTR* const first,
                                           DirectShow::LONG_PTR* const second, int32_t)
{
    *first = 0;
    *second = 0;
    const uint32_t length = mySystem.myVideos[myFile].myMilliseconds;
    // E_ABORT stands for no event yet and leaves code unwritten; the timeout is ignored, so the
    // call never waits. A logo of 2000 ms started at 3000 completes at the first poll with the
    // clock at 5000 or later.
    if (!myRunning || myCompleteTaken || mySystem.myNow - myStartedAt < length)
        return DirectShow::E_ABORT;
    myCompleteTaken = true;
    mySystem.Note("complete");
    *code = DirectShow::EC_COMPLETE;
    return DirectShow::S_OK;
}

} // namespace IntroFake
