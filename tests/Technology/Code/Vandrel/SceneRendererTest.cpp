// The scene renderer: the camera it places, the lights it gathers (at most eight), the order of a
// frame's work and what it keeps between frames.
#include "Technology/Code/Vandrel/SceneRenderer.h"

#include "Technology/Code/Base/Geometry/Frustum.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Element.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// An element whose pose is set through plain fields and stays the same at whatever time is asked.
// A position query also keeps the time it was given, so a test can tell for which moment the
// camera was placed; an orientation query leaves no trace.
class PosedElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t time) override
    {
        myAskedTime = time;
        return out = myPosition;
    }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
    uint32_t myAskedTime = 0;
};

// Submits one draw object with the frame's information, as a visual does.
class SubmittingVisual : public IVisual {
public:
    bool Init(IDevice* device, IElement* element) override
    {
        // The base goes first because Render submits through myDevice, which this class does not
        // declare and so takes from IVisual.
        IVisual::Init(device, element);
        myObject = device->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        return true;
    }
    // The information is handed on unchanged, so tests read a frame's camera, fog and lights back
    // from the device's mySubmissions.
    void Render(const RenderInfo& info) override { myDevice->SubmitDrawObject(myObject, info); }

    DrawObjectHandle myObject;
};

// Writes its ticks into the device's call log, so that they fall in order among the draws.
class LoggedController : public ParticleController {
public:
    explicit LoggedController(Support::RecordingDevice* device) : myDevice(device) {}
    // std::to_string prints a float with six decimals, so an elapsed time of 30 is logged as "Tick
    // 30.000000". The expected strings are built with the same call to match it.
    void Tick(float elapsed) override { myDevice->myCalls.push_back("Tick " + std::to_string(elapsed)); }
    void Sync(uint32_t time) override { myDevice->myCalls.push_back("Sync " + std::to_string(time)); }

private:
    // Not owned. In Scene the device is declared before the renderer that owns the controllers, so
    // it is destroyed after them.
    Support::RecordingDevice* myDevice;
};

// A scene of listed elements; it counts the light collections and keeps the last view frustum.
class ListEnvirons : public IEnvirons {
public:
    // Appends to out without emptying it, and gives the visuals for any type other than
    // COMPONENT_LIGHT.
    bool Collect(const int32_t type, ElementList& out) override
    {
        if (type == COMPONENT_LIGHT)
            ++myLightCollections;
        for (IElement* element : type == COMPONENT_LIGHT ? myLights : myVisuals)
            out.push_back(element);
        return true;
    }
    // Nothing is culled: the frustum's eye is noted and the whole list handed over. As the work
    // goes through Collect, lights gathered this way would count in myLightCollections too.
    bool CollectForView(const Frustum& frustum, const int32_t type, ElementList& out) override
    {
        myFrustumEye = frustum.myEye;
        return Collect(type, out);
    }

    ElementList myLights, myVisuals;
    int myLightCollections = 0;
    // Starts away from the (3, 4, 5) that the camera test expects, so a match there shows that a
    // frustum was really handed in.
    Vector myFrustumEye{-1, -1, -1};
};

// Owns scene elements with lights and visuals attached as the display attaches them.
struct Scene {
    // Members are destroyed from last to first, so the device must stay in front: the renderer,
    // its controllers and the lights all go while it still exists.
    Support::RecordingDevice device;
    SceneRenderer renderer;
    ListEnvirons environs;
    // Held by pointer so that an element keeps its address when the vector grows; the scene lists
    // and the tests hold raw pointers to them.
    std::vector<std::unique_ptr<PosedElement>> elements;
    std::vector<RefPtr<Light>> lights;

    Scene() { renderer.SetDevice(&device); }
    ~Scene()
    {
        // The tests declare their own light references after the scene, so those are gone by now.
        // Dropping the renderer's references and then the fixture's lets the lights end while the
        // device is still there.
        renderer.ClearLights();
        lights.clear();
        // Visuals come from a bare new and sit in no RefPtr here, so they are released by hand
        // while their elements still exist.
        for (auto& element : elements)
            if (auto* const visual = dynamic_cast<IVisual*>(element->GetComponent()))
                visual->Release();
    }

