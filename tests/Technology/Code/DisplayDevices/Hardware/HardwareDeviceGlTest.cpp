// The hardware device on the OpenGL graphics layer (SDL's offscreen driver in the tests): it
// opens, changes modes, presents, survives an injected device loss, and draws a frame of a
// lit textured mesh, a sprite, text and a line, read back and written to HwFrames/.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Platform/D3D8/DeviceLoss.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace HwFrames;

DeviceSettings Settings(const bool fullscreen)
{
    DeviceSettings settings;
    settings.myFullscreen = fullscreen;
    return settings;
}

// A vertex of the engine's format 0x10010: position, normal, one texture pair.
struct MeshVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

// What the frame test draws on a 640 x 480 device. The camera looks along -z (a half turn
// about y, so its right axis, the turned x axis, is -x) with tan(horizontal field / 2) = 1 and
// tan(vertical field / 2) = 0.75, so a point (x, y, -2) lands on pixel (320 + 160 x, 240 - 160 y).
// - a quad of two lit triangles from (-1, -0.5) to (-0.2, 0.5) at z = -2, textured MESH_ARGB,
//   facing the camera and lit head-on by a white directional light: pixels 160..288 x 160..320;
// - a sprite of a SPRITE_ARGB texture on pixels 400..464 x 100..164;
// - a line from (0.5, -0.5, -2) to (0.9, 0.5, -2): pixel (400, 320) to (464, 160);
// - texts at (20, 420) and (20, 440).
class Scene {
public:
    static constexpr uint32_t MESH_ARGB = 0xFF2060C0;
    static constexpr uint32_t SPRITE_ARGB = 0xFFE03020;

