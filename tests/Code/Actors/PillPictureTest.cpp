// The installed pellets drawn on both devices: the hardware device filters the billboards
// linearly and the software one samples them nearest, and both show the same pellets, with no
// dark rim where the texture's clear texels meet its coloured ones.
#include "Code/Actors/Pill.h"
#include "tests/Code/Actors/SpriteRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace SpritePictures;

// The pellets' own colours (the plain one, then each player's): their rims are these colours.
constexpr std::array<uint32_t, 5> PELLET_COLOURS = { 0xF0E0A0, 0xE03030, 0x3070F0, 0x30C040, 0xF0C020 };

// The five pellets in a row, unpainted then painted by each player.
class PelletRow : public SpriteRow {
public:
    explicit PelletRow(const int32_t kind)
        : SpriteRow(kind)
    {
    }

    HwFrames::Frame Draw()
    {
        myOptions.SetBool("Pill", 1, true);
        std::vector<std::unique_ptr<Pill>> pellets;
        std::vector<Thing*> sprites;
        for (size_t i = 0; i < PELLET_COLOURS.size(); ++i) {
            auto pellet = std::make_unique<Pill>(false);
            pellet->Load();
            if (i > 0)
                pellet->SetOwner(static_cast<int32_t>(i - 1));
            sprites.push_back(pellet.get());
            pellets.push_back(std::move(pellet));
        }
        return SpriteRow::Draw(sprites);
    }
};

size_t PelletOf(const uint32_t x, const uint32_t width) { return SpriteOf(x, width, PELLET_COLOURS.size()); }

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
    WriteFrame(hardware, "Pellets-hw.png");
    WriteFrame(software, "Pellets-sw.png");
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
