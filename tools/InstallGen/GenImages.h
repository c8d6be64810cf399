// PNG and TGA images for the installation's model textures, drawn pixel by pixel.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace InstallGen {

// Writes root/relativePath (folders made) as an ARGB PNG whose pixel (x, y) is pixel (x, y).
void WritePng(const std::string& root, const std::string& relativePath, uint32_t width, uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel);
// The same without alpha: images the game samples as colours (pellet layouts) must load as three
// bytes a pixel, where a colour's red, green and blue are the bytes it reads.
void WriteRgbPng(const std::string& root, const std::string& relativePath, uint32_t width, uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel);
// The same as a 32-bit TGA.
void WriteTga(const std::string& root, const std::string& relativePath, uint32_t width, uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel);

} // namespace InstallGen
