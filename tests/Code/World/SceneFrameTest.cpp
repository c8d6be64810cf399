// One recorded frame of a world list: the camera entity's basis, the light set in its order, the
// visuals submitted and the particles advanced.
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/ParticleVisual.h"
#include "Technology/Code/Vandrel/SceneRenderer.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// Submits its draw object once per Render, so the device's submission list shows how often such
// visuals were drawn.
class SubmittingVisual : public IVisual {
public:
    bool Init(IDevice* device, IElement* element) override
    {
        IVisual::Init(device, element);
        myObject = device->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        return true;
    }
    void Render(const RenderInfo& info) override { myDevice->SubmitDrawObject(myObject, info); }

    DrawObjectHandle myObject;
};

// Creates no particles. Durations are kept for every call but the position just for the last, so
// after two frames myPosition is the second frame's.
class RecordingEmitter : public ParticleEmitter {
public:
    void Emit(const float duration, const Vector& position, const Quaternion&) override
    {
        myDurations.push_back(duration);
        myPosition = position;
    }
    std::vector<float> myDurations;
    Vector myPosition;
};

class CountingController : public ParticleController {
public:
    // The renderer takes ownership of the controller, so the ticks go to a vector the test holds.
    // It is not owned here and must exist at each Tick.
    explicit CountingController(std::vector<float>* ticks) : myTicks(ticks) {}
    void Tick(const float elapsed) override { myTicks->push_back(elapsed); }
    void Sync(uint32_t) override { }

private:
    std::vector<float>* myTicks;
};

