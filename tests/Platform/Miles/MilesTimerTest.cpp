// Timers: the callback runs with its user value on the timer's thread until stopped.
#include "Platform/Miles/Miles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Counts timer callbacks under a lock and wakes the test at each one, so the test can wait for a
// number of calls instead of sleeping. The timer is registered, given its user value and period,
// and only then started.
struct Counter {
    std::mutex myLock;
    std::condition_variable myChanged;
    int myCalls = 0;
    std::thread::id myThread;
};

void Count(void* user)
{
    auto* counter = static_cast<Counter*>(user);
    const std::lock_guard<std::mutex> lock(counter->myLock);
    ++counter->myCalls;
    counter->myThread = std::this_thread::get_id();
    counter->myChanged.notify_all();
}

TEST(MilesTimer, CallsBackOnItsOwnThreadUntilStopped)
{
    Counter counter;
    const Platform::Miles::Timer timer = Platform::Miles::RegisterTimer(&Count);
    ASSERT_NE(timer, 0u);
    Platform::Miles::SetTimerUser(timer, &counter);
    // The period is in microseconds, so 2000 is 2 ms.
    Platform::Miles::SetTimerPeriod(timer, 2000);
    const auto started = std::chrono::steady_clock::now();
    Platform::Miles::StartTimer(timer);
    {
        std::unique_lock<std::mutex> lock(counter.myLock);
        // The condition also covers calls made before the wait began. The 10 s are only a limit
        // for a timer that does not run.
        ASSERT_TRUE(counter.myChanged.wait_for(lock, std::chrono::seconds(10), [&counter] { return counter.myCalls >= 5; }));
        EXPECT_NE(counter.myThread, std::this_thread::get_id());
    }
    // Five periods of 2 ms cannot have passed in less than 10 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(10));
    Platform::Miles::StopTimer(timer);
    int stoppedAt = 0;
    {
        // Once StopTimer has returned, no further call may come, so this count must still hold
        // after the release.
        const std::lock_guard<std::mutex> lock(counter.myLock);
        stoppedAt = counter.myCalls;
    }
    Platform::Miles::ReleaseTimer(timer);
    const std::lock_guard<std::mutex> lock(counter.myLock);
    EXPECT_EQ(counter.myCalls, stoppedAt);
}

TEST(MilesTimer, UnknownHandlesAreIgnored)
{
    // These calls return nothing to check; the test is that they come back without harm.
    Platform::Miles::StartTimer(12345);
    Platform::Miles::StopTimer(12345);
    Platform::Miles::ReleaseTimer(0);
    EXPECT_EQ(Platform::Miles::RegisterTimer(nullptr), 0u);
}

} // namespace
