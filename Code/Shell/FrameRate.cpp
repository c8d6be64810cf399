// The frame-rate average.
#include "Code/Shell/FrameRate.h"

// Turns the time since the last frame into a rate and folds it into a mean weighted by the count:
// an average of 50 over 2 frames and a new rate of 80 give 60.
float FrameRate::Update(const double now)
{
    const double dt = now - myLastTime;
    myLastTime = now;
    if (dt <= 0.0)
        return myLastRate;
    myLastRate = static_cast<float>(1.0 / dt);
    myAverage = (myCount * myAverage + myLastRate) / (myCount + 1.0f);
    myCount += 1.0f;
    return myLastRate;
}
