// The JPEG reader: fixtures written by cjpeg, reduced decodes and malformed files.
#include "Technology/Code/Base/ImageHandler/win32/JPGFormat.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Base/ImageHandler/ImageFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {
// Bytes of the pixel at (x, y).
const uint8_t* PixelAt(const Image& image, uint32_t x, uint32_t y)
{
    return image.myPixels.data() + (size_t { y } * image.myWidth + x) * image.myFormat.myBytesPerPixel;
}

std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    const std::string bytes = Support::ReadAll(Path(name));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

constexpr int TOLERANCE = 6;
} // namespace

TEST(JPGFormat, DecodesBaselineProgressiveAndGreyInEveryLayout)
{
    // halves.jpg: top half (200, 40, 40), bottom half (40, 40, 200); grey.jpg holds their
    // luminance, 0.299 R + 0.587 G + 0.114 B: 88 and 58.
    struct Case {
        const char* file;
        uint32_t flags;
        PixelFormat format;
        std::vector<int> top, bottom;
    } const cases[] = {
        { "halves.jpg", 0, MakePixelFormat(3, 0, 8, 8, 8, 0), { 40, 40, 200 }, { 200, 40, 40 } },
        { "halves.jpg", LoadFlags::RED_LOW, MakePixelFormat(3, 1, 8, 8, 8, 0), { 200, 40, 40 }, { 40, 40, 200 } },
        { "halves.jpg", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), { 40, 40, 200, 255 }, { 200, 40, 40, 255 } },
        { "halves.jpg", LoadFlags::ADD_ALPHA, MakePixelFormat(4, 0, 8, 8, 8, 8), { 255, 40, 40, 200 }, { 255, 200, 40, 40 } },
        { "halves.jpg", LoadFlags::TEXTURE | LoadFlags::RED_LOW, MakePixelFormat(4, 3, 8, 8, 8, 8), { 200, 40, 40, 255 }, { 40, 40, 200, 255 } },
        { "progressive.jpg", 0, MakePixelFormat(3, 0, 8, 8, 8, 0), { 40, 40, 200 }, { 200, 40, 40 } },
        { "progressive.jpg", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), { 40, 40, 200, 255 }, { 200, 40, 40, 255 } },
        { "grey.jpg", 0, MakePixelFormat(3, 0, 8, 8, 8, 0), { 88, 88, 88 }, { 58, 58, 58 } },
        { "grey.jpg", LoadFlags::TEXTURE, MakePixelFormat(4, 2, 8, 8, 8, 8), { 88, 88, 88, 255 }, { 58, 58, 58, 255 } },
    };
    JPGFormat reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " flags " << c.flags);
        std::unique_ptr<Image> image;
        ASSERT_TRUE(reader.Load(image, Path(c.file), c.flags));
        ASSERT_EQ(image->myWidth, 16u);
        ASSERT_EQ(image->myHeight, 16u);
        EXPECT_TRUE(image->myFormat == c.format);
        EXPECT_EQ(image->myPixels.size(), 16u * 16u * c.format.myBytesPerPixel);
        for (uint32_t x = 0; x < 16; ++x) {
            EXPECT_TRUE(Near(PixelAt(*image, x, 2), c.top, TOLERANCE)) << "top, x " << x;
            EXPECT_TRUE(Near(PixelAt(*image, x, 13), c.bottom, TOLERANCE)) << "bottom, x " << x;
        }
    }
}

TEST(JPGFormat, ReducesByThePowerOfTwoThatFitsAndSizesAsTheDecoderRounds)
{
    // odd.jpg is 17 × 9 of (90, 160, 220): each reduced side is rounded up.
    struct Case {
        uint32_t scale, maxWidth, maxHeight;
        uint32_t width, height;
    } const cases[] = {
        { 1, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 17, 9 },
        { 2, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 9, 5 },
        { 4, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 5, 3 },
        { 8, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 3, 2 },
        { 1, 8, 8, 9, 5 }, // 17 / 8 = 2
        { 1, 4, 100, 5, 3 }, // 17 / 4 = 4
        { 1, 0, 0, 17, 9 }, // 0: no limit
        { 2, 4, 4, 5, 3 }, // 17 / 2 = 8, 8 / 4 = 2, times the scale: 4
    };
    JPGFormat reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " max " << c.maxWidth << "x" << c.maxHeight);
        std::unique_ptr<Image> image;
        reader.LoadScaled(image, Path("odd.jpg"), LoadFlags::RED_LOW, ImageScale().RoundUpPow2(c.scale), c.maxWidth, c.maxHeight);
        EXPECT_EQ(image->myWidth, c.width);
        EXPECT_EQ(image->myHeight, c.height);
        ASSERT_EQ(image->myPixels.size(), size_t { c.width } * c.height * 3);
        for (size_t at = 0; at < image->myPixels.size(); at += 3)
            EXPECT_TRUE(Near(&image->myPixels[at], { 90, 160, 220 }, TOLERANCE)) << "byte " << at;
    }
}

