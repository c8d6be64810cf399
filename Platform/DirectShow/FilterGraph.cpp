// The FFmpeg filter graph: the file opened with libavformat, its video decoded with libavcodec,
// scaled with libswscale to the window's client size and shown by the window's picture.
#include "Platform/DirectShow/FilterGraph.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include "Platform/Win32/WinPicture.h"

namespace Platform::DirectShow {

namespace {

// A frame time that leaps further than this from the last is taken as damage, not as a pause.
constexpr double MAX_FRAME_GAP = 1.0;
// Stands in when the file gives no usable rate, or one whose frame time lies outside 0.001 to 1
// second.
constexpr double DEFAULT_FRAME_DURATION = 1.0 / 25.0;
// Paths longer than this are not tried.
constexpr size_t MAX_PATH_UNITS = 4096;

// The layer's window handle is an SDL window underneath, so a cast is all it takes.
SDL_Window* Sdl(const OAHWND window) { return static_cast<SDL_Window*>(window); }

// The path's UTF-16 units as UTF-8; false for an unpaired surrogate.
bool ToUtf8(const std::u16string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600, which comes out below as F0 9F 98 80.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // The lead byte holds the top bits and each following byte six more: 0xE9 becomes C3
            // A9.
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (unit >> 18));
            out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return true;
}

// The inverse of the guessed rate: 30000/1001 gives about 0.0334 s, while 2000 frames per second
// would give 0.0005 s and falls back to the default.
double FrameDurationOf(AVFormatContext* const format, AVStream* const stream)
{
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        return DEFAULT_FRAME_DURATION;
    const double duration = av_q2d(av_inv_q(rate));
    return duration >= 0.001 && duration <= MAX_FRAME_GAP ? duration : DEFAULT_FRAME_DURATION;
}

// The graphs whose clock is running, not owned. Run adds a graph, Pause and Stop take it off, and
// the destructor calls Stop, so no pointer outlives its graph.
std::vector<FilterGraph*>& RunningGraphs()
{
    static std::vector<FilterGraph*> theGraphs;
    return theGraphs;
}

int& ComUses()
{
    static int theUses = 0;
    return theUses;
}

} // namespace

HRESULT CoInitialize()
{
    ++ComUses();
    return S_OK;
}

void CoUninitialize()
{
    // A surplus call is ignored, which keeps the count from going below zero.
    if (ComUses() > 0)
        --ComUses();
}

HRESULT CreateFilterGraph(const OAHWND window, std::unique_ptr<IGraphBuilder>& out)
{
    // The libraries' notes on damaged files are theirs, not the player's.
    av_log_set_level(AV_LOG_QUIET);
    out = std::make_unique<FilterGraph>(window);
    return S_OK;
}

void SleepPresenting(const uint32_t milliseconds)
{
    const auto deadline = FilterGraph::Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Each pass services the running graphs and keeps the earliest time one of them asks for.
        // The deadline is tested only afterwards, so even a sleep of 0 presents what is due.
        auto wake = deadline;
        // A copy: a graph that completes stays listed, but nothing here removes one.
        for (FilterGraph* const graph : std::vector<FilterGraph*>(RunningGraphs()))
            wake = std::min(wake, graph->Service());
        const auto now = FilterGraph::Clock::now();
        if (now >= deadline)
            return;
        // Waits at least a millisecond for a graph that is already due, so the loop does not spin,
        // but not beyond the deadline. A last fraction of a millisecond is cut to 0 and the loop
        // simply goes round again.
        wake = std::max(wake, now + std::chrono::milliseconds(1));
        SDL_Delay(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::min(wake, deadline) - now).count()));
    }
}

// Playback time comes from myNow, which the caller may supply, while SleepPresenting measures its
// deadline with Clock itself.
FilterGraph::FilterGraph(const OAHWND window, Now now) : myWindow(window), myDrain(window), myNow(std::move(now)) {}

