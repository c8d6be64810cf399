// PNG files that tests write for their textures and layouts: given ARGB pixels or one colour.
#pragma once
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Support {

// Writes pixels (ARGB rows, top first) as the PNG path and returns the path.
inline std::string WriteArgbPng(const std::string& path, const uint32_t width, const uint32_t height,
    const std::vector<uint32_t>& pixels)
{
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    PNGFormat().Save(image, path);
    return path;
}

// The same without alpha, three bytes a pixel: how images read as colours are stored.
inline std::string WriteRgbPng(const std::string& path, const uint32_t width, const uint32_t height,
    const std::vector<uint32_t>& pixels)
{
    Image image;
    image.myFormat = MakePixelFormat(3, 0, 8, 8, 8, 0);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        std::memcpy(&image.myPixels[i * 3], &pixels[i], 3);
    PNGFormat().Save(image, path);
    return path;
}

inline std::string WriteSolidPng(const std::string& path, const uint32_t width, const uint32_t height,
    const uint32_t argb)
{
    return WriteArgbPng(path, width, height, std::vector<uint32_t>(size_t { width } * height, argb));
}

} // namespace Support
