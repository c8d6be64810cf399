// The run's states followed frame by frame.
#include "Code/win32/StateTrail.h"

StateTrail::Step StateTrail::OnFrame(const int32_t state, const double frameTime)
{
    Step step;
    if (!myStarted || state != myState) {
        myStarted = true;
        myState = state;
        myBegan = frameTime;
        step.myBegins = true;
    }
    // A state begun at 12.5 is due at the first frame from 13.5 on; once in the set, it is not due
    // again.
    if (frameTime - myBegan >= SHOT_DELAY && !myShotStates.contains(state)) {
        myShotStates.insert(state);
        step.myShotDue = true;
    }
    return step;
}
