// The software device drawing through its queue on the real software layer: a lit mesh item
// with its triangle count, a debug line after the view and queued text on top of the frame,
// the render options that change how meshes are drawn, and an 8-bit palettised texture drawn
// with its own palette and with the palettes its mesh instance is given.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <iterator>
#include <cstdlib>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"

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
        myInfo.myCamera.myFovX = myInfo.myCamera.myFovY = 1.5f;
        myInfo.myCamera.myNearDistance = 1.0f;
    }
    void TearDown() override
    {
        if (myDevice)
            DestroyDisplayDevice(myDevice);
        Win32::DestroyWindow(myWindow);
        DDraw7::SetCreator(std::move(myOld));
    }

    // A square of half size 1 at z = -5, normals towards +z, u from left to right, spanning
    // pixels 32 +- 6.9 with the camera of myInfo (the view turns x around: u runs right to left).
    MeshHandle MakeSquare()
    {
        const MeshVertex vertices[4] = {{-1, 1, -5, 0, 0, 1, 0, 0}, {1, 1, -5, 0, 0, 1, 1, 0},
                                        {-1, -1, -5, 0, 0, 1, 0, 1}, {1, -1, -5, 0, 0, 1, 1, 1}};
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        MeshDesc meshDesc;
        meshDesc.myFrameCount = 1;
        const MeshHandle mesh = myDevice->CreateMesh(meshDesc);
        myDevice->SetMeshVertices(mesh, 4, vertices, 0);
        myDevice->SetMeshIndices(mesh, 6, indices);
        return mesh;
    }

    // The square under one white directional light straight onto it with no ambient: the
    // material's diffuse colour shows.
    void SubmitSquare(const Colour& diffuse)
    {
        const MeshHandle mesh = MakeSquare();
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

// A palette of four colours at indices 1 to 4 (all others black).
std::vector<ColourEntry> FourColours(const std::array<uint32_t, 4>& rgb)
{
    std::vector<ColourEntry> entries(PALETTE_SIZE);
    for (size_t i = 0; i < rgb.size(); ++i)
        entries[i + 1] = ColourEntry{255, static_cast<uint8_t>(rgb[i] >> 16), static_cast<uint8_t>(rgb[i] >> 8),
                                     static_cast<uint8_t>(rgb[i])};
    return entries;
}

TEST_F(SoftwareDeviceDrawTest, APalettisedTextureWearsTheInstancesPaletteOnlyWhileItIsDrawn)
{
    const std::array<uint32_t, 4> own = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::array<uint32_t, 4> other = {0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
    const std::vector<ColourEntry> ownEntries = FourColours(own);
    const std::vector<ColourEntry> otherEntries = FourColours(other);
    const PaletteHandle ownPalette = myDevice->CreatePalette(PaletteDesc{ownEntries.data()});
    const PaletteHandle otherPalette = myDevice->CreatePalette(PaletteDesc{otherEntries.data()});
    ASSERT_TRUE(ownPalette && otherPalette);

    // A 2 x 2 texture of the indices 1, 2 / 3, 4, unlit and point-filtered across the square.
    const uint8_t indices[4] = {1, 2, 3, 4};
    TextureDesc desc;
    desc.myWidth = desc.myHeight = 2;
    desc.myFormat = PIXEL_P8;
    desc.myPixels = indices;
    const TextureHandle texture = myDevice->CreateTexture(desc);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(myDevice->SetTexturePalette(texture, ownPalette));
    PassSettings settings;
    settings.myColourBlend = 1; // the texture
    settings.myLightMode = 0;
    settings.myCullMode = 0;
    settings.myMipmapFilter = 0;
    const MaterialHandle material = myDevice->CreateMaterialFromDesc(MaterialDesc());
    myDevice->AddMaterialPass(material, DevicePass(texture, settings));
    const DrawObjectHandle object = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    myDevice->SetDrawObjectMesh(object, MakeSquare());
    myDevice->SetDrawObjectMaterial(object, material);

    // Frame by frame the instance wears no palette, the other one, then none again: the texture
    // shows its own colours again once the instance has none.
    const struct {
        PaletteHandle myDrawPalette;
        const std::array<uint32_t, 4>& myColours;
    } frames[] = {{PaletteHandle(), own}, {otherPalette, other}, {PaletteHandle(), own}};
    // One sample in each quarter of the square, in the texture's order.
    const std::pair<int32_t, int32_t> samples[4] = {{35, 29}, {29, 29}, {35, 35}, {29, 35}};
    for (size_t f = 0; f < std::size(frames); ++f) {
        myDevice->SetDrawObjectPalette(object, frames[f].myDrawPalette);
        myDevice->BeginFrame();
        myDevice->SubmitDrawObject(object, myInfo);
        myDevice->RenderView(true, false);
        ASSERT_TRUE(myDevice->EndFrame());
        const std::vector<uint32_t> shown = Shown();
        for (size_t i = 0; i < 4; ++i) {
            const auto [x, y] = samples[i];
            EXPECT_EQ(shown[y * SIZE + x], frames[f].myColours[i]) << "frame " << f << ", texel " << i;
        }
    }
}

} // namespace
