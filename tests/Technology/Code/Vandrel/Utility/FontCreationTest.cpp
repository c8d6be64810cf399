// Fonts made by the factory: their names, lookups, the glyph formats and the software device's
// alpha-indexed copy.
#include "Technology/Code/Vandrel/Utility/FontCreation.h"

#include "tests/Technology/Code/Vandrel/Utility/ErrorText.h"
#include "tests/Technology/Code/Vandrel/Utility/FactoryFixture.h"

namespace {

using namespace Vandrel;
using UtilityTests::ErrorText;

// Small PNG grids are written to disk, turned into fonts by the factory, and judged by what the
// recording device holds afterwards. A test writes its image first, calls CreateFont with these
// metrics, then follows the texture handle into the device's table to read the format, size and
// palette really used. The software fixture repeats that path on another device kind, where the
// glyphs pass through an alpha-indexed copy.
constexpr FontMetrics METRICS { 16, 16, 0.5f, 0.3f };

class FontCreationTest : public UtilityTests::FactoryFixture {
protected:
    // A 32 x 32 grid (cells of 2 x 2) whose first pixel is 0x80FF4020 and whose others have
    // alpha 0xF0 over white.
    std::string WriteGrid(const std::string& name)
    {
        // The first pixel differs from the rest in colour as well as alpha, so a palette check can
        // tell which pixel supplied the colour.
        std::vector<uint32_t> pixels(32 * 32, 0xF0FFFFFF);
        pixels[0] = 0x80FF4020;
        return WritePixels(name, 32, 32, pixels);
    }
};

TEST_F(FontCreationTest, ANameCarriesTheMetricsOnlyWhenAsked)
{
    const float metrics[4] = { 16, 16, 0.5f, 0.3f };
    EXPECT_EQ(Utility::FontName("f.png", metrics, true), "f.png 16 16 0.5 0.3");
    const float odd[4] = { 1.0f / 3, 1234567, -2, 0 };
    // Numbers are cut to six significant digits without trailing zeros: 1/3 becomes 0.333333 and
    // 1234567 becomes 1.23457e+06. Metrics that differ beyond that give the same name.
    EXPECT_EQ(Utility::FontName("f.png", odd, true), "f.png 0.333333 1.23457e+06 -2 0");
    EXPECT_EQ(Utility::FontName("f.png", metrics, false), "f.png");
}

TEST_F(FontCreationTest, AFontHeldUnderItsComposedNameIsReturnedWithoutTheFile)
{
    WriteGrid("f.png");
    const RefPtr<Font> font = Factory().CreateFont("f.png", METRICS, true);
    ASSERT_TRUE(font);
    // 16 columns by 16 rows give 256 glyphs.
    ASSERT_EQ(font->GetGlyphs().size(), 256u);
    // The metrics go into the font's name but not into the texture's, which stays the plain file
    // name.
    EXPECT_EQ(font->GetTexture()->GetName(), "f.png");
    std::filesystem::remove("f.png");
    EXPECT_EQ(Factory().CreateFont("f.png", METRICS, true), font);
    // Without the flag nothing is looked up first: the file is read.
    EXPECT_NE(ErrorText([&] { Factory().CreateFont("f.png", METRICS, false); }), "");
}

TEST_F(FontCreationTest, WithoutA8R8G8B8TheGlyphsBecomeA4R4G4B4)
{
    // The supported list must shrink before CreateFont runs, because the glyph format is chosen
    // during that call.
    Device().mySupported = { PIXEL_A4R4G4B4 };
    WriteGrid("f.png");
    const RefPtr<Font> font = Factory().CreateFont("f.png", METRICS, false);
    ASSERT_TRUE(font);
    EXPECT_EQ(Device().myTextures.at(font->GetTexture()->GetHandle().Id()).myDesc.myFormat, PIXEL_A4R4G4B4);
}

class SoftwareFontTest : public FontCreationTest {
protected:
    void SetUp() override
    {
        FontCreationTest::SetUp();
        // The base set-up has to run first; Open then puts the software device in place before the
        // test body starts.
        Open(DEVICE_KIND_SOFTWARE);
    }
};

TEST_F(SoftwareFontTest, TheSoftwareDeviceDrawsAnUnnamedAlphaIndexedCopy)
{
    WriteGrid("f.png");
    const RefPtr<Font> font = Factory().CreateFont("f.png", METRICS, false);
    ASSERT_TRUE(font);
    const RefPtr<TextureResource>& texture = font->GetTexture();
    EXPECT_EQ(texture->GetName(), "");
    const Support::RecordingDevice::Texture& made = Device().myTextures.at(texture->GetHandle().Id());
    EXPECT_EQ(made.myDesc.myFormat, PIXEL_P8);
    EXPECT_EQ(made.myDesc.myMipLevelCount, 0);
    EXPECT_EQ(made.myDesc.myWidth, 32u);
    const std::vector<ColourEntry>& palette = Device().myPalettes.at(made.myPalette.Id());
    // The entry's index is its alpha, and the colour is that of the first pixel, 0xFF4020. Entry
    // 200 repeats it with alpha 200, so the white of the other pixels is not kept.
    EXPECT_EQ(palette[0], (ColourEntry { 0, 0xFF, 0x40, 0x20 }));
    EXPECT_EQ(palette[200], (ColourEntry { 200, 0xFF, 0x40, 0x20 }));
    // The 32-bit glyph texture went with its last reference.
    EXPECT_FALSE(myDisplay.FindTexture("f.png"));
}

TEST_F(SoftwareFontTest, AnA4R4G4B4CopyReadsSixteenBitPixels)
{
    const std::vector<uint16_t> pixels(16 * 16, 0xA123);
    TextureDesc glyphs { 16, 16, PIXEL_A4R4G4B4, 1 };
    // The description holds a bare pointer, so the pixel vector has to outlive the call.
    glyphs.myPixels = pixels.data();
    const RefPtr<TextureResource> texture = Utility::MakeAlphaIndexedTexture(myDisplay, glyphs);
    ASSERT_TRUE(texture);
    const Support::RecordingDevice::Texture& made = Device().myTextures.at(texture->GetHandle().Id());
    EXPECT_EQ(made.myDesc.myFormat, PIXEL_P8);
    // Nibbles 1, 2, 3 become 0x11, 0x22, 0x33.
    EXPECT_EQ(Device().myPalettes.at(made.myPalette.Id())[7], (ColourEntry { 7, 0x11, 0x22, 0x33 }));
    TextureDesc compressed { 16, 16, PIXEL_DXT1, 1 };
    compressed.myPixels = pixels.data();
    // A format whose pixels cannot be read one by one gives a null texture, not an exception.
    EXPECT_FALSE(Utility::MakeAlphaIndexedTexture(myDisplay, compressed));
}

TEST_F(FontCreationTest, AnImageTooSmallForTheGridMakesNoFont)
{
    // Eight pixels across 16 columns leave less than one pixel for a cell.
    WritePng("tiny.png", 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(ErrorText([&] { Factory().CreateFont("tiny.png", METRICS, false); }), "Could not create font from 'tiny.png'");
    EXPECT_NE(ErrorText([&] { Factory().CreateFont("gone.png", METRICS, false); }), "");
}

} // namespace
