// Message box routing: test sink, on-screen shower, or stderr.
#include "Platform/Win32/WinMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform::Win32 {

namespace {
// Chooses where a message box goes, in a fixed order: the installed sink, then the on-screen
// shower if the run has a display, then stderr with a default answer. Both routes sit in one
// process-wide record behind a lock, and an empty function means that the route is not there. The
// setters swap a route under the lock; MessageBox copies both out under it and calls the copies
// once it is released.
struct Routes {
    std::mutex myLock;
    MessageBoxSink mySink;
    MessageBoxSink myOnScreen;
};

Routes& TheRoutes()
{
    static Routes routes;
    return routes;
}

// One sign is enough: a non-empty CI, a dummy or offscreen SDL driver, or neither display variable
// set.
bool IsHeadless()
{
    const char* ci = std::getenv("CI");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    const bool offscreenDriver = driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    return (ci != nullptr && *ci != '\0') || offscreenDriver || noDisplay;
}

int DefaultAnswer(uint32_t style)
{
    // The button set is in the low four bits, so icon and modality flags are masked off: 0x2012 &
    // 0xF is 2, Abort/Retry/Ignore.
    return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
}
} // namespace

int MessageBox(const std::string& text, const std::string& caption, uint32_t style)
{
    MessageBoxSink sink;
    MessageBoxSink onScreen;
    {
        // The lock is not recursive: a sink that itself installs another sink would deadlock if it
        // were called with the lock held.
        std::lock_guard<std::mutex> lock(TheRoutes().myLock);
        sink = TheRoutes().mySink;
        onScreen = TheRoutes().myOnScreen;
    }
    if (sink)
        return sink(caption, text, style);
    if (onScreen && !IsHeadless()) {
        const int answer = onScreen(caption, text, style);
        if (answer != 0)
            return answer;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return DefaultAnswer(style);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> lock(TheRoutes().myLock);
    MessageBoxSink old = std::move(TheRoutes().mySink);
    TheRoutes().mySink = std::move(sink);
    return old;
}

void SetOnScreenMessageBox(MessageBoxSink shower)
{
    std::lock_guard<std::mutex> lock(TheRoutes().myLock);
    TheRoutes().myOnScreen = std::move(shower);
}

} // namespace Platform::Win32
