// The font glyph table read from a glyph-grid image, and the font's texture.
#include "Technology/Code/Vandrel/Font.h"

#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Vandrel;

// 64 x 16 pixels: cells of 4 x 1 pixels, so each cell's top row is its only row.
constexpr uint32_t WIDTH = 64;
// The grid is 16 x 16 cells, so 64 / 16 gives cells 4 pixels wide and 16 / 16 gives cells 1 pixel
// high.
constexpr uint32_t HEIGHT = 16;

struct GridImage {
    std::vector<uint32_t> myPixels = std::vector<uint32_t>(WIDTH * HEIGHT, 0);

    // Lights the given pixels of code's cell.
    void Light(const int code, const std::vector<int>& xs)
    {
        // Code 18 with x = 2 lights index 1 * 64 + 2 * 4 + 2 = 74. The row step needs no cell
        // height because a cell is one pixel high. The top byte stays 0, so the other bits alone
        // must count as lit.
        for (const int x : xs)
            myPixels[(code / 16) * WIDTH + (code % 16) * 4 + x] = 0x00FFFFFF;
    }
    TextureDesc Desc() const
    {
        TextureDesc desc;
        desc.myWidth = WIDTH;
        desc.myHeight = HEIGHT;
        // The description points into myPixels, so the image must stay alive and unresized until
        // BuildFromImage has returned.
        desc.myPixels = myPixels.data();
        return desc;
    }
};

class FontTest : public ::testing::Test {
protected:
    RefPtr<Font> MakeFont(const std::string& name) { return myManager.GetFont(&myDevice, FontMetrics { 16, 16, 0.5f, 0.3f }, name); }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
};

TEST_F(FontTest, ADarkTopRowGivesEveryGlyphItsWholeCell)
{
    const GridImage image;
    const RefPtr<Font> font = MakeFont("font");
    ASSERT_TRUE(font->BuildFromImage(image.Desc(), "font.png"));
    ASSERT_EQ(font->GetGlyphs().size(), 256u);
    // Widths are fractions of a cell, so 1 is a whole cell whatever its size in pixels.
    EXPECT_EQ(font->GetNarrowest(), 1.0f);
    // The first, an inner and the last cell. Code 37 is column 5 of row 2, which gives left 5/16,
    // top 2/16 and bottom 3/16.
    for (const int code : { 0, 37, 255 }) {
        const Glyph& glyph = font->GetGlyphs()[code];
        EXPECT_FLOAT_EQ(glyph.myLeft, (code % 16) / 16.0f);
        EXPECT_FLOAT_EQ(glyph.myRight - glyph.myLeft, 1.0f / 16);
        EXPECT_FLOAT_EQ(glyph.myTop, (code / 16) / 16.0f);
        EXPECT_FLOAT_EQ(glyph.myBottom, (code / 16 + 1) / 16.0f);
        EXPECT_EQ(glyph.myWidth, 1.0f);
    }
}

TEST_F(FontTest, AGlyphSpansTheFirstLitRunOfItsTopRow)
{
    struct Case {
        int code;
        std::vector<int> lit;
        float start;
        float end;
    };
    // The end is one past the last lit pixel. Code 19 has a gap at pixel 1, so its run stops there
    // and the lit pixel 2 is left out.
    const Case cases[] = {
        { 1, { 1, 2 }, 1, 3 },
        { 17, { 0, 1, 2, 3 }, 0, 4 },
        { 18, { 2, 3 }, 2, 4 },
        { 19, { 0, 2 }, 0, 1 },
    };
    GridImage image;
    for (const Case& c : cases)
        image.Light(c.code, c.lit);
    const RefPtr<Font> font = MakeFont("font");
    ASSERT_TRUE(font->BuildFromImage(image.Desc(), "font.png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Glyph& glyph = font->GetGlyphs()[c.code];
        const float column = static_cast<float>(c.code % 16);
        // Code 18 is in column 2 and lit from 2 to 4, so it runs from (2 + 0.5) / 16 to (2 + 1) /
        // 16 with a width of 0.5.
        EXPECT_FLOAT_EQ(glyph.myLeft, (column + c.start / 4) / 16);
        EXPECT_FLOAT_EQ(glyph.myRight, (column + c.end / 4) / 16);
        EXPECT_FLOAT_EQ(glyph.myWidth, (c.end - c.start) / 4);
    }
    // Code 19 sets the minimum with one lit pixel of four. Unlit cells count as 1 and cannot lower
    // it.
    EXPECT_FLOAT_EQ(font->GetNarrowest(), 0.25f);
}

TEST_F(FontTest, SixteenBitPixelsAreReadTwoBytesAtATime)
{
    // 64 x 16 pixels of 16 bits; code 2 lit at its second pixel only.
    std::vector<uint16_t> pixels(WIDTH * HEIGHT, 0);
    // This is pixel 9 of the first row. Read four bytes at a time, the same bits would turn up at
    // pixel 4, in the cell of code 1.
    pixels[2 * 4 + 1] = 0x0F00;
    TextureDesc desc;
    desc.myWidth = WIDTH;
    desc.myHeight = HEIGHT;
    desc.myFormat = PIXEL_A4R4G4B4;
    desc.myPixels = pixels.data();
    const RefPtr<Font> font = MakeFont("font");
    ASSERT_TRUE(font->BuildFromImage(desc, "font.png"));
    EXPECT_FLOAT_EQ(font->GetGlyphs()[2].myWidth, 0.25f);
    EXPECT_FLOAT_EQ(font->GetGlyphs()[2].myLeft, (2 + 0.25f) / 16);
}

TEST_F(FontTest, TheTextureIsCachedUnderTheNameAndShared)
{
    const GridImage image;
    const RefPtr<Font> first = MakeFont("first");
    const RefPtr<Font> second = MakeFont("second");
    ASSERT_TRUE(first->BuildFromImage(image.Desc(), "glyphs.png"));
    // The fonts have different names but pass the same image name, so the second build finds the
    // first one's texture and creates none.
    ASSERT_TRUE(second->BuildFromImage(image.Desc(), "glyphs.png"));
    ASSERT_TRUE(first->GetTexture());
    EXPECT_EQ(first->GetTexture(), second->GetTexture());
    EXPECT_EQ(myManager.FindTexture("glyphs.png"), first->GetTexture());
    EXPECT_EQ(myDevice.CallsNamed("CreateTexture").size(), 1u);
}

TEST_F(FontTest, AnImageTooSmallForTheGridMakesNoFont)
{
    GridImage image;
    TextureDesc desc = image.Desc();
    // 15 / 16 leaves cells 0 pixels wide. The build has to refuse before it creates a texture or
    // stores a glyph, so a failed font stays empty.
    desc.myWidth = 15;
    const RefPtr<Font> font = MakeFont("font");
    EXPECT_FALSE(font->BuildFromImage(desc, "font.png"));
    EXPECT_TRUE(font->GetGlyphs().empty());
    EXPECT_FALSE(font->GetTexture());
    EXPECT_TRUE(myDevice.CallsNamed("CreateTexture").empty());
}

} // namespace
