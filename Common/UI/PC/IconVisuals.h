// The UI's icon visuals: the plain one with empty fade and frame operations, and the animated
// one that fades and shows queued materials.
#pragma once
#include "Common/UI/PC/VisualSteps.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/Vandrel/IconVisual.h"

#include <array>

namespace Vandrel {
class Display;
class IElement;
}

namespace Ui {

// Ends through its Release, before its element goes.
class BaseIconVisual : public Vandrel::IconVisual {
public:
    BaseIconVisual() = default;
    // Attached to element through the display.
    BaseIconVisual(Vandrel::Display& display, Vandrel::IElement* element);
    ~BaseIconVisual() override = default;

    void SetTint(float red, float green, float blue, float alpha) override;

    virtual void FadeTo(float alpha, int32_t steps);
    virtual void StopFade();
    virtual bool IsFading() const;
    virtual int32_t GetQueuedFrameCount() const;
    // False: nothing to step.
    virtual bool StepFade();
    virtual bool StepFrame();
    // Drops the material.
    virtual void QueueFrame(const FrameQueue::MaterialRef& material, int32_t count);
    virtual void ClearFrames();
};

class AnimIconVisual : public BaseIconVisual {
public:
    static constexpr Vandrel::Colour DEFAULT_CORNER { 0.5f, 0.5f, 0.5f, 1.0f };

    AnimIconVisual(Vandrel::Display& display, Vandrel::IElement* element);

    // Reaches alpha in steps + 1 steps; the engine's icon drawing does not read the alpha.
    void FadeTo(float alpha, int32_t steps) override;
    void StopFade() override;
    bool IsFading() const override;
    int32_t GetQueuedFrameCount() const override;
    // True while steps remain.
    bool StepFade() override;
    // The front material is shown; true while more are queued.
    bool StepFrame() override;
    // count + 1 showings.
    void QueueFrame(const FrameQueue::MaterialRef& material, int32_t count) override;
    void ClearFrames() override;

    virtual float GetAlpha() const { return myFade.GetAlpha(); }
    // Four RGBA colours, top left first.
    virtual void SetCornerColours(const float colours[16]);
    virtual void SetColour(float red, float green, float blue, float alpha);

    const std::array<Vandrel::Colour, 4>& GetCornerColours() const { return myCorners; }

private:
    FrameQueue myFrames;
    std::array<Vandrel::Colour, 4> myCorners { DEFAULT_CORNER, DEFAULT_CORNER, DEFAULT_CORNER, DEFAULT_CORNER };
    Fade myFade;
};

} // namespace Ui
