// The TGA reader: fixtures written by ImageMagick, and malformed files built here.
#include "Technology/Code/Base/ImageHandler/TGAFormat.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Technology/Code/Base/ImageHandler/ImageFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

const std::vector<Rgba> RUNS = {
    { 255, 0, 0, 255 }, { 255, 0, 0, 255 }, { 255, 0, 0, 255 }, { 255, 0, 0, 255 }, { 255, 0, 0, 255 },
    { 0, 0, 255, 255 }, { 0, 0, 255, 255 }, { 0, 255, 0, 255 }, { 0, 255, 0, 255 }, { 255, 255, 255, 255 },
};

struct TgaFile {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t type = 2;
    uint16_t mapLength = 0;
    uint8_t mapBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;
    std::string rest; // id, colour map and pixel data

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes = { idLength, mapType, type, 0, 0, uint8_t(mapLength), uint8_t(mapLength >> 8), mapBits, 0, 0, 0, 0,
            uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), depth, 0 };
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    }
};

std::unique_ptr<Image> Decode(const TgaFile& file, uint32_t flags = 0)
{
    Support::MemoryFile stream(file.Bytes());
    return TGAFormat::Decode(stream, "test.tga", flags);
}

std::vector<uint8_t> PixelsOf(const std::string& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

TEST(TGAFormat, LoadsFixturesInEveryLayout)
{
    struct Case {
        const char* file;
        uint32_t flags;
        PixelFormat format;
        const std::vector<Rgba>& pixels;
        const char* order;
    } const cases[] = {
        { "rgb.tga", 0, MakePixelFormat(3, 0, 8, 8, 8, 0), COLOURS, "BGR" },
        { "rgb.tga", LoadFlags::RED_LOW, MakePixelFormat(3, 1, 8, 8, 8, 0), COLOURS, "RGB" },
        { "rgb.tga", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), COLOURS, "BGRA" },
        { "rgb.tga", LoadFlags::ADD_ALPHA, MakePixelFormat(4, 0, 8, 8, 8, 8), COLOURS, "ABGR" },
        { "rgb.tga", LoadFlags::TEXTURE | LoadFlags::RED_LOW, MakePixelFormat(4, 3, 8, 8, 8, 8), COLOURS, "RGBA" },
        { "rgba.tga", 0, MakePixelFormat(4, 0, 8, 8, 8, 8), ALPHAS, "ABGR" },
        { "rgba.tga", LoadFlags::RED_LOW, MakePixelFormat(4, 1, 8, 8, 8, 8), ALPHAS, "ARGB" },
        { "rgba.tga", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), ALPHAS, "BGRA" },
        { "rgba.tga", LoadFlags::ALPHA_HIGH | LoadFlags::RED_LOW, MakePixelFormat(4, 3, 8, 8, 8, 8), ALPHAS, "RGBA" },
        { "runs.tga", 0, MakePixelFormat(3, 0, 8, 8, 8, 0), RUNS, "BGR" },
        { "runs.tga", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), RUNS, "BGRA" },
    };
    TGAFormat reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " flags " << c.flags);
        std::unique_ptr<Image> image;
        ASSERT_TRUE(reader.Load(image, Path(c.file), c.flags));
        EXPECT_EQ(image->myWidth, c.pixels.size() / 2);
        EXPECT_EQ(image->myHeight, 2u);
        EXPECT_TRUE(image->myFormat == c.format);
        EXPECT_EQ(image->myPixels, Bytes(c.pixels, c.order));
        EXPECT_FALSE(image->HasPalette());
    }
}

