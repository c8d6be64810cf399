// The installed pellets drawn on both devices: the hardware device filters the billboards
// linearly and the software one samples them nearest, and both show the same pellets, with no
// dark rim where the texture's clear texels meet its coloured ones.
#include "Code/Actors/Pill.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/PngFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The pellets' own colours (the plain one, then each player's): their rims are these colours.
constexpr std::array<uint32_t, 5> PELLET_COLOURS = { 0xF0E0A0, 0xE03030, 0x3070F0, 0x30C040, 0xF0C020 };
// A light grey behind them: a rim mixed with black is darker than both it and the pellet.
constexpr uint32_t BACKGROUND = 0xC0C0C0;
constexpr float BACKGROUND_LEVEL = 192.0f / 255.0f;
// The software device's 16-bit pixels keep 5 or 6 bits of each channel.
constexpr uint32_t TOLERANCE = 16;

uint32_t Channel(const uint32_t pixel, const int shift) { return (pixel >> shift) & 0xFF; }

bool Differs(const uint32_t a, const uint32_t b, const uint32_t tolerance)
{
    for (const int shift : { 0, 8, 16 }) {
        const uint32_t x = Channel(a, shift);
        const uint32_t y = Channel(b, shift);
        if ((x > y ? x - y : y - x) > tolerance)
            return true;
    }
    return false;
}

// The five pellets in a row across the middle of one device's frame, unpainted then painted by
// each player, over the light background.
class PelletRow : public WorldTests::ThingFixture {
public:
    explicit PelletRow(const int32_t kind)
        : ThingFixture(kind)
    {
        if (kind == Vandrel::DEVICE_KIND_SOFTWARE)
            mySetup = std::make_unique<WorldTests::SetupScope>("{\n\tHardware false\n}\n");
        SetUp();
    }
    ~PelletRow() override { TearDown(); }
    void TestBody() override {}

    HwFrames::Frame Draw()
    {
        myOptions.SetBool("Pill", 1, true);
        myDisplay.SetClearColour(Vandrel::Colour { BACKGROUND_LEVEL, BACKGROUND_LEVEL, BACKGROUND_LEVEL, 1.0f });
        std::vector<std::unique_ptr<Pill>> pellets;
        for (size_t i = 0; i < PELLET_COLOURS.size(); ++i) {
            auto pellet = std::make_unique<Pill>(false);
            pellet->Load();
            if (i > 0)
                pellet->SetOwner(static_cast<int32_t>(i - 1));
            pellet->SetScale(Vector(SCALE, SCALE, SCALE));
            pellet->SetPosition(Vector(450.0f + (static_cast<float>(i) - 2.0f) * SPACING, 450.0f, DEPTH));
            pellet->ForceVisible(true);
            pellets.push_back(std::move(pellet));
        }
        return DrawAnimatedWorld(0.0f);
    }

    // 10 scene units in front of the camera, 128 pixels apart: each pellet in the middle of its
    // fifth of the frame, about 58 pixels across.
    static constexpr float SPACING = 80.0f;
    static constexpr float SCALE = 0.03f;
    static constexpr float DEPTH = -200.0f;

private:
    std::unique_ptr<WorldTests::SetupScope> mySetup;
    WorldTests::LevelBoxScope myLevel { 100.0f };
};

// Which pellet a column of the frame belongs to: the frame is cut into as many equal parts, and
// the scene's x grows to the picture's left.
size_t PelletOf(const uint32_t x, const uint32_t width)
{
    return PELLET_COLOURS.size() - 1 - std::min<size_t>(x * PELLET_COLOURS.size() / width, PELLET_COLOURS.size() - 1);
}

