// The display facade on the hardware device over the recording graphics layer after a mode
// change whose reset failed: nothing reaches the released platform device any more.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/D3D8/RecordingD3D8.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Support/SceneFixtures.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace Win32 = Platform::Win32;
using namespace Vandrel;

// Resources are made on a display opened over the recording layer, then a mode change is made to
// fail in its Reset. The call record is emptied right after that failure, so whatever it holds at
// the end comes from the setters, frames and releases that follow. The final check therefore has
// to come after Close, and the clearing after the failed mode change.
TEST(HwDeviceFailedReset, EverySetterAFrameAndTheReleasesLeaveTheReleasedDeviceAlone)
{
    D3D8::RecordingScope layer;
    Platform::DDraw7::RecordingScope directDraw;
    const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 648, 507);
    ASSERT_NE(window, nullptr);
    Display display;
    ASSERT_TRUE(display.Open(window, DEVICE_KIND_HARDWARE, true));

    // Resources of every kind made before the reset, released after it.
    const std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    // A 4 x 4 texture takes the 16 entries of pixels. The description holds just their address and
    // is used again after the reset, so the vector has to stay in scope.
    TextureDesc textureDesc{4, 4};
    textureDesc.myPixels = pixels.data();
    RefPtr<TextureResource> texture = display.CreateTexture(textureDesc, "white");
    ASSERT_TRUE(texture);
    RefPtr<Material> material = display.GetMaterial(MaterialDesc{}, "plain");
    {
        PassDesc pass;
        pass.myTexture = texture;
        material->AddPass(pass);
    }
    Model box;
    box.MakeBox(1, 1, 1, 1);
    RefPtr<Mesh> mesh = display.GetMeshFromModel(box, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "box", false);
    ASSERT_TRUE(mesh);
    std::vector<ColourEntry> entries(PALETTE_SIZE);
    RefPtr<Palette> palette = display.CreatePalette(PaletteDesc{entries.data()});
    Support::PosedElement lamp;
    RefPtr<Light> light = display.CreateLight(&lamp, LightDesc{});
    display.AddLight(light);
    Support::PosedElement meshElement(Vector{0.0f, 0.0f, 3.0f});
    Visual* const visual = dynamic_cast<Visual*>(display.CreateVisual(&meshElement, VISUAL_MESH));
    ASSERT_NE(visual, nullptr);
    visual->SetMaterial(visual->AddMesh(mesh, 0, 0), material);

    // Scripts the layer to fail Reset, which makes the mode change below return false.
    layer.Tables().myFailCalls["Reset"] = 1;
    EXPECT_FALSE(display.ChangeMode(true, 800, 600, PIXEL_X8R8G8B8, 0, false));
    // Opening the display and creating the resources were recorded too, and would fail the final
    // check if they stayed.
    layer.Tables().myCalls.clear();

    for (int32_t option = 0; option < 8; ++option)
        display.SetRenderOption(option, true);
    display.SetClearColour(Colour{1.0f, 0.0f, 0.0f, 1.0f});
    GammaRamp ramp;
    display.SetGammaRamp(ramp);
    display.GetGammaRamp(ramp);
    display.SetView(nullptr, ViewDesc{});
    display.SetClearMode(CLEAR_MODE_CLEAR);
    display.SetFog(FogSettings{});
    display.SetAmbientColour(Colour{0.5f, 0.5f, 0.5f, 1.0f});
    display.SetViewport(ViewportRect{});
    display.SetParticlesEnabled(true);
    display.SetVertexBatchLimit(100);
    display.SetIndexBatchLimit(120);
    // The limit is still stored and read back although there is no device to use it.
    EXPECT_EQ(display.GetIndexBatchLimit(), 120);
    display.AddLineOneColour(Vector{0.0f, 0.0f, 1.0f}, Vector{1.0f, 1.0f, 1.0f}, Colour{1.0f, 1.0f, 1.0f, 1.0f});
    display.QueueText(10.0f, 10.0f, "after");
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = image.myHeight = 8;
    image.myPixels.assign(image.GetPitch() * image.myHeight, 0xFF);
    display.ShowImageCentred(image, "");
    // The same description made a texture before the reset, so the refusal comes from the lost
    // device and not from the arguments.
    EXPECT_FALSE(display.CreateTexture(textureDesc, ""));

    Support::ListEnvirons scene;
    scene.myLights.push_back(&lamp);
    scene.myVisuals.push_back(&meshElement);
    // BeginFrame still succeeds, so a caller goes on to render, and RenderScene and EndFrame have
    // to cope without a device.
    EXPECT_TRUE(display.BeginFrame());
    display.RenderScene(0, &scene, QUEUE_MODE_CLASSIFY, VIEW_CLEAR_DEPTH_AND_STENCIL);
    display.EndFrame();
    display.BeginFrame();
    display.EndFrameNoPresent();
    EXPECT_FALSE(display.ChangeMode(true, 640, 480, PIXEL_X8R8G8B8, 0, false));

    // The visual is held by a plain pointer and needs an explicit Release, while the RefPtr
    // handles are reset. Close comes last, so these releases run while the display is still open.
    visual->Release();
    display.ClearLights();
    light.Reset();
    palette.Reset();
    mesh.Reset();
    material.Reset();
    texture.Reset();
    display.Close();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(layer.Tables().myCalls.empty()) << layer.Tables().myCalls.front();
    Win32::DestroyWindow(window);
}

} // namespace
