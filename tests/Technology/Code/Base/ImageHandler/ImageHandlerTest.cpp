// The image handler: readers by extension, the fit to a maximum size and conversions.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Base/ImageHandler/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// A width × height RGB image whose pixel (x, y) is (x, y, 7), saved as a PNG.
std::string SavePattern(const Support::TempDir& folder, const std::string& name, uint32_t width, uint32_t height)
{
    Image image;
    image.myFormat = MakePixelFormat(3, 1, 8, 8, 8, 0);
    image.myWidth = width;
    image.myHeight = height;
    // Rows are appended from the top, so pixel (x, y) starts at byte (y * width + x) * 3. The
    // casts keep the low eight bits: red and green grow steadily up to a side of 256, and in a
    // 1,000-wide strip red starts again at 0 after x = 255.
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x)
            image.myPixels.insert(image.myPixels.end(), { uint8_t(x), uint8_t(y), 7 });
    }
    const std::string path = folder / name;
    PNGFormat().Save(image, path);
    return path;
}

// With pixels left out, the result carries just a format, which is how the conversion tests name a
// target. Nothing here checks that the pixels given match the size and format.
Image ImageOf(const PixelFormat& format, uint32_t width, uint32_t height, std::vector<uint8_t> pixels = {})
{
    Image image;
    image.myFormat = format;
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels = std::move(pixels);
    return image;
}

} // namespace

TEST(ImageHandler, PicksTheReaderByExtensionIgnoringCase)
{
    const Support::TempDir folder;
    const std::string tga = Support::ReadAll(Path("rgb.tga"));
    // A scale of 1 and no size limit leave the image at full size, so its pixels can be compared
    // byte for byte with the fixture's colours.
    ImageHandler handler(ImageScale().RoundUpPow2(1), NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    for (const char* name : { "grass.tga", "grass.TGA", "grass.TgA" }) {
        std::unique_ptr<Image> image;
        EXPECT_TRUE(handler.Load(folder.Write(name, tga), image, 0)) << name;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->myPixels, Bytes(COLOURS, "BGR")) << name;
    }
    // The bytes are the same valid TGA as above, so the refusal comes from the name alone: an
    // unlisted spelling, no extension at all, and a last extension that hides the .tga before it.
    for (const char* name : { "grass.jpeg", "grass", "grass.tga.bak" }) {
        std::unique_ptr<Image> image;
        EXPECT_EQ(MessageOf([&] { handler.Load(folder.Write(name, tga), image, 0); }), "No suitable file format handler available.") << name;
    }
}