TEST(PelletPictures, BothDevicesDrawThePelletsAlikeWithoutADarkRim)
{
    HwFrames::Frame hardware;
    HwFrames::Frame software;
    {
        PelletRow rig(Vandrel::DEVICE_KIND_HARDWARE);
        hardware = rig.Draw();
    }
    {
        PelletRow rig(Vandrel::DEVICE_KIND_SOFTWARE);
        software = rig.Draw();
    }
    ASSERT_EQ(hardware.myWidth, 640u);
    ASSERT_EQ(software.myWidth, 640u);
    ASSERT_EQ(hardware.myHeight, software.myHeight);
    for (const auto* frame : { &hardware, &software }) {
        std::vector<uint32_t> opaque = frame->myPixels;
        for (uint32_t& pixel : opaque)
            pixel |= 0xFF000000u;
        std::filesystem::create_directories("LevelMaps");
        Support::WriteArgbPng(frame == &hardware ? "LevelMaps/Pellets-hw.png" : "LevelMaps/Pellets-sw.png", frame->myWidth, frame->myHeight, opaque);
    }
    std::array<uint32_t, PELLET_COLOURS.size()> drawnHardware {};
    std::array<uint32_t, PELLET_COLOURS.size()> drawnSoftware {};
    std::array<uint32_t, PELLET_COLOURS.size()> darkHardware {};
    std::array<uint32_t, PELLET_COLOURS.size()> darkSoftware {};
    // Each pellet's summed red, green and blue over the pixels either device drew.
    std::array<std::array<uint64_t, 3>, PELLET_COLOURS.size()> sumHardware {};
    std::array<std::array<uint64_t, 3>, PELLET_COLOURS.size()> sumSoftware {};
    std::array<uint64_t, PELLET_COLOURS.size()> drawnEither {};
    for (uint32_t y = 0; y < hardware.myHeight; ++y)
        for (uint32_t x = 0; x < hardware.myWidth; ++x) {
            const size_t pellet = PelletOf(x, hardware.myWidth);
            // Every pixel is the background, the pellet's colour, its white middle or a blend of
            // those: no channel lies below the least of the three.
            const auto dark = [pellet](const uint32_t pixel) {
                for (const int shift : { 0, 8, 16 }) {
                    const uint32_t floor = std::min(Channel(PELLET_COLOURS[pellet], shift), Channel(BACKGROUND, shift));
                    if (Channel(pixel, shift) + TOLERANCE < floor)
                        return true;
                }
                return false;
            };
            const uint32_t h = hardware.At(x, y);
            const uint32_t s = software.At(x, y);
            drawnHardware[pellet] += Differs(h, BACKGROUND, TOLERANCE) ? 1 : 0;
            drawnSoftware[pellet] += Differs(s, BACKGROUND, TOLERANCE) ? 1 : 0;
            darkHardware[pellet] += dark(h) ? 1 : 0;
            darkSoftware[pellet] += dark(s) ? 1 : 0;
            if (!Differs(h, BACKGROUND, TOLERANCE) && !Differs(s, BACKGROUND, TOLERANCE))
                continue;
            ++drawnEither[pellet];
            for (int c = 0; c < 3; ++c) {
                sumHardware[pellet][c] += Channel(h, 8 * c);
                sumSoftware[pellet][c] += Channel(s, 8 * c);
            }
        }
    for (size_t pellet = 0; pellet < PELLET_COLOURS.size(); ++pellet) {
        // Large enough that a rim would be seen, and as large on both devices.
        EXPECT_GT(drawnSoftware[pellet], 200u) << pellet;
        EXPECT_GT(drawnHardware[pellet] * 5, drawnSoftware[pellet] * 4) << pellet;
        EXPECT_LT(drawnHardware[pellet] * 4, drawnSoftware[pellet] * 5) << pellet;
        EXPECT_EQ(darkSoftware[pellet], 0u) << pellet;
        EXPECT_EQ(darkHardware[pellet], 0u) << pellet;
        // The same colours on the whole, over the pixels either device drew.
        ASSERT_GT(drawnEither[pellet], 0u) << pellet;
        for (int c = 0; c < 3; ++c) {
            const uint64_t h = sumHardware[pellet][c] / drawnEither[pellet];
            const uint64_t s = sumSoftware[pellet][c] / drawnEither[pellet];
            EXPECT_LE(h > s ? h - s : s - h, TOLERANCE) << pellet << " channel " << c;
        }
    }
}

} // namespace
