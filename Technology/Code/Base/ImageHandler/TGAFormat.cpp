// The TGA reader. Rows are taken as stored bottom row first, whatever the descriptor says.
#include "Technology/Code/Base/ImageHandler/TGAFormat.h"
#include "Technology/Code/Base/ImageHandler/PixelOrder.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t HEADER_BYTES = 18;
constexpr uint8_t COLOUR_MAPPED = 1;
constexpr uint8_t TRUE_COLOUR = 2;
constexpr uint8_t RUN_LENGTH_TRUE_COLOUR = 10;
constexpr uint8_t RUN_PACKET = 0x80;

struct Header {
    uint8_t myIdLength = 0;
    uint8_t myColourMapType = 0;
    uint8_t myImageType = 0;
    uint32_t myColourMapLength = 0;
    uint32_t myColourMapBits = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myBytesPerPixel = 0;
};

uint32_t Little16(const uint8_t* bytes)
{
    return bytes[0] | (uint32_t { bytes[1] } << 8);
}

Header ReadHeader(Os::IFile& stream)
{
    uint8_t bytes[HEADER_BYTES];
    stream.Read(bytes, HEADER_BYTES, true);
    Header header;
    header.myIdLength = bytes[0];
    header.myColourMapType = bytes[1];
    header.myImageType = bytes[2];
    header.myColourMapLength = Little16(bytes + 5);
    header.myColourMapBits = bytes[7];
    header.myWidth = Little16(bytes + 12);
    header.myHeight = Little16(bytes + 14);
    if (header.myImageType != COLOUR_MAPPED && header.myImageType != TRUE_COLOUR && header.myImageType != RUN_LENGTH_TRUE_COLOUR)
        THROW_EXCEPTION("Invalid TGA image type.");
    switch (bytes[16]) {
    case 8:
        header.myBytesPerPixel = 1;
        break;
    case 24:
        header.myBytesPerPixel = 3;
        break;
    case 32:
        header.myBytesPerPixel = 4;
        break;
    default:
        THROW_EXCEPTION("Invalid TGA pixel depth.");
    }
    return header;
}

// The bytes left in the stream from where it stands.
uint64_t Remaining(Os::IFile& stream)
{
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Tell();
    return position < size ? size - position : 0;
}

