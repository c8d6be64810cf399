// The installed power-up icons drawn as the game draws them on both devices, alpha-tested
// sprites: the hardware device filters them linearly, and where their clear texels were black
// their discs would show a dark rim.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "tests/Code/Actors/SpriteRow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SpritePictures;

// In kind order, as the game loads them.
const std::vector<std::string> ICONS = { "assets/items/powerups/speedupicon.tga", "assets/items/powerups/stunicon.tga",
    "assets/items/powerups/magneticicon.tga", "assets/items/powerups/strongicon.tga",
    "assets/items/powerups/multipliericon.tga", "assets/items/powerups/thieficon.tga",
    "assets/items/powerups/powericon.tga" };

// Per channel, the least of the background and of the texture's texels that show: whatever the
// device blends of those and the background lies no lower.
Floor FloorOf(const std::string& texture)
{
    std::unique_ptr<Image> image;
    EXPECT_TRUE(ImageHandler::Global().Load(std::string(SORVANTO_INSTALL) + "/" + texture, image, LoadFlags::TEXTURE));
    Floor floor = { Channel(BACKGROUND, 0), Channel(BACKGROUND, 8), Channel(BACKGROUND, 16) };
    if (!image || image->myFormat.myBytesPerPixel != 4)
        return floor;
    for (size_t at = 0; at + 4 <= image->myPixels.size(); at += 4) {
        if (image->myPixels[at + 3] == 0)
            continue;
        for (size_t c = 0; c < 3; ++c)
            floor[c] = std::min<uint32_t>(floor[c], image->myPixels[at + c]);
    }
    return floor;
}

HwFrames::Frame DrawIcons(const int32_t kind)
{
    SpriteRow rig(kind);
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<Thing*> sprites;
    for (const std::string& texture : ICONS) {
        auto thing = std::make_unique<Thing>();
        thing->myIsSprite = true;
        thing->mySpriteFlag = true;
        thing->myHasShadow = false;
        thing->myModelPath = texture;
        thing->Load();
        sprites.push_back(thing.get());
        things.push_back(std::move(thing));
    }
    return rig.Draw(sprites);
}

TEST(PowerUpPictures, BothDevicesDrawTheIconsAlikeWithoutADarkRim)
{
    const HwFrames::Frame hardware = DrawIcons(Vandrel::DEVICE_KIND_HARDWARE);
    const HwFrames::Frame software = DrawIcons(Vandrel::DEVICE_KIND_SOFTWARE);
    ASSERT_EQ(hardware.myWidth, 640u);
    ASSERT_EQ(software.myWidth, 640u);
    ASSERT_EQ(hardware.myHeight, software.myHeight);
    WriteFrame(hardware, "PowerUps-hw.png");
    WriteFrame(software, "PowerUps-sw.png");
    std::vector<Floor> floors;
    for (const std::string& texture : ICONS)
        floors.push_back(FloorOf(texture));
    ExpectAlikeWithoutADarkRim(CountSprites(hardware, software, floors), ICONS);
}

} // namespace
