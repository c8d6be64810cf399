// The software device drawing through its queue on the real software layer: a lit mesh item
// with its triangle count, a debug line after the view and queued text on top of the frame,
// and the render options that change how meshes are drawn.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Hardware/QueuedText.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;

constexpr int32_t SIZE = 64;

struct MeshVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

// A software device on the real layer in a SIZE x SIZE window.
class SoftwareDeviceDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        myOld = DDraw7::SetCreator(DDraw7::SoftwareCreator());
        myWindow = Win32::CreateWindow("test", Win32::WS_POPUP, 0, 0, SIZE, SIZE);
        ASSERT_NE(myWindow, nullptr);
        DeviceSettings settings;
        settings.myKind = DEVICE_KIND_SOFTWARE;
        ASSERT_TRUE(CreateDisplayDevice(settings, myWindow, myDevice));
        ASSERT_EQ(myDevice->GetWidth(), SIZE);
        myDevice->SetClearColour(Colour(0.0f, 0.0f, 0.0f, 1.0f));
        myDevice->SetQueueMode(QUEUE_MODE_IN_ORDER);
    }
    void TearDown() override
    {
        if (myDevice)
            DestroyDisplayDevice(myDevice);
        Win32::DestroyWindow(myWindow);
        DDraw7::SetCreator(std::move(myOld));
    }

    // A square of half size 1 at z = -5, normals towards +z, under one white directional light
    // straight onto it with no ambient: the material's diffuse colour shows.
    void SubmitSquare(const Colour& diffuse)
    {
        const MeshVertex vertices[4] = {{-1, 1, -5, 0, 0, 1, 0, 0}, {1, 1, -5, 0, 0, 1, 1, 0},
                                        {-1, -1, -5, 0, 0, 1, 0, 1}, {1, -1, -5, 0, 0, 1, 1, 1}};
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        MeshDesc meshDesc;
        meshDesc.myFrameCount = 1;
        const MeshHandle mesh = myDevice->CreateMesh(meshDesc);
        myDevice->SetMeshVertices(mesh, 4, vertices, 0);
        myDevice->SetMeshIndices(mesh, 6, indices);
        MaterialDesc desc;
        desc.myDiffuse = diffuse;
        desc.myAmbient = Colour(0.0f, 0.0f, 0.0f, 1.0f);
        const MaterialHandle material = myDevice->CreateMaterialFromDesc(desc);
        PassSettings settings;
        settings.myColourBlend = 0;
        settings.myCullMode = 0;
        myDevice->AddMaterialPass(material, DevicePass(TextureHandle(), settings));
        const DrawObjectHandle object = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        myDevice->SetDrawObjectMesh(object, mesh);
        myDevice->SetDrawObjectMaterial(object, material);
        LightDesc light;
        light.myKind = 3;
        light.myDirection = Vector(0.0f, 0.0f, -1.0f);
        light.myDiffuse = Colour(1.0f, 1.0f, 1.0f, 1.0f);
        myInfo.myCamera.myFovX = myInfo.myCamera.myFovY = 1.5f;
        myInfo.myCamera.myNearDistance = 1.0f;
        myInfo.myLightSet.myLights[0] = myDevice->CreateLight(light);
        myInfo.myLightSet.myLightCount = 1;
        myInfo.myLightSet.myAmbient = Colour(0.0f, 0.0f, 0.0f, 1.0f);
        myDevice->SubmitDrawObject(object, myInfo);
    }

    std::vector<uint32_t> Shown()
    {
        std::vector<uint32_t> shown;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(DDraw7::ReadPresentedPixels(myWindow, shown, width, height));
        EXPECT_EQ(width, SIZE);
        EXPECT_EQ(height, SIZE);
        shown.resize(SIZE * SIZE);
        for (uint32_t& pixel : shown)
            pixel &= 0xFFFFFF;
        return shown;
    }

    static bool Near(uint32_t a, uint32_t b)
    {
        for (const int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
                return false;
        return true;
    }

    DDraw7::Creator myOld;
    WindowHandle myWindow = nullptr;
    IDevice* myDevice = nullptr;
    RenderInfo myInfo;
};

