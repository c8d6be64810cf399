// A display opened on one device kind in a 640 x 480 window, with a camera at the origin looking
// along +z, and one frame of a scene drawn and read back: the fixture of the engine's frame tests.
#pragma once
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Support/SceneFixtures.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"
#include "tests/Technology/Code/DisplayDevices/Software/SwReadBack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace EngineFrames {

class DeviceFrameTest : public ::testing::Test {
protected:
    explicit DeviceFrameTest(const int32_t kind)
        : myKind(kind)
    {
    }
    // tan(horizontal field / 2) = 1, so that a point (x, y, z) lands on pixel
    // (320 - 320 x / z, 240 - 320 y / z); no ambient light, a black background.
    void SetUp() override
    {
        namespace Win32 = Platform::Win32;
        myWindow = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 640 + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
            480 + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        ASSERT_NE(myWindow, nullptr);
        ASSERT_TRUE(myDisplay.Open(myWindow, myKind, false));
        Vandrel::ViewDesc view;
        view.myFovX = 2.0f * std::atan(1.0f);
        view.myFovY = 2.0f * std::atan(0.75f);
        view.myNearDistance = 0.25f;
        myDisplay.SetView(nullptr, view);
        myDisplay.SetAmbientColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f });
        myDisplay.SetClearColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f });
    }
    void TearDown() override
    {
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    // The presented frame of the scene's visuals (empty when it cannot be read back).
    HwFrames::Frame Draw(Vandrel::IEnvirons& scene)
    {
        myDisplay.SetClearMode(Vandrel::CLEAR_MODE_CLEAR);
        EXPECT_TRUE(myDisplay.BeginFrame());
        myDisplay.RenderScene(0, &scene, Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
        EXPECT_TRUE(myDisplay.EndFrame());
        Vandrel::IDevice& device = *myDisplay.GetDevice();
        return device.IsHardware() ? HwFrames::ReadBack(device) : HwFrames::ReadSoftwareBack(device);
    }

    // The presented frame of one visual's element.
    HwFrames::Frame Draw(Vandrel::IElement* const visualElement)
    {
        Support::ListEnvirons scene;
        scene.myVisuals.push_back(visualElement);
        return Draw(scene);
    }

    // A material lit by its emissive colour alone, over a white texture, drawn from both sides.
    Vandrel::RefPtr<Vandrel::Material> EmissiveMaterial(const Vandrel::Colour& colour, const std::string& name)
    {
        Vandrel::MaterialDesc desc;
        desc.myEmissive = colour;
        desc.myDiffuse = desc.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
        const Vandrel::RefPtr<Vandrel::Material> material = myDisplay.GetMaterial(desc, name);
        Vandrel::PassDesc pass;
        const std::vector<uint32_t> white(16, 0xFFFFFFFF);
        Vandrel::TextureDesc whiteDesc { 4, 4 };
        whiteDesc.myPixels = white.data();
        pass.myTexture = myDisplay.CreateTexture(whiteDesc, name + " white");
        pass.myCullMode = 0;
        material->AddPass(pass);
        return material;
    }

    int32_t myKind;
    HwFrames::GlLayers myLayers;
    Vandrel::Display myDisplay;
    Vandrel::WindowHandle myWindow = nullptr;
};

} // namespace EngineFrames