FilterGraph::~FilterGraph()
{
    // Stop takes the graph off the running list before its decoder goes, and the window gets its
    // former shape back if the graph still holds it fullscreen.
    Stop();
    if (myFullscreen)
        put_FullScreenMode(OAFALSE);
    Close();
}

void FilterGraph::Close()
{
    // Each of these calls accepts null, so RenderFile can use Close to undo an opening that failed
    // at any step. With myFormat null again, a new RenderFile is allowed.
    sws_freeContext(myScaler);
    myScaler = nullptr;
    av_frame_free(&myPending);
    av_frame_free(&myShown);
    av_packet_free(&myPacket);
    avcodec_free_context(&myCodec);
    avformat_close_input(&myFormat);
    myStream = -1;
}

HRESULT FilterGraph::RenderFile(const std::u16string& file)
{
    // A set myFormat is the mark of a rendered file, which Pause, Run and Service test as well.
    if (myFormat)
        return VFW_E_WRONG_STATE;
    std::string path;
    if (file.empty() || file.size() > MAX_PATH_UNITS || !ToUtf8(file, path))
        return VFW_E_NOT_FOUND;
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    // avformat_open_input frees its context when it fails, so there is nothing to close yet. Only
    // a missing or forbidden file counts as not found; other errors are put down to the contents.
    if (opened < 0)
        return opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) ? VFW_E_NOT_FOUND : VFW_E_UNSUPPORTED_STREAM;
    myFormat = format;
    if (avformat_find_stream_info(myFormat, nullptr) < 0) {
        Close();
        return VFW_E_UNSUPPORTED_STREAM;
    }
    const AVCodec* decoder = nullptr;
    myStream = av_find_best_stream(myFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (myStream < 0 || !decoder) {
        Close();
        return VFW_E_CANNOT_RENDER;
    }
    AVStream* const stream = myFormat->streams[myStream];
    const AVCodecParameters* const parameters = stream->codecpar;
    myCodec = avcodec_alloc_context3(decoder);
    myPending = av_frame_alloc();
    myShown = av_frame_alloc();
    myPacket = av_packet_alloc();
    if (!myCodec || !myPending || !myShown || !myPacket) {
        Close();
        return E_OUTOFMEMORY;
    }
    // The sides come from the file, so they are checked before the decoder is opened with them.
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > MAX_VIDEO_SIDE ||
        parameters->height > MAX_VIDEO_SIDE || avcodec_parameters_to_context(myCodec, parameters) < 0 ||
        avcodec_open2(myCodec, decoder, nullptr) < 0) {
        Close();
        return VFW_E_CANNOT_RENDER;
    }
    myTimeBase = av_q2d(stream->time_base);
    // Written as a negation so that NaN, as from a 0/0 time base, is caught too. A time base of 0
    // makes ReceiveFrame ignore the stamps and count in frame durations.
    if (!(myTimeBase > 0.0) || !std::isfinite(myTimeBase))
        myTimeBase = 0.0;
    // Subtracted from each stamp so that playback begins at 0: a start of 9000 in units of 1/90000
    // is 0.1 s.
    myStartTime = stream->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stream->start_time) * myTimeBase;
    myFrameDuration = FrameDurationOf(myFormat, stream);
    return S_OK;
}

// The graph implements the interface itself, so the caller borrows the pointer and has nothing to
// release. The two queries below work the same way.
HRESULT FilterGraph::QueryMediaControl(IMediaControl** const out)
{
    if (!out)
        return E_POINTER;
    *out = this;
    return S_OK;
}

HRESULT FilterGraph::QueryVideoWindow(IVideoWindow** const out)
{
    if (!out)
        return E_POINTER;
    *out = this;
    return S_OK;
}

HRESULT FilterGraph::QueryMediaEventEx(IMediaEventEx** const out)
{
    if (!out)
        return E_POINTER;
    *out = this;
    return S_OK;
}

