// The real layer's memory surfaces: locks and pitch, colour keys, palettes, blits and flips.
#include "Platform/DDraw7/MemorySurface.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/DDraw7/MemoryDirectDraw.h"

namespace {

using namespace Platform::DDraw7;

// The alpha flag is raised only for a nonzero alpha mask. A format built without one has no alpha
// of its own, and its pixels are expected to read as opaque: 0xF800 in R5G6B5 becomes 0xFFFF0000.
PixelFormat Rgb(const uint32_t bits, const uint32_t red, const uint32_t green, const uint32_t blue,
                const uint32_t alpha = 0)
{
    PixelFormat format;
    // The parentheses are needed, because | binds tighter than ?: and the condition would
    // otherwise be PF_RGB | alpha, which drops PF_RGB from the result.
    format.myFlags = PF_RGB | (alpha ? PF_ALPHAPIXELS : 0);
    format.myBitCount = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    format.myAlphaMask = alpha;
    return format;
}

const PixelFormat R5G6B5 = Rgb(16, 0xF800, 0x07E0, 0x001F);
const PixelFormat X8R8G8B8 = Rgb(32, 0xFF0000, 0xFF00, 0xFF);

// Leaves the channel masks unset, since a pixel here is an index and its colour comes from the
// palette attached to the surface.
PixelFormat Indexed()
{
    PixelFormat format;
    format.myFlags = PF_RGB | PF_PALETTEINDEXED8;
    format.myBitCount = 8;
    return format;
}

std::shared_ptr<MemorySurface> Make(const uint32_t width, const uint32_t height, const PixelFormat& format,
                                    const uint32_t caps = SCAPS_OFFSCREENPLAIN)
{
    SurfaceDesc desc;
    // The flags name the fields of the description that hold values, so a field filled in below
    // needs its flag here too.
    desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    desc.myCaps = caps;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myPixelFormat = format;
    return std::make_shared<MemorySurface>(desc, true);
}

// Writes pixel values row by row through a lock.
void Fill(ISurface& surface, const std::vector<uint32_t>& values)
{
    // The values run row by row without padding, and there must be at least width times height of
    // them. A failed lock ends this helper but not the test that called it.
    SurfaceDesc locked;
    ASSERT_EQ(surface.Lock(nullptr, locked, LOCK_WAIT), OK);
    // Copying the first bytes of each 32-bit value takes its low part on a little-endian machine,
    // so 0xF800 fits a 16-bit pixel whole. Rows are stepped by the pitch, not by width times
    // bytes, because they may be padded.
    const uint32_t bytes = locked.myPixelFormat.myBitCount / 8;
    for (uint32_t y = 0; y < locked.myHeight; ++y)
        for (uint32_t x = 0; x < locked.myWidth; ++x)
            std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * bytes,
                        &values[y * locked.myWidth + x], bytes);
    surface.Unlock(nullptr);
}

std::vector<uint32_t> Read(ISurface& surface)
{
    SurfaceDesc locked;
    // An ASSERT cannot be used here, since it returns without a value and this function has a
    // result.
    EXPECT_EQ(surface.Lock(nullptr, locked, LOCK_WAIT), OK);
    const uint32_t bytes = locked.myPixelFormat.myBitCount / 8;
    // The zeros matter: for a 16-bit surface only two bytes of each value are overwritten, and the
    // upper two must stay clear for comparisons with numbers such as 0xF800.
    std::vector<uint32_t> values(static_cast<size_t>(locked.myWidth) * locked.myHeight, 0);
    for (uint32_t y = 0; y < locked.myHeight; ++y)
        for (uint32_t x = 0; x < locked.myWidth; ++x)
            std::memcpy(&values[y * locked.myWidth + x],
                        static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * bytes, bytes);
    surface.Unlock(nullptr);
    return values;
}

TEST(MemorySurfaceTest, RowsArePaddedToFourBytesAndLocksPointIntoThem)
{
    const auto surface = Make(3, 2, R5G6B5);
    SurfaceDesc whole;
    ASSERT_EQ(surface->Lock(nullptr, whole, LOCK_WAIT), OK);
    // Three pixels of two bytes make 6 bytes, rounded up to 8.
    EXPECT_EQ(whole.myPitch, 8);
    EXPECT_EQ(whole.myFlags & (SD_PITCH | SD_LPSURFACE), SD_PITCH | SD_LPSURFACE);
    SurfaceDesc part;
    // Starts one row down and one pixel in, so its pointer lies 8 + 2 = 10 bytes past that of the
    // whole surface. The lock on the whole has not been released, and this one must still succeed.
    const Rect area{1, 1, 3, 2};
    ASSERT_EQ(surface->Lock(&area, part, LOCK_WAIT), OK);
    EXPECT_EQ(static_cast<uint8_t*>(part.mySurface) - static_cast<uint8_t*>(whole.mySurface), 8 + 2);
    // The right edge 4 exceeds the width 3. Such a rectangle is refused, not cut down to the part
    // that fits.
    const Rect outside{2, 0, 4, 1};
    EXPECT_EQ(surface->Lock(&outside, part, LOCK_WAIT), ERR_INVALIDPARAMS);
}