TEST(ImageHandler, AnEmptyFileNamesTheEndOfTheFile)
{
    const Support::TempDir folder;
    ImageHandler handler(ImageScale().RoundUpPow2(1), NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    for (const char* name : { "empty.png", "empty.tga" }) {
        std::unique_ptr<Image> image;
        EXPECT_EQ(MessageOf([&] { handler.Load(folder.Write(name, ""), image, 0); }), "Read failed (end of file)") << name;
    }
}

TEST(ImageHandler, ShrinksByThePowerOfTwoThatFits)
{
    const Support::TempDir folder;
    const std::string png = SavePattern(folder, "pattern.png", 256, 256);
    // Each side is divided by the scale and then by its limit in whole numbers; the larger
    // quotient, rounded up to a power of two and multiplied by the scale, shrinks both sides. A
    // limit of 64 x 256 gives 256 / 64 = 4, hence 64 x 64. A limit of 200 gives 256 / 200 = 1, so
    // the image stays larger than its limit. Scale 2 with 64 gives 128 / 64 = 2, times 2: 4. A
    // limit of 0 counts as none.
    struct Case {
        uint32_t scale, maxWidth, maxHeight;
        uint32_t width, height;
    } const cases[] = {
        { 1, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 256, 256 },
        { 1, 128, 128, 128, 128 },
        { 1, 200, 200, 256, 256 },
        { 1, 64, 256, 64, 64 },
        { 1, 0, 0, 256, 256 },
        { 2, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 128, 128 },
        { 2, 64, 64, 64, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " max " << c.maxWidth << "x" << c.maxHeight);
        ImageHandler handler(ImageScale().RoundUpPow2(c.scale), c.maxWidth, c.maxHeight);
        std::unique_ptr<Image> image;
        // RED_LOW asks for red first, which the checks below rely on: byte 2 of a pixel is its
        // blue, and the third byte from the end is the last pixel's red.
        EXPECT_TRUE(handler.Load(png, image, LoadFlags::RED_LOW));
        EXPECT_EQ(image->myWidth, c.width);
        EXPECT_EQ(image->myHeight, c.height);
        EXPECT_TRUE(image->myFormat == MakePixelFormat(3, 1, 8, 8, 8, 0));
        ASSERT_EQ(image->myPixels.size(), size_t { c.width } * c.height * 3);
        // Every pixel still comes from the pattern: its blue is 7 and its red and green grow.
        EXPECT_EQ(image->myPixels[2], 7);
        EXPECT_EQ(image->myPixels[image->myPixels.size() - 1], 7);
        EXPECT_GT(image->myPixels[image->myPixels.size() - 3], image->myPixels[0]);
    }
    std::unique_ptr<Image> image;
    EXPECT_TRUE(ImageHandler::Global().Load(png, image, 0));
    EXPECT_EQ(image->myWidth, 256u);
}

TEST(ImageHandler, JpegIsDecodedReducedToFit)
{
    ImageHandler handler(ImageScale().RoundUpPow2(1), 8, 8);
    std::unique_ptr<Image> image;
    // odd.jpg is 17 x 9, and 17 / 8 = 2 halves it. The decoder rounds each side up, giving 9 x 5
    // where a whole-number division would give 8 x 4. The width of 9 is accepted although the
    // limit is 8.
    EXPECT_TRUE(handler.Load(Path("odd.jpg"), image, 0));
    EXPECT_EQ(image->myWidth, 9u);
    EXPECT_EQ(image->myHeight, 5u);
}

TEST(ImageHandler, AShrinkThatCannotBeMadeHandsOverTheFullImage)
{
    // 1,000 × 1 against 100 × 100 shrinks by 16, to no rows at all.
    const Support::TempDir folder;
    // 1,000 / 100 = 10 is rounded up to 16; that would leave 62 columns, but 1 / 16 = 0 rows.
    const std::string png = SavePattern(folder, "strip.png", 1000, 1);
    ImageHandler handler(ImageScale().RoundUpPow2(1), 100, 100);
    std::unique_ptr<Image> image;
    // False means that the shrink failed, not the read, since a failed read throws. The caller
    // still receives an image and has to look at its size.
    EXPECT_FALSE(handler.Load(png, image, 0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->myWidth, 1000u);
    EXPECT_EQ(image->myHeight, 1u);
}

TEST(ImageHandler, ConvertsBetweenLayouts)
{
    ImageHandler& handler = ImageHandler::Global();
    // Red, green, blue, white; each target's bytes worked out from its masks.
    const std::vector<Rgba> colours(COLOURS.begin(), COLOURS.begin() + 4);
    // The 16-bit pixels are listed low byte first. In 5-6-5, red is 0xF800, written as 0x00, 0xF8.
    // In 4-4-4-4, alpha takes the top four bits and is filled in as opaque because the source has
    // none, so red is 0xFF00 and blue 0xF00F.
    struct Case {
        PixelFormat target;
        std::vector<uint8_t> pixels;
    } const cases[] = {
        { MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(colours, "BGRA") },
        { MakePixelFormat(4, 0, 8, 8, 8, 0), { 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0 } }, // the fourth byte unused
        { MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(colours, "RGB") },
        { MakePixelFormat(2, 0, 5, 6, 5, 0), { 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF } },
        { MakePixelFormat(2, 2, 4, 4, 4, 4), { 0x00, 0xFF, 0xF0, 0xF0, 0x0F, 0xF0, 0xFF, 0xFF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.myBytesPerPixel << " bytes, flags " << c.target.myOrderFlags);
        Image image = ImageOf(MakePixelFormat(3, 0, 8, 8, 8, 0), 2, 2, Bytes(colours, "BGR"));
        // The second image only supplies the target format; its own size of 0 x 0 is not used. A
        // width or height of -1 keeps that of the image being converted, which is changed in place
        // and so is built afresh for each case.
        ASSERT_TRUE(handler.Convert(image, ImageOf(c.target, 0, 0), -1, -1));
        EXPECT_EQ(image.myWidth, 2u);
        EXPECT_EQ(image.myHeight, 2u);
        EXPECT_TRUE(image.myFormat == c.target);
        EXPECT_EQ(image.myPixels, c.pixels);
    }
    // A resize in place to twice the width repeats each pixel.
    Image image = ImageOf(MakePixelFormat(3, 0, 8, 8, 8, 0), 2, 1, { 1, 2, 3, 4, 5, 6 });
    // The image is its own target, so the format stays and only the width changes, from 2 to 4.
    // Each new column copies the nearest source pixel without blending.
    ASSERT_TRUE(handler.Convert(image, image, 4, -1));
    EXPECT_EQ(image.myPixels, (std::vector<uint8_t> { 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6 }));
}

TEST(ImageHandler, ConversionsItCannotDoLeaveTheImageAlone)
{
    ImageHandler& handler = ImageHandler::Global();
    const Image grey = ImageOf(MakePixelFormat(1, 4, 8, 0, 0, 0), 2, 1, { 10, 20 });
    // The case without width keeps the grey format, so the width of 0 is the only thing to refuse
    // there. The others keep the size with -1 and ask for a format that cannot be reached from
    // grey.
    struct Case {
        const char* what;
        PixelFormat target;
        int32_t width, height;
    } const cases[] = {
        { "grey to colour", MakePixelFormat(4, 2, 8, 8, 8, 8), -1, -1 },
        { "grey to 24-bit colour", MakePixelFormat(3, 0, 8, 8, 8, 0), -1, -1 },
        { "no pixels wide", MakePixelFormat(1, 4, 8, 0, 0, 0), 0, 1 },
        { "5 bytes a pixel", MakePixelFormat(5, 0, 8, 8, 8, 8), -1, -1 },
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps a change made by one failed conversion from spoiling
        // the next.
        Image image = grey;
        EXPECT_FALSE(handler.Convert(image, ImageOf(c.target, 0, 0), c.width, c.height)) << c.what;
        EXPECT_TRUE(image.myFormat == grey.myFormat) << c.what;
        EXPECT_EQ(image.myWidth, 2u) << c.what;
        EXPECT_EQ(image.myPixels, grey.myPixels) << c.what;
    }
}
