// Drawing model textures into PNG and TGA files.
#include "tools/InstallGen/GenImages.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tools/InstallGen/InstallGen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace InstallGen {

namespace {

// The pixels as ARGB words, or (threeBytes) as B, G, R bytes with the alpha dropped.
Image DrawImage(const uint32_t width, const uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& pixel,
    const bool threeBytes = false)
{
    // Must agree with the format chosen below, as it sets the buffer's size, the step of the
    // output pointer and the number of bytes copied.
    const uint32_t bytesPerPixel = threeBytes ? 3 : 4;
    Image image;
    image.myFormat = threeBytes ? MakePixelFormat(3, 0, 8, 8, 8, 0) : MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    // Widening the first factor makes the whole product size_t, so it is not cut to 32 bits.
    image.myPixels.resize(size_t { width } * height * bytesPerPixel);
    uint8_t* out = image.myPixels.data();
    // Rows follow one another without padding, so the pointer runs on from row to row and is never
    // reset.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, out += bytesPerPixel) {
            const uint32_t argb = pixel(x, y);
            // On a little-endian machine the word 0xFFD22828 lies in memory as 28 28 D2 FF, so
            // copying three bytes leaves out just the alpha.
            std::memcpy(out, &argb, bytesPerPixel);
        }
    return image;
}

void SavePng(const std::string& root, const std::string& relativePath, const Image& image)
{
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(image, path.string());
}

// Any alpha above zero counts, so half-clear texels keep their own colour and serve as sources for
// the fill.
bool Shows(const uint32_t argb) { return (argb >> 24) != 0; }

// The mean colour (alpha 0) of the filled texels among the eight round texel, which has some.
uint32_t MeanOfFilledNeighbours(const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& filled,
    const uint32_t width, const uint32_t height, const size_t texel)
{
    // Signed, so that x - 1 in the first column is -1 and is clamped to 0 instead of wrapping
    // round.
    const int64_t x = static_cast<int64_t>(texel % width);
    const int64_t y = static_cast<int64_t>(texel / width);
    uint32_t sums[3] = {};
    uint32_t count = 0;
    for (int64_t ny = std::max<int64_t>(y - 1, 0); ny <= std::min<int64_t>(y + 1, int64_t { height } - 1); ++ny)
        for (int64_t nx = std::max<int64_t>(x - 1, 0); nx <= std::min<int64_t>(x + 1, int64_t { width } - 1); ++nx) {
            const size_t neighbour = static_cast<size_t>(ny) * width + static_cast<size_t>(nx);
            // The centre texel is inside the window too, but it is not yet filled when this is
            // called and so drops out here.
            if (!filled[neighbour])
                continue;
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += (pixels[neighbour] >> (8 * channel)) & 0xFF;
            ++count;
        }
    uint32_t mean = 0;
    // Adding half the count rounds to nearest: 16 and 19 sum to 35, and (35 + 1) / 2 gives 18. The
    // count must not be zero, which the ring walk ensures by passing only texels that touch a
    // filled one.
    for (int channel = 0; channel < 3; ++channel)
        mean |= ((sums[channel] + count / 2) / count) << (8 * channel);
    return mean;
}

} // namespace

// Gives clear texels the colour of the nearest visible edge while their alpha stays 0, so that
// filtering across the edge does not mix in an unrelated colour. Visible texels are unchanged, and
// an image without any is left as it was. The vector must hold width * height texels.
void FillClearTexels(std::vector<uint32_t>& pixels, const uint32_t width, const uint32_t height)
{
    // Outwards from what shows, one ring of texels at a time: each ring takes its colours from
    // the rings before it only.
    std::vector<uint8_t> filled(pixels.size(), 0);
    // Set as soon as a texel is queued, so it joins one ring only and the walk must end; filled is
    // set later, once its colour is written.
    std::vector<uint8_t> reached(pixels.size(), 0);
    std::vector<size_t> ring;
    for (size_t texel = 0; texel < pixels.size(); ++texel)
        if (Shows(pixels[texel])) {
            filled[texel] = reached[texel] = 1;
            ring.push_back(texel);
        }
    while (!ring.empty()) {
        std::vector<size_t> next;
        for (const size_t texel : ring) {
            const uint32_t x = static_cast<uint32_t>(texel % width);
            const uint32_t y = static_cast<uint32_t>(texel / width);
            // The lower bound is tested before subtracting because the coordinates are unsigned.
            for (uint32_t ny = y == 0 ? 0 : y - 1; ny <= y + 1 && ny < height; ++ny)
                for (uint32_t nx = x == 0 ? 0 : x - 1; nx <= x + 1 && nx < width; ++nx) {
                    const size_t neighbour = size_t { ny } * width + nx;
                    if (!reached[neighbour]) {
                        reached[neighbour] = 1;
                        next.push_back(neighbour);
                    }
                }
        }
        // Colours are worked out for the whole ring before any is stored, so the result does not
        // depend on the order of its texels. In a row of five with 0xFFD20000 and 0xFF0000D2 at
        // the ends, the first ring copies each end's colour inwards; the middle texel then
        // averages both to 0x00690069.
        std::vector<uint32_t> colours;
        colours.reserve(next.size());
        for (const size_t texel : next)
            colours.push_back(MeanOfFilledNeighbours(pixels, filled, width, height, texel));
        for (size_t i = 0; i < next.size(); ++i) {
            pixels[next[i]] = colours[i];
            filled[next[i]] = 1;
        }
        ring = std::move(next);
    }
}

std::function<uint32_t(uint32_t, uint32_t)> WithEdgeColour(const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    // The drawing function is run for the whole image here, since a clear texel's colour depends
    // on texels around it. It is not needed after this call.
    std::vector<uint32_t> pixels(size_t { width } * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t { y } * width + x] = pixel(x, y);
    FillClearTexels(pixels, width, height);
    // The returned function owns the finished texels. It must be asked only for coordinates inside
    // the given size, as it does no range check.
    return [width, pixels = std::move(pixels)](const uint32_t x, const uint32_t y) { return pixels[size_t { y } * width + x]; };
}

void WritePng(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    SavePng(root, relativePath, DrawImage(width, height, pixel));
}

void WriteRgbPng(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    SavePng(root, relativePath, DrawImage(width, height, pixel, true));
}

void WriteTga(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    // Uncompressed true colour, 8 alpha bits, rows from the bottom up, each pixel B, G, R, A.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Sizes are stored low byte first in 16 bits, so a side must stay below 65536; 300 becomes
    // 0x2C, 0x01.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t x = 0; x < width; ++x) {
            // The file's first row is the picture's last: at height 32, row 0 asks for y 31.
            // Drawing functions can thus count y from the top, as for a PNG.
            const uint32_t argb = pixel(x, height - 1 - row);
            // Shifting fixes the byte order whatever the machine's own.
            for (const int shift : { 0, 8, 16, 24 })
                bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
        }
    }
    WriteFile(root, relativePath, bytes);
}

} // namespace InstallGen