TEST(MemorySurfaceTest, ColourKeysAreSetReadAndCleared)
{
    const auto surface = Make(2, 2, R5G6B5);
    ColourKey key;
    // A surface starts without a key, which is reported as an error and so differs from a key of
    // value 0.
    EXPECT_EQ(surface->GetColorKey(CKEY_SRCBLT, key), ERR_NOTFOUND);
    // Low and high are equal, so the range holds a single colour.
    const ColourKey magenta{0xF81F, 0xF81F};
    ASSERT_EQ(surface->SetColorKey(CKEY_SRCBLT, &magenta), OK);
    ASSERT_EQ(surface->GetColorKey(CKEY_SRCBLT, key), OK);
    EXPECT_EQ(key.myLow, 0xF81Fu);
    SurfaceDesc desc;
    // The description has to follow the key, so that a caller can learn of it from the flags
    // alone.
    surface->GetSurfaceDesc(desc);
    EXPECT_TRUE(desc.myFlags & SD_CKSRCBLT);
    // A null key removes the one that was set and brings back the not-found answer.
    ASSERT_EQ(surface->SetColorKey(CKEY_SRCBLT, nullptr), OK);
    EXPECT_EQ(surface->GetColorKey(CKEY_SRCBLT, key), ERR_NOTFOUND);
}

TEST(MemorySurfaceTest, PaletteIndicesReadThroughTheirPalette)
{
    const auto texture = Make(2, 1, Indexed(), SCAPS_TEXTURE);
    Fill(*texture, {1, 2});
    std::vector<PaletteEntry> entries(256);
    // Red, green and blue 10, 20, 30 give 0x0A141E. The fourth value, 40 here and 7 below, must
    // not reach the result: alpha is 0xFF in both pixels.
    entries[1] = PaletteEntry{10, 20, 30, 40};
    entries[2] = PaletteEntry{200, 100, 50, 7};
    auto palette = std::make_shared<MemoryPalette>(PCAPS_8BIT | PCAPS_ALLOW256, entries.data());
    ASSERT_EQ(texture->SetPalette(palette), OK);
    EXPECT_EQ(texture->Argb(), (std::vector<uint32_t>{0xFF0A141Eu, 0xFFC86432u}));
    const PaletteEntry green{0, 255, 0, 0};
    // Changes entry 2 after the palette was attached and after the colours were read once, so a
    // result kept from the first read would fail the next check.
    ASSERT_EQ(palette->SetEntries(0, 2, 1, &green), OK);
    EXPECT_EQ(texture->Argb()[1], 0xFF00FF00u);
    // Entries 250 to 256 would run one past the last index, 255, and the call is refused.
    EXPECT_EQ(palette->SetEntries(0, 250, 7, entries.data()), ERR_INVALIDPARAMS);
    // Only palette-index surfaces take a palette.
    EXPECT_EQ(Make(2, 1, R5G6B5)->SetPalette(palette), ERR_INVALIDPARAMS);
}

TEST(MemorySurfaceTest, ChannelsWidenToEightBits)
{
    struct Case {
        PixelFormat myFormat;
        uint32_t myPixel;
        uint32_t myArgb;
    };
    // Narrow channels stretch to the full range. Green 32 of 63 becomes 130 (0x82) and blue 16 of
    // 31 becomes 132 (0x84), where a bare shift would give 128 for both. Four-bit channels repeat
    // their digit, so 0x8421 becomes 0x88442211. Without an alpha mask the result is opaque, even
    // when the pixel's unused top byte is 0.
    const Case cases[] = {
        {R5G6B5, 0xF800, 0xFFFF0000},
        {R5G6B5, 0x0410, 0xFF008284},                                  // green 0x20, blue 0x10
        {Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 0x7FFF, 0x00FFFFFF}, // alpha bit clear
        {Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 0x8421, 0x88442211},
        {X8R8G8B8, 0x00123456, 0xFF123456},
    };
    for (const Case& c : cases) {
        const auto surface = Make(1, 1, c.myFormat, SCAPS_TEXTURE);
        Fill(*surface, {c.myPixel});
        EXPECT_EQ(surface->Argb()[0], c.myArgb) << std::hex << c.myPixel;
    }
}

// A 4 x 2 source of distinct values.
std::shared_ptr<MemorySurface> Source(const PixelFormat& format)
{
    const auto source = Make(4, 2, format);
    // No value is 0, so a 0 in a destination means that the blit left that pixel alone.
    Fill(*source, {1, 2, 3, 4, 5, 6, 7, 8});
    return source;
}