    PosedElement* NewElement()
    {
        elements.push_back(std::make_unique<PosedElement>());
        return elements.back().get();
    }
    RefPtr<Light> NewLight(PosedElement* element)
    {
        RefPtr<Light> light(new Light);
        light->Init(&device, element, LightDesc());
        // A null element gives a light that belongs to no scene element, as used for the lights
        // handed straight to the renderer.
        if (element) {
            element->SetComponentType(COMPONENT_LIGHT);
            element->SetComponent(light.Get());
        }
        // The fixture keeps a reference beside the one it returns, so a light lives on even when
        // the caller drops the result, as AddSceneLight does.
        lights.push_back(light);
        return light;
    }
    // elements.back() is the element just listed, so the light and the list entry belong together.
    // As long as scene lights are added first, scene.lights[i] is the light of
    // environs.myLights[i].
    void AddSceneLight() { environs.myLights.push_back(NewElement()); NewLight(elements.back().get()); }
    SubmittingVisual* AddVisual()
    {
        PosedElement* const element = NewElement();
        SubmittingVisual* const visual = new SubmittingVisual;
        visual->Init(&device, element);
        element->SetComponentType(COMPONENT_VISUAL);
        element->SetComponent(visual);
        environs.myVisuals.push_back(element);
        return visual;
    }
};

void ExpectVector(const Vector& actual, const Vector& expected, const char* label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << label;
}

TEST(SceneRenderer, DefaultViewLooksAlongPlusZFromTheOrigin)
{
    SceneRenderer renderer;
    const Camera camera = renderer.GetCamera();
    EXPECT_EQ(camera.myPosition, Vector(0, 0, 0));
    EXPECT_EQ(camera.myRight, Vector(1, 0, 0));
    EXPECT_EQ(camera.myUp, Vector(0, 1, 0));
    EXPECT_EQ(camera.myForward, Vector(0, 0, 1));
    EXPECT_EQ(camera.myFovX, 1.0f);
    EXPECT_EQ(camera.myFovY, 1.0f);
    EXPECT_EQ(camera.myNearDistance, 1.0f);
    EXPECT_EQ(camera.myFarDistance, 100.0f);
    EXPECT_TRUE(renderer.GetParticlesEnabled());
}

TEST(SceneRenderer, CameraFollowsTheViewElementAtTheFramesTime)
{
    Scene scene;
    PosedElement* const eye = scene.NewElement();
    eye->myPosition.Set(3, 4, 5);
    // A quarter turn about y: forward +z goes to +x, right +x to -z, up stays.
    eye->myOrientation = Quaternion(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0);
    ViewDesc desc;
    desc.myFovX = 1.2f;
    desc.myFovY = 0.9f;
    desc.myNearDistance = 0.5f;
    desc.myFarDistance = 700.0f;
    EXPECT_TRUE(scene.renderer.SetView(eye, desc));
    // The frame's information can be read only from a submission, so the scene needs one visual.
    scene.AddVisual();
    EXPECT_TRUE(scene.renderer.Render(&scene.device, 1234, &scene.environs));

    EXPECT_EQ(eye->myAskedTime, 1234u);
    // The element's position is written into the view's description during the frame, and the next
    // check shows that the frustum was built after that step.
    EXPECT_EQ(scene.renderer.GetView().myDesc.myPosition, Vector(3, 4, 5));
    EXPECT_EQ(scene.environs.myFrustumEye, Vector(3, 4, 5));
    ASSERT_EQ(scene.device.mySubmissions.size(), 1u);
    const RenderInfo& info = scene.device.mySubmissions[0].myInfo;
    EXPECT_EQ(info.myTime, 1234u);
    EXPECT_EQ(info.myDetail, 1.0f);
    EXPECT_EQ(info.myCamera.myPosition, Vector(3, 4, 5));
    ExpectVector(info.myCamera.myForward, Vector(1, 0, 0), "forward");
    ExpectVector(info.myCamera.myRight, Vector(0, 0, -1), "right");
    ExpectVector(info.myCamera.myUp, Vector(0, 1, 0), "up");
    EXPECT_EQ(info.myCamera.myFovX, 1.2f);
    EXPECT_EQ(info.myCamera.myFovY, 0.9f);
    EXPECT_EQ(info.myCamera.myNearDistance, 0.5f);
    EXPECT_EQ(info.myCamera.myFarDistance, 700.0f);

    // Between frames the camera is the last frame's, asked at that frame's time.
    eye->myPosition.Set(6, 7, 8);
    // The element has moved without another Render, so GetCamera must read it afresh; the
    // unchanged 1234 shows that it asks for the last frame's time.
    EXPECT_EQ(scene.renderer.GetCamera().myPosition, Vector(6, 7, 8));
    EXPECT_EQ(eye->myAskedTime, 1234u);

    // Without an element the view stays where it was described.
    desc.myPosition.Set(-1, -2, -3);
    scene.renderer.SetView(nullptr, desc);
    EXPECT_EQ(scene.renderer.GetCamera().myPosition, Vector(-1, -2, -3));
}

