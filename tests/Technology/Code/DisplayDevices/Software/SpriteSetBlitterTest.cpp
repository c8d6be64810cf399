// Sprite sets drawn by the software blitters into a back buffer of the real software layer:
// clipping at every edge of the viewport, mirroring, keys, colour tables and skipped sprites.
#include "Technology/Code/DisplayDevices/Software/SpriteSetBlitter.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/DDraw7/MemoryDirect3D.h"
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Technology/Code/DisplayDevices/Software/SwTextureFormats.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;

// It fits in a 16-bit pixel, and at 119 it lies above the numbered texels, which reach 100, so a
// drawn texel cannot be mistaken for it.
constexpr uint32_t UNTOUCHED = 0x77;

// A 12 x 12 back buffer of 16 or 32 bits filled with UNTOUCHED, and textures made the
// software device's way.
class SpriteFixture {
public:
    // Builds the layer, the back buffer and the texture formats in that order, as each step needs
    // the one before. It ends by filling the buffer, so every test starts from known pixels.
    explicit SpriteFixture(const uint32_t bits) : myBits(bits), myDirectDraw(DDraw7::MakeMemoryDirectDraw())
    {
        DDraw7::SurfaceDesc desc;
        desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
        // The 3DDEVICE capability lets the surface serve as the render target of the device
        // created below.
        desc.myCaps = DDraw7::SCAPS_OFFSCREENPLAIN | DDraw7::SCAPS_3DDEVICE;
        desc.myWidth = SIZE;
        desc.myHeight = SIZE;
        desc.myPixelFormat.myFlags = DDraw7::PF_RGB;
        desc.myPixelFormat.myBitCount = bits;
        desc.myPixelFormat.myRedMask = bits == 16 ? 0xF800 : 0xFF0000;
        desc.myPixelFormat.myGreenMask = bits == 16 ? 0x07E0 : 0xFF00;
        desc.myPixelFormat.myBlueMask = bits == 16 ? 0x001F : 0xFF;
        myDirectDraw->CreateSurface(desc, myBackBuffer);
        std::unique_ptr<DDraw7::IDirect3D> direct3D;
        myDirectDraw->GetDirect3D(direct3D);
        // The device is needed only while the format table is built and is gone when the
        // constructor ends; the blitters write to the surface directly.
        std::unique_ptr<DDraw7::IDirect3DDevice> device;
        direct3D->CreateDevice(DDraw7::DEVICE_RGB, myBackBuffer, device);
        myFormats.Build(*device, DDraw7::RasteriserDeviceDesc());
        Fill(std::vector<uint32_t>(SIZE * SIZE, UNTOUCHED));
    }

    // A texture of the back buffer's pixel size (P8 when indexed) holding values row by row.
    std::unique_ptr<SwTexture> Texture(const uint32_t width, const uint32_t height, const std::vector<uint32_t>& values,
                                       const bool indexed = false)
    {
        const uint32_t bytes = indexed ? 1 : myBits / 8;
        std::vector<uint8_t> pixels(values.size() * bytes);
        // Copies the low bytes of each value, which relies on the little-endian order of the
        // platform: an index of 255 becomes the single byte 0xFF.
        for (size_t i = 0; i < values.size(); ++i)
            std::memcpy(&pixels[i * bytes], &values[i], bytes);
        TextureDesc desc;
        desc.myWidth = width;
        desc.myHeight = height;
        desc.myFormat = indexed ? PIXEL_P8 : myBits == 16 ? PIXEL_R5G6B5 : PIXEL_X8R8G8B8;
        desc.myPixels = pixels.data();
        // May come back null, so tests check it before use. They also declare the fixture first,
        // so the DirectDraw object outlives the texture.
        return SwTexture::Create(*myDirectDraw, myFormats, desc);
    }

    // Has to agree with the masks set in the constructor, because colour tables are built from it.
    // Neither format has an alpha mask.
    ChannelMasks Masks() const
    {
        return myBits == 16 ? ChannelMasks{16, 0, 0xF800, 0x07E0, 0x001F} : ChannelMasks{32, 0, 0xFF0000, 0xFF00, 0xFF};
    }