TEST(MemorySurfaceTest, BlitsCopyScaleMirrorAndKey)
{
    struct Case {
        const char* myName;
        Rect myTo;
        uint32_t myFlags;
        uint32_t myEffects;
        std::vector<uint32_t> myExpected; // the 4 x 2 destination, cleared to 0
    };
    // Halving takes one source pixel for each destination pixel without averaging: columns 0 and 2
    // of the first row, hence 1 and 3. The key range includes both its ends, so 2 and 3 are left
    // out.
    const Case cases[] = {
        {"copy", {0, 0, 4, 2}, BLT_WAIT, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"halved", {0, 0, 2, 1}, BLT_WAIT, 0, {1, 3, 0, 0, 0, 0, 0, 0}},
        {"mirrored left-right", {0, 0, 4, 2}, BLT_DDFX, BLTFX_MIRRORLEFTRIGHT, {4, 3, 2, 1, 8, 7, 6, 5}},
        {"mirrored up-down", {0, 0, 4, 2}, BLT_DDFX, BLTFX_MIRRORUPDOWN, {5, 6, 7, 8, 1, 2, 3, 4}},
        {"keyed 2 to 3", {0, 0, 4, 2}, BLT_KEYSRC, 0, {1, 0, 0, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        for (const PixelFormat& format : {R5G6B5, X8R8G8B8}) {
            const auto source = Source(format);
            // The key is set for every case, yet the plain copy still carries 2 and 3 over. A key
            // on the source has no effect until the blit's flags ask for it.
            const ColourKey key{2, 3};
            source->SetColorKey(CKEY_SRCBLT, &key);
            const auto destination = Make(4, 2, format);
            BltFx effects{c.myEffects};
            ASSERT_EQ(destination->Blt(&c.myTo, source.get(), nullptr, c.myFlags, &effects), OK) << c.myName;
            EXPECT_EQ(Read(*destination), c.myExpected) << c.myName << ' ' << format.myBitCount;
        }
    }
}

TEST(MemorySurfaceTest, ABlitWithinOneSurfaceReadsTheSourceAsItWas)
{
    const auto surface = Source(X8R8G8B8);
    // The first row is 1, 2, 3, 4 and its first three pixels move one to the right. Copying in
    // place from left to right would spread the first pixel and give 1, 1, 1, 1 instead of 1, 1,
    // 2, 3.
    const Rect from{0, 0, 3, 1};
    const Rect to{1, 0, 4, 1};
    ASSERT_EQ(surface->Blt(&to, surface.get(), &from, BLT_WAIT, nullptr), OK);
    EXPECT_EQ(Read(*surface), (std::vector<uint32_t>{1, 1, 2, 3, 5, 6, 7, 8}));
}

TEST(MemorySurfaceTest, BlitsConvertBetweenLayoutsAndRefuseRectanglesOutside)
{
    const auto source = Make(2, 1, X8R8G8B8);
    Fill(*source, {0xFF0000, 0x0000FF});
    const auto destination = Make(2, 1, R5G6B5);
    ASSERT_EQ(destination->Blt(nullptr, source.get(), nullptr, BLT_WAIT, nullptr), OK);
    EXPECT_EQ(Read(*destination), (std::vector<uint32_t>{0xF800, 0x001F}));
    // The right edge 3 is past the width 2 of both surfaces, so the same rectangle serves as a bad
    // destination and then as a bad source.
    const Rect outside{1, 0, 3, 1};
    EXPECT_EQ(destination->Blt(&outside, source.get(), nullptr, BLT_WAIT, nullptr), ERR_INVALIDPARAMS);
    EXPECT_EQ(destination->Blt(nullptr, source.get(), &outside, BLT_WAIT, nullptr), ERR_INVALIDPARAMS);
    // A blit that names no source is refused as well, since these flags ask for a copy and not for
    // a fill.
    EXPECT_EQ(destination->Blt(nullptr, nullptr, nullptr, BLT_WAIT, nullptr), ERR_INVALIDPARAMS);
}

TEST(MemorySurfaceTest, ADepthBufferMustCoverItsSurface)
{
    PixelFormat depth;
    depth.myFlags = PF_ZBUFFER;
    depth.myBitCount = 16;
    const auto target = Make(4, 4, X8R8G8B8, SCAPS_3DDEVICE);
    // Two columns cannot serve a target four wide. The refusal must come at attachment, before
    // drawing could reach past the end of the depth rows.
    EXPECT_EQ(target->AddAttachedSurface(Make(2, 4, depth, SCAPS_ZBUFFER)), ERR_INVALIDPARAMS);
    ASSERT_EQ(target->AddAttachedSurface(Make(4, 4, depth, SCAPS_ZBUFFER)), OK);
    std::shared_ptr<ISurface> found;
    EXPECT_EQ(target->GetAttachedSurface(SCAPS_ZBUFFER, found), OK);
    // The lookup goes by capability, so having a depth buffer attached does not answer a request
    // for a back buffer.
    EXPECT_EQ(target->GetAttachedSurface(SCAPS_BACKBUFFER, found), ERR_NOTFOUND);
}

} // namespace
