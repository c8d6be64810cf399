// The scene renderer: turns one scene render into the frame's draw submissions, with the view,
// the fog, the ambient colour and the lights it keeps.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/Vandrel/Environs.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/ParticleSystemManager.h"

#include <cstdint>
#include <vector>

class Frustum;

namespace Vandrel {

class IDevice;
class IElement;

// Where the view is and what it sees; an identity orientation looks along +z with +y up.
struct ViewDesc {
    Vector myPosition;
    Quaternion myOrientation;
    float myFovX = 1.0f; // radians
    float myFovY = 1.0f;
    float myNearDistance = 1.0f;
    float myFarDistance = 100.0f;
};

// The view and the element whose pose it follows (not owned; null keeps the described pose).
struct ViewSettings {
    IElement* myElement = nullptr;
    ViewDesc myDesc;
};

// The renderer is the display's particle system manager too.
class SceneRenderer : public ParticleSystemManager {
public:
    SceneRenderer() = default;
    // Lets go of its lights, then the particle data goes.
    ~SceneRenderer() override = default;

    // The view follows element (null: stays where desc puts it); the element must outlive its
    // use or be replaced by another SetView. Always true.
    bool SetView(IElement* element, const ViewDesc& desc);
    const ViewSettings& GetView() const { return myView; }
    void SetFog(const FogSettings& fog) { myFog = fog; }
    void SetAmbient(const Colour& ambient) { myAmbient = ambient; }
    void SetParticlesEnabled(bool enabled) { myParticlesEnabled = enabled; }
    bool GetParticlesEnabled() const { return myParticlesEnabled; }

    // Keeps a reference; its device light is enabled for every frame's draws, before the
    // scene's own lights, and it is not moved by the renderer.
    void AddLight(const RefPtr<Light>& light);
    // Lets go of every light kept (a light whose last reference this was is destroyed).
    void ClearLights();
    // How many device objects ClearLights would give back: those of the lights of which it
    // holds every reference.
    uint32_t CountDeviceObjectsHeldAlone() const;
    // ClearLights and every particle controller and emitter link deleted (when the display closes).
    void Clear();

    // The camera placed from the view as it stands now, at the last frame's time.
    Camera GetCamera();
    // One view of a frame at time: places the camera, moves and gathers the lights (up to eight
    // enabled: the kept ones first, then the scene's), has every visual of environs submit its
    // draws, advances the particles and runs each scene light's shadow pass. A null environs draws
    // nothing but still advances the particles. Always true.
    bool Render(IDevice* device, uint32_t time, IEnvirons* environs);

    uint32_t GetFrameTime() const { return myFrameTime; }

private:
    // Takes the view element's pose at time into the view, then fills camera and, when given,
    // frustum from the view.
    void UpdateCamera(Camera& camera, Frustum* frustum, uint32_t time);

    bool myParticlesEnabled = true;
    ViewSettings myView;
    FogSettings myFog;
    Colour myAmbient{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<RefPtr<Light>> myLights;
    uint32_t myFrameTime = 0;
};

} // namespace Vandrel
