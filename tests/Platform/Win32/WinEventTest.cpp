// Event objects: manual and automatic reset, waits on several events in array order, time-outs,
// and a wake from another thread.
#include "Platform/Win32/WinEvent.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace Platform::Win32;

// Checks events through the results of waits, mostly with a time-out of 0, which asks for the
// state without blocking. A manual event stays set until it is reset, while a successful wait uses
// up an automatic one.
TEST(WinEventTest, AManualEventStaysSetAndAnAutomaticOneIsResetByItsWait)
{
    const EventHandle manual = CreateEvent(true, true);
    const EventHandle automatic = CreateEvent(false, true);
    EXPECT_EQ(WaitForMultipleObjects(1, &manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(1, &manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(1, &automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(1, &automatic, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_FALSE(IsEventSet(manual));
    EXPECT_EQ(WaitForMultipleObjects(1, &manual, 0), WAIT_TIMEOUT);
}

TEST(WinEventTest, AWaitAnswersTheFirstSignalledEventInArrayOrder)
{
    const EventHandle events[] = {CreateEvent(true, false), CreateEvent(true, true), CreateEvent(true, true)};
    // The answer is WAIT_OBJECT_0 plus the index. Events 1 and 2 are both set, and the lower index
    // wins.
    EXPECT_EQ(WaitForMultipleObjects(3, events, INFINITE), WAIT_OBJECT_0 + 1);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, INFINITE), WAIT_OBJECT_0);
}

TEST(WinEventTest, NullHandlesAndEmptyWaitsFail)
{
    // A handle made by default refers to no event.
    const EventHandle none;
    EXPECT_FALSE(SetEvent(none));
    EXPECT_FALSE(ResetEvent(none));
    EXPECT_EQ(WaitForMultipleObjects(1, &none, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, 0), WAIT_FAILED);
}

TEST(WinEventTest, ASignalFromAnotherThreadEndsAnEndlessWait)
{
    const EventHandle events[] = {CreateEvent(true, false), CreateEvent(false, false)};
    std::thread signaller([&] { SetEvent(events[1]); });
    // The signal may come before or after the wait begins, because the event stays set until a
    // wait takes it.
    EXPECT_EQ(WaitForMultipleObjects(2, events, INFINITE), WAIT_OBJECT_0 + 1);
    signaller.join();
    // The wait has already reset this automatic event.
    EXPECT_FALSE(IsEventSet(events[1]));
}

} // namespace