// Seconds into the video: the position held when the clock last started, plus the time since then
// while running.
double FilterGraph::Position() const
{
    if (myState != State::RUNNING)
        return myHeldPosition;
    return myHeldPosition + std::chrono::duration<double>(myNow() - myRunStart).count();
}

// One decoded frame into the pending slot; false at the end of the stream.
bool FilterGraph::ReceiveFrame()
{
    // Nonzero also means that the decoder wants more input or has met an error; DecodeNext tells
    // these apart by what it has left to send.
    if (avcodec_receive_frame(myCodec, myPending) != 0)
        return false;
    const int64_t stamp = myPending->best_effort_timestamp;
    // The guess for a frame without a usable stamp: 0 for the first, then one frame duration after
    // the last. A negative myLastTime means no frame has come yet.
    double time = myLastTime < 0.0 ? 0.0 : myLastTime + myFrameDuration;
    if (stamp != AV_NOPTS_VALUE && myTimeBase > 0.0) {
        const double stamped = static_cast<double>(stamp) * myTimeBase - myStartTime;
        if (std::isfinite(stamped))
            time = stamped;
    }
    const double earliest = std::max(myLastTime, 0.0);
    // Times neither run backwards nor leap. After a frame at 2.0 s, a stamp of 1.5 becomes 2.0 and
    // one of 7.0 becomes 3.0.
    myPendingTime = std::clamp(time, earliest, earliest + MAX_FRAME_GAP);
    myLastTime = myPendingTime;
    myHasPending = true;
    return true;
}

// Fills the pending slot unless it is full already. The decoder is asked first, as one packet may
// yield several frames; only when it has none is another packet read. False means the video is
// over.
bool FilterGraph::DecodeNext()
{
    while (!myHasPending) {
        if (ReceiveFrame())
            return true;
        if (myDecoderDrained)
            return false;
        if (myInputEnded) {
            // Nothing more to send: the decoder gives what it holds, then ends.
            avcodec_send_packet(myCodec, nullptr);
            // Only an empty answer after the flush marks the decoder as drained. Until then later
            // calls come back for the remaining frames, and Service does not take the video for
            // finished.
            myDecoderDrained = !ReceiveFrame();
            return myHasPending;
        }
        if (av_read_frame(myFormat, myPacket) < 0) {
            // The end of the file, or a damaged one: what was read is all there is.
            myInputEnded = true;
            continue;
        }
        // A packet the decoder refuses is damage: the next one is tried.
        if (myPacket->stream_index == myStream)
            avcodec_send_packet(myCodec, myPacket);
        // Packets of other streams are dropped here too; the packet must be empty before the next
        // read fills it.
        av_packet_unref(myPacket);
    }
    return true;
}

// Moves on to the newest frame that is due and skips the late ones. At 0.10 s with frames at 0,
// 0.04, 0.08 and 0.12, the one at 0.08 is left to show and 0.12 stays pending.
void FilterGraph::TakeDueFrames(const double position)
{
    while (DecodeNext() && myPendingTime <= position) {
        // av_frame_move_ref does not free what its target holds, so the old picture has to be
        // released first.
        av_frame_unref(myShown);
        av_frame_move_ref(myShown, myPending);
        myHasPending = false;
        myShownChanged = true;
    }
}

