// The game states a run goes through, frame by frame: when a state begins, and when it has
// lasted a second, the moment of its screenshot.
#pragma once
#include <cstdint>
#include <set>

class StateTrail {
public:
    // How long a state lasts before its screenshot is due.
    static constexpr double SHOT_DELAY = 1.0;

    struct Step {
        // The frame shows another state than the frame before (or is the first frame).
        bool myBegins = false;
        // The state has lasted SHOT_DELAY, for the first time this run.
        bool myShotDue = false;
    };

    // A drawn frame of state at frameTime seconds of the frame clock.
    Step OnFrame(int32_t state, double frameTime);

private:
    bool myStarted = false;
    int32_t myState = 0;
    double myBegan = 0.0;
    std::set<int32_t> myShotStates;
};
