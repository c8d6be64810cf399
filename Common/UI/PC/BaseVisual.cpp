// The base visual: forwarding to the icon or the model.
#include "Common/UI/PC/BaseVisual.h"

#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/ModelVisual.h"

namespace Ui {

// Passes a widget's image calls on to the one inner visual it was built with, choosing by whether
// the icon pointer is set. Several methods use the model unchecked when there is no icon, so the
// constructor needs a non-null pointer. Fades and queued frames reach an icon only, depth reaches
// a model only, and the colour and texture window setters do nothing here.
BaseVisual::BaseVisual(Manager* const manager, BaseIconVisual* const icon)
    : myManager(manager)
    , myIcon(icon)
    , myModel(nullptr)
{
}

BaseVisual::BaseVisual(Manager* const manager, ModelVisual* const model)
    : myManager(manager)
    , myIcon(nullptr)
    , myModel(model)
{
}

BaseVisual::~BaseVisual()
{
    // The inner visual is owned from construction on and ends through its own Release, so nobody
    // else may release it.
    if (myIcon)
        myIcon->Release();
    if (myModel)
        myModel->Release();
}

// Requires an object made with new; the pointer is dead once this returns.
void BaseVisual::Release() { delete this; }

void BaseVisual::SetMaterial(const MaterialRef& material, const int32_t entry)
{
    if (myIcon) {
        // The packed image lookup must run before the icon gets the material. A null material, or
        // one without passes, skips the lookup but is still handed to the icon.
        if (material && material->GetPassCount() > 0)
            myManager->FindPackedImage(this, material->GetPassTextureName(0));
        myIcon->SetMaterial(material);
    } else if (entry >= 0 && entry < myModel->GetMeshCount()) {
        myModel->SetMaterial(entry, material);
    }
}

void BaseVisual::GetMaterial(MaterialRef& out, const int32_t entry) const
{
    // For a model, an entry out of range empties out, so the caller does not keep a material from
    // an earlier call.
    if (myIcon)
        myIcon->GetMaterial(out);
    else if (entry >= 0 && entry < myModel->GetMeshCount())
        myModel->GetMaterial(out, entry);
    else
        out.Reset();
}

void BaseVisual::SetColour(float, float, float, float) { }

void BaseVisual::SetWidth(const float width)
{
    if (myIcon)
        myIcon->SetWidth(width);
    else
        myModel->SetWidth(width);
}

float BaseVisual::GetWidth() const { return myIcon ? myIcon->GetWidth() : myModel->GetWidth(); }

void BaseVisual::SetHeight(const float height)
{
    if (myIcon)
        myIcon->SetHeight(height);
    else
        myModel->SetHeight(height);
}

float BaseVisual::GetHeight() const { return myIcon ? myIcon->GetHeight() : myModel->GetHeight(); }

void BaseVisual::SetDepth(const float depth)
{
    if (myModel)
        myModel->SetDepth(depth);
}

float BaseVisual::GetDepth() const { return myModel ? myModel->GetDepth() : 1.0f; }

void BaseVisual::FadeTo(const float alpha, const int32_t steps)
{
    if (myIcon)
        myIcon->FadeTo(alpha, steps);
}

void BaseVisual::StopFade()
{
    if (myIcon)
        myIcon->StopFade();
}

bool BaseVisual::IsFading() const { return myIcon && myIcon->IsFading(); }
int32_t BaseVisual::GetQueuedFrameCount() const { return myIcon ? myIcon->GetQueuedFrameCount() : 0; }
// With a model this answers false, the same as an icon whose fade has no steps left.
bool BaseVisual::StepFade() { return myIcon && myIcon->StepFade(); }
bool BaseVisual::StepFrame() { return myIcon && myIcon->StepFrame(); }

void BaseVisual::QueueFrame(const MaterialRef& material, const int32_t count)
{
    if (myIcon)
        myIcon->QueueFrame(material, count);
}

void BaseVisual::ClearFrames()
{
    if (myIcon)
        myIcon->ClearFrames();
}

void BaseVisual::SetTextureWindow(float, float, float, float) { }

} // namespace Ui