    void Fill(const std::vector<uint32_t>& values) { Access(values, true); }
    std::vector<uint32_t> Pixels()
    {
        // Starts at 0 because a 16-bit pixel fills only the low two bytes of each value; the upper
        // two must already be 0 for comparisons to hold.
        std::vector<uint32_t> values(SIZE * SIZE, 0);
        Access(values, false);
        return values;
    }

    DDraw7::ISurface& BackBuffer() { return *myBackBuffer; }

    static constexpr uint32_t SIZE = 12;
    const uint32_t myBits;

private:
    // One walk over the surface serves both directions. The const_cast is used for writing only
    // when reading the surface back, and then the vector is the caller's own non-const one.
    void Access(const std::vector<uint32_t>& values, const bool write)
    {
        DDraw7::SurfaceDesc locked;
        // A null rectangle locks the whole surface. The pixels are reachable only until Unlock,
        // and the pitch may be wider than the visible row, so addresses are worked out from the
        // locked description.
        myBackBuffer->Lock(nullptr, locked, DDraw7::LOCK_WAIT);
        const uint32_t bytes = myBits / 8;
        for (uint32_t y = 0; y < SIZE; ++y)
            for (uint32_t x = 0; x < SIZE; ++x) {
                uint8_t* const at = static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * bytes;
                auto& value = const_cast<std::vector<uint32_t>&>(values)[y * SIZE + x];
                write ? std::memcpy(at, &value, bytes) : std::memcpy(&value, at, bytes);
            }
        myBackBuffer->Unlock(nullptr);
    }

    // Declared first so that it is destroyed last, after the back buffer it created.
    std::unique_ptr<DDraw7::IDirectDraw> myDirectDraw;
    std::shared_ptr<DDraw7::ISurface> myBackBuffer;
    SwTextureFormats myFormats;
};

// The viewport: 8 x 6 pixels at (2, 3) of the back buffer.
const PixelViewport VIEWPORT{2, 3, 8, 6, 0.0f, 1.0f};

// Rectangles are left, top, right, bottom with the last two exclusive. Destinations count from the
// viewport's corner, and the colour index keeps its default unless a test sets it.
SpriteRecord Sprite(const PixelRect& source, const PixelRect& destination, const int32_t flags = 0)
{
    SpriteRecord sprite;
    sprite.mySource = source;
    sprite.myDestination = destination;
    sprite.myFlags = flags;
    return sprite;
}

// Callers pass *MakeSet(...) straight to BlitSpriteSet; the temporary set lives until that full
// expression ends.
std::unique_ptr<SpriteSet> MakeSet(const std::vector<SpriteRecord>& sprites)
{
    auto made = std::make_unique<SpriteSet>();
    SpriteSet& set = *made;
    // The count comes first, since the setters below address sprites by index within it.
    set.SetCount(static_cast<int32_t>(sprites.size()));
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        set.SetSourceRect(index, sprites[i].mySource);
        set.SetDestRect(index, sprites[i].myDestination);
        set.SetFlags(index, sprites[i].myFlags);
        set.SetSpriteColourIndex(index, sprites[i].myColourIndex);
    }
    return made;
}

