// A shadow drawn by the hardware device through the display: a light's stencil volume darkens the wall behind its caster, read back and written to HwFrames/.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/Environs.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"
#include "tests/Support/SceneFixtures.h"

namespace {

namespace Win32 = Platform::Win32;
using namespace Vandrel;
using Support::ListEnvirons;
using Support::PosedElement;

constexpr int32_t WIDTH = 160;
constexpr int32_t HEIGHT = 120;
constexpr float WALL_GREY = 0.8f;



// A vertex of the default mesh format: position, normal, one texture pair.
struct MeshVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

// A wall across the whole view at z = 10, unlit grey: its material gives only an emissive colour.
class Wall : public IVisual {
public:
    bool Init(IDevice* const device, IElement* const element) override
    {
        IVisual::Init(device, element);
        MaterialDesc desc;
        desc.myAmbient = desc.myDiffuse = desc.mySpecular = Colour(0.0f, 0.0f, 0.0f, 0.0f);
        desc.myEmissive = Colour(WALL_GREY, WALL_GREY, WALL_GREY, 1.0f);
        myMaterial = device->CreateMaterialFromDesc(desc);
        PassSettings pass;
        pass.myCullMode = 0;
        device->AddMaterialPass(myMaterial, DevicePass(TextureHandle(), pass));
        const MeshVertex vertices[] = { { -50, 50, 10, 0, 0, -1, 0, 0 }, { 50, 50, 10, 0, 0, -1, 1, 0 },
            { -50, -50, 10, 0, 0, -1, 0, 1 }, { 50, -50, 10, 0, 0, -1, 1, 1 } };
        const uint16_t indices[] = { 0, 1, 2, 1, 3, 2 };
        MeshDesc mesh;
        mesh.myVertexCount = 4;
        mesh.myFrameCount = 1;
        mesh.myIndexCount = 6;
        myMesh = device->CreateMesh(mesh);
        device->SetMeshVertices(myMesh, 4, vertices, 0);
        device->SetMeshIndices(myMesh, 6, indices);
        myObject = device->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        device->SetDrawObjectMesh(myObject, myMesh);
        device->SetDrawObjectMaterial(myObject, myMaterial);
        return true;
    }
    ~Wall() override
    {
        if (myDevice) {
            myDevice->ReleaseDrawObject(myObject);
            myDevice->ReleaseMesh(myMesh);
            myDevice->ReleaseMaterial(myMaterial);
        }
    }
    void Render(const RenderInfo& info) override { myDevice->SubmitDrawObject(myObject, info); }

private:
    MaterialHandle myMaterial;
    MeshHandle myMesh;
    DrawObjectHandle myObject;
};

// An invisible shadow caster: one triangle about the view axis, turned away from the light (its
// face towards the camera, its corners' normals along the light).
class Caster : public IVisual {
public:
    void Render(const RenderInfo&) override { }
    int32_t GetShadowMeshCount() override { return 1; }
    RefPtr<Mesh>& GetShadowMesh(RefPtr<Mesh>& out, int32_t) override { return out = myMesh; }
    int32_t GetShadowSurface(int32_t) override { return 0; }
    void GetPose(Vector& position, Quaternion& orientation, uint32_t time) override
    {
        myElement->GetPosition(position, time);
        myElement->GetOrientation(orientation, time);
    }

