// Software textures on the recording layer: the format table and matching, mip chains through
// the attached levels, palettes, colour keys and the clipped copies.
#include "Technology/Code/DisplayDevices/Software/SwTexture.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include "tests/Technology/Code/DisplayDevices/Common/Rigs.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;
using ::testing::ElementsAre;

// Reads a surface of up to 32 bits a pixel into one 32-bit number per pixel, rows packed and
// without converting colours, so a test compares raw texel bits.
std::vector<uint32_t> ReadSurface(DDraw7::ISurface& surface)
{
    DDraw7::SurfaceDesc locked;
    EXPECT_EQ(surface.Lock(nullptr, locked, DDraw7::LOCK_WAIT), DDraw7::OK);
    // Bytes per pixel: 1 for 8 bits, 2 for 16 and 4 for 32.
    const uint32_t size = locked.myPixelFormat.myBitCount / 8;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < locked.myHeight; ++y)
        for (uint32_t x = 0; x < locked.myWidth; ++x) {
            // Cleared for each pixel because the copy fills only the low bytes. A 16-bit 0x0ABC
            // thus reads as 0x00000ABC, with nothing left in the upper half.
            uint32_t value = 0;
            std::memcpy(&value, static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * size, size);
            pixels.push_back(value);
        }
    surface.Unlock(nullptr);
    return pixels;
}

// Only the pointer is stored, so the pixels must stay alive until CreateTexture has read them.
TextureDesc Desc(const void* pixels, uint32_t width, uint32_t height, int32_t format, int32_t levels)
{
    TextureDesc desc;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myFormat = format;
    desc.myMipLevelCount = levels;
    desc.myPixels = pixels;
    return desc;
}

TEST(SwTextureTest, TheFormatTableHoldsTheExactlyOfferedFormats)
{
    // The recording rasteriser offers R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, A8R8G8B8, X8R8G8B8
    // and P8, but not X4R4G4B4; its 2048-texel limit is clamped to 256.
    Rigs::Software rig;
    const TextureFormatTable& table = rig.myTable.GetTextureFormats();
    for (int32_t format = 0; format < TEXTURE_FORMAT_COUNT; ++format) {
        // Relies on the order of the format numbers: the offered direct-colour formats all come up
        // to PIXEL_A4R4G4B4, and beyond it only P8 is offered.
        const bool offered = format <= PIXEL_A4R4G4B4 || format == PIXEL_P8;
        EXPECT_EQ(table.IsTextureFormatSupported(format), offered) << format;
        EXPECT_FALSE(table.myRenderTarget[format]) << format;
    }
    EXPECT_FALSE(table.IsTextureFormatSupported(13));
    EXPECT_EQ(table.myMaxWidth, 256);
    EXPECT_EQ(table.myMaxHeight, 256);
}