// What a sprite of whole texels per pixel (step, 1 or more) shows at each back-buffer pixel,
// drawn unclipped and cut to the viewport afterwards: destination pixel o from the sprite's
// left reads source texel left + step o, or right - 1 - step o when mirrored.
std::vector<uint32_t> Expected(const std::vector<SpriteRecord>& sprites, const std::vector<uint32_t>& texture,
                               const int32_t textureWidth, const int32_t step)
{
    std::vector<uint32_t> out(SpriteFixture::SIZE * SpriteFixture::SIZE, UNTOUCHED);
    for (const SpriteRecord& s : sprites)
        for (int32_t y = VIEWPORT.myY; y < VIEWPORT.myY + VIEWPORT.myHeight; ++y)
            for (int32_t x = VIEWPORT.myX; x < VIEWPORT.myX + VIEWPORT.myWidth; ++x) {
                // Back-buffer positions become offsets from the sprite's own corner. A sprite at
                // -1 has offset 1 at the viewport's first column, so its cut part is never
                // visited.
                const int32_t ox = x - VIEWPORT.myX - s.myDestination.myLeft;
                const int32_t oy = y - VIEWPORT.myY - s.myDestination.myTop;
                if (ox < 0 || oy < 0 || ox >= s.myDestination.myRight - s.myDestination.myLeft ||
                    oy >= s.myDestination.myBottom - s.myDestination.myTop)
                    continue;
                // For source 0 to 10 at one texel a pixel, offset 1 reads texel 1, or 10 - 1 - 1 =
                // 8 when mirrored. Clipping the left of the screen thus cuts the right end of a
                // mirrored source.
                const int32_t tx = (s.myFlags & SPRITE_MIRROR_LEFT_RIGHT) ? s.mySource.myRight - 1 - step * ox
                                                                           : s.mySource.myLeft + step * ox;
                const int32_t ty = (s.myFlags & SPRITE_MIRROR_TOP_BOTTOM) ? s.mySource.myBottom - 1 - step * oy
                                                                           : s.mySource.myTop + step * oy;
                // Sprites are taken in order, so where they overlap the later one wins.
                out[y * SpriteFixture::SIZE + x] = texture[ty * textureWidth + tx];
            }
    return out;
}

// Texels 1 to width x height, row by row.
std::vector<uint32_t> Numbered(const uint32_t count)
{
    std::vector<uint32_t> values;
    for (uint32_t i = 1; i <= count; ++i)
        values.push_back(i);
    return values;
}

TEST(SpriteSetBlitterTest, SpritesAreClippedAtEveryEdgeOfTheViewportMirroredOrNot)
{
    // A texel's number gives its place, so a clip that is off by one column or row shows up as a
    // wrong value.
    const std::vector<uint32_t> texels = Numbered(100);
    for (const uint32_t bits : {16u, 32u})
        for (const int32_t flags : {0, SPRITE_MIRROR_LEFT_RIGHT, SPRITE_MIRROR_TOP_BOTTOM,
                                    SPRITE_MIRROR_LEFT_RIGHT | SPRITE_MIRROR_TOP_BOTTOM}) {
            // Past the left and top edges, and past the right and bottom ones, at one texel a pixel.
            const std::vector<std::vector<SpriteRecord>> cases = {
                {Sprite({1, 2, 6, 6}, {-2, -1, 3, 3}, flags)},
                {Sprite({0, 0, 5, 5}, {5, 3, 10, 8}, flags)},
                {Sprite({0, 0, 10, 10}, {-1, -2, 9, 8}, flags)},
            };
            // Each case gets a new fixture, so pixels from the previous one cannot hide a missing
            // write. The third case overlaps all four edges at once: columns -1 to 9 over 8, and
            // rows -2 to 8 over 6.
            for (const auto& sprites : cases) {
                SpriteFixture fixture(bits);
                const auto texture = fixture.Texture(10, 10, texels);
                ASSERT_NE(texture, nullptr);
                // The result counts the sprites drawn. The null argument means no colour table, so
                // the texture's pixels are copied as they are.
                EXPECT_EQ(BlitSpriteSet(*MakeSet(sprites), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT), 1);
                EXPECT_EQ(fixture.Pixels(), Expected(sprites, texels, 10, 1)) << bits << " bits, flags " << flags;
            }
        }
}