void FilterGraph::Show()
{
    // Before the first frame is taken myShown is empty, and there is nothing to draw.
    if (!myShownChanged || myShown->width <= 0 || myShown->height <= 0 || myShown->format < 0)
        return;
    myShownChanged = false;
    Platform::Win32::Rect client;
    int32_t width = myShown->width;
    int32_t height = myShown->height;
    // The picture is stretched to the client area. If that cannot be read, is empty or exceeds
    // MAX_VIDEO_SIDE, the video's own size is used.
    if (Platform::Win32::GetClientRect(myWindow, client) && client.myRight > 0 && client.myBottom > 0 &&
        client.myRight <= MAX_VIDEO_SIDE && client.myBottom <= MAX_VIDEO_SIDE) {
        width = client.myRight;
        height = client.myBottom;
    }
    // Reuses the scaler while sizes and format stay the same and replaces it when one changes,
    // such as after a switch to fullscreen.
    myScaler = sws_getCachedContext(myScaler, myShown->width, myShown->height,
                                    static_cast<AVPixelFormat>(myShown->format), width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!myScaler)
        return;
    myPixels.resize(static_cast<size_t>(width) * height);
    uint8_t* const planes[4] = {reinterpret_cast<uint8_t*>(myPixels.data()), nullptr, nullptr, nullptr};
    const int pitches[4] = {width * 4, 0, 0, 0};
    if (sws_scale(myScaler, myShown->data, myShown->linesize, 0, myShown->height, planes, pitches) != height)
        return;
    Platform::Win32::StretchPixelsToClient(myWindow, myPixels.data(), width, height, width * 4);
}

// Brings the picture up to date and returns when it next needs a call. An answer one hour ahead
// means that nothing is due; SleepPresenting cuts it to its own deadline.
FilterGraph::Clock::time_point FilterGraph::Service()
{
    const auto now = myNow();
    if (myState == State::STOPPED || !myFormat)
        return now + std::chrono::hours(1);
    const double position = Position();
    TakeDueFrames(position);
    Show();
    if (myState != State::RUNNING)
        return now + std::chrono::hours(1);
    // The last frame keeps its full time: one at 9.96 s lasting 0.04 s ends at 10.0 s, and only
    // then is EC_COMPLETE raised, once.
    const double end = std::max(myLastTime, 0.0) + myFrameDuration;
    if (!myHasPending && myDecoderDrained) {
        if (position >= end && !myCompleteRaised) {
            myCompleteRaised = true;
            myEvents.push_back(EC_COMPLETE);
        }
        if (myCompleteRaised)
            return now + std::chrono::hours(1);
    }
    const double next = myHasPending ? myPendingTime : end;
    // A frame that is already late gives a wait of zero, not a time in the past.
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(next - position, 0.0)));
}

HRESULT FilterGraph::Pause()
{
    if (!myFormat)
        return VFW_E_WRONG_STATE;
    // Must come before the state changes, since Position adds the running time only while RUNNING.
    // Held at 1.5 s and run for 2 s, the graph pauses at 3.5 s.
    myHeldPosition = Position();
    myState = State::PAUSED;
    std::erase(RunningGraphs(), this);
    // Cued: the first frame shows at once.
    Service();
    return S_OK;
}

HRESULT FilterGraph::Run()
{
    if (!myFormat)
        return VFW_E_WRONG_STATE;
    // A second Run on a running graph must neither restart its clock nor list it twice.
    if (myState != State::RUNNING) {
        myRunStart = myNow();
        myState = State::RUNNING;
        RunningGraphs().push_back(this);
    }
    Service();
    return S_OK;
}

// Needs no rendered file, so the destructor can call it in any state.
HRESULT FilterGraph::Stop()
{
    std::erase(RunningGraphs(), this);
    myState = State::STOPPED;
    myHeldPosition = 0.0;
    return S_OK;
}

HRESULT FilterGraph::put_MessageDrain(const OAHWND drain)
{
    // Only kept for get_MessageDrain; no messages are forwarded.
    myDrain = drain;
    return S_OK;
}

HRESULT FilterGraph::get_MessageDrain(OAHWND* const drain)
{
    if (!drain)
        return E_POINTER;
    *drain = myDrain;
    return S_OK;
}

