// The run's states frame by frame: a state begins when a frame shows another than the frame
// before, and its screenshot is due once, when it has first lasted a second.
#include <gtest/gtest.h>
#include "Code/win32/StateTrail.h"

namespace {

TEST(StateTrail, AStateBeginsOnItsFirstFrameAndIsShotOnceASecondIn)
{
    const struct {
        int32_t myState;
        double myTime;
        bool myBegins;
        bool myShotDue;
    } frames[] = {
        {4, 0.25, true, false},
        {4, 1.0, false, false},
        // A second to the frame: due.
        {4, 1.25, false, true},
        {4, 2.5, false, false},
        // Shorter than a second: no shot.
        {7, 2.75, true, false},
        {9, 3.5, true, false},
        {9, 4.25, false, false},
        {9, 4.5, false, true},
        // A state seen again begins again, but its shot was taken.
        {4, 4.75, true, false},
        {4, 6.0, false, false},
        {-1, 6.25, true, false},
        {-1, 7.5, false, true},
        {-1, 9.0, false, false},
    };
    StateTrail trail;
    for (const auto& f : frames) {
        const StateTrail::Step step = trail.OnFrame(f.myState, f.myTime);
        EXPECT_EQ(step.myBegins, f.myBegins) << f.myState << " at " << f.myTime;
        EXPECT_EQ(step.myShotDue, f.myShotDue) << f.myState << " at " << f.myTime;
    }
}

TEST(StateTrail, ALongFirstFrameIsShotAtOnceAfterItBegins)
{
    StateTrail trail;
    EXPECT_TRUE(trail.OnFrame(12, 5.0).myBegins);
    const StateTrail::Step step = trail.OnFrame(12, 7.0);
    EXPECT_FALSE(step.myBegins);
    EXPECT_TRUE(step.myShotDue);
}

} // namespace