TEST(JPGFormat, LargeImageAtAQuarterOrRefused)
{
    // big.jpg: 1,024 × 1,024 of grey 150.
    JPGFormat reader;
    std::unique_ptr<Image> image;
    reader.LoadScaled(image, Path("big.jpg"), LoadFlags::TEXTURE, ImageScale(), 256, 256);
    EXPECT_EQ(image->myWidth, 256u);
    EXPECT_EQ(image->myHeight, 256u);
    EXPECT_TRUE(Near(PixelAt(*image, 128, 128), { 150, 150, 150, 255 }, 1));
    const std::string path = Path("big.jpg");
    image.reset();
    EXPECT_EQ(MessageOf([&] { reader.LoadScaled(image, path, 0, ImageScale(), 64, 64); }), "Cannot scale image " + path + " sufficiently.\n");
    EXPECT_EQ(image, nullptr);
}

TEST(JPGFormat, MalformedFilesGiveTheDecodeError)
{
    const std::vector<uint8_t> full = FixtureBytes("halves.jpg");
    const std::vector<uint8_t> cutHeader(full.begin(), full.begin() + 100);
    std::vector<uint8_t> twelveBits = full;
    const uint8_t frameMarker[] = { 0xFF, 0xC0 };
    const auto frame = std::search(twelveBits.begin(), twelveBits.end(), std::begin(frameMarker), std::end(frameMarker));
    ASSERT_NE(frame, twelveBits.end());
    frame[4] = 12; // the frame header's sample precision, after the marker and the length
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        { "empty", {} },
        { "not a JPEG", FixtureBytes("rgb.png") },
        { "header cut short", cutHeader },
        { "12-bit samples", twelveBits },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageOf([&] { JPGFormat::Decode(c.bytes, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT); }),
            "in.jpg: JPEG decode error.")
            << c.what;
    }
    // Data cut short after the header decodes what is there; the rest is filled, never left unset.
    const std::vector<uint8_t> cutData(full.begin(), full.end() - 6); // the end of the scan and its end marker
    const std::unique_ptr<Image> image = JPGFormat::Decode(cutData, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    EXPECT_EQ(image->myPixels.size(), 16u * 16u * 3u);
}

namespace {
// The fixture with its frame's height and width set (after a frame marker of type, its length
// and the sample precision).
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> bytes, uint8_t type, uint16_t side)
{
    const uint8_t marker[] = { 0xFF, type };
    const auto frame = std::search(bytes.begin(), bytes.end(), std::begin(marker), std::end(marker));
    EXPECT_NE(frame, bytes.end());
    frame[5] = frame[7] = uint8_t(side >> 8);
    frame[6] = frame[8] = uint8_t(side);
    return bytes;
}
} // namespace

TEST(JPGFormat, AFrameWithoutCodedDataIsRefused)
{
    // halves.jpg up to the end of its scan header, its frame claiming 2000 x 2000.
    std::vector<uint8_t> bytes = WithFrameSize(FixtureBytes("halves.jpg"), 0xC0, 2000);
    const uint8_t scanMarker[] = { 0xFF, 0xDA };
    const auto scan = std::search(bytes.begin(), bytes.end(), std::begin(scanMarker), std::end(scanMarker));
    ASSERT_NE(scan, bytes.end());
    bytes.erase(scan + 2 + (scan[2] << 8 | scan[3]), bytes.end());
    std::vector<uint8_t> ended = bytes;
    ended.insert(ended.end(), { 0xFF, 0xD9 });
    for (const auto& file : { bytes, ended }) {
        EXPECT_EQ(MessageOf([&] { JPGFormat::Decode(file, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT); }),
            "in.jpg: JPEG decode error.")
            << file.size();
    }
}

