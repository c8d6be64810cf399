// Drawing model textures into PNG files.
#include "tools/InstallGen/GenImages.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace InstallGen {

void WritePng(const std::string& root, const std::string& relativePath, const uint32_t width, const uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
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
    PNGFormat().Save(image, path.string());
}

} // namespace InstallGen