// Reads up to count bytes, never allocating more than the stream still holds.
std::vector<uint8_t> ReadUpTo(Os::IFile& stream, uint64_t count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(count, Remaining(stream))));
    if (!bytes.empty())
        bytes.resize(stream.ReadSome(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

// The palette from a colour map of 24- or 32-bit entries (blue, green, red[, fourth]): entries
// past 256 are read and dropped, a 24-bit entry's fourth byte is 255, missing entries are 0.
// Only a colour-mapped image needs its map: other images skip a map of any entry size.
std::vector<uint8_t> ReadColourMap(Os::IFile& stream, const Header& header)
{
    std::vector<uint8_t> palette(Image::PALETTE_ENTRIES * Image::PALETTE_ENTRY_BYTES, 0);
    if (header.myColourMapType == 0)
        return palette;
    const uint32_t entryBytes = (header.myColourMapBits + 7) / 8;
    if (header.myColourMapBits != 24 && header.myColourMapBits != 32) {
        if (header.myImageType == COLOUR_MAPPED)
            THROW_EXCEPTION("Invalid TGA colour map.");
        stream.Skip(static_cast<int32_t>(header.myColourMapLength * entryBytes));
        return palette;
    }
    const std::vector<uint8_t> map = ReadUpTo(stream, uint64_t { header.myColourMapLength } * entryBytes);
    const size_t entries = std::min<size_t>(map.size() / entryBytes, Image::PALETTE_ENTRIES);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* const entry = map.data() + i * entryBytes;
        uint8_t* const out = palette.data() + i * Image::PALETTE_ENTRY_BYTES;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        out[3] = entryBytes == 4 ? entry[3] : 255;
    }
    return palette;
}

PixelFormat ResultFormat(uint32_t bytesPerPixel, uint32_t loadFlags)
{
    if (bytesPerPixel == 1)
        return MakePixelFormat(1, PixelFormat::PALETTE, 8, 0, 0, 0);
    if (bytesPerPixel == 3 && !(loadFlags & LoadFlags::ADD_ALPHA))
        return MakePixelFormat(3, 0, 8, 8, 8, 0);
    return MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
}

// Writes one file pixel at pixel index at of the image, followed by 255 when alpha is added.
void PutPixel(Image& image, uint64_t at, const uint8_t* pixel, uint32_t fileBytes)
{
    const uint32_t bytes = image.myFormat.myBytesPerPixel;
    uint8_t* const out = image.myPixels.data() + at * bytes;
    std::memcpy(out, pixel, fileBytes);
    if (bytes > fileBytes)
        out[fileBytes] = 255;
}

// Uncompressed rows, bottom row first in the file; a file cut short leaves its rows at 0.
// Returns the first pixel of the top row the file reached: those above it stay 0.
uint64_t CopyRows(Image& image, const std::vector<uint8_t>& data, uint32_t fileBytes)
{
    const uint64_t count = std::min<uint64_t>(uint64_t { image.myWidth } * image.myHeight, data.size() / fileBytes);
    for (uint64_t p = 0; p < count; ++p) {
        const uint64_t row = image.myHeight - 1 - p / image.myWidth;
        PutPixel(image, row * image.myWidth + p % image.myWidth, data.data() + p * fileBytes, fileBytes);
    }
    const uint64_t rowsReached = image.myWidth == 0 ? 0 : (count + image.myWidth - 1) / image.myWidth;
    return (image.myHeight - rowsReached) * image.myWidth;
}

// A run packet repeats one pixel up to 128 times: no encoding of the image is shorter than
// one such packet per 128 pixels. A file holding less is refused before the image is made.
void CheckRunLengthData(const Header& header, uint64_t dataBytes)
{
    const uint64_t packets = (uint64_t { header.myWidth } * header.myHeight + 127) / 128;
    if (dataBytes < packets * (1 + header.myBytesPerPixel))
        THROW_EXCEPTION("Error reading image data.");
}

// Raw pixels are stored one for one: a file holding fewer is refused before the image is made.
void CheckRawData(const Header& header, uint64_t dataBytes)
{
    if (dataBytes < uint64_t { header.myWidth } * header.myHeight * header.myBytesPerPixel)
        THROW_EXCEPTION("Error reading image data.");
}

// Run-length packets in file order, then the rows turned upside down. Every packet is checked
// against the bytes read and the pixels left before anything is copied.
void DecodeRuns(Image& image, const std::vector<uint8_t>& data, uint32_t fileBytes)
{
    const uint64_t total = uint64_t { image.myWidth } * image.myHeight;
    uint64_t at = 0;
    size_t position = 0;
    while (at < total) {
        if (position >= data.size())
            THROW_EXCEPTION("Error reading image data.");
        const uint8_t packet = data[position++];
        const uint64_t count = (packet & 0x7F) + 1u;
        const uint64_t packetBytes = (packet & RUN_PACKET) ? fileBytes : count * fileBytes;
        if (at + count > total || packetBytes > data.size() - position)
            THROW_EXCEPTION("Error reading image data.");
        for (uint64_t i = 0; i < count; ++i)
            PutPixel(image, at + i, data.data() + position + ((packet & RUN_PACKET) ? 0 : i * fileBytes), fileBytes);
        position += packetBytes;
        at += count;
    }
    const size_t pitch = image.GetPitch();
    for (uint32_t i = 0; i < image.myHeight / 2; ++i)
        std::swap_ranges(image.myPixels.begin() + i * pitch, image.myPixels.begin() + (i + 1) * pitch,
            image.myPixels.begin() + (image.myHeight - 1 - i) * pitch);
}

// Pixels before firstPixel are all 0, which every order leaves as they are.
void ArrangeChannels(Image& image, uint32_t loadFlags, uint64_t firstPixel)
{
    if (image.myFormat.myBytesPerPixel == 3 && (loadFlags & LoadFlags::RED_LOW))
        RearrangePixels(image, ReaderFormat(3, loadFlags), firstPixel);
    else if (image.myFormat.myBytesPerPixel == 4)
        RearrangePixels(image, ReaderFormat(4, loadFlags), firstPixel);
}

} // namespace

std::unique_ptr<Image> TGAFormat::Decode(Os::IFile& stream, const std::string& path, uint32_t loadFlags)
{
    const Header header = ReadHeader(stream);
    stream.Skip(header.myIdLength);
    std::vector<uint8_t> palette = ReadColourMap(stream, header);
    const bool runLength = header.myImageType == RUN_LENGTH_TRUE_COLOUR;
    const PixelFormat format = ResultFormat(header.myBytesPerPixel, loadFlags);
    if (runLength) {
        CheckRunLengthData(header, Remaining(stream));
    } else {
        CheckPixelSize(format, header.myWidth, header.myHeight, path);
        CheckRawData(header, Remaining(stream));
    }

    auto image = std::make_unique<Image>();
    AllocatePixels(*image, format, header.myWidth, header.myHeight, path);

    // The longest valid run-length encoding spends one packet byte on every pixel.
    const uint64_t pixels = uint64_t { header.myWidth } * header.myHeight;
    const std::vector<uint8_t> data = ReadUpTo(stream, pixels * (header.myBytesPerPixel + (runLength ? 1 : 0)));

    uint64_t firstPixel = 0;
    if (runLength)
        DecodeRuns(*image, data, header.myBytesPerPixel);
    else
        firstPixel = CopyRows(*image, data, header.myBytesPerPixel);
    if (header.myImageType == COLOUR_MAPPED)
        image->myPalette = std::move(palette);
    ArrangeChannels(*image, loadFlags, firstPixel);
    return image;
}

bool TGAFormat::Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags)
{
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    try {
        image = Decode(*stream, path, loadFlags);
    } catch (const Exception& error) {
        throw Exception(error);
    }
    return true;
}

void TGAFormat::Save(const Image&, const std::string&)
{
    THROW_EXCEPTION("TGAFormat::Save() not implemented");
}