TEST(SwTextureTest, MatchingIsExactFirstThenByBitsAndAlpha)
{
    DDraw7::PixelFormat wanted, offered;
    ASSERT_TRUE(SwTextureFormats::Describe(PIXEL_X4R4G4B4, wanted));
    // Builds an offered format in one expression, so that each check below can change a single
    // property of the X4R4G4B4 description and show what that property alone decides.
    const auto rgb = [](uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        DDraw7::PixelFormat format;
        format.myFlags = flags;
        format.myBitCount = bits;
        format.myRedMask = r;
        format.myGreenMask = g;
        format.myBlueMask = b;
        format.myAlphaMask = a;
        return format;
    };
    EXPECT_TRUE(SwTextureFormats::MatchesExactly(rgb(DDraw7::PF_RGB, 16, 0xF00, 0xF0, 0xF, 0), wanted));
    // The same 16 bits without alpha, but R5G6B5 masks: this fails the exact match and passes the
    // loose one in the next check, which ignores how the bits are divided among the channels.
    EXPECT_FALSE(SwTextureFormats::MatchesExactly(rgb(DDraw7::PF_RGB, 16, 0xF800, 0x7E0, 0x1F, 0), wanted));
    EXPECT_TRUE(SwTextureFormats::MatchesLoosely(rgb(DDraw7::PF_RGB, 16, 0xF800, 0x7E0, 0x1F, 0), wanted));
    // Alpha presence, bit count, bump, luminance and four-character formats rule a format out.
    EXPECT_FALSE(SwTextureFormats::MatchesLoosely(rgb(DDraw7::PF_RGB | DDraw7::PF_ALPHAPIXELS, 16, 0xF00, 0xF0, 0xF, 0xF000), wanted));
    // The masks are the wanted ones here; only the bit count of 32 rules the format out.
    EXPECT_FALSE(SwTextureFormats::MatchesLoosely(rgb(DDraw7::PF_RGB, 32, 0xF00, 0xF0, 0xF, 0), wanted));
    for (const uint32_t flag : {DDraw7::PF_BUMPDUDV, DDraw7::PF_BUMPLUMINANCE, DDraw7::PF_LUMINANCE, DDraw7::PF_FOURCC})
        EXPECT_FALSE(SwTextureFormats::MatchesLoosely(rgb(DDraw7::PF_RGB | flag, 16, 0xF00, 0xF0, 0xF, 0), wanted));

    // X4R4G4B4 is not offered: its texture is made in the first offered 16-bit format without
    // alpha, R5G6B5, and its pixels go in unchanged.
    Rigs::Software rig;
    const uint16_t pixels[] = {0x0ABC};
    const TextureHandle texture = rig.myTable.CreateTexture(Desc(pixels, 1, 1, PIXEL_X4R4G4B4, 1));
    ASSERT_TRUE(texture);
    const SwTexture& made = *rig.myTable.FindTexture(texture);
    // A red mask of 0xF800 tells R5G6B5 from X1R5G5B5, the other 16-bit format without alpha,
    // whose red mask is 0x7C00.
    EXPECT_EQ(made.GetPixelFormat().myRedMask, 0xF800u);
    // Checked before ReadSurface, which locks the surface as well and would add a second call. The
    // single lock is the upload of the pixels.
    EXPECT_THAT(rig.Calls("Surface.Lock"), ElementsAre(::testing::EndsWith(" 8192"))); // DISCARDCONTENTS
    EXPECT_THAT(ReadSurface(*made.GetSurface()), ElementsAre(0x0ABCu));
    // Compressed formats are never offered.
    EXPECT_FALSE(rig.myTable.CreateTexture(Desc(pixels, 1, 1, PIXEL_DXT3, 1)));
}

// The chain is one surface with attached levels, each averaged from the level above it.
TEST(SwTextureTest, SeveralLevelsMakeAMipChain)
{
    // 4 x 2 A8R8G8B8 with blue 0, 4, 8, ... 28: levels 4 x 2, 2 x 1 and 1 x 1.
    Rigs::Software rig;
    std::vector<uint32_t> pixels;
    // The rows are 0, 4, 8, 12 and 16, 20, 24, 28. Steps of four make every average below a whole
    // number, so the result doesn't depend on rounding.
    for (uint32_t i = 0; i < 8; ++i)
        pixels.push_back(0xFF000000 | i * 4);
    const TextureHandle handle = rig.myTable.CreateTexture(Desc(pixels.data(), 4, 2, PIXEL_A8R8G8B8, 3));
    ASSERT_TRUE(handle);
    const uint32_t flags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT |
                           DDraw7::SD_MIPMAPCOUNT;
    const uint32_t caps = DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_SYSTEMMEMORY | DDraw7::SCAPS_MIPMAP | DDraw7::SCAPS_COMPLEX;
    // One call makes all three levels: the COMPLEX and MIPMAP capabilities have DirectDraw create
    // the smaller surfaces along with the first.
    EXPECT_THAT(rig.Calls("CreateSurface"),
                ElementsAre("CreateSurface " + std::to_string(flags) + " " + std::to_string(caps) + " 4 2 32"));
    const SwTexture& texture = *rig.myTable.FindTexture(handle);
    ASSERT_EQ(texture.GetLevelCount(), 3u);
    std::shared_ptr<DDraw7::ISurface> level1, level2;
    // Each level is attached to the one before it, so the third is reached through level1 and not
    // directly from the top surface.
    ASSERT_EQ(texture.GetSurface()->GetAttachedSurface(DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_MIPMAP, level1), DDraw7::OK);
    ASSERT_EQ(level1->GetAttachedSurface(DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_MIPMAP, level2), DDraw7::OK);
    EXPECT_EQ(ReadSurface(*texture.GetSurface()), pixels);
    // (0 + 4 + 16 + 20) / 4 = 10, (8 + 12 + 24 + 28) / 4 = 18, then (10 + 18) / 2 = 14.
    EXPECT_THAT(ReadSurface(*level1), ElementsAre(0xFF00000Au, 0xFF000012u));
    // The 2 x 1 level is already one texel high, so only its two neighbours are averaged here and
    // not four texels. The opaque alpha of 0xFF stays the same through both steps.
    EXPECT_THAT(ReadSurface(*level2), ElementsAre(0xFF00000Eu));
}

