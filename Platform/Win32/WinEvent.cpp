// Event objects over one process-wide mutex and condition variable: waits on several events
// need one place that every signal wakes.
#include "Platform/Win32/WinEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Platform::Win32 {

// Holds the state of one event, which signalling, resetting and waiting threads share under the
// single mutex of Signals. SetEvent raises the flag and wakes every waiter; each waiter rescans
// its own array and sleeps again if it finds nothing. The flag stays up until it is taken or
// reset, so a signal sent before the wait begins is not lost, though two in a row count once.
class EventObject {
public:
    explicit EventObject(const bool manualReset, const bool signalled)
        : myManualReset(manualReset), mySignalled(signalled)
    {
    }
    bool myManualReset;
    bool mySignalled;
};

namespace {

struct Signals {
    std::mutex myMutex;
    std::condition_variable myChanged;
};

// Never destroyed: threads stopped by static destructors still signal and wait on it.
Signals& TheSignals()
{
    static Signals* const theSignals = new Signals;
    return *theSignals;
}

// The first signalled event in array order, resetting an auto-reset one; count when none.
uint32_t TakeSignalled(const uint32_t count, const EventHandle* const events)
{
    // The caller must hold the mutex. With events 1 and 2 both set, 1 is returned and 2 stays set
    // for a later wait.
    for (uint32_t i = 0; i < count; ++i) {
        if (events[i]->mySignalled) {
            if (!events[i]->myManualReset)
                events[i]->mySignalled = false;
            return i;
        }
    }
    return count;
}

} // namespace

EventHandle CreateEvent(const bool manualReset, const bool initialState)
{
    return std::make_shared<EventObject>(manualReset, initialState);
}

bool SetEvent(const EventHandle& event)
{
    if (!event)
        return false;
    Signals& signals = TheSignals();
    {
        const std::lock_guard<std::mutex> lock(signals.myMutex);
        event->mySignalled = true;
    }
    // Waiters may watch different events, so waking just one could pick a thread that has no use
    // for this signal.
    signals.myChanged.notify_all();
    return true;
}

bool ResetEvent(const EventHandle& event)
{
    if (!event)
        return false;
    const std::lock_guard<std::mutex> lock(TheSignals().myMutex);
    event->mySignalled = false;
    return true;
}

bool IsEventSet(const EventHandle& event)
{
    if (!event)
        return false;
    const std::lock_guard<std::mutex> lock(TheSignals().myMutex);
    // Only looks: an auto-reset event stays set.
    return event->mySignalled;
}

uint32_t WaitForMultipleObjects(const uint32_t count, const EventHandle* const events, const uint32_t timeoutMs)
{
    if (count == 0 || events == nullptr)
        return WAIT_FAILED;
    for (uint32_t i = 0; i < count; ++i) {
        // One null handle fails the whole wait before any event is taken; TakeSignalled follows
        // the handles unchecked.
        if (!events[i])
            return WAIT_FAILED;
    }
    Signals& signals = TheSignals();
    std::unique_lock<std::mutex> lock(signals.myMutex);
    // Fixed once, so wakes for other events do not prolong the wait: of 100 ms, a wake at 60
    // leaves 40.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const uint32_t taken = TakeSignalled(count, events);
        if (taken < count)
            return WAIT_OBJECT_0 + taken;
        if (timeoutMs == INFINITE)
            signals.myChanged.wait(lock);
        else if (signals.myChanged.wait_until(lock, deadline) == std::cv_status::timeout) {
            // An event may have been set between the deadline and regaining the mutex; it still
            // counts.
            const uint32_t last = TakeSignalled(count, events);
            return last < count ? WAIT_OBJECT_0 + last : WAIT_TIMEOUT;
        }
    }
}

} // namespace Platform::Win32
