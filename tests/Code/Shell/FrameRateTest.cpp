// The frame rate and its average, with frames at the same clock count.
#include <gtest/gtest.h>
#include "Code/Shell/FrameRate.h"

namespace {

TEST(FrameRate, AveragesTheRatesAndPassesOverFramesWithoutElapsedTime)
{
    FrameRate rate;
    const struct {
        double myNow;
        float myRate;
        float myAverage;
        float myCount;
    } frames[] = {
        {0.5, 2.0f, 2.0f, 1.0f},   // 1 / 0.5
        {0.75, 4.0f, 3.0f, 2.0f},  // 1 / 0.25; (2 + 4) / 2
        {0.75, 4.0f, 3.0f, 2.0f},  // no time: the last rate, the average untouched
        {1.0, 4.0f, 10.0f / 3.0f, 3.0f},
    };
    for (const auto& frame : frames) {
        EXPECT_EQ(rate.Update(frame.myNow), frame.myRate) << frame.myNow;
        EXPECT_FLOAT_EQ(rate.GetAverage(), frame.myAverage) << frame.myNow;
        EXPECT_EQ(rate.GetCount(), frame.myCount) << frame.myNow;
    }
    rate.Restart();
    EXPECT_EQ(rate.Update(1.125), 8.0f);
    EXPECT_FLOAT_EQ(rate.GetAverage(), 8.0f);
    EXPECT_EQ(rate.GetCount(), 1.0f);
}

} // namespace