TEST(SwTextureTest, PaletteTexturesHaveOneLevelAndTakePalettes)
{
    Rigs::Software rig;
    const uint8_t indices[4] = {0, 1, 2, 3};
    // Three levels are asked for, but palette indices can't be averaged into a meaningful index,
    // so a single level is made.
    const TextureHandle indexed = rig.myTable.CreateTexture(Desc(indices, 2, 2, PIXEL_P8, 3));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(rig.myTable.FindTexture(indexed)->GetLevelCount(), 1u);
    EXPECT_TRUE(rig.myTable.FindTexture(indexed)->IsPaletteIndexed());
    const uint32_t noMipmap = DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_SYSTEMMEMORY;
    // Neither MIPMAP nor COMPLEX is among the capabilities, and the surface is 8 bits deep.
    EXPECT_THAT(rig.Calls("CreateSurface"), ElementsAre(::testing::HasSubstr(" " + std::to_string(noMipmap) + " 2 2 8")));

    // One entry for each value that an 8-bit texel can take.
    const std::vector<ColourEntry> entries(256);
    const PaletteHandle palette = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    ASSERT_TRUE(palette);
    EXPECT_TRUE(rig.myTable.SetTexturePalette(indexed, palette));
    EXPECT_EQ(rig.Calls("Surface.SetPalette").size(), 1u);

    const uint32_t colours[4] = {};
    const TextureHandle direct = rig.myTable.CreateTexture(Desc(colours, 2, 2, PIXEL_A8R8G8B8, 1));
    // Both refusals return false: this texture holds colours and not indices, and the next call
    // brings an empty palette handle. Neither sends a palette to a surface, as the final count
    // shows.
    EXPECT_FALSE(rig.myTable.SetTexturePalette(direct, palette));
    EXPECT_FALSE(rig.myTable.SetTexturePalette(indexed, PaletteHandle()));

    // A per-draw palette is worn for the draw and the texture's own comes back after it.
    const PaletteHandle drawPalette = rig.myTable.CreatePalette(PaletteDesc{entries.data()});
    SwTexture& texture = *rig.myTable.FindTexture(indexed);
    // UseDrawPalette returns true while a draw palette is worn. The first empty handle puts the
    // texture's own palette back; the second finds nothing to undo and sends nothing. With the
    // palette set earlier that makes three SetPalette calls, not four.
    EXPECT_TRUE(rig.myTable.UseDrawPalette(texture, drawPalette));
    EXPECT_FALSE(rig.myTable.UseDrawPalette(texture, PaletteHandle()));
    EXPECT_FALSE(rig.myTable.UseDrawPalette(texture, PaletteHandle()));
    EXPECT_EQ(rig.Calls("Surface.SetPalette").size(), 3u);
}

TEST(SwTextureTest, TheColourKeyIsTheSurfacesSourceKey)
{
    Rigs::Software rig;
    const uint16_t pixels[4] = {};
    const TextureHandle texture = rig.myTable.CreateTexture(Desc(pixels, 2, 2, PIXEL_R5G6B5, 1));
    // The getter gives 0 when there is no key, so it takes HasColourKey to tell whether one is
    // set.
    EXPECT_EQ(rig.myTable.GetTextureColourKey(texture), 0);
    // 0xF81F is full red and full blue in R5G6B5, 0xF800 | 0x001F, and 63519 in decimal as the
    // record below shows it. The key is given in the surface's own format and passed by pointer,
    // because null means no key.
    const uint32_t key = 0xF81F;
    rig.myTable.SetTextureColourKey(texture, &key);
    EXPECT_EQ(rig.myTable.GetTextureColourKey(texture), 0xF81F);
    EXPECT_TRUE(rig.myTable.FindTexture(texture)->HasColourKey());
    // The 8 is DirectDraw's flag for the source key of a blit. This is checked before the key is
    // removed, so that only the call which set it can be on record.
    EXPECT_THAT(rig.Calls("Surface.SetColorKey"), ElementsAre(::testing::EndsWith(" 8 63519")));
    rig.myTable.SetTextureColourKey(texture, nullptr);
    EXPECT_FALSE(rig.myTable.FindTexture(texture)->HasColourKey());
}

