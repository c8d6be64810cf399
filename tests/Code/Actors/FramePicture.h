// What the pictures of an arena through the game camera share: the game's light, where a thing
// lands on the screen, whether it changes the pixels about that place, and the frame written
// under LevelMaps.
#pragma once
#include "Code/World/GameMaths.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Support/PngFiles.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwReadBack.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ActorsTests {

// A little ambient and one light from above; false when the display makes no light. The caller
// clears the display's lights.
inline bool AddGameLight(Vandrel::Display& display)
{
    display.SetAmbientColour(Vandrel::Colour { 0.3f, 0.3f, 0.3f, 1.0f });
    Vandrel::LightDesc light;
    light.myDirection = Vector { -0.3f, -0.4f, 0.866f };
    light.myDiffuse = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
    light.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
    const Vandrel::RefPtr<Vandrel::Light> handle = display.CreateLight(nullptr, light);
    if (!handle)
        return false;
    display.AddLight(handle);
    return true;
}

// The pixel the thing's model centre projects to through the display's current camera.
inline void PixelOf(Vandrel::Display& display, const Thing& thing, int32_t& px, int32_t& py)
{
    float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
    display.ProjectToScreen(GameToScene(thing.GetPosition()) + thing.myModelOffset, 0.0f, x, y, depth, radius, false);
    display.NormalisedToPixel(x, y, px, py);
}

// How many of the 7 x 7 pixels about (x, y) differ between the frames; (x, y) at least 3 pixels
// inside both.
inline int ChangedAround(const HwFrames::Frame& a, const HwFrames::Frame& b, const int32_t x, const int32_t y)
{
    int changed = 0;
    for (int32_t dy = -3; dy <= 3; ++dy)
        for (int32_t dx = -3; dx <= 3; ++dx) {
            const uint32_t px = static_cast<uint32_t>(x + dx);
            const uint32_t py = static_cast<uint32_t>(y + dy);
            changed += a.At(px, py) != b.At(px, py) ? 1 : 0;
        }
    return changed;
}

// The frame as LevelMaps/<name>.png in folder, opaque: the software device's read-back leaves
// alpha at 0.
inline void WriteLevelMap(const std::filesystem::path& folder, const std::string& name, const HwFrames::Frame& frame)
{
    std::filesystem::create_directories(folder / "LevelMaps");
    std::vector<uint32_t> opaque = frame.myPixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    Support::WriteArgbPng((folder / "LevelMaps" / (name + ".png")).string(), frame.myWidth, frame.myHeight, opaque);
}

} // namespace ActorsTests
