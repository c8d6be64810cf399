// A small baseline JPEG encoder of our own for the installation's JPEG textures: full-size
// colour, one quantisation table and the standard Huffman tables of the JPEG format.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace InstallGen {

// Writes root/relativePath (folders made) as a JPEG whose pixel (x, y) is the RGB of pixel (x, y);
// quality 1 to 100 as the JPEG format's sample tables scale it.
void WriteJpeg(const std::string& root, const std::string& relativePath, uint32_t width, uint32_t height,
    int32_t quality, const std::function<uint32_t(uint32_t, uint32_t)>& pixel);

} // namespace InstallGen