    explicit Scene(IDevice& device) : myDevice(device)
    {
        myMeshTexture = SolidTexture(MESH_ARGB);
        mySpriteTexture = SolidTexture(SPRITE_ARGB);
        LightDesc light;
        light.myDirection = Vector{0.0f, 0.0f, -1.0f};
        light.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
        light.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myLight = device.CreateLight(light);
        MaterialDesc material;
        material.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
        material.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myMaterial = device.CreateMaterialFromDesc(material);
        PassSettings pass;
        pass.myCullMode = 0;
        device.AddMaterialPass(myMaterial, DevicePass(myMeshTexture, pass));
        const MeshVertex vertices[] = {{-1.0f, 0.5f, -2.0f, 0, 0, 1, 0, 0},
                                       {-0.2f, 0.5f, -2.0f, 0, 0, 1, 1, 0},
                                       {-1.0f, -0.5f, -2.0f, 0, 0, 1, 0, 1},
                                       {-0.2f, -0.5f, -2.0f, 0, 0, 1, 1, 1}};
        const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
        MeshDesc mesh;
        mesh.myVertexCount = 4;
        mesh.myFrameCount = 1;
        mesh.myIndexCount = 6;
        myMesh = device.CreateMesh(mesh);
        device.SetMeshVertices(myMesh, 4, vertices, 0);
        device.SetMeshIndices(myMesh, 6, indices);
        myInstance = device.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        device.SetDrawObjectMaterial(myInstance, myMaterial);
        device.SetDrawObjectMesh(myInstance, myMesh);
        mySprite = device.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
        device.SetSpriteTexture(mySprite, mySpriteTexture);
        device.SetSpriteCount(mySprite, 1);
        device.SetSpriteSourceRect(mySprite, 0, 0, 0, 4, 4);
        device.SetSpriteDestRect(mySprite, 0, 400, 100, 464, 164);
        device.SetSpriteDepth(mySprite, 0, 0.5f);
        myInfo.myCamera.myRight = Vector{-1.0f, 0.0f, 0.0f};
        myInfo.myCamera.myFovX = 2.0f * std::atan(1.0f);
        myInfo.myCamera.myFovY = 2.0f * std::atan(0.75f);
        myInfo.myLightSet.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        myInfo.myLightSet.myLights[0] = myLight;
        myInfo.myLightSet.myLightCount = 1;
    }
    ~Scene()
    {
        myDevice.ReleaseDrawObject(mySprite);
        myDevice.ReleaseDrawObject(myInstance);
        myDevice.ReleaseMesh(myMesh);
        myDevice.ReleaseMaterial(myMaterial);
        myDevice.ReleaseLight(myLight);
        myDevice.ReleaseTexture(mySpriteTexture);
        myDevice.ReleaseTexture(myMeshTexture);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One frame of everything; answers whether it was presented.
    bool DrawFrame()
    {
        myDevice.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
        myDevice.BeginFrame();
        myDevice.SetQueueMode(QUEUE_MODE_IN_ORDER);
        myDevice.SubmitDrawObject(myInstance, myInfo);
        myDevice.SubmitDrawObject(mySprite, myInfo);
        myDevice.AddLine(Vector{0.5f, -0.5f, -2.0f}, Vector{0.9f, 0.5f, -2.0f}, Colour{1, 1, 0, 1}, Colour{1, 1, 0, 1});
        myDevice.QueueText(20.0f, 420.0f, "> console line one");
        myDevice.QueueText(20.0f, 440.0f, "Sorvanto");
        myDevice.RenderView(true, false);
        return myDevice.EndFrame();
    }

private:
    TextureHandle SolidTexture(const uint32_t argb)
    {
        const std::vector<uint32_t> pixels(16, argb);
        TextureDesc desc{4, 4};
        desc.myFormat = PIXEL_A8R8G8B8;
        desc.myPixels = pixels.data();
        return myDevice.CreateTexture(desc);
    }

    IDevice& myDevice;
    TextureHandle myMeshTexture;
    TextureHandle mySpriteTexture;
    LightHandle myLight;
    MaterialHandle myMaterial;
    MeshHandle myMesh;
    DrawObjectHandle myInstance;
    DrawObjectHandle mySprite;
    RenderInfo myInfo;
};

// Whether the frame shows each element of the scene where it belongs.
void ExpectScene(const Frame& frame)
{
    ASSERT_EQ(frame.myWidth, 640u);
    EXPECT_TRUE(Near(frame.At(224, 240), Scene::MESH_ARGB, 3)) << std::hex << frame.At(224, 240);
    EXPECT_TRUE(Near(frame.At(170, 170), Scene::MESH_ARGB, 3));
    EXPECT_TRUE(Near(frame.At(280, 312), Scene::MESH_ARGB, 3));
    EXPECT_EQ(frame.At(150, 240), 0xFF000000u);
    EXPECT_EQ(frame.At(224, 330), 0xFF000000u);
    EXPECT_EQ(frame.At(432, 132), Scene::SPRITE_ARGB);
    EXPECT_EQ(frame.At(401, 101), Scene::SPRITE_ARGB);
    EXPECT_EQ(frame.At(470, 132), 0xFF000000u);
    EXPECT_TRUE(frame.Holds(430, 238, 435, 243, 0xFFFFFF00, 8)); // the line's middle
    EXPECT_FALSE(frame.Holds(300, 400, 640, 480, TEXT_ARGB, 24));
    EXPECT_TRUE(frame.Holds(20, 420, 200, 440, TEXT_ARGB, 24));
    EXPECT_TRUE(frame.Holds(20, 440, 120, 460, TEXT_ARGB, 24));
}

class HwDeviceGlTest : public ::testing::Test {
protected:
    // Clears to colour (and queues nothing else); answers whether the frame was presented.
    bool ClearFrame(const Colour& colour)
    {
        myDevice.SetClearColour(colour);
        myDevice.BeginFrame();
        myDevice.RenderView(true, true);
        return myDevice.EndFrame();
    }