TEST(SceneRenderer, KeptLightsComeFirstThenSceneLightsUpToEightAndEveryOneMoves)
{
    Scene scene;
    // These come before the kept lights, so scene.lights[0] to [8] are the scene's and [9] and
    // [10] the kept ones. The checks below index by that order.
    for (int i = 0; i < 9; ++i)
        scene.AddSceneLight();
    const RefPtr<Light> keptA = scene.NewLight(nullptr), keptB = scene.NewLight(nullptr);
    scene.renderer.AddLight(keptA);
    scene.renderer.AddLight(keptB);
    // Three references: the local one, the one in scene.lights and the renderer's.
    EXPECT_EQ(keptA->GetRefCount(), 3);
    scene.environs.myLights.push_back(scene.NewElement()); // a light element that lost its light
    scene.AddVisual();
    scene.device.myCalls.clear();
    scene.renderer.Render(&scene.device, 10, &scene.environs);

    // Scene lights are moved, all nine, in the scene's order; the kept ones are not.
    std::vector<std::string> moved;
    for (int i = 0; i < 9; ++i)
        moved.push_back("SetLight " + std::to_string(scene.lights[i]->GetDeviceLight().Id()));
    std::vector<std::string> sent;
    // "SetLight " is nine characters long, so the search for a space starts at the id. The cut
    // keeps the name and the id and drops the values logged after them.
    for (const std::string& call : scene.device.CallsNamed("SetLight"))
        sent.push_back(call.substr(0, call.find(' ', 9)));
    EXPECT_EQ(sent, moved);

    ASSERT_EQ(scene.device.mySubmissions.size(), 1u);
    const LightSet& set = scene.device.mySubmissions[0].myInfo.myLightSet;
    // Two kept lights leave six places, so scene lights 6, 7 and 8 are moved but not handed to the
    // visuals.
    ASSERT_EQ(set.myLightCount, 8);
    EXPECT_EQ(set.myLights[0], keptA->GetDeviceLight());
    EXPECT_EQ(set.myLights[1], keptB->GetDeviceLight());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(set.myLights[2 + i], scene.lights[i]->GetDeviceLight()) << i;
    // Lights are collected once to be moved and once for their shadow passes.
    EXPECT_EQ(scene.environs.myLightCollections, 2);
}