TEST_F(SoftwareDeviceDrawTest, MeshesLinesAndTextReachTheScreen)
{
    myDevice->BeginFrame();
    SubmitSquare(Colour(0.0f, 0.5f, 1.0f, 1.0f));
    // Across the view at y = 2, z = -5: row (1 - 2 / (5 tan 0.75)) x 32 = 18.3.
    myDevice->AddLine(Vector(-3.0f, 2.0f, -5.0f), Vector(3.0f, 2.0f, -5.0f), Colour(0.0f, 1.0f, 0.0f, 1.0f),
                      Colour(0.0f, 1.0f, 0.0f, 1.0f));
    myDevice->QueueText(2.0f, 44.0f, "WM");
    myDevice->RenderView(true, false);
    ASSERT_TRUE(myDevice->EndFrame());
    EXPECT_EQ(myDevice->GetTriangleCount(), 2);

    const std::vector<uint32_t> shown = Shown();
    EXPECT_TRUE(Near(shown[32 * SIZE + 32], 0x0080FF)) << std::hex << shown[32 * SIZE + 32];
    EXPECT_EQ(shown[2 * SIZE + 2], 0u);
    const bool line = Near(shown[18 * SIZE + 32], 0x00FF00) || Near(shown[19 * SIZE + 32], 0x00FF00);
    EXPECT_TRUE(line);
    const bool text = std::any_of(shown.begin() + 44 * SIZE, shown.end(),
                                  [](uint32_t pixel) { return Near(pixel, QueuedText::COLOUR & 0xFFFFFF); });
    EXPECT_TRUE(text);

    // The next frame draws neither the line nor the text again, and counts its own triangles.
    myDevice->BeginFrame();
    myDevice->RenderView(true, false);
    ASSERT_TRUE(myDevice->EndFrame());
    EXPECT_EQ(myDevice->GetTriangleCount(), 0);
    const std::vector<uint32_t> empty = Shown();
    EXPECT_EQ(std::count(empty.begin(), empty.end(), 0u), SIZE * SIZE);
}

TEST_F(SoftwareDeviceDrawTest, ForcedWireframeLeavesTheMiddleOfTheSquareEmpty)
{
    myDevice->SetRenderOption(RENDER_OPTION_WIREFRAME, true);
    EXPECT_TRUE(myDevice->GetRenderOption(RENDER_OPTION_WIREFRAME));
    myDevice->BeginFrame();
    SubmitSquare(Colour(1.0f, 1.0f, 1.0f, 1.0f));
    myDevice->RenderView(true, false);
    ASSERT_TRUE(myDevice->EndFrame());
    const std::vector<uint32_t> shown = Shown();
    // The square spans columns 25 to 38: its left edge is drawn, a point inside off the diagonal
    // (which runs from (25, 25) to (39, 39)) is not.
    EXPECT_EQ(shown[28 * SIZE + 34], 0u);
    EXPECT_TRUE(std::any_of(shown.begin() + 30 * SIZE + 22, shown.begin() + 30 * SIZE + 28,
                            [](uint32_t pixel) { return pixel != 0; }));
}

TEST_F(SoftwareDeviceDrawTest, ModeChangesKeepTheRendererDrawing)
{
    ASSERT_TRUE(myDevice->ChangeMode(true, 640, 480, PIXEL_R5G6B5, 0, false));
    myDevice->BeginFrame();
    SubmitSquare(Colour(1.0f, 1.0f, 1.0f, 1.0f));
    myDevice->RenderView(true, false);
    ASSERT_TRUE(myDevice->EndFrame());
    EXPECT_EQ(myDevice->GetTriangleCount(), 2);
}

} // namespace
