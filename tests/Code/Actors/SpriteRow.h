// Sprites in a row across the middle of one device's frame over a light grey, and the pixel
// checks the sprite picture tests make on the frames: the hardware device filters sprites
// linearly, the software one samples them nearest.
#pragma once
#include "Code/World/Thing.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/PngFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace SpritePictures {

// A light grey behind the sprites: an edge mixed with black is darker than both it and the
// sprite's colours.
constexpr uint32_t BACKGROUND = 0xC0C0C0;
constexpr float BACKGROUND_LEVEL = 192.0f / 255.0f;
// The software device's 16-bit pixels keep 5 or 6 bits of each channel.
constexpr uint32_t TOLERANCE = 16;

inline uint32_t Channel(const uint32_t pixel, const int shift) { return (pixel >> shift) & 0xFF; }

inline bool Differs(const uint32_t a, const uint32_t b, const uint32_t tolerance)
{
    for (const int shift : { 0, 8, 16 }) {
        const uint32_t x = Channel(a, shift);
        const uint32_t y = Channel(b, shift);
        if ((x > y ? x - y : y - x) > tolerance)
            return true;
    }
    return false;
}

// Which of count sprites a column of the frame belongs to: the frame is cut into as many equal
// parts, and the scene's x grows to the picture's left.
inline size_t SpriteOf(const uint32_t x, const uint32_t width, const size_t count)
{
    return count - 1 - std::min<size_t>(x * count / width, count - 1);
}

// Per channel, lowest first (blue, green, red), the least a sprite's pixels may show: what a
// device blends of the sprite's colours and the background lies no lower.
using Floor = std::array<uint32_t, 3>;

// What both devices drew of one sprite of a row: its pixels that are not the background, those
// with a channel below the sprite's floor, and over the pixels either device drew, their count
// and summed channels; the hardware device's first.
struct SpriteCounts {
    std::array<uint32_t, 2> myDrawn {};
    std::array<uint32_t, 2> myDark {};
    uint64_t myEither = 0;
    std::array<std::array<uint64_t, 3>, 2> mySums {};
};

inline std::vector<SpriteCounts> CountSprites(const HwFrames::Frame& hardware, const HwFrames::Frame& software,
    const std::vector<Floor>& floors)
{
    std::vector<SpriteCounts> counts(floors.size());
    for (uint32_t y = 0; y < hardware.myHeight; ++y)
        for (uint32_t x = 0; x < hardware.myWidth; ++x) {
            const size_t sprite = SpriteOf(x, hardware.myWidth, floors.size());
            SpriteCounts& count = counts[sprite];
            const std::array<uint32_t, 2> pixels = { hardware.At(x, y), software.At(x, y) };
            bool drawn = false;
            for (size_t device = 0; device < 2; ++device) {
                const bool shows = Differs(pixels[device], BACKGROUND, TOLERANCE);
                drawn = drawn || shows;
                count.myDrawn[device] += shows ? 1 : 0;
                for (size_t c = 0; c < 3; ++c)
                    if (Channel(pixels[device], static_cast<int>(8 * c)) + TOLERANCE < floors[sprite][c]) {
                        ++count.myDark[device];
                        break;
                    }
            }
            if (!drawn)
                continue;
            ++count.myEither;
            for (size_t device = 0; device < 2; ++device)
                for (size_t c = 0; c < 3; ++c)
                    count.mySums[device][c] += Channel(pixels[device], static_cast<int>(8 * c));
        }
    return counts;
}

// Each sprite large enough that a rim would be seen and as large on both devices, no pixel of
// it below its floor on either, and the same colours on the whole.
inline void ExpectAlikeWithoutADarkRim(const std::vector<SpriteCounts>& counts, const std::vector<std::string>& names)
{
    for (size_t sprite = 0; sprite < counts.size(); ++sprite) {
        const SpriteCounts& count = counts[sprite];
        const std::string& name = names[sprite];
        EXPECT_GT(count.myDrawn[1], 200u) << name;
        EXPECT_GT(count.myDrawn[0] * 5, count.myDrawn[1] * 4) << name;
        EXPECT_LT(count.myDrawn[0] * 4, count.myDrawn[1] * 5) << name;
        EXPECT_EQ(count.myDark[1], 0u) << name << " on the software device";
        EXPECT_EQ(count.myDark[0], 0u) << name << " on the hardware device";
        ASSERT_GT(count.myEither, 0u) << name;
        for (size_t c = 0; c < 3; ++c) {
            const uint64_t h = count.mySums[0][c] / count.myEither;
            const uint64_t s = count.mySums[1][c] / count.myEither;
            EXPECT_LE(h > s ? h - s : s - h, TOLERANCE) << name << " channel " << c;
        }
    }
}

// Writes the frame, made opaque, into the test folder's LevelMaps for a person to look at.
inline void WriteFrame(const HwFrames::Frame& frame, const std::string& name)
{
    std::vector<uint32_t> opaque = frame.myPixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    std::filesystem::create_directories("LevelMaps");
    Support::WriteArgbPng("LevelMaps/" + name, frame.myWidth, frame.myHeight, opaque);
}

// A display of one device kind, the generated installation and a level box round the camera.
class SpriteRow : public WorldTests::ThingFixture {
public:
    explicit SpriteRow(const int32_t kind)
        : ThingFixture(kind)
    {
        if (kind == Vandrel::DEVICE_KIND_SOFTWARE)
            mySetup = std::make_unique<WorldTests::SetupScope>("{\n\tHardware false\n}\n");
        SetUp();
    }
    ~SpriteRow() override { TearDown(); }
    void TestBody() override {}

    // The loaded sprites side by side, each in the middle of its part of the frame and about
    // 58 pixels across, 10 scene units in front of the camera; one frame of them.
    HwFrames::Frame Draw(const std::vector<Thing*>& sprites)
    {
        myDisplay.SetClearColour(Vandrel::Colour { BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f });
        const float count = static_cast<float>(sprites.size());
        const float spacing = ROW_WIDTH / count;
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->SetScale(Vector(SCALE, SCALE, SCALE));
            sprites[i]->SetPosition(Vector(450.0f + (static_cast<float>(i) - (count - 1.0f) / 2.0f) * spacing, 450.0f, DEPTH));
            sprites[i]->ForceVisible(true);
        }
        return DrawAnimatedWorld(0.0f);
    }

    // The scene's width across the frame at the sprites' depth.
    static constexpr float ROW_WIDTH = 400.0f;
    static constexpr float SCALE = 0.03f;
    static constexpr float DEPTH = -200.0f;

private:
    std::unique_ptr<WorldTests::SetupScope> mySetup;
    WorldTests::LevelBoxScope myLevel { 100.0f };
};

} // namespace SpritePictures
