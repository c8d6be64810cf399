// What the UI's visuals step once per update: a fade of their alpha and a queue of materials.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

#include <cstdint>
#include <list>

namespace Ui {

// A fade to a target reaches it in steps + 1 equal steps.
class Fade {
public:
    float GetAlpha() const { return myAlpha; }
    void To(const float target, const int32_t steps)
    {
        mySteps = steps + 1;
        myDelta = (target - myAlpha) / float(steps + 1);
    }
    // One step; true while steps remain. Called only while fading.
    bool Step()
    {
        --mySteps;
        myAlpha += myDelta;
        return mySteps != 0;
    }
    bool IsFading() const { return mySteps != 0; }
    void Stop() { mySteps = 0; }

private:
    float myAlpha = 1.0f;
    float myDelta = 0.0f;
    int32_t mySteps = 0;
};

// Materials still to be shown, one per update; the last one shown stays.
class FrameQueue {
public:
    using MaterialRef = Vandrel::RefPtr<Vandrel::Material>;

    // count + 1 showings of material.
    void Queue(const MaterialRef& material, const int32_t count)
    {
        for (int32_t i = 0; i <= count; ++i)
            myFrames.push_back(material);
    }
    // The front material, taken off the queue. Callers check GetCount first.
    MaterialRef Take()
    {
        MaterialRef front = myFrames.front();
        myFrames.pop_front();
        return front;
    }
    int32_t GetCount() const { return int32_t(myFrames.size()); }
    void Clear() { myFrames.clear(); }

private:
    std::list<MaterialRef> myFrames;
};

} // namespace Ui