TEST(TGAFormat, ColourMappedImageKeepsIndicesAndGetsItsPalette)
{
    std::unique_ptr<Image> image;
    TGAFormat().Load(image, Path("palette.tga"), LoadFlags::TEXTURE);
    ASSERT_EQ(image->myPixels.size(), 8u);
    EXPECT_TRUE(image->myFormat == MakePixelFormat(1, 16, 8, 0, 0, 0));
    ASSERT_EQ(image->myPalette.size(), 1024u);
    for (size_t i = 0; i < COLOURS.size(); ++i) {
        const uint8_t* const entry = &image->myPalette[image->myPixels[i] * 4];
        EXPECT_EQ(std::vector<uint8_t>(entry, entry + 4), Bytes({ COLOURS[i] }, "RGBA")) << "pixel " << i;
    }
    // The map has 8 entries; the rest of the palette is clear.
    EXPECT_EQ(std::vector<uint8_t>(image->myPalette.begin() + 32, image->myPalette.end()), std::vector<uint8_t>(1024 - 32, 0));
}

TEST(TGAFormat, RowsAreFlippedAndAlphaAdded)
{
    // File rows: (bottom) P1 P2, (top) P3 P4.
    TgaFile file;
    file.width = 2;
    file.height = 2;
    file.rest = std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string("\x07\x08\x09\x0a\x0b\x0c", 6);
    EXPECT_EQ(Decode(file)->myPixels, PixelsOf(std::string("\x07\x08\x09\x0a\x0b\x0c\x01\x02\x03\x04\x05\x06", 12)));
    EXPECT_EQ(Decode(file, LoadFlags::TEXTURE)->myPixels,
        PixelsOf(std::string("\x07\x08\x09\xff\x0a\x0b\x0c\xff\x01\x02\x03\xff\x04\x05\x06\xff", 16)));
    // An id field is skipped.
    file.idLength = 3;
    file.rest = "abc" + file.rest;
    EXPECT_EQ(Decode(file)->myPixels, PixelsOf(std::string("\x07\x08\x09\x0a\x0b\x0c\x01\x02\x03\x04\x05\x06", 12)));
}

TEST(TGAFormat, RunLengthPackets)
{
    TgaFile file;
    file.type = 10;
    file.width = 4;
    file.height = 1;
    file.rest = std::string("\x83\x01\x02\x03", 4);
    EXPECT_EQ(Decode(file)->myPixels, PixelsOf(std::string("\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03", 12)));

    // A raw packet of one pixel per pixel makes data longer than the image; it still loads.
    file.rest = std::string("\x00\x01\x02\x03\x00\x04\x05\x06\x00\x07\x08\x09\x00\x0a\x0b\x0c", 16);
    EXPECT_EQ(Decode(file, LoadFlags::TEXTURE)->myPixels,
        PixelsOf(std::string("\x01\x02\x03\xff\x04\x05\x06\xff\x07\x08\x09\xff\x0a\x0b\x0c\xff", 16)));
}

TEST(TGAFormat, RawDataIsArrangedInEveryOrderAndRefusedWhenCutShort)
{
    // Nine file pixels B, G, R, A of a 3 x 3 image, bottom row first; pixel p holds 4p+1 ... 4p+4.
    TgaFile file;
    file.width = 3;
    file.height = 3;
    file.depth = 32;
    uint8_t pixels[9][4];
    for (int p = 0; p < 9; ++p) {
        for (int i = 0; i < 4; ++i)
            pixels[p][i] = uint8_t(4 * p + i + 1);
        file.rest.append(reinterpret_cast<const char*>(pixels[p]), 4);
    }
    // Where each order puts the file's bytes 0 (B), 1 (G), 2 (R) and 3 (A).
    const struct {
        uint32_t flags;
        int from[4];
    } orders[] = { { 0, { 3, 0, 1, 2 } }, { 1, { 3, 2, 1, 0 } }, { 2, { 0, 1, 2, 3 } }, { 3, { 2, 1, 0, 3 } } };
    for (const auto& order : orders) {
        std::vector<uint8_t> expected(3 * 3 * 4, 0);
        for (int p = 0; p < 9; ++p) {
            const int at = (2 - p / 3) * 3 + p % 3; // image pixels, top row first
            for (int i = 0; i < 4; ++i)
                expected[size_t(at) * 4 + size_t(i)] = pixels[p][order.from[i]];
        }
        EXPECT_EQ(Decode(file, order.flags)->myPixels, expected) << order.flags;
    }
    // Raw pixels are stored one for one: a byte fewer is refused.
    file.rest.pop_back();
    EXPECT_EQ(MessageOf([&] { Decode(file); }), "Error reading image data.");
}

