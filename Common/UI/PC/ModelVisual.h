// A 3D model shown as a widget's image: one mesh sized in UI units, fading and showing queued
// materials on its one entry.
#pragma once
#include "Common/UI/PC/VisualSteps.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/Vandrel/MeshVisual.h"

namespace Vandrel {
class Display;
class Model;
}

namespace Ui {

// Ends through its Release, before its element goes. Its size lives in the scale, at
// MODEL_SCALE per UI unit.
class ModelVisual : public Vandrel::Visual {
public:
    // Attached to element, with the mesh built from model as its one entry, one unit each way.
    ModelVisual(Vandrel::Display& display, Vandrel::IElement* element, const Vandrel::Model& model);

    virtual void FadeTo(float alpha, int32_t steps);
    virtual float GetAlpha() const { return myFade.GetAlpha(); }
    virtual bool IsFading() const { return myFade.IsFading(); }
    virtual void StopFade() { myFade.Stop(); }
    // True while steps remain.
    virtual bool StepFade() { return myFade.Step(); }
    virtual void QueueFrame(const FrameQueue::MaterialRef& material, int32_t count) { myFrames.Queue(material, count); }
    virtual int32_t GetQueuedFrameCount() const { return myFrames.GetCount(); }
    virtual void ClearFrames() { myFrames.Clear(); }
    // The front material on entry 0; true while more are queued.
    virtual bool StepFrame();
    virtual void SetColour(float red, float green, float blue, float alpha);
    virtual void SetWidth(float width);
    virtual float GetWidth() const;
    virtual void SetHeight(float height);
    virtual float GetHeight() const;
    virtual void SetDepth(float depth);
    virtual float GetDepth() const;

    const Vandrel::Colour& GetColour() const { return myColour; }

private:
    Vandrel::RefPtr<Vandrel::Mesh> myMesh;
    FrameQueue myFrames;
    Vandrel::Colour myColour { 0.5f, 0.5f, 0.5f, 1.0f };
    Fade myFade;
};

} // namespace Ui
