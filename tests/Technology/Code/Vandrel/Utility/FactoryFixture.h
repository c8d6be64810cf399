// A display on a recording device whose texture formats and sizes a test chooses, a folder of
// test files made current, and the factory over that display.
#pragma once
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Support/PngFiles.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace UtilityTests {

// A recording device that supports only the listed formats (all of its own when empty) up to a
// chosen texture side, in a chosen display layout.
class FormatDevice : public Support::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;

    bool IsTextureFormatSupported(const int32_t format) override
    {
        if (mySupported.empty())
            return RecordingDevice::IsTextureFormatSupported(format);
        return std::find(mySupported.begin(), mySupported.end(), format) != mySupported.end();
    }
    int32_t GetMaxTextureWidth() override { return myMaxSide > 0 ? myMaxSide : RecordingDevice::GetMaxTextureWidth(); }
    int32_t GetMaxTextureHeight() override { return GetMaxTextureWidth(); }
    Vandrel::ChannelMasks GetPixelFormat(Vandrel::ChannelMasks& out) override
    {
        if (myLayout.myBitsPerPixel == 0)
            return RecordingDevice::GetPixelFormat(out);
        return out = myLayout;
    }

    Vandrel::TextureHandle CreateTexture(const Vandrel::TextureDesc& desc) override
    {
        return myRefuseTextures ? Vandrel::TextureHandle() : RecordingDevice::CreateTexture(desc);
    }

    std::vector<int32_t> mySupported;
    int32_t myMaxSide = 0;
    bool myRefuseTextures = false;
    Vandrel::ChannelMasks myLayout;
};

// Files are made in a fresh current folder; the factory is made on first use, after the test
// has shaped the device.
class FactoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        myWindow = Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
            640 + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
            480 + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
        ASSERT_NE(myWindow, nullptr);
        Open(Vandrel::DEVICE_KIND_HARDWARE);
    }
    void TearDown() override
    {
        myFactory.reset();
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    void Open(const int32_t kind) { ASSERT_TRUE(myDisplay.Open(myWindow, kind, false)); }
    FormatDevice& Device() { return *myMade.back(); }
    Utility::Factory& Factory()
    {
        if (!myFactory)
            myFactory = std::make_unique<Utility::Factory>(myDisplay);
        return *myFactory;
    }

    // A PNG of width x height pixels of one ARGB colour, or of the given pixels.
    std::string WritePng(const std::string& name, const uint32_t width, const uint32_t height, const uint32_t argb)
    {
        return WritePixels(name, width, height, std::vector<uint32_t>(size_t { width } * height, argb));
    }
    std::string WritePixels(const std::string& name, const uint32_t width, const uint32_t height,
        const std::vector<uint32_t>& pixels)
    {
        return Support::WriteArgbPng(name, width, height, pixels);
    }
    // Writes name in the current folder and returns the name.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        myDir.Write(name, bytes);
        return name;
    }

    Support::TempDir myDir;
    Support::CurrentDir myCurrent { myDir.Path() };
    std::vector<FormatDevice*> myMade;
    Vandrel::ScopedDeviceKind myHardware { Vandrel::DEVICE_KIND_HARDWARE, [this] { return Make(Vandrel::DEVICE_KIND_HARDWARE); } };
    Vandrel::ScopedDeviceKind mySoftware { Vandrel::DEVICE_KIND_SOFTWARE, [this] { return Make(Vandrel::DEVICE_KIND_SOFTWARE); } };
    Vandrel::Display myDisplay;
    Vandrel::WindowHandle myWindow = nullptr;
    std::unique_ptr<Utility::Factory> myFactory;

private:
    std::unique_ptr<Vandrel::IDevice> Make(const int32_t kind)
    {
        auto device = std::make_unique<FormatDevice>(kind);
        myMade.push_back(device.get());
        return device;
    }
};

} // namespace UtilityTests