// Combines what was asked for with what the window shows now. A minimised window reads OAFALSE
// while myFullscreen stays set, so a later put_FullScreenMode(OAFALSE) still restores it.
HRESULT FilterGraph::get_FullScreenMode(int32_t* const mode)
{
    if (!mode)
        return E_POINTER;
    if (!myWindow)
        return E_FAIL;
    const uint32_t flags = SDL_GetWindowFlags(Sdl(myWindow));
    // A driver that keeps no fullscreen state (no display) counts as holding it.
    const bool left = (flags & SDL_WINDOW_MINIMIZED) != 0 || (myDriverFullscreen && (flags & SDL_WINDOW_FULLSCREEN) == 0);
    *mode = myFullscreen && !left ? OATRUE : OAFALSE;
    return S_OK;
}

HRESULT FilterGraph::put_FullScreenMode(const int32_t mode)
{
    if (!myWindow)
        return E_FAIL;
    SDL_Window* const window = Sdl(myWindow);
    if (mode == OAFALSE) {
        if (myFullscreen)
            LeaveFullScreen();
        myFullscreen = false;
        return S_OK;
    }
    // Saved only on the way in; a repeated call would otherwise store the fullscreen size and
    // position as the windowed ones.
    if (!myFullscreen) {
        const uint32_t flags = SDL_GetWindowFlags(window);
        myWindowedFlags = flags & SDL_WINDOW_FULLSCREEN_DESKTOP;
        myBordered = (flags & SDL_WINDOW_BORDERLESS) == 0;
        SDL_GetWindowPosition(window, &myWindowedX, &myWindowedY);
        SDL_GetWindowSize(window, &myWindowedWidth, &myWindowedHeight);
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        // Borders of some width are taken as the sign of a window manager, which can then do the
        // switch. Without them the window is stretched over the display by hand.
        myManaged = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                    (top | left | bottom | right) != 0;
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    if (myManaged) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_Rect screen{};
        // SDL gives a negative index when it cannot tell the display; the first one is used then.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, screen.x, screen.y);
            SDL_SetWindowSize(window, screen.w, screen.h);
        }
    }
    SDL_RaiseWindow(window);
    // Read back after the switch: if the flag did not hold, get_FullScreenMode must not take its
    // absence for the player leaving.
    myDriverFullscreen = myManaged && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    myFullscreen = true;
    // Has the current frame drawn again at the new size, even when no new one is due or the graph
    // is paused.
    myShownChanged = true;
    return S_OK;
}

void FilterGraph::LeaveFullScreen()
{
    SDL_Window* const window = Sdl(myWindow);
    if (myManaged)
        SDL_SetWindowFullscreen(window, myWindowedFlags);
    // The window was fullscreen before the video, so the flags put back above are enough and there
    // is no windowed shape to restore.
    if (myWindowedFlags != 0)
        return;
    // A window system without a manager keeps the fullscreen size unless told.
    SDL_SetWindowBordered(window, myBordered ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window, myWindowedWidth, myWindowedHeight);
    SDL_SetWindowPosition(window, myWindowedX, myWindowedY);
}

HRESULT FilterGraph::GetEvent(int32_t* const code, LONG_PTR* const param1, LONG_PTR* const param2,
                              const int32_t timeout)
{
    // Checked before an event is taken off the queue, so a bad call loses none.
    if (!code || !param1 || !param2)
        return E_POINTER;
    // Finds a completion that is already due without waiting. The wait below runs for its whole
    // timeout, and the second Service catches an end reached during it.
    Service();
    if (myEvents.empty() && timeout > 0) {
        SleepPresenting(static_cast<uint32_t>(timeout));
        Service();
    }
    if (myEvents.empty())
        return E_ABORT;
    *code = myEvents.front();
    *param1 = 0;
    *param2 = 0;
    myEvents.pop_front();
    return S_OK;
}

// GetEvent hands out zeros as parameters, so there is nothing to free.
HRESULT FilterGraph::FreeEventParams(int32_t, LONG_PTR, LONG_PTR) { return S_OK; }

} // namespace Platform::DirectShow
