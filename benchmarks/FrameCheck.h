// What the benchmarks check of a scene's frame: the frame read back from either display device
// or the bare OpenGL loop, written as a PNG, and compared at sample points with the colours the
// scene works out, so that a triangle lost, culled or clipped shows.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwReadBack.h"

namespace FrameCheck {

// A frame as 0xRRGGBB pixels, rows top first.
struct Frame {
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    std::vector<uint32_t> myPixels;

    uint32_t At(uint32_t x, uint32_t y) const { return myPixels[static_cast<size_t>(y) * myWidth + x]; }
};

// A pixel and the colour (0xRRGGBB) it must hold within the tolerance in every channel.
struct Sample {
    uint32_t myX = 0;
    uint32_t myY = 0;
    uint32_t myColour = 0;
    int myTolerance = 0;
};

// A rectangle, right and bottom excluded, in which some pixel must be near a colour.
struct Mark {
    uint32_t myLeft = 0;
    uint32_t myTop = 0;
    uint32_t myRight = 0;
    uint32_t myBottom = 0;
    uint32_t myColour = 0;
    int myTolerance = 0;
};

// What a scene expects of its frame: its samples, its marks, and a rectangle that no pixel of
// the clear colour may show in (empty for none).
struct Expectation {
    std::vector<Sample> mySamples;
    std::vector<Mark> myMarks;
    Mark myCovered;
    uint32_t myClear = 0;
};

// The 8-bit value of a channel of mask in pixel.
inline uint32_t Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    uint32_t shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t most = mask >> shift;
    return ((pixel & mask) >> shift) * 255u / most;
}

// The software device's back buffer (16 or 32 bits a pixel).
inline Frame Read(const Vandrel::SwDevice& device)
{
    namespace DDraw7 = Platform::DDraw7;
    Frame frame;
    const std::shared_ptr<DDraw7::ISurface>& back = device.GetContext().GetBackBuffer();
    DDraw7::SurfaceDesc locked;
    if (!back || DDraw7::Failed(back->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
        return frame;
    const DDraw7::PixelFormat& format = locked.myPixelFormat;
    const uint32_t bytes = format.myBitCount / 8;
    frame.myWidth = locked.myWidth;
    frame.myHeight = locked.myHeight;
    frame.myPixels.resize(static_cast<size_t>(frame.myWidth) * frame.myHeight);
    for (uint32_t y = 0; y < frame.myHeight; ++y)
        for (uint32_t x = 0; x < frame.myWidth; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel,
                        static_cast<const uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(y) * locked.myPitch +
                            static_cast<size_t>(x) * bytes,
                        bytes);
            frame.myPixels[static_cast<size_t>(y) * frame.myWidth + x] = Channel(pixel, format.myRedMask) << 16 |
                                                                         Channel(pixel, format.myGreenMask) << 8 |
                                                                         Channel(pixel, format.myBlueMask);
        }
    back->Unlock(nullptr);
    return frame;
}

// The hardware device's back buffer (32 bits a pixel).
inline Frame Read(const Vandrel::HwDevice& device)
{
    HwFrames::Frame back = HwFrames::ReadBack(device);
    Frame frame{back.myWidth, back.myHeight, std::move(back.myPixels)};
    for (uint32_t& pixel : frame.myPixels)
        pixel &= 0xFFFFFF;
    return frame;
}

// The bare loop's back buffer after its Draw.
inline Frame Read(Platform::D3D8::GlBareScene& scene, uint32_t width, uint32_t height)
{
    Frame frame;
    frame.myWidth = width;
    frame.myHeight = height;
    frame.myPixels = scene.ReadFrame();
    for (uint32_t& pixel : frame.myPixels)
        pixel &= 0xFFFFFF;
    return frame;
}

// Writes the frame to BenchmarkFrames/<name>.png under the current directory.
inline void SavePng(const Frame& frame, const std::string& name)
{
    Image image;
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = frame.myWidth;
    image.myHeight = frame.myHeight;
    image.myPixels.reserve(frame.myPixels.size() * 3);
    for (const uint32_t pixel : frame.myPixels)
        for (const int shift : {16, 8, 0})
            image.myPixels.push_back(static_cast<uint8_t>(pixel >> shift));
    std::filesystem::create_directories("BenchmarkFrames");
    PNGFormat().Save(image, "BenchmarkFrames/" + name + ".png");
}

using HwFrames::Near;

// What the frame gets wrong (at most a few of its faults), empty when it meets expectation.
inline std::string Check(const Frame& frame, const Expectation& expectation)
{
    std::string faults;
    int count = 0;
    const auto fault = [&](const char* what, uint32_t x, uint32_t y, uint32_t pixel, uint32_t colour) {
        if (++count > 4)
            return;
        char text[120];
        std::snprintf(text, sizeof text, "%s at (%u, %u): 0x%06X, expected 0x%06X; ", what, x, y, pixel & 0xFFFFFF,
                      colour & 0xFFFFFF);
        faults += text;
    };
    if (frame.myPixels.empty())
        return "no frame";
    for (const Sample& sample : expectation.mySamples)
        if (sample.myX >= frame.myWidth || sample.myY >= frame.myHeight ||
            !Near(frame.At(sample.myX, sample.myY), sample.myColour, sample.myTolerance))
            fault("sample", sample.myX, sample.myY,
                  sample.myX < frame.myWidth && sample.myY < frame.myHeight ? frame.At(sample.myX, sample.myY) : 0,
                  sample.myColour);
    const auto inside = [&frame](const Mark& mark, auto&& visit) {
        for (uint32_t y = mark.myTop; y < std::min(mark.myBottom, frame.myHeight); ++y)
            for (uint32_t x = mark.myLeft; x < std::min(mark.myRight, frame.myWidth); ++x)
                if (visit(x, y))
                    return true;
        return false;
    };
    for (const Mark& mark : expectation.myMarks)
        if (!inside(mark, [&](uint32_t x, uint32_t y) { return Near(frame.At(x, y), mark.myColour, mark.myTolerance); }))
            fault("no mark colour", mark.myLeft, mark.myTop, 0, mark.myColour);
    inside(expectation.myCovered, [&](uint32_t x, uint32_t y) {
        if (frame.At(x, y) == expectation.myClear)
            fault("the clear colour", x, y, frame.At(x, y), ~expectation.myClear);
        return false;
    });
    if (count > 4)
        faults += std::to_string(count - 4) + " more";
    return faults;
}

// Prints each fault the checks kept, or that every frame written under BenchmarkFrames/ shows
// what it must (shows names it); the program's exit code, 1 when a frame was wrong.
inline int PrintFaults(const std::vector<std::string>& faults, const char* shows)
{
    for (const std::string& fault : faults)
        std::printf("frame check failed: %s\n", fault.c_str());
    if (faults.empty())
        std::printf("frame checks: every frame written under BenchmarkFrames/ shows %s\n", shows);
    return faults.empty() ? 0 : 1;
}

} // namespace FrameCheck
