// Window timers kept in a list the message queue consults when it is empty.
#include "Platform/Win32/WinTimer.h"

#include <algorithm>
#include <vector>
#include "Platform/Win32/WinMessageQueue.h"
#include "Platform/Win32/WinTime.h"

namespace Platform::Win32 {

namespace {

// Keeps the armed timers in one process-wide list and turns those that are due into posted
// messages. A timer is known by its window and id together, and arming a pair again replaces its
// entry. Time is compared in GetTickCount's 32-bit milliseconds.
struct Timer {
    HWND myWindow = nullptr;
    uintptr_t myId = 0;
    uint32_t myPeriod = 0;
    uint32_t myArmedAt = 0;
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> theTimers;
    return theTimers;
}

} // namespace

uintptr_t SetTimer(const HWND window, const uintptr_t id, const uint32_t milliseconds)
{
    if (!window)
        return 0;
    // Dropping the old entry first keeps one timer for each window and id, and restarts its
    // period.
    KillTimer(window, id);
    Timers().push_back(Timer{window, id, std::max<uint32_t>(milliseconds, 1), GetTickCount()});
    return id;
}

bool KillTimer(const HWND window, const uintptr_t id)
{
    std::vector<Timer>& timers = Timers();
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [&](const Timer& timer) { return timer.myWindow == window && timer.myId == id; });
    if (found == timers.end())
        return false;
    timers.erase(found);
    return true;
}

void KillTimers(const HWND window)
{
    std::erase_if(Timers(), [&](const Timer& timer) { return timer.myWindow == window; });
}

bool PostDueTimers()
{
    bool posted = false;
    const uint32_t now = GetTickCount();
    std::vector<Timer>& timers = Timers();
    for (auto timer = timers.begin(); timer != timers.end();) {
        // Unsigned subtraction survives the tick wrap: armed at 0xFFFFFFF0 and read at 0x10, the
        // timer has waited 32 ms.
        if (now - timer->myArmedAt >= timer->myPeriod) {
            // A window without a procedure takes no messages: its timer goes.
            if (!PostMessage(timer->myWindow, WM_TIMER, timer->myId, 0)) {
                timer = timers.erase(timer);
                continue;
            }
            // The next period counts from now, so a long delay yields one message and no backlog.
            timer->myArmedAt = now;
            posted = true;
        }
        ++timer;
    }
    return posted;
}

} // namespace Platform::Win32
