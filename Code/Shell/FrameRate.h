// The frame rate of the last frame and its running average, from the real clock.
#pragma once

class FrameRate {
public:
    // One frame at real time now (seconds): the rate is 1 / the time since the last frame (or
    // since 0 for the first) and joins the average. Two frames within one count of the clock
    // keep the last rate and leave the average as it was. Returns the rate.
    float Update(double now);
    // The average starts again from the next frame.
    void Restart() { myCount = 0.0f; }

    float GetAverage() const { return myAverage; }
    float GetCount() const { return myCount; }

private:
    double myLastTime = 0.0;
    float myLastRate = 0.0f;
    float myAverage = 0.0f;
    float myCount = 0.0f;
};