TEST(SceneRenderer, FrameOrderIsLightsThenVisualsThenParticles)
{
    Scene scene;
    scene.AddSceneLight();
    const SubmittingVisual* const first = scene.AddVisual();
    const SubmittingVisual* const second = scene.AddVisual();
    scene.environs.myVisuals.push_back(scene.NewElement()); // no component: skipped
    scene.renderer.AddController(std::make_unique<LoggedController>(&scene.device));
    FogSettings fog;
    fog.myEnabled = true;
    fog.myStart = 5.0f;
    scene.renderer.SetFog(fog);
    scene.renderer.SetAmbient(Colour(0.2f, 0.3f, 0.4f, 1.0f));
    scene.device.myCalls.clear();

    // Two frames at 100 and 130: the first has no earlier frame to measure from and ticks with 0,
    // the second ticks with 130 - 100 = 30. Sync gets the frame's time itself, not the difference.
    scene.renderer.Render(&scene.device, 100, &scene.environs);
    scene.renderer.Render(&scene.device, 130, &scene.environs);
    const std::string light = std::to_string(scene.lights[0]->GetDeviceLight().Id());
    const std::string one = "SubmitDrawObject " + std::to_string(first->myObject.Id()) + " ";
    const std::string two = "SubmitDrawObject " + std::to_string(second->myObject.Id()) + " ";
    const std::vector<std::string> expected = {
        "SetLight " + light, one + "100 1", two + "100 1", "Tick " + std::to_string(0.0f), "Sync 100",
        "SetLight " + light, one + "130 1", two + "130 1", "Tick " + std::to_string(30.0f), "Sync 130",
    };
    // Must stop the test on a mismatch, as the loop below indexes both lists. It compares just the
    // start of a logged call, so values logged after the expected part are left open.
    ASSERT_EQ(scene.device.myCalls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(scene.device.myCalls[i].substr(0, expected[i].size()), expected[i]) << i;
    // The last submission belongs to the second frame, so fog and ambient, set once before the
    // first, are shown to last between frames.
    const RenderInfo& info = scene.device.mySubmissions.back().myInfo;
    EXPECT_TRUE(info.myFog.myEnabled);
    EXPECT_EQ(info.myFog.myStart, 5.0f);
    EXPECT_EQ(info.myLightSet.myAmbient, Colour(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(scene.renderer.GetFrameTime(), 130u);
}

TEST(SceneRenderer, ParticlesStopWhenDisabledAndRunWithoutAScene)
{
    Scene scene;
    scene.renderer.AddController(std::make_unique<LoggedController>(&scene.device));
    scene.renderer.SetParticlesEnabled(false);
    // With no lights or visuals in the scene a controller is the one thing that could log a call,
    // so an empty log means it was neither ticked nor synced.
    scene.renderer.Render(&scene.device, 5, &scene.environs);
    EXPECT_TRUE(scene.device.myCalls.empty());
    scene.renderer.SetParticlesEnabled(true);
    // The tick is 0 and not 8 - 5 = 3: the frame drawn with particles off does not count as time
    // elapsed for them.
    EXPECT_TRUE(scene.renderer.Render(&scene.device, 8, nullptr));
    EXPECT_EQ(scene.device.myCalls, (std::vector<std::string> { "Tick " + std::to_string(0.0f), "Sync 8" }));
}

TEST(SceneRenderer, ClearLetsGoOfLightsAndParticleData)
{
    Scene scene;
    // Made without NewLight, which would keep a reference in scene.lights and hold the light alive
    // past Clear.
    RefPtr<Light> light(new Light);
    light->Init(&scene.device, nullptr, LightDesc());
    scene.renderer.AddLight(light);
    scene.renderer.AddController(std::make_unique<LoggedController>(&scene.device));
    EXPECT_EQ(light->GetRefCount(), 2);
    // Leaves the renderer as the sole owner, so the device light must still exist here and go with
    // Clear.
    light.Reset();
    EXPECT_EQ(scene.device.myLights.size(), 1u);
    scene.renderer.Clear();
    EXPECT_TRUE(scene.device.myLights.empty());
    EXPECT_EQ(scene.renderer.GetControllerCount(), 0);
}

} // namespace
