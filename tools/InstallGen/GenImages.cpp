// Drawing model textures into PNG and TGA files.
#include "tools/InstallGen/GenImages.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tools/InstallGen/InstallGen.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace InstallGen {

namespace {

// The pixels as ARGB words, or (threeBytes) as B, G, R bytes with the alpha dropped.
Image DrawImage(const uint32_t width, const uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& pixel,
    const bool threeBytes = false)
{
    const uint32_t bytesPerPixel = threeBytes ? 3 : 4;
    Image image;
    image.myFormat = threeBytes ? MakePixelFormat(3, 0, 8, 8, 8, 0) : MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(size_t { width } * height * bytesPerPixel);
    uint8_t* out = image.myPixels.data();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, out += bytesPerPixel) {
            const uint32_t argb = pixel(x, y);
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

} // namespace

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
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t argb = pixel(x, height - 1 - row);
            for (const int shift : { 0, 8, 16, 24 })
                bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
        }
    }
    WriteFile(root, relativePath, bytes);
}

} // namespace InstallGen