TEST(JPGFormat, TheDecodersMemoryIsBoundedByTheLargestImage)
{
    // A progressive decode keeps every coefficient: 8000 x 8000 needs more than 64 MiB of them,
    // even when the image is decoded at an eighth (1000 x 1000). Bytes after the end marker make
    // each file long enough to hold a bit for each of its blocks.
    std::vector<uint8_t> big = WithFrameSize(FixtureBytes("progressive.jpg"), 0xC2, 8000);
    big.resize(big.size() + 200000, 0);
    EXPECT_EQ(MessageOf([&] { JPGFormat::Decode(big, "in.jpg", 0, ImageScale(), 1000, 1000); }), "in.jpg: JPEG decode error.");
    // 1000 x 1000 needs 3 MB of them and decodes.
    std::vector<uint8_t> fits = WithFrameSize(FixtureBytes("progressive.jpg"), 0xC2, 1000);
    fits.resize(fits.size() + 8000, 0);
    EXPECT_EQ(JPGFormat::Decode(fits, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT)->myWidth, 1000u);
}

TEST(JPGFormat, SaveIsNotImplemented)
{
    EXPECT_EQ(MessageOf([] { JPGFormat().Save(Image(), "x.jpg"); }), "JPGFormat::Save() not implemented");
}

namespace {

// The fixture with count copies of its last scan (header and coded data) before its end marker.
std::vector<uint8_t> WithLastScanRepeated(std::vector<uint8_t> bytes, int count)
{
    const uint8_t scanMarker[] = { 0xFF, 0xDA };
    auto last = bytes.end();
    for (auto at = std::search(bytes.begin(), bytes.end(), std::begin(scanMarker), std::end(scanMarker)); at != bytes.end();
         at = std::search(at + 2, bytes.end(), std::begin(scanMarker), std::end(scanMarker)))
        last = at;
    EXPECT_NE(last, bytes.end());
    EXPECT_GE(bytes.size(), 2u);
    const std::vector<uint8_t> scan(last, bytes.end() - 2);
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end() - 2, scan.begin(), scan.end());
    return bytes;
}

TEST(JPGFormat, AFileFarSmallerThanItsFrameIsRefusedBeforeItsPixelsAreMade)
{
    // 4724 x 4724 claims 349,281 blocks of luminance alone, each at least a bit of coded data:
    // 529 bytes hold 4,232 bits.
    const std::vector<uint8_t> hostile = WithFrameSize(FixtureBytes("progressive.jpg"), 0xC2, 4724);
    EXPECT_EQ(MessageOf([&] { JPGFormat::Decode(hostile, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT); }),
        "in.jpg: JPEG decode error.");
    // 16 x 16 at 4:2:0 is 4 + 1 + 1 blocks; 64 x 64 is 96, within the 4,232 bits; 256 x 256
    // needs 1,536 and 1,024 x 1,024 needs 24,576, more than the file holds.
    for (const auto& [side, decodes] : { std::pair { 64, true }, std::pair { 256, true }, std::pair { 1024, false } }) {
        const std::vector<uint8_t> file = WithFrameSize(FixtureBytes("progressive.jpg"), 0xC2, uint16_t(side));
        const std::string message
            = MessageOf([&] { JPGFormat::Decode(file, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT); });
        EXPECT_EQ(message.empty(), decodes) << side << ": " << message;
    }
}

TEST(JPGFormat, AFileThatGoesOnScanAfterScanIsStopped)
{
    const struct {
        int myCopies;
        bool myDecodes;
    } cases[] = { { 40, true }, { 150, false } };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = WithLastScanRepeated(FixtureBytes("progressive.jpg"), c.myCopies);
        const std::string message
            = MessageOf([&] { JPGFormat::Decode(file, "in.jpg", 0, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT); });
        EXPECT_EQ(message, c.myDecodes ? "" : "in.jpg: JPEG decode error.") << c.myCopies;
    }
}

} // namespace