    RefPtr<Mesh> myMesh;
};

// One triangle at z = 0 wound so its face normal points along -z, vertex normals along +z.
RefPtr<Mesh> CasterMesh(Display& display)
{
    const float vertices[] = { 0, 1, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, -1, -1, 0, 0, 0, 1 };
    const uint16_t indices[] = { 0, 1, 2 };
    Model model;
    Model::Surface* const surface = model.AddSurface();
    surface->Set(VERTEX_NORMAL, 3);
    surface->AddFrame();
    surface->SetFrameVertices(0, 3, vertices);
    surface->SetIndices(3, indices);
    return display.GetMeshFromModel(model, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "caster", true);
}

// The green channel of a pixel of the frame: the scene is grey.
int Grey(const HwFrames::Frame& frame, const uint32_t x, const uint32_t y) { return (frame.At(x, y) >> 8) & 0xFF; }

TEST(ShadowPixelTest, AShadowedPixelIsDarkenedByTheLightsShadowColour)
{
    // Mesa's shader-cache writer would store this test's new shader variants on a thread still
    // running at exit, where it can crash the leak checker; the cache is read when GL first opens.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    HwFrames::GlLayers layers;
    const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0,
        WIDTH + Win32::FRAME_LEFT + Win32::FRAME_RIGHT, HEIGHT + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
    ASSERT_NE(window, nullptr);
    HwFrames::Frame frame;
    {
        PosedElement lightElement(Vector(0, 0, -5));
        PosedElement wallElement(Vector(0, 0, 0));
        PosedElement casterElement(Vector(0, 0, 5));
        Display display;
        ASSERT_TRUE(display.Open(window, DEVICE_KIND_HARDWARE, false));
        ASSERT_NE(dynamic_cast<HwDevice*>(display.GetDevice()), nullptr);
        {
            Wall wall;
            Caster caster;
            ASSERT_TRUE(display.AttachComponent(&wallElement, &wall));
            ASSERT_TRUE(display.AttachComponent(&casterElement, &caster));
            caster.myMesh = CasterMesh(display);
            // A white light without ambient travelling along the element's +z, into the view.
            LightDesc desc;
            desc.myDiffuse = Colour(1.0f, 1.0f, 1.0f, 1.0f);
            desc.myAmbient = Colour(0.0f, 0.0f, 0.0f, 0.0f);
            RefPtr<Light> light = display.CreateLight(&lightElement, desc);
            ASSERT_TRUE(light);
            ASSERT_TRUE(light->AddShadowCaster(&caster));

            ListEnvirons environs;
            environs.myLights.push_back(&lightElement);
            environs.myVisuals = { &wallElement, &casterElement };
            // The camera at the origin looking along +z; 90 degrees across.
            ViewDesc view;
            view.myFovX = view.myFovY = 2.0f * std::atan(1.0f);
            display.SetView(nullptr, view);
            display.SetClearColour(Colour(0.0f, 0.0f, 0.0f, 1.0f));
            // The first frame's quad puts the count at its resting value everywhere; from then on
            // the stencil is kept between frames and a volume counts from there.
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(display.BeginFrame());
                display.RenderScene(static_cast<uint32_t>(i), &environs, QUEUE_MODE_IN_ORDER,
                    i == 0 ? VIEW_CLEAR_DEPTH_AND_STENCIL : VIEW_CLEAR_DEPTH);
                EXPECT_TRUE(display.EndFrame());
            }
            frame = HwFrames::ReadBack(*display.GetDevice());
            light->RemoveShadowCaster(&caster);
            light.Reset();
            caster.myMesh.Reset();
        }
        display.Close();
    }
    Win32::DestroyWindow(window);

    ASSERT_EQ(frame.myWidth, static_cast<uint32_t>(WIDTH));
    ASSERT_EQ(frame.myHeight, static_cast<uint32_t>(HEIGHT));
    HwFrames::SavePng(frame);
    // The wall shows its grey where nothing shadows it; behind the triangle (the view's centre)
    // the shadow quad multiplies it by 1 - (0.5 x diffuse + 0.1 x ambient) / 2 = 0.75.
    const int lit = static_cast<int>(WALL_GREY * 255.0f);
    const int shadowed = static_cast<int>(std::lround(lit * 0.75));
    EXPECT_NEAR(Grey(frame, 4, 4), lit, 2);
    EXPECT_NEAR(Grey(frame, WIDTH - 4, HEIGHT - 4), lit, 2);
    EXPECT_NEAR(Grey(frame, WIDTH / 2, HEIGHT / 2), shadowed, 2);
    // The shadow is the triangle's own outline carried to the wall, twice as far as the triangle,
    // where a unit is 8 pixels across and 6 down: its base 6 pixels below the centre reaches 8
    // pixels either side, its apex 6 pixels above.
    EXPECT_NEAR(Grey(frame, WIDTH / 2, HEIGHT / 2 + 4), shadowed, 2);
    EXPECT_NEAR(Grey(frame, WIDTH / 2 + 12, HEIGHT / 2), lit, 2);
    EXPECT_NEAR(Grey(frame, WIDTH / 2, HEIGHT / 2 + 9), lit, 2);
    EXPECT_NEAR(Grey(frame, WIDTH / 2, HEIGHT / 2 - 9), lit, 2);
}

} // namespace