TEST(SpriteSetBlitterTest, AtTwoTexelsAPixelTenPixelsPastTheLeftCutTwentyTexels)
{
    const std::vector<uint32_t> texels = Numbered(40);
    for (const int32_t flags : {0, SPRITE_MIRROR_LEFT_RIGHT}) {
        SpriteFixture fixture(32);
        const auto texture = fixture.Texture(40, 1, texels);
        // 40 texels over 20 pixels starting 10 pixels left of the viewport.
        const std::vector<SpriteRecord> sprites = {Sprite({0, 0, 40, 1}, {-10, 0, 10, 1}, flags)};
        BlitSpriteSet(*MakeSet(sprites), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT);
        const std::vector<uint32_t> pixels = fixture.Pixels();
        // The eight visible pixels step by two texels: numbers 21, 23 and so on to 35, or 20, 18
        // and so on down to 6 when mirrored. A clip that cut 10 texels instead of 20 would start
        // at the wrong number.
        EXPECT_EQ(pixels, Expected(sprites, texels, 40, 2)) << flags;
        // The first pixel shown: texel 20 (number 21), or texel 19 from the right end (number 20).
        EXPECT_EQ(pixels[VIEWPORT.myY * SpriteFixture::SIZE + VIEWPORT.myX], flags ? 20u : 21u);
    }
}

TEST(SpriteSetBlitterTest, ASpriteOutsideTheViewportIsSkippedAndTheRestAreDrawn)
{
    SpriteFixture fixture(16);
    const auto texture = fixture.Texture(2, 1, {5, 6});
    std::vector<SpriteRecord> sprites;
    // Five one-pixel sprites stand side by side, each showing the texture's first texel, 5.
    for (int32_t i = 0; i < 5; ++i)
        sprites.push_back(Sprite({0, 0, 1, 1}, {i, 0, i + 1, 1}));
    // Column 20 lies past the viewport's 8 columns, so this sprite has nothing left after
    // clipping. It is second in the set, so stopping there would lose the three after it.
    sprites[1].myDestination = PixelRect{20, 0, 21, 1};
    EXPECT_EQ(BlitSpriteSet(*MakeSet(sprites), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT), 4);
    const std::vector<uint32_t> pixels = fixture.Pixels();
    const uint32_t* const row = &pixels[VIEWPORT.myY * SpriteFixture::SIZE + VIEWPORT.myX];
    EXPECT_EQ(std::vector<uint32_t>(row, row + 8), (std::vector<uint32_t>{5, UNTOUCHED, 5, 5, 5, UNTOUCHED, UNTOUCHED, UNTOUCHED}));
    // Without a texture nothing can be drawn, and the result is 0.
    EXPECT_EQ(BlitSpriteSet(*MakeSet(sprites), nullptr, nullptr, fixture.BackBuffer(), VIEWPORT), 0);
}

TEST(SpriteSetBlitterTest, AKeyedTextureLeavesTheBackBufferWhereItsPixelsAreZero)
{
    for (const uint32_t bits : {16u, 32u}) {
        SpriteFixture fixture(bits);
        auto texture = fixture.Texture(3, 1, {0, 9, 0});
        const uint32_t key = 0;
        // Passing a pointer turns keying on even though the key itself is 0; it is the null
        // pointer further down that turns it off.
        texture->SetColourKey(&key);
        BlitSpriteSet(*MakeSet({Sprite({0, 0, 3, 1}, {0, 0, 3, 1})}), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT);
        const std::vector<uint32_t> pixels = fixture.Pixels();
        const uint32_t* const row = &pixels[VIEWPORT.myY * SpriteFixture::SIZE + VIEWPORT.myX];
        EXPECT_EQ(std::vector<uint32_t>(row, row + 3), (std::vector<uint32_t>{UNTOUCHED, 9, UNTOUCHED})) << bits;
        // With the key gone, the same sprite must write its zero texels over the pixels that were
        // left before.
        texture->SetColourKey(nullptr);
        BlitSpriteSet(*MakeSet({Sprite({0, 0, 3, 1}, {0, 0, 3, 1})}), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT);
        EXPECT_EQ(fixture.Pixels()[VIEWPORT.myY * SpriteFixture::SIZE + VIEWPORT.myX], 0u) << bits;
    }
}

