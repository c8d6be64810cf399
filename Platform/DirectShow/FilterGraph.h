// The graph over FFmpeg's libraries: one video stream of a file decoded on the main thread and
// drawn into the window as the clock reaches each frame.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <vector>
#include "Platform/DirectShow/DirectShow.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Platform::DirectShow {

class FilterGraph final : public IGraphBuilder, public IMediaControl, public IVideoWindow, public IMediaEventEx {
public:
    using Clock = std::chrono::steady_clock;

    using Now = std::function<Clock::time_point()>;

    // now gives the graph's clock (tests and the fuzz target drive their own).
    explicit FilterGraph(OAHWND window, Now now = &Clock::now);
    ~FilterGraph() override;
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    HRESULT RenderFile(const std::u16string& file) override;
    HRESULT QueryMediaControl(IMediaControl** out) override;
    HRESULT QueryVideoWindow(IVideoWindow** out) override;
    HRESULT QueryMediaEventEx(IMediaEventEx** out) override;

    HRESULT Pause() override;
    HRESULT Run() override;
    HRESULT Stop() override;

    HRESULT put_MessageDrain(OAHWND drain) override;
    HRESULT get_MessageDrain(OAHWND* drain) override;
    HRESULT get_FullScreenMode(int32_t* mode) override;
    HRESULT put_FullScreenMode(int32_t mode) override;

    HRESULT GetEvent(int32_t* code, LONG_PTR* param1, LONG_PTR* param2, int32_t timeout) override;
    HRESULT FreeEventParams(int32_t code, LONG_PTR param1, LONG_PTR param2) override;

    // Decodes what the clock has reached, shows the latest frame due and raises EC_COMPLETE at
    // the end; answers when it next has something to do.
    Clock::time_point Service();

private:
    enum class State { STOPPED, PAUSED, RUNNING };

    double Position() const;
    bool DecodeNext();
    bool ReceiveFrame();
    void TakeDueFrames(double position);
    void Show();
    void Close();
    void LeaveFullScreen();

    OAHWND myWindow;
    OAHWND myDrain;
    Now myNow;
    AVFormatContext* myFormat = nullptr;
    AVCodecContext* myCodec = nullptr;
    AVFrame* myPending = nullptr;
    AVFrame* myShown = nullptr;
    AVPacket* myPacket = nullptr;
    SwsContext* myScaler = nullptr;
    int myStream = -1;
    double myTimeBase = 0.0;
    double myStartTime = 0.0;
    double myFrameDuration = 0.0;
    double myPendingTime = 0.0;
    double myLastTime = -1.0;
    bool myHasPending = false;
    bool myInputEnded = false;
    bool myDecoderDrained = false;
    bool myShownChanged = false;
    bool myCompleteRaised = false;
    State myState = State::STOPPED;
    double myHeldPosition = 0.0;
    Clock::time_point myRunStart;
    std::deque<int32_t> myEvents;
    std::vector<uint32_t> myPixels;
    bool myFullscreen = false;
    bool myDriverFullscreen = false;
    // Whether a window manager frames the window (it reports the frame's size): without one,
    // fullscreen is asked of nobody, and the window is moved and sized over the screen instead.
    bool myManaged = false;
    bool myBordered = true;
    uint32_t myWindowedFlags = 0;
    // Where the window stood before the video filled the screen.
    int myWindowedX = 0;
    int myWindowedY = 0;
    int myWindowedWidth = 0;
    int myWindowedHeight = 0;
};

} // namespace Platform::DirectShow
