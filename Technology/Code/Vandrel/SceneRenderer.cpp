// The scene renderer: camera placement, light gathering and the order of a frame's work.
#include "Technology/Code/Vandrel/SceneRenderer.h"

#include <map>

#include "Technology/Code/Base/Geometry/Frustum.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Element.h"

namespace Vandrel {

namespace {

// Enables light for the frame's draws while there is a free slot.
void AddToLightSet(LightSet& set, const LightHandle light)
{
    // Lights past the limit are dropped without notice, so the order of the calls decides which
    // ones count.
    if (set.myLightCount < MAX_LIGHTS)
        set.myLights[set.myLightCount++] = light;
}

// The light that element carries; null when it carries none (or something else).
Light* LightOf(const IElement* const element)
{
    return dynamic_cast<Light*>(element->GetComponent());
}

} // namespace

// With a null element the description's own pose is used. Nothing is computed here; the camera
// follows at the next UpdateCamera.
bool SceneRenderer::SetView(IElement* const element, const ViewDesc& desc)
{
    myView.myElement = element;
    myView.myDesc = desc;
    return true;
}

void SceneRenderer::AddLight(const RefPtr<Light>& light)
{
    myLights.push_back(light);
}

void SceneRenderer::ClearLights()
{
    myLights.clear();
}

// Counts the device objects of lights that nothing but this list keeps alive, by comparing each
// light's references in the list with its total count. A light added twice with a total of 2 is
// counted, once; with a total of 3 somebody else holds it and it is left out.
uint32_t SceneRenderer::CountDeviceObjectsHeldAlone() const
{
    std::map<const Light*, int32_t> held;
    for (const RefPtr<Light>& light : myLights)
        if (light)
            ++held[light.Get()];
    uint32_t objects = 0;
    for (const auto& [light, references] : held)
        if (light->GetRefCount() == references)
            objects += light->CountDeviceObjects();
    return objects;
}

void SceneRenderer::Clear()
{
    ClearLights();
    // The qualification is needed, since a plain Clear would call this method again. The base
    // method is not virtual, so a call through a base pointer leaves the lights in place.
    ParticleSystemManager::Clear();
}

void SceneRenderer::UpdateCamera(Camera& camera, Frustum* const frustum, const uint32_t time)
{
    // A reference, so the element's pose overwrites the one in the stored description.
    ViewDesc& view = myView.myDesc;
    if (myView.myElement) {
        myView.myElement->GetPosition(view.myPosition, time);
        myView.myElement->GetOrientation(view.myOrientation, time);
    }
    camera.myPosition = view.myPosition;
    // The camera looks along +z with +x to the right and +y up, each turned by the view's
    // orientation.
    camera.myForward.Set(0.0f, 0.0f, 1.0f).RotateByQuaternion(view.myOrientation);
    camera.myRight.Set(1.0f, 0.0f, 0.0f).RotateByQuaternion(view.myOrientation);
    camera.myUp.Set(0.0f, 1.0f, 0.0f).RotateByQuaternion(view.myOrientation);
    camera.myFovX = view.myFovX;
    camera.myFovY = view.myFovY;
    camera.myNearDistance = view.myNearDistance;
    camera.myFarDistance = view.myFarDistance;
    if (frustum)
        frustum->Set(view.myPosition, view.myOrientation, view.myFovX, view.myFovY, view.myNearDistance,
            view.myFarDistance, true);
}

Camera SceneRenderer::GetCamera()
{
    Camera camera;
    // Uses the time of the last Render, so an element that has moved since then may give another
    // pose than that frame had.
    UpdateCamera(camera, nullptr, myFrameTime);
    return camera;
}

bool SceneRenderer::Render(IDevice*, const uint32_t time, IEnvirons* const environs)
{
    RenderInfo info;
    Frustum frustum;
    myFrameTime = time;
    info.myTime = time;
    info.myFog = myFog;
    info.myLightSet.myAmbient = myAmbient;
    // Has to come before the visuals are collected, because it also fills the frustum that selects
    // them.
    UpdateCamera(info.myCamera, &frustum, time);

    // These lights take their slots before those of the scene: three here leave five of eight.
    // Unlike the scene's, they are not applied to the frame's time.
    for (const RefPtr<Light>& light : myLights)
        if (light)
            AddToLightSet(info.myLightSet, light->GetDeviceLight());

    ElementList lights;
    if (environs) {
        environs->Collect(COMPONENT_LIGHT, lights);
        // Every scene light moves, also past the eighth; only the first eight are enabled.
        for (const IElement* const element : lights) {
            if (Light* const light = LightOf(element)) {
                light->Apply(time);
                AddToLightSet(info.myLightSet, light->GetDeviceLight());
            }
        }
        // The light set is complete by now, so every visual rendered below sees the same lights.
        ElementList visuals;
        environs->CollectForView(frustum, COMPONENT_VISUAL, visuals);
        for (const IElement* const element : visuals)
            if (IVisual* const visual = dynamic_cast<IVisual*>(element->GetComponent()))
                visual->Render(info);
    }

    // Runs after the visuals have rendered, so what the controllers and links change here comes
    // too late for those draws.
    if (myParticlesEnabled)
        Update(info);

    if (environs) {
        // Collected afresh for the shadow passes, once per light.
        lights.clear();
        environs->Collect(COMPONENT_LIGHT, lights);
        for (const IElement* const element : lights)
            if (Light* const light = LightOf(element))
                light->RenderShadows(info);
    }
    return true;
}

} // namespace Vandrel
