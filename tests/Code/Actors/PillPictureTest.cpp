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
    // Every pixel is the background, the pellet's colour, its white middle or a blend of those: no
    // channel lies below the least of the three.
    std::vector<Floor> floors;
    std::vector<std::string> names;
    for (const uint32_t colour : PELLET_COLOURS) {
        Floor floor {};
        for (size_t c = 0; c < 3; ++c)
            floor[c] = std::min(Channel(colour, static_cast<int>(8 * c)), Channel(BACKGROUND, static_cast<int>(8 * c)));
        floors.push_back(floor);
        names.push_back("pellet " + std::to_string(names.size()));
    }
    ExpectAlikeWithoutADarkRim(CountSprites(hardware, software, floors), names);
}

} // namespace
