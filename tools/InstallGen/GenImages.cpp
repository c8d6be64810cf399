// Drawing model textures into PNG and TGA files.
#include "tools/InstallGen/GenImages.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "tools/InstallGen/InstallGen.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace InstallGen {

namespace {

Image DrawImage(const uint32_t width, const uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    std::vector<uint32_t> pixels(size_t { width } * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t { y } * width + x] = pixel(x, y);
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    return image;
}

} // namespace

void WritePng(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(DrawImage(width, height, pixel), path.string());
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
