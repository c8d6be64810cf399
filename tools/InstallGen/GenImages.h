// PNG and TGA images for the installation's model textures, drawn pixel by pixel.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace InstallGen {

// A filtering device blends each texel with its neighbours, the clear ones (alpha 0) too: black
// clear texels would darken the edge of what shows. This gives every clear texel of the
// width x height ARGB pixels (rows from the top) the colour of the nearest texels that show, the
// mean of those at the same distance; its alpha stays 0 and the texels that show keep theirs.
void FillClearTexels(std::vector<uint32_t>& pixels, uint32_t width, uint32_t height);
// The picture pixel draws, width x height, with its clear texels filled as above.
std::function<uint32_t(uint32_t, uint32_t)> WithEdgeColour(uint32_t width, uint32_t height,
    const std::function<uint32_t(uint32_t, uint32_t)>& pixel);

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
