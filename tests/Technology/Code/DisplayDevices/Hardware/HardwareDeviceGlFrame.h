// What the hardware device's tests on the OpenGL layer share: the layers installed, the back
// buffer read back and written as a PNG under HwFrames/ beside the test output.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/D3D8/GlDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwReadBack.h"

namespace HwFrames {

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
