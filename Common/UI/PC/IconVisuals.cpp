// The UI's icon visuals: attachment, fading and queued materials.
#include "Common/UI/PC/IconVisuals.h"

#include "Technology/Code/Vandrel/Display.h"

namespace Ui {

// Supplies two kinds of icon visual behind one set of virtual calls. The base attaches itself to
// an element and leaves fading and frame stepping empty, answering false or 0 so that a caller
// sees nothing left to do. The animated kind hands fades to a Fade and materials to a FrameQueue,
// which QueueFrame fills and StepFrame empties one showing at a time.
BaseIconVisual::BaseIconVisual(Vandrel::Display& display, Vandrel::IElement* const element)
{
    display.AttachComponent(element, this);
}

void BaseIconVisual::SetTint(float, float, float, float) { }
void BaseIconVisual::FadeTo(float, int32_t) { }
void BaseIconVisual::StopFade() { }
bool BaseIconVisual::IsFading() const { return false; }
int32_t BaseIconVisual::GetQueuedFrameCount() const { return 0; }
bool BaseIconVisual::StepFade() { return false; }
bool BaseIconVisual::StepFrame() { return false; }
void BaseIconVisual::QueueFrame(const FrameQueue::MaterialRef&, int32_t) { }
void BaseIconVisual::ClearFrames() { }

AnimIconVisual::AnimIconVisual(Vandrel::Display& display, Vandrel::IElement* const element)
    : BaseIconVisual(display, element)
{
}

void AnimIconVisual::FadeTo(const float alpha, const int32_t steps) { myFade.To(alpha, steps); }
void AnimIconVisual::StopFade() { myFade.Stop(); }
bool AnimIconVisual::IsFading() const { return myFade.IsFading(); }
int32_t AnimIconVisual::GetQueuedFrameCount() const { return myFrames.GetCount(); }
bool AnimIconVisual::StepFade() { return myFade.Step(); }

bool AnimIconVisual::StepFrame()
{
    // Nothing queued: the last material shown stays.
    if (myFrames.GetCount() == 0)
        return false;
    SetMaterial(myFrames.Take());
    // Counted after the take, so the call that empties the queue answers false although it has
    // just shown a material.
    return myFrames.GetCount() != 0;
}

void AnimIconVisual::QueueFrame(const FrameQueue::MaterialRef& material, const int32_t count)
{
    myFrames.Queue(material, count);
}

void AnimIconVisual::ClearFrames() { myFrames.Clear(); }

void AnimIconVisual::SetCornerColours(const float colours[16])
{
    for (size_t corner = 0; corner < myCorners.size(); ++corner) {
        // Four floats a corner: corner 2 reads colours[8] to colours[11].
        const float* const c = colours + corner * 4;
        myCorners[corner] = Vandrel::Colour { c[0], c[1], c[2], c[3] };
    }
}

void AnimIconVisual::SetColour(const float red, const float green, const float blue, const float alpha)
{
    // Separate corner colours set earlier are lost.
    myCorners.fill(Vandrel::Colour { red, green, blue, alpha });
}

} // namespace Ui
