// The PNG reader and writer: fixtures written by ImageMagick, round trips and malformed files.
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Base/ImageHandler/ImageFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace ImageFixtures;

namespace {

// Spreads each level over red, green and blue with full alpha, so that Bytes(greys, "R") yields
// the single byte per pixel expected of a grey image.
std::vector<Rgba> Greys(const std::vector<uint8_t>& levels)
{
    std::vector<Rgba> pixels;
    for (const uint8_t level : levels)
        pixels.push_back({ level, level, level, 255 });
    return pixels;
}

// Gives the file as unsigned bytes that a test can cut or patch at fixed offsets before handing
// them to a memory stream.
std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    const std::string bytes = Support::ReadAll(Path(name));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The fixture's header chunk claiming width x height, its CRC made good.
std::vector<uint8_t> WithSize(std::vector<uint8_t> bytes, uint32_t width, uint32_t height)
{
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width lies at byte 16 and the height at 20, both high byte first. 40000 is
    // 0x9C40 and is written as 00 00 9C 40.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk's type and its 13 data bytes, 17 in all from byte 12, and is stored
    // right after them at 12 + 17 = 29. With a stale CRC the file would be refused for that,
    // before the claimed size could be tested.
    const uLong crc = crc32(crc32(0, nullptr, 0), bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

// The pixels are taken as they are: the caller must supply width x height x bytes per pixel, in
// the byte order that the format names.
Image MakeImage(const PixelFormat& format, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
{
    Image image;
    image.myFormat = format;
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels = std::move(pixels);
    return image;
}

} // namespace

TEST(PNGFormat, LoadsFixturesInEveryLayout)
{
    const std::vector<Rgba> greys = Greys({ 0, 64, 128, 255, 32, 96, 160, 224 });
    // Both lists describe the same file. The second pixel is fully clear when the layout has
    // alpha, and plain black when the transparency chunk is dropped.
    const std::vector<Rgba> paletteClear = { { 255, 0, 0, 255 }, { 0, 0, 0, 0 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
    const std::vector<Rgba> paletteOpaque = { { 255, 0, 0, 255 }, { 0, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
    // With alpha, the order flags read 0 as ABGR, 1 as ARGB, 2 as BGRA and 3 as RGBA: RED_LOW puts
    // red before blue and TEXTURE puts alpha last. TEXTURE and ADD_ALPHA also give alpha to an RGB
    // file, but a grey file stays at one byte even with TEXTURE. Samples of other depths become 8
    // bits: the 2-bit levels 0 to 3 are multiplied by 85, giving 0, 85, 170 and 255.
    struct Case {
        const char* file;
        uint32_t flags;
        uint32_t width, height;
        PixelFormat format;
        std::vector<uint8_t> pixels;
    } const cases[] = {
        { "rgb.png", 0, 4, 2, MakePixelFormat(3, 0, 8, 8, 8, 0), Bytes(COLOURS, "BGR") },
        { "rgb.png", LoadFlags::RED_LOW, 4, 2, MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(COLOURS, "RGB") },
        { "rgb.png", LoadFlags::TEXTURE, 4, 2, MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(COLOURS, "BGRA") },
        { "rgb.png", LoadFlags::ADD_ALPHA, 4, 2, MakePixelFormat(4, 0, 8, 8, 8, 8), Bytes(COLOURS, "ABGR") },
        { "rgba.png", 0, 4, 2, MakePixelFormat(4, 0, 8, 8, 8, 8), Bytes(ALPHAS, "ABGR") },
        { "rgba.png", LoadFlags::RED_LOW, 4, 2, MakePixelFormat(4, 1, 8, 8, 8, 8), Bytes(ALPHAS, "ARGB") },
        { "rgba.png", LoadFlags::TEXTURE, 4, 2, MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(ALPHAS, "BGRA") },
        { "rgba.png", LoadFlags::TEXTURE | LoadFlags::RED_LOW, 4, 2, MakePixelFormat(4, 3, 8, 8, 8, 8), Bytes(ALPHAS, "RGBA") },
        { "palette.png", 0, 4, 2, MakePixelFormat(3, 0, 8, 8, 8, 0), Bytes(COLOURS, "BGR") },
        { "palette.png", LoadFlags::TEXTURE, 4, 2, MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(COLOURS, "BGRA") },
        { "interlaced.png", LoadFlags::RED_LOW, 4, 2, MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(COLOURS, "RGB") },
        { "rgb16.png", LoadFlags::RED_LOW, 4, 2, MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(COLOURS, "RGB") },
        { "rgb16.png", LoadFlags::TEXTURE, 4, 2, MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(COLOURS, "BGRA") },
        { "grey.png", 0, 4, 2, MakePixelFormat(1, 4, 8, 0, 0, 0), Bytes(greys, "R") },
        { "grey.png", LoadFlags::TEXTURE, 4, 2, MakePixelFormat(1, 4, 8, 0, 0, 0), Bytes(greys, "R") },
        { "grey2.png", 0, 4, 1, MakePixelFormat(1, 4, 8, 0, 0, 0), { 0, 85, 170, 255 } },
        // A transparency chunk keeps its alpha where the format has alpha, and is dropped elsewhere.
        { "palette-trns.png", LoadFlags::TEXTURE, 2, 2, MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(paletteClear, "BGRA") },
        { "palette-trns.png", LoadFlags::RED_LOW, 2, 2, MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(paletteOpaque, "RGB") },
        { "grey-trns.png", 0, 4, 2, MakePixelFormat(1, 4, 8, 0, 0, 0), Bytes(greys, "R") },
    };
    PNGFormat reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " flags " << c.flags);
        std::unique_ptr<Image> image;
        ASSERT_TRUE(reader.Load(image, Path(c.file), c.flags));
        EXPECT_EQ(image->myWidth, c.width);
        EXPECT_EQ(image->myHeight, c.height);
        EXPECT_TRUE(image->myFormat == c.format);
        // PNG is lossless, so the pixels must match exactly, with no tolerance as for JPEG.
        EXPECT_EQ(image->myPixels, c.pixels);
    }
}

TEST(PNGFormat, MalformedFilesThrowTheirMessages)
{
    const std::vector<uint8_t> full = FixtureBytes("rgb.png");
    const std::vector<uint8_t> cut(full.begin(), full.begin() + 60); // inside the image data
    std::vector<uint8_t> badCrc = FixtureBytes("rgb.png");
    badCrc[29] ^= 0xFF; // the last byte of the header chunk's CRC
    // Width 40000 × height 40000 × 3 bytes passes the largest image.
    const std::vector<uint8_t> huge = WithSize(FixtureBytes("rgb.png"), 40000, 40000);
    // Decode puts the name it is given in front of its own messages. The file shorter than a
    // signature fails in the stream instead, whose message carries no name. The oversized header
    // has a valid CRC, so it gets past the CRC check and reaches the size limit; its 4,800,000,000
    // bytes would not fit in 32 bits.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    } const cases[] = {
        { "grey with alpha", FixtureBytes("greyalpha.png"), "in.png: Unsupported PNG pixel format." },
        { "not a PNG", FixtureBytes("rgb.tga"), "in.png not a PNG file." },
        { "cut short", cut, "in.png: LibPng error." },
        { "bad header CRC", badCrc, "in.png: LibPng error." },
        { "too large", huge, "in.png: Image too large." },
        { "shorter than a signature", { 0x89, 'P', 'N' }, "Insufficient data read (eof)." },
    };
    for (const Case& c : cases) {
        // Decoding moves the stream's position, so each case needs a stream of its own.
        Support::MemoryFile stream(c.bytes);
        EXPECT_EQ(MessageOf([&] { PNGFormat::Decode(stream, "in.png", 0); }), c.message) << c.what;
    }
    std::unique_ptr<Image> image;
    // Load names the path in the message, where Decode uses the name passed to it. The pointer
    // must still be null afterwards: this failure hands over no partly filled image.
    EXPECT_EQ(MessageOf([&] { PNGFormat().Load(image, Path("greyalpha.png"), 0); }), Path("greyalpha.png") + ": Unsupported PNG pixel format.");
    EXPECT_EQ(image, nullptr);
}

TEST(PNGFormat, SavedImagesLoadBackInTheirOwnLayout)
{
    const std::vector<uint8_t> grey = { 0, 1, 2, 127, 128, 200, 254, 255 };
    // The layout that comes back depends on the load flags and on whether the file has alpha, not
    // on the byte order it was saved from: RGB saved and loaded with no flags returns as BGR. In
    // the four-byte format without alpha, order flags of 0 put the unused byte last, while with
    // alpha the same flags put alpha first.
    struct Case {
        PixelFormat format;
        std::vector<uint8_t> pixels;
        uint32_t loadFlags;
        std::vector<uint8_t> loaded;
    } const cases[] = {
        { MakePixelFormat(1, 4, 8, 0, 0, 0), grey, 0, grey },
        { MakePixelFormat(3, 0, 8, 8, 8, 0), Bytes(COLOURS, "BGR"), LoadFlags::RED_LOW, Bytes(COLOURS, "RGB") },
        { MakePixelFormat(3, 1, 8, 8, 8, 0), Bytes(COLOURS, "RGB"), 0, Bytes(COLOURS, "BGR") },
        { MakePixelFormat(4, 0, 8, 8, 8, 8), Bytes(ALPHAS, "ABGR"), LoadFlags::TEXTURE, Bytes(ALPHAS, "BGRA") },
        { MakePixelFormat(4, 1, 8, 8, 8, 8), Bytes(ALPHAS, "ARGB"), LoadFlags::TEXTURE, Bytes(ALPHAS, "BGRA") },
        { MakePixelFormat(4, 2, 8, 8, 8, 8), Bytes(ALPHAS, "BGRA"), LoadFlags::TEXTURE | LoadFlags::RED_LOW, Bytes(ALPHAS, "RGBA") },
        { MakePixelFormat(4, 3, 8, 8, 8, 8), Bytes(ALPHAS, "RGBA"), LoadFlags::TEXTURE, Bytes(ALPHAS, "BGRA") },
        // Four bytes without alpha (the fourth unused) are written as RGB.
        { MakePixelFormat(4, 0, 8, 8, 8, 0), Bytes(COLOURS, "BGRA"), LoadFlags::RED_LOW, Bytes(COLOURS, "RGB") },
    };
    const Support::TempDir folder;
    PNGFormat format;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order flags " << c.format.myOrderFlags << ", " << c.format.myBytesPerPixel << " bytes");
        // Each case overwrites the same file, so a save that wrote nothing would leave the
        // previous case's pixels to be loaded and compared.
        format.Save(MakeImage(c.format, 4, 2, c.pixels), folder / "saved.png");
        std::unique_ptr<Image> image;
        format.Load(image, folder / "saved.png", c.loadFlags);
        EXPECT_EQ(image->myWidth, 4u);
        EXPECT_EQ(image->myHeight, 2u);
        EXPECT_EQ(image->myPixels, c.loaded);
    }
}

TEST(PNGFormat, SaveFailuresAllGiveOneMessage)
{
    const Support::TempDir folder;
    // The first five images are refused for their format or size, in a folder that exists. The
    // last is a valid 1 x 1 image, so only its path can fail. The message does not say which of
    // these happened, nor name the path.
    struct Case {
        const char* what;
        Image image;
        std::string path;
    } const cases[] = {
        { "palette", MakeImage(MakePixelFormat(1, 16, 8, 0, 0, 0), 1, 1, { 0 }), folder / "a.png" },
        { "16-bit colour", MakeImage(MakePixelFormat(2, 0, 5, 6, 5, 0), 1, 1, { 0, 0 }), folder / "a.png" },
        { "grey of 4 bits", MakeImage(MakePixelFormat(1, 4, 4, 0, 0, 0), 1, 1, { 0 }), folder / "a.png" },
        { "3 bytes with alpha", MakeImage(MakePixelFormat(3, 0, 8, 8, 8, 8), 1, 1, { 0, 0, 0 }), folder / "a.png" },
        { "empty", MakeImage(MakePixelFormat(3, 0, 8, 8, 8, 0), 0, 0, {}), folder / "a.png" },
        { "missing folder", MakeImage(MakePixelFormat(3, 0, 8, 8, 8, 0), 1, 1, { 0, 0, 0 }), folder / "no/such/a.png" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { PNGFormat().Save(c.image, c.path); }), "Unable to save PNG file.") << c.what;
}

namespace {

TEST(PNGFormat, AFileFarShorterThanItsRowsIsRefusedWithoutReadingThem)
{
    // rgb.png claiming 4096 x 4096: 48 MiB of rows, which no deflate stream of its size can give
    // (each stored byte inflates to 1032 at the most).
    const std::vector<uint8_t> hostile = WithSize(FixtureBytes("rgb.png"), 4096, 4096);
    const uint8_t idat[] = { 'I', 'D', 'A', 'T' };
    // Steps over the four letters of the chunk's type to the first byte of image data, which is
    // where a reader stands once it has taken in the chunk's length and type.
    const auto data = std::search(hostile.begin(), hostile.end(), std::begin(idat), std::end(idat)) + 4;
    ASSERT_LT(data, hostile.end());
    Support::MemoryFile stream(hostile);
    // The message is the general decoding error, not the one for an image that is too large, which
    // tells this check apart from the size limit.
    EXPECT_EQ(MessageOf([&] { PNGFormat::Decode(stream, "in.png", 0); }), "in.png: LibPng error.");
    // Refused from its header: not a byte of the image data was read.
    EXPECT_EQ(stream.Tell(), uint32_t(data - hostile.begin()));
}

} // namespace