    GlLayers myLayers;
    D3D8::DeviceLossScope myLoss;
    HwDevice myDevice;
};

TEST_F(HwDeviceGlTest, OpensFullScreenAt640x480AndChangesTo800x600AndBack)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    EXPECT_EQ(myDevice.GetWidth(), 640);
    EXPECT_EQ(myDevice.GetHeight(), 480);
    EXPECT_TRUE(ClearFrame(Colour{1.0f, 0.0f, 0.0f, 1.0f}));
    Frame frame = ReadBack(myDevice);
    ASSERT_EQ(frame.myWidth, 640u);
    ASSERT_EQ(frame.myHeight, 480u);
    EXPECT_EQ(frame.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.At(639, 479), 0xFFFF0000u);

    ASSERT_TRUE(myDevice.CheckMode(true, 800, 600, PIXEL_X8R8G8B8, 0, false));
    ASSERT_TRUE(myDevice.ChangeMode(true, 800, 600, PIXEL_X8R8G8B8, 0, false));
    EXPECT_EQ(myDevice.GetWidth(), 800);
    EXPECT_TRUE(ClearFrame(Colour{0.0f, 1.0f, 0.0f, 1.0f}));
    frame = ReadBack(myDevice);
    ASSERT_EQ(frame.myWidth, 800u);
    ASSERT_EQ(frame.myHeight, 600u);
    EXPECT_EQ(frame.At(799, 599), 0xFF00FF00u);

    ASSERT_TRUE(myDevice.ChangeMode(true, 640, 480, PIXEL_R5G6B5, 0, false));
    EXPECT_EQ(myDevice.GetColourFormat(), PIXEL_R5G6B5);
    EXPECT_TRUE(ClearFrame(Colour{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST_F(HwDeviceGlTest, OpensInAWindowOfItsOwnDepthAndGoesFullScreen)
{
    const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 800 + 8, 600 + 27);
    ASSERT_NE(window, nullptr);
    {
        HwDevice device;
        ASSERT_TRUE(device.Initialise(Settings(false), window));
        EXPECT_EQ(device.GetWidth(), 800);
        EXPECT_EQ(device.GetHeight(), 600);
        EXPECT_EQ(device.GetColourFormat(), PIXEL_X8R8G8B8);
        device.BeginFrame();
        EXPECT_TRUE(device.EndFrame());
        EXPECT_EQ(ReadBack(device).At(400, 300), CLEAR_ARGB);
        ASSERT_TRUE(device.ChangeMode(true, 640, 480, PIXEL_X8R8G8B8, 0, false));
        EXPECT_EQ(ReadBack(device).myWidth, 640u);
        ASSERT_TRUE(device.ChangeMode(false, 800, 600, PIXEL_X8R8G8B8, 0, false));
        EXPECT_EQ(ReadBack(device).myWidth, 800u);
        device.BeginFrame();
        EXPECT_TRUE(device.EndFrame());
    }
    Win32::DestroyWindow(window);
}

TEST_F(HwDeviceGlTest, SurvivesAnInjectedLossAndDrawsWithItsRestoredBuffers)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    myLoss.Switch().LoseDevices(1);
    EXPECT_FALSE(ClearFrame(Colour{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(ClearFrame(Colour{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(myLoss.Switch().GetResetCount(), 1);

    // The renderer's, the text's and the line's buffers were made again: everything draws.
    Scene scene(myDevice);
    EXPECT_TRUE(scene.DrawFrame());
    const Frame frame = ReadBack(myDevice);
    SavePng(frame);
    ExpectScene(frame);
}

TEST_F(HwDeviceGlTest, DrawsAFrameOfAMeshASpriteTextAndALine)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    Scene scene(myDevice);
    EXPECT_TRUE(scene.DrawFrame());
    EXPECT_EQ(myDevice.GetTriangleCount(), 4); // two of the mesh, two of the sprite
    const Frame frame = ReadBack(myDevice);
    SavePng(frame);
    ExpectScene(frame);
}

} // namespace
