// The drawable vertex formats: platform codes and strides.
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"
#include <gtest/gtest.h>

namespace {

using namespace Vandrel;

TEST(VertexFormatsTest, KnownFormatsHaveACodeAndAStride)
{
    // The strides show what the flags add: word 0 takes 12 bytes, bit 0x10 makes that 24, bits
    // 0x20 and 0x40 together bring it to 32, and 0x10000 adds 8 to a word that already has 0x10.
    const struct {
        uint32_t myFormat, myCode, myStride;
    } cases[] = {
        {0x0, 0x002, 12},         {0x10, 0x012, 24},        {0x70, 0x0D2, 32},     {0x10010, 0x112, 32},
        {0x10018, 0x11E, 52},     {0x20020, 0x242, 32},     {0x20072, 0x2DA, 60},  {0x40070, 0x3D2, 56},
        {0x10010000, 0x104, 24},  {0x10010020, 0x144, 28},  {0x20010010, 0x116, 36}, {0x20020010, 0x216, 44},
        // Not drawable: no code and no stride.
        {0x11, 0, 0},             {0x40, 0, 0},             {0x30000, 0, 0},       {0x80000000, 0, 0},
        {0x10000010, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformVertexFormat(c.myFormat), c.myCode) << std::hex << c.myFormat;
        EXPECT_EQ(VertexStride(c.myFormat), c.myStride) << std::hex << c.myFormat;
    }
}

TEST(VertexFormatsTest, ThirtyFormatsAreDrawable)
{
    // Every word built from the flags the formats use: position kinds, normal, colours, texture sets.
    int drawable = 0;
    // Seven positions, eight part masks and four texture values give 224 words, none of them built
    // twice.
    for (const uint32_t position : {0x0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x10000000u, 0x20000000u})
        for (uint32_t parts = 0; parts < 8; ++parts)
            for (const uint32_t textures : {0x0u, 0x10000u, 0x20000u, 0x40000u}) {
                // The shift puts the three part bits at 0x10, 0x20 and 0x40, so parts 7 gives
                // 0x70.
                const uint32_t format = position | (parts << 4) | textures;
                const bool known = PlatformVertexFormat(format) != 0;
                drawable += known;
                // Code and stride must agree for each word, so a format added to one lookup but
                // not the other fails here.
                EXPECT_EQ(VertexStride(format) != 0, known) << std::hex << format;
            }
    EXPECT_EQ(drawable, VERTEX_FORMAT_COUNT);
}

} // namespace
