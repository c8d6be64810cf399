// The model visual: its mesh, its size as scale, fading and queued materials.
#include "Common/UI/PC/ModelVisual.h"

#include "Common/UI/PC/UiConstants.h"
#include "Technology/Code/Vandrel/Display.h"

namespace Ui {

// Shows one mesh built from a model on an element and keeps its size purely in the scale. The
// constructor attaches the visual first, then adds the mesh as entry 0 if the display returned
// one; StepFrame later puts queued materials on that entry. Each size setter replaces one axis of
// the scale and reads the other two back, and the getters divide by MODEL_SCALE to return UI
// units.
ModelVisual::ModelVisual(Vandrel::Display& display, Vandrel::IElement* const element, const Vandrel::Model& model)
{
    display.AttachComponent(element, this);
    myMesh = display.GetMeshFromModel(model, Vandrel::MESH_USAGE_STATIC, Vandrel::MESH_USAGE_STATIC, "", false);
    if (myMesh)
        AddMesh(myMesh, 0, 0);
    SetScale(Vector(MODEL_SCALE, MODEL_SCALE, MODEL_SCALE));
}

void ModelVisual::FadeTo(const float alpha, const int32_t steps) { myFade.To(alpha, steps); }

bool ModelVisual::StepFrame()
{
    // Nothing queued: the last material shown stays.
    if (myFrames.GetCount() == 0)
        return false;
    // Taken even when there is no mesh entry to show it on, so the queue still drains and stepping
    // comes to an end.
    const FrameQueue::MaterialRef front = myFrames.Take();
    if (GetMeshCount() > 0)
        SetMaterial(0, front);
    return myFrames.GetCount() != 0;
}

void ModelVisual::SetColour(const float red, const float green, const float blue, const float alpha)
{
    myColour = Vandrel::Colour { red, green, blue, alpha };
}

void ModelVisual::SetWidth(const float width) { SetScale(Vector(width * MODEL_SCALE, GetScale().y, GetScale().z)); }
float ModelVisual::GetWidth() const { return GetScale().x / MODEL_SCALE; }
void ModelVisual::SetHeight(const float height) { SetScale(Vector(GetScale().x, height * MODEL_SCALE, GetScale().z)); }
float ModelVisual::GetHeight() const { return GetScale().y / MODEL_SCALE; }
void ModelVisual::SetDepth(const float depth) { SetScale(Vector(GetScale().x, GetScale().y, depth * MODEL_SCALE)); }
float ModelVisual::GetDepth() const { return GetScale().z / MODEL_SCALE; }

} // namespace Ui
