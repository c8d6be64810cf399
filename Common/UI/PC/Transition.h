// A value gliding from a start to a target between two times, with the last computed value cached.
#pragma once
#include <cstdint>

namespace Ui {

// T gives the interpolation through Blend(from, to, t).
template <typename T>
struct Transition {
    struct Keyed {
        T myValue;
        uint32_t myTime = 0;
    };

    Keyed myStart;
    Keyed myTarget;
    Keyed myCurrent;

    explicit Transition(const T& value) : myStart { value, 0 }, myTarget { value, 0 }, myCurrent { value, 0 } { }

    // The value at now: the target outside [start time, target time), else the blend.
    template <typename Blend>
    const T& Get(const uint32_t now, Blend blend)
    {
        if (now < myStart.myTime || now >= myTarget.myTime) {
            myCurrent = myTarget;
        } else if (myCurrent.myTime != now) {
            const float t = float(now - myStart.myTime) / float(myTarget.myTime - myStart.myTime);
            myCurrent.myValue = blend(myStart.myValue, myTarget.myValue, t);
            myCurrent.myTime = now;
        }
        return myCurrent.myValue;
    }

    // Immediate: every record becomes value at end. Otherwise a change with a new end starts a
    // glide from the old target at now; one with the same end only moves the target.
    void Set(const T& value, const bool immediate, const uint32_t now, const uint32_t end)
    {
        if (immediate) {
            myStart = myTarget = myCurrent = Keyed { value, end };
            return;
        }
        if (end != myTarget.myTime) {
            myStart = Keyed { myTarget.myValue, now };
            myTarget.myTime = end;
        }
        myTarget.myValue = value;
    }
};

} // namespace Ui
