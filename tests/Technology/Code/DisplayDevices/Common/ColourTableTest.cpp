// Colour tables: the sprite colours' byte order, the pixel conversion and the software ramps.
#include "Technology/Code/DisplayDevices/Common/ColourTable.h"
#include <gtest/gtest.h>
#include "Rigs.h"
#include "Technology/Code/DisplayDevices/Common/PixelConverter.h"

namespace {

using namespace Vandrel;

const ChannelMasks R5G6B5{16, 0, 0xF800, 0x07E0, 0x001F};
const ChannelMasks A8R8G8B8{32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};

TEST(ColourTableTest, ChannelsMoveUnderTheirMasks)
{
    const struct {
        ChannelMasks myMasks;
        PixelConverter::Channel myChannel;
        uint8_t myValue;
        uint32_t myConverted;
    } cases[] = {
        {R5G6B5, PixelConverter::RED, 0xFF, 0xF800},  {R5G6B5, PixelConverter::GREEN, 0x80, 0x0400},
        {R5G6B5, PixelConverter::BLUE, 0xFF, 0x001F}, {R5G6B5, PixelConverter::BLUE, 0x07, 0x0000},
        {R5G6B5, PixelConverter::ALPHA, 0xFF, 0},     {A8R8G8B8, PixelConverter::ALPHA, 0x80, 0x80000000},
        {A8R8G8B8, PixelConverter::GREEN, 0x12, 0x1200},
        // A mask whose highest bit is below 7 takes the value's top bits.
        {ChannelMasks{16, 0, 0, 0, 0x000F}, PixelConverter::BLUE, 0xF0, 0x000F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelConverter(c.myMasks).ConvertChannel(c.myChannel, c.myValue), c.myConverted)
            << c.myMasks.myRedMask << " " << c.myChannel;
    const PixelConverter converter(R5G6B5);
    EXPECT_EQ(converter.GetShift(PixelConverter::RED), -8);
    EXPECT_EQ(converter.GetShift(PixelConverter::BLUE), 3);
    EXPECT_EQ(converter.GetPosition(PixelConverter::GREEN), 5);
    EXPECT_EQ(converter.GetPosition(PixelConverter::ALPHA), 31); // no alpha mask
    // Without an alpha mask alpha is left out; with one it joins the pixel.
    EXPECT_EQ(converter.Convert(0xFF, 0xFF, 0x80, 0xFF), 0xFC1Fu);
    EXPECT_EQ(PixelConverter(A8R8G8B8).Convert(0x40, 1, 2, 3), 0x40010203u);
}

TEST(ColourTableTest, SpriteColoursPackTheEntryAsAlphaRedGreenBlue)
{
    const ColourEntry entries[] = {{0x11, 0x22, 0x33, 0x44}, {0xFF, 0, 0x80, 0}};
    ColourTableDesc desc;
    desc.myCount = 2;
    desc.myEntries = entries;
    auto table = ColourTable::Create(desc);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetSpriteColour(0), 0x11223344u);
    EXPECT_EQ(table->GetSpriteColour(1), 0xFF008000u);
    // Outside the table the sprite is opaque white.
    EXPECT_EQ(table->GetSpriteColour(2), 0xFFFFFFFFu);
    EXPECT_EQ(table->GetSpriteColour(-1), 0xFFFFFFFFu);

    const uint32_t version = table->GetVersion();
    const ColourEntry replaced[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    table->SetEntries(replaced);
    EXPECT_EQ(table->GetSpriteColour(1), 0x05060708u);
    EXPECT_NE(table->GetVersion(), version);

    desc.myEntries = nullptr;
    EXPECT_FALSE(ColourTable::Create(desc));
}

TEST(ColourTableTest, SoftwareRampsRunAlphaOverTheEntrysColour)
{
    Rigs::Software rig;
    const ColourEntry entries[] = {{0x00, 0xFF, 0x80, 0x10}};
    ColourTableDesc desc;
    desc.myCount = 1;
    desc.myEntries = entries;
    const ColourTableHandle handle = rig.myTable.CreateColourTable(desc);
    const ColourRamp* ramp = rig.myTable.FindSwColourTable(handle)->GetRamp(0);
    ASSERT_TRUE(ramp);
    // The rig's back buffer is X8R8G8B8: no alpha mask, so every level is the entry's colour.
    EXPECT_EQ(ramp->myBitsPerPixel, 32u);
    EXPECT_EQ(ramp->myPixels[0], 0xFF8010u);
    EXPECT_EQ(ramp->myPixels[255], 0xFF8010u);
    EXPECT_EQ(ramp->myPositions[1], 16);
    EXPECT_FALSE(rig.myTable.FindSwColourTable(handle)->GetRamp(1));

    // A new back-buffer format converts the ramps again.
    rig.myTable.SetBackBufferFormat(ChannelMasks{16, 0xF000, 0x0F00, 0x00F0, 0x000F});
    ramp = rig.myTable.FindSwColourTable(handle)->GetRamp(0);
    EXPECT_EQ(ramp->myBitsPerPixel, 16u);
    EXPECT_EQ(ramp->myPixels[0x00], 0x0F81u);
    EXPECT_EQ(ramp->myPixels[0x9F], 0x9F81u);
    EXPECT_EQ(ramp->myShifts[0], -8); // alpha: 7 - 15

    // Other depths get no conversion.
    rig.myTable.SetBackBufferFormat(ChannelMasks{24, 0, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_EQ(rig.myTable.FindSwColourTable(handle)->GetRamp(0)->myPixels[200], 0u);
}

} // namespace
