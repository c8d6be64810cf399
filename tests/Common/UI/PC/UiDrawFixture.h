// The UI drawn on a real device: a manager over a display opened on the hardware or the
// software device in a 640 x 480 window, widgets that show an icon or a text, and frames read
// back and written as PNGs under UiFrames/.
#pragma once
#include "Common/UI/PC/AnimTextVisual.h"
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Support/PngFiles.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"
#include "tests/Technology/Code/DisplayDevices/Software/SwReadBack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace UiTest {

// A widget that shows its element, as the UI's image widgets do: only inside its parent and
// shown, and in capture mode only when the capture lets it.
class ElementWidget : public Ui::Widget {
public:
    ElementWidget(Ui::Manager* manager, float depthOffset) : Widget(manager), myElement(this, depthOffset) { }
    void ReadFromFile(Ui::UiFile&) override { }
    int32_t CollectElements(const int32_t type, Vandrel::ElementList& list) override
    {
        if (!IsInsideParent() || GetState() == Ui::STATE_HIDDEN || myElement.GetComponentType() != type ||
            !GetManager()->GetCapture().ShouldDraw(GetDynamic()))
            return 0;
        list.push_back(&myElement);
        return 1;
    }

    Ui::IElement myElement;
};

class IconWidget : public ElementWidget {
public:
    explicit IconWidget(Ui::Manager* manager) : ElementWidget(manager, 0.0f)
    {
        myVisual = manager->CreateVisual(&myElement, "");
    }
    ~IconWidget() override { myVisual.reset(); }

    std::unique_ptr<Ui::BaseVisual> myVisual;
};

class TextWidget : public ElementWidget {
public:
    explicit TextWidget(Ui::Manager* manager)
        : ElementWidget(manager, Ui::IElement::FRONT_DEPTH)
        , myText(new Ui::AnimTextVisual(*manager->GetDisplay(), &myElement))
    {
    }
    ~TextWidget() override { myText->Release(); }

    Ui::AnimTextVisual* myText;
};

class UiDrawFixture : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override
    {
        namespace Win32 = Platform::Win32;
        myWindow = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 640 + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
            480 + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        ASSERT_NE(myWindow, nullptr);
        ASSERT_TRUE(myDisplay.Open(myWindow, GetParam(), false));
        myDisplay.SetClearColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f });
        myDisplay.SetAmbientColour(Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f });
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
        myManager = std::make_unique<Ui::Manager>(myFactory.get(), nullptr, true);
    }
    void TearDown() override
    {
        myManager.reset();
        myFactory.reset();
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    bool IsSoftware() const { return GetParam() == Vandrel::DEVICE_KIND_SOFTWARE; }
    // A material file of one pass showing its texture 0 as it is; returns its path.
    std::string WriteMaterial(const std::string& name)
    {
        return myFolder.Write(name, "material { emissive 1 1 1 1 pass { texture 0 magfilter point minfilter point "
                                    "mipmapfilter point } }");
    }
    // A UI material showing a width x height PNG (sides powers of two) of one colour written under name.
    Vandrel::RefPtr<Vandrel::Material> Solid(const std::string& name, uint32_t width, uint32_t height, uint32_t argb)
    {
        const std::string png = Support::WriteSolidPng(myFolder / (name + ".png"), width, height, argb);
        return Ui::MakeUiMaterial(*myFactory, WriteMaterial(name + ".material"), png, true,
            Ui::SkipsMipMaps(*myManager), true);
    }
    // An icon widget of w x h at (x, y) under parent (the root by default) showing material.
    IconWidget* AddIcon(const std::string& name, float w, float h, float x, float y,
        const Vandrel::RefPtr<Vandrel::Material>& material, Ui::Compound* parent = nullptr, uint32_t flags = 0)
    {
        auto* const icon = new IconWidget(myManager.get());
        icon->Init(name, flags, Ui::STATE_ENABLED, w, h, 1.0f);
        icon->SetPosition(Vector(x, y, 0.0f), true);
        icon->myVisual->SetWidth(w);
        icon->myVisual->SetHeight(h);
        icon->myVisual->SetMaterial(material, 0);
        (parent ? parent : myManager->GetRoot())->AddChild(icon);
        return icon;
    }
    // One game update and one rendered frame as the game draws the UI, read back: in capture mode
    // the frame starts over what the last one left.
    HwFrames::Frame UpdateAndDraw()
    {
        myManager->Update(0, 0);
        myDisplay.SetClearMode(IsSoftware() ? 0 : Vandrel::CLEAR_MODE_CLEAR);
        EXPECT_TRUE(myDisplay.BeginFrame());
        myManager->Draw(0);
        EXPECT_TRUE(myDisplay.EndFrame());
        Vandrel::IDevice& device = *myDisplay.GetDevice();
        return device.IsHardware() ? HwFrames::ReadBack(device) : HwFrames::ReadSoftwareBack(device);
    }
    // Writes frame as UiFrames/<suite>.<test>[.<step>].png.
    static void Save(const HwFrames::Frame& frame, const std::string& step = "")
    {
        HwFrames::SavePng(frame, "UiFrames", step.empty() ? "" : "." + step);
    }

    HwFrames::GlLayers myLayers;
    Vandrel::Display myDisplay;
    Vandrel::WindowHandle myWindow = nullptr;
    std::unique_ptr<Utility::Factory> myFactory;
    std::unique_ptr<Ui::Manager> myManager;
    Support::TempDir myFolder;
};

// The test name's suffix: the device.
inline std::string DeviceName(const ::testing::TestParamInfo<int32_t>& info)
{
    return info.param == Vandrel::DEVICE_KIND_SOFTWARE ? "Software" : "Hardware";
}

} // namespace UiTest