TEST(TGAFormat, RunLengthDataShorterThanItsBestEncodingIsRefusedFirst)
{
    // The best encoding of 256 pixels is two run packets of 128: 2 x (1 + 3) bytes.
    TgaFile file;
    file.type = 10;
    file.width = 256;
    file.height = 1;
    file.rest = std::string("\xff\x01\x02\x03\xff\x04\x05\x06", 8);
    const std::unique_ptr<Image> image = Decode(file);
    EXPECT_EQ(image->myPixels[0], 1);
    EXPECT_EQ(image->myPixels[255 * 3 + 2], 6);
    file.rest.pop_back();
    EXPECT_EQ(MessageOf([&] { Decode(file); }), "Error reading image data.");

    // A header alone claiming the largest image, or more than any image, is refused for its
    // data before any pixels are made.
    for (const uint16_t side : { uint16_t(4096), uint16_t(65535) }) {
        TgaFile header;
        header.type = 10;
        header.depth = 32;
        header.width = side;
        header.height = side;
        header.rest = std::string("\xff\x01\x02\x03\x04", 5);
        EXPECT_EQ(MessageOf([&] { Decode(header); }), "Error reading image data.") << side;
    }
}

TEST(TGAFormat, ThePixelCapIsTheLargestTextureAndAHeaderAloneFillsNothing)
{
    // 4096 x 4096 at 4 bytes is 64 MiB, the largest image; one column more is too large, even
    // when the file holds run packets for every pixel.
    TgaFile file;
    file.type = 10;
    file.depth = 32;
    file.width = 4097;
    file.height = 4096;
    for (uint64_t left = uint64_t { 4097 } * 4096; left > 0; left -= std::min<uint64_t>(left, 128))
        file.rest += std::string("\xff\x01\x02\x03\x04", 5);
    EXPECT_EQ(MessageOf([&] { Decode(file); }), "test.tga: Image too large.");
    // The 22 bytes of a raw image's header and one pixel claim 64 MiB that they cannot fill.
    TgaFile raw;
    raw.depth = 32;
    raw.width = 4096;
    raw.height = 4096;
    raw.rest = std::string("\x01\x02\x03\x04", 4);
    EXPECT_EQ(MessageOf([&] { Decode(raw, LoadFlags::TEXTURE); }), "Error reading image data.");
}

TEST(TGAFormat, MalformedFilesThrowTheirMessages)
{
    TgaFile rle;
    rle.type = 10;
    rle.width = 4;
    rle.height = 1;
    struct Case {
        const char* what;
        TgaFile file;
        const char* message;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, TgaFile file, const char* message) { cases.push_back({ what, std::move(file), message }); };
    TgaFile f = rle;
    f.rest = std::string("\x84\x01\x02\x03", 4);
    add("run past the image", f, "Error reading image data.");
    f.rest = std::string("\x04\x01\x02\x03\x04\x05\x06", 7);
    add("raw packet past the image", f, "Error reading image data.");
    f.rest = std::string("\x83\x01\x02", 3);
    add("run pixel past the data", f, "Error reading image data.");
    f.rest = std::string("\x01\x01\x02\x03\x04\x05\x06", 7);
    add("data ends before the image is full", f, "Error reading image data.");
    f = TgaFile {};
    f.depth = 16;
    add("depth 16", f, "Invalid TGA pixel depth.");
    f = TgaFile {};
    f.type = 3;
    add("type 3", f, "Invalid TGA image type.");
    f = TgaFile {};
    f.type = 1;
    f.depth = 8;
    f.mapType = 1;
    f.mapLength = 2;
    f.mapBits = 16;
    f.width = 1;
    f.height = 1;
    f.rest = std::string("\x00\x00\x00\x00\x01", 5);
    add("colour map of 16-bit entries", f, "Invalid TGA colour map.");
    f = TgaFile {};
    f.width = 65535;
    f.height = 65535;
    f.depth = 32;
    add("pixels past 32 bits", f, "test.tga: Image too large.");
    f = TgaFile {};
    add("header cut short", f, "Insufficient data read (eof).");
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.file.Bytes();
        if (std::string(c.what) == "header cut short")
            bytes.resize(17);
        Support::MemoryFile stream(bytes);
        EXPECT_EQ(MessageOf([&] { TGAFormat::Decode(stream, "test.tga", 0); }), c.message) << c.what;
    }
}