// Allows 1e-4 per axis for the rounding that a quarter turn's sine and cosine leave; positions,
// which are not rotated, are compared exactly.
void ExpectVector(const Vector& actual, const Vector& expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

class SceneFrame : public ::testing::Test {
protected:
    ~SceneFrame() override
    {
        // The renderer's and the fixture's light references go before the entities those lights
        // were initialised with are deleted.
        renderer.ClearLights();
        lights.clear();
        for (Entity* entity : entities) {
            // Visuals come from a plain new and the fixture keeps no RefPtr to them, so their
            // reference is given back here, before their entity goes.
            if (IVisual* const visual = dynamic_cast<IVisual*>(entity->GetComponent()))
                visual->Release();
            delete entity;
        }
    }

    // The entity joins two lists: entities, through which the destructor deletes it, and world,
    // which gets rendered. The light checks rely on creation order.
    Entity* NewEntity(const std::string& name, const Vector& position)
    {
        Entity* const entity = new Entity;
        entity->SetName(name);
        entity->SetPosition(position);
        entities.push_back(entity);
        world.Add(entity);
        return entity;
    }
    RefPtr<Light> AttachLight(Entity* entity)
    {
        RefPtr<Light> light(new Light);
        light->Init(&device, entity, LightDesc());
        // A null entity gives a light outside the world list; the test must hand it to the
        // renderer with AddLight.
        if (entity) {
            entity->SetComponentType(COMPONENT_LIGHT);
            entity->SetComponent(light.Get());
        }
        lights.push_back(light);
        return light;
    }
    template <class Visual>
    Visual* AttachVisual(Entity* entity, Visual* visual)
    {
        visual->Init(&device, entity);
        entity->SetComponentType(COMPONENT_VISUAL);
        entity->SetComponent(visual);
        return visual;
    }
    // The frame render: refresh, mark, then draw the list.
    void RenderFrame(const uint32_t time)
    {
        world.RefreshAll();
        world.MarkAllDirty();
        renderer.Render(&device, time, &world);
    }

    Support::RecordingDevice device;
    SceneRenderer renderer;
    Env world;
    std::vector<Entity*> entities;
    std::vector<RefPtr<Light>> lights;
};

TEST_F(SceneFrame, RecordedFrameShowsCameraLightsVisualsAndParticles)
{
    renderer.SetDevice(&device);
    const float quarter = std::numbers::pi_v<float> / 2.0f;

    // The camera looks straight down: a quarter turn about x takes +z to -y.
    Entity* const camera = NewEntity("camera", Vector(0, 10, 0));
    camera->SetRotationAxisAngle(Vector(1, 0, 0), quarter);
    ViewDesc view;
    view.myFovX = 1.0f;
    // Vertical angle for a view three quarters as high as it is wide: tan(0.5) * 0.75 is about
    // 0.410, giving roughly 0.778 radians.
    view.myFovY = 2.0f * std::atan(std::tan(0.5f) * 0.75f);
    renderer.SetView(camera, view);

    const RefPtr<Light> kept = AttachLight(nullptr);
    renderer.AddLight(kept);
    Entity* const sun = NewEntity("sun", Vector(0, 100, 0));
    sun->SetRotationAxisAngle(Vector(0, 1, 0), quarter);
    const RefPtr<Light> sunLight = AttachLight(sun);
    Entity* const lamp = NewEntity("lamp", Vector(1, 2, 3));
    const RefPtr<Light> lampLight = AttachLight(lamp);

    SubmittingVisual* const drawn = AttachVisual(NewEntity("drawn", Vector()), new SubmittingVisual);
    Entity* const hidden = NewEntity("hidden", Vector());
    AttachVisual(hidden, new SubmittingVisual);
    // Its visual is attached like the drawn one's, so visibility alone keeps it out of the
    // submissions.
    hidden->SetVisible(false);

    Entity* const sparks = NewEntity("sparks", Vector(4, 5, 6));
    ParticleVisual* const particles = AttachVisual(sparks, new ParticleVisual(&renderer));
    // The raw pointer stays for the checks after the unique_ptr has handed ownership to the
    // visual.
    RecordingEmitter* const emitter = new RecordingEmitter;
    emitter->SetActive(true);
    particles->AddEmitter(std::unique_ptr<ParticleEmitter>(emitter));
    std::vector<float> ticks;
    renderer.AddController(std::make_unique<CountingController>(&ticks));

    RenderFrame(1200);
    sparks->SetPosition(7, 8, 9);
    // Clears the call log only. mySubmissions still holds the first frame's entry, which is why
    // the checks expect two and read index 1.
    device.myCalls.clear();
    RenderFrame(1260);

    // The scene's lights moved to their entities, in list order.
    const std::vector<std::string> moved = device.CallsNamed("SetLight");
    ASSERT_EQ(moved.size(), 2u);
    // rfind with position 0 tests for a prefix; the space after the id keeps id 1 from matching
    // 12.
    EXPECT_EQ(moved[0].rfind("SetLight " + std::to_string(sunLight->GetDeviceLight().Id()) + " ", 0), 0u);
    EXPECT_EQ(moved[1].rfind("SetLight " + std::to_string(lampLight->GetDeviceLight().Id()) + " ", 0), 0u);
    const LightDesc& sunSent = device.myLights.at(sunLight->GetDeviceLight().Id());
    EXPECT_EQ(sunSent.myPosition, Vector(0, 100, 0));
    ExpectVector(sunSent.myDirection, Vector(1, 0, 0), "sun direction");
    EXPECT_EQ(device.myLights.at(lampLight->GetDeviceLight().Id()).myPosition, Vector(1, 2, 3));

    // One visual submitted, with the frame's camera and light set.
    ASSERT_EQ(device.mySubmissions.size(), 2u);
    EXPECT_EQ(device.mySubmissions[1].myObject, drawn->myObject);
    const RenderInfo& info = device.mySubmissions[1].myInfo;
    EXPECT_EQ(info.myTime, 1260u);
    EXPECT_EQ(info.myCamera.myPosition, Vector(0, 10, 0));
    ExpectVector(info.myCamera.myForward, Vector(0, -1, 0), "forward");
    ExpectVector(info.myCamera.myUp, Vector(0, 0, 1), "up");
    ExpectVector(info.myCamera.myRight, Vector(1, 0, 0), "right");
    EXPECT_EQ(info.myCamera.myFovX, 1.0f);
    EXPECT_EQ(info.myCamera.myFovY, view.myFovY);
    ASSERT_EQ(info.myLightSet.myLightCount, 3);
    // The light added by hand comes before those found in the world list. It has no entity to
    // follow, so it is absent from the two SetLight calls above.
    EXPECT_EQ(info.myLightSet.myLights[0], kept->GetDeviceLight());
    EXPECT_EQ(info.myLightSet.myLights[1], sunLight->GetDeviceLight());
    EXPECT_EQ(info.myLightSet.myLights[2], lampLight->GetDeviceLight());

    // The particles advanced by the 60 ticks between the frames, at the entity's new place.
    EXPECT_EQ(emitter->myDurations, (std::vector<float> { 0.0f, 60.0f }));
    EXPECT_EQ(emitter->myPosition, Vector(7, 8, 9));
    // The first frame has no earlier one to measure from and advances by 0; the second gives 1260
    // - 1200 = 60. Controller and emitter each get one call per frame.
    EXPECT_EQ(ticks, (std::vector<float> { 0.0f, 60.0f }));
}

} // namespace