TEST(SpriteSetBlitterTest, WithAColourTableIndicesDrawThroughTheRampOfEachSpritesColour)
{
    for (const uint32_t bits : {16u, 32u}) {
        SpriteFixture fixture(bits);
        // The last argument makes it a P8 texture, so 0 and 255 are palette indices rather than
        // colours.
        const auto texture = fixture.Texture(2, 1, {0, 255}, true);
        ASSERT_NE(texture, nullptr);
        // Alpha comes first in an entry, so these are red and blue with an alpha of 0. They still
        // draw, because without a key the ramp's levels are written rather than blended.
        const ColourEntry entries[] = {{0, 255, 0, 0}, {0, 0, 0, 255}};
        ColourTableDesc desc;
        desc.myCount = 2;
        desc.myEntries = entries;
        // The table converts its colours into the back buffer's masks when it is made, so a table
        // made for one pixel size does not suit the other.
        const auto table = SwColourTable::Create(desc, fixture.Masks());
        // One sprite to a row, each differing only in its colour index, so the row tells which
        // entry was used. The first keeps the default index.
        std::vector<SpriteRecord> sprites = {Sprite({0, 0, 2, 1}, {0, 0, 2, 1}), Sprite({0, 0, 2, 1}, {0, 1, 2, 2}),
                                             Sprite({0, 0, 2, 1}, {0, 2, 2, 3})};
        sprites[1].myColourIndex = 1;
        sprites[2].myColourIndex = 2; // outside the table: skipped
        // A bad index costs only its own sprite; the other two are drawn and counted.
        EXPECT_EQ(BlitSpriteSet(*MakeSet(sprites), texture.get(), table.get(), fixture.BackBuffer(), VIEWPORT), 2);
        const std::vector<uint32_t> pixels = fixture.Pixels();
        const auto at = [&](const int32_t x, const int32_t y) {
            return pixels[(VIEWPORT.myY + y) * SpriteFixture::SIZE + VIEWPORT.myX + x];
        };
        // Unkeyed: index 0 writes level 0 (alpha 0), index 255 level 255; no alpha mask here.
        const uint32_t red = bits == 16 ? 0xF800 : 0xFF0000;
        const uint32_t blue = bits == 16 ? 0x001F : 0xFF;
        EXPECT_EQ(at(0, 0), red);
        EXPECT_EQ(at(1, 0), red);
        EXPECT_EQ(at(1, 1), blue);
        // Row 2 belongs to the sprite whose index has no entry, so its pixels keep the filling.
        EXPECT_EQ(at(0, 2), UNTOUCHED);
    }
}

TEST(SpriteSetBlitterTest, ASourcePastTheTextureIsCutToItAndAMismatchedTextureIsSkipped)
{
    SpriteFixture fixture(32);
    const auto texture = fixture.Texture(4, 1, {1, 2, 3, 4});
    // Texels 2 to 6 of a 4-texel texture: 2 and 3 stretched over the four pixels.
    BlitSpriteSet(*MakeSet({Sprite({2, 0, 6, 1}, {0, 0, 4, 1})}), texture.get(), nullptr, fixture.BackBuffer(), VIEWPORT);
    const std::vector<uint32_t> pixels = fixture.Pixels();
    const uint32_t* const row = &pixels[VIEWPORT.myY * SpriteFixture::SIZE + VIEWPORT.myX];
    // The source is cut to two texels while the destination keeps its four pixels, so the scaling
    // becomes floor(k * 2 / 4): 0, 0, 1, 1. Added to the left edge of 2, that reads texels 2, 2, 3
    // and 3, which hold 3, 3, 4 and 4.
    EXPECT_EQ(std::vector<uint32_t>(row, row + 4), (std::vector<uint32_t>{3, 3, 4, 4}));

    // The 32-bit texture is drawn into a 16-bit back buffer. Copying would need equal pixel sizes,
    // so the sprite is passed over and the count is 0.
    SpriteFixture sixteen(16);
    EXPECT_EQ(BlitSpriteSet(*MakeSet({Sprite({0, 0, 4, 1}, {0, 0, 4, 1})}), texture.get(), nullptr, sixteen.BackBuffer(),
                            VIEWPORT),
              0);
}

} // namespace