TEST(TGAFormat, ColourMapsAreBoundedAndMissingEntriesAreZero)
{
    // 300 entries of 24 bits: entry i is (blue i, green 1, red 2); entries past 256 are dropped,
    // and the index data after the map is still found.
    TgaFile file;
    file.type = 1;
    file.depth = 8;
    file.mapType = 1;
    file.mapLength = 300;
    file.mapBits = 24;
    file.width = 2;
    file.height = 1;
    for (int i = 0; i < 300; ++i)
        file.rest += std::string { char(i), 1, 2 };
    file.rest += std::string("\x05\xff", 2);
    std::unique_ptr<Image> image = Decode(file);
    EXPECT_EQ(image->myPixels, PixelsOf(std::string("\x05\xff", 2)));
    ASSERT_EQ(image->myPalette.size(), 1024u);
    EXPECT_EQ(std::vector<uint8_t>(&image->myPalette[5 * 4], &image->myPalette[6 * 4]), PixelsOf(std::string("\x02\x01\x05\xff", 4)));
    EXPECT_EQ(std::vector<uint8_t>(&image->myPalette[255 * 4], &image->myPalette[256 * 4]), PixelsOf(std::string("\x02\x01\xff\xff", 4)));

    // A true-colour image skips a colour map of any entry size.
    TgaFile skipped;
    skipped.mapType = 1;
    skipped.mapLength = 2;
    skipped.mapBits = 16;
    skipped.width = 1;
    skipped.height = 1;
    skipped.rest = std::string("\x00\x00\x00\x00\x07\x08\x09", 7);
    EXPECT_EQ(Decode(skipped)->myPixels, PixelsOf("\x07\x08\x09"));

    // No colour map: a clear palette. Pixel data cut short is refused.
    TgaFile bare;
    bare.type = 1;
    bare.depth = 8;
    bare.width = 2;
    bare.height = 2;
    bare.rest = std::string("\x03\x04\x05\x06", 4);
    image = Decode(bare);
    EXPECT_EQ(image->myPalette, std::vector<uint8_t>(1024, 0));
    EXPECT_EQ(image->myPixels, PixelsOf(std::string("\x05\x06\x03\x04", 4)));
    bare.rest.resize(2);
    EXPECT_EQ(MessageOf([&] { Decode(bare); }), "Error reading image data.");
}

TEST(TGAFormat, SaveIsNotImplemented)
{
    EXPECT_EQ(MessageOf([] { TGAFormat().Save(Image(), "x.tga"); }), "TGAFormat::Save() not implemented");
}

TEST(TGAFormat, StreamFailuresPassThroughAsPlainExceptions)
{
    std::unique_ptr<Image> image;
    try {
        TGAFormat().Load(image, Path("missing.tga"), 0);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_NE(error.GetMessage().find("Could not open file"), std::string::npos) << error.GetMessage();
    }
    EXPECT_EQ(image, nullptr);
}
