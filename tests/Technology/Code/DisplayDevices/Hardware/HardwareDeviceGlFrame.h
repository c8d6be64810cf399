// What the hardware device's tests on the OpenGL layer share: the layers installed, the back
// buffer read back and written as a PNG under HwFrames/ beside the test output.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace HwFrames {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;

constexpr uint32_t CLEAR_ARGB = 0xFF4C4C4C; // the clear colour 0.3 with an opaque alpha
constexpr uint32_t TEXT_ARGB = 0xFFFF9966;

// The OpenGL layer and the software layer's memory estimate for the test's lifetime.
struct GlLayers {
    GlLayers() : myD3D8(D3D8::SetCreator(D3D8::GlCreator())), myDDraw(DDraw7::SetCreator(DDraw7::SoftwareCreator())) {}
    ~GlLayers()
    {
        D3D8::SetCreator(std::move(myD3D8));
        DDraw7::SetCreator(std::move(myDDraw));
    }
    D3D8::Creator myD3D8;
    DDraw7::Creator myDDraw;
};

// The back buffer as ARGB rows, top first.
struct Frame {
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    std::vector<uint32_t> myPixels;

    uint32_t At(uint32_t x, uint32_t y) const { return myPixels[static_cast<size_t>(y) * myWidth + x] | 0xFF000000u; }
    // Whether some pixel of the rectangle is within tolerance of colour.
    bool Holds(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t colour, int tolerance) const;
};

inline bool Near(const uint32_t a, const uint32_t b, const int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

inline bool Frame::Holds(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t colour,
                         int tolerance) const
{
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x)
            if (Near(At(x, y), colour, tolerance))
                return true;
    return false;
}

// The back buffer of a hardware device (empty for another device or none).
inline Frame ReadBack(Vandrel::IDevice& display)
{
    Frame frame;
    const auto* const hardware = dynamic_cast<const Vandrel::HwDevice*>(&display);
    D3D8::IDirect3DDevice* const device = hardware ? hardware->GetPlatformDevice() : nullptr;
    std::shared_ptr<D3D8::ISurface> back;
    D3D8::SurfaceDesc desc;
    D3D8::LockedRect locked;
    if (!device || D3D8::Failed(device->GetBackBuffer(0, 0, back)) || D3D8::Failed(back->GetDesc(desc)) ||
        D3D8::Failed(back->LockRect(locked, nullptr, 0)))
        return frame;
    frame.myWidth = desc.myWidth;
    frame.myHeight = desc.myHeight;
    frame.myPixels.resize(static_cast<size_t>(desc.myWidth) * desc.myHeight);
    for (uint32_t row = 0; row < desc.myHeight; ++row)
        std::memcpy(frame.myPixels.data() + static_cast<size_t>(row) * desc.myWidth,
                    static_cast<const uint8_t*>(locked.myBits) + static_cast<size_t>(row) * locked.myPitch,
                    size_t{desc.myWidth} * 4);
    back->UnlockRect();
    return frame;
}

// Writes the frame to <folder>/<suite>.<test><suffix>.png, the '/' of parameterised names as '.'.
inline void SavePng(const Frame& frame, const std::string& folder = "HwFrames", const std::string& suffix = "")
{
    const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
    Image image;
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = frame.myWidth;
    image.myHeight = frame.myHeight;
    for (const uint32_t pixel : frame.myPixels)
        for (const int shift : {16, 8, 0})
            image.myPixels.push_back(static_cast<uint8_t>(pixel >> shift));
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + suffix;
    std::replace(name.begin(), name.end(), '/', '.');
    std::filesystem::create_directories(folder);
    PNGFormat().Save(image, folder + "/" + name + ".png");
}

} // namespace HwFrames