TEST(SwTextureTest, CopiesAreClippedToTheirSurfaces)
{
    Rigs::Software rig;
    const uint32_t pixels[16 * 8] = {};
    const TextureHandle to = rig.myTable.CreateTexture(Desc(pixels, 16, 8, PIXEL_A8R8G8B8, 1));
    const TextureHandle from = rig.myTable.CreateTexture(Desc(pixels, 4, 4, PIXEL_A8R8G8B8, 1));
    rig.myTables->myCalls.clear();
    // Each rectangle is clipped to its own surface. On the 16 x 8 target, -2, 4, 20, 12 becomes 0,
    // 4, 16, 8; on the 4 x 4 source, 1, -1, 3, 9 becomes 1, 0, 3, 4. Cutting one side doesn't
    // shift the other.
    rig.myTable.CopyTextureRect(to, PixelRect{-2, 4, 20, 12}, from, PixelRect{1, -1, 3, 9}, 0);
    rig.myTable.CopyTextureRect(to, PixelRect{16, 0, 20, 4}, from, PixelRect{0, 0, 4, 4}, 0); // nothing left
    rig.myTable.CopyTexture(to, from, 0);
    const auto blits = rig.Calls("Surface.Blt");
    // Three copies but two blits: the middle target starts at x 16, the right edge of the surface,
    // so clipping leaves it no width and it is skipped.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_THAT(blits[0], ::testing::EndsWith(" 16777216 0 0 4 16 8 from 1 0 3 4")); // WAIT
    // The copy of a whole texture is recorded without any rectangles.
    EXPECT_THAT(blits[1], ::testing::EndsWith(" 16777216 0"));

    // A rectangle of the back buffer reaching past its edge is copied as far as the edge.
    const PixelRect corner{600, 470, 700, 500};
    const TextureHandle copy = rig.myTable.CopySurface(*rig.myBackBuffer, &corner);
    ASSERT_TRUE(copy);
    // The back buffer is 640 x 480, so 600 to 700 keeps 640 - 600 = 40 columns and 470 to 500
    // keeps 480 - 470 = 10 rows. The copy has the clipped size and not the one asked for.
    EXPECT_EQ(rig.myTable.GetTextureWidth(copy), 40);
    EXPECT_EQ(rig.myTable.GetTextureHeight(copy), 10);
    // Starts to the right of column 640, so nothing is left after clipping and the result is an
    // empty handle instead of a texture without size.
    const PixelRect outside{700, 0, 800, 10};
    EXPECT_FALSE(rig.myTable.CopySurface(*rig.myBackBuffer, &outside));
    const TextureHandle whole = rig.myTable.CopySurface(*rig.myBackBuffer, nullptr);
    EXPECT_EQ(rig.myTable.GetTextureWidth(whole), 640);
}

// The wrapping texture must not count as an owner of the surface, or a back buffer could never be
// freed while its texture is in the table.
TEST(SwTextureTest, TheBackBuffersTextureDoesNotKeepItAlive)
{
    Rigs::Software rig;
    auto backBuffer = rig.myBackBuffer;
    const TextureHandle wrapped = rig.myTable.WrapSurface(backBuffer);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(rig.myTable.FindTexture(wrapped)->GetSurface(), backBuffer);
    EXPECT_EQ(rig.myTable.GetTextureWidth(wrapped), 640);
    // The device, the rig and the local pointer are all released, so no owner outside the table is
    // left. The surface lives on if any of them is kept.
    rig.myDevice.reset();
    rig.myBackBuffer.reset();
    backBuffer.reset();
    // The handle still finds its texture after the surface has gone; only GetSurface turns null.
    // Code that uses a wrapped surface therefore has to check that pointer and not just the
    // handle.
    EXPECT_FALSE(rig.myTable.FindTexture(wrapped)->GetSurface());
}

} // namespace
