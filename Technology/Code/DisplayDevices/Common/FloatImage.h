// The float image through which textures get their mip chains: pixels of the formats 0 to 6
// as four raw channel values, reduced level by level with a 2 x 2 box filter.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vandrel {

class FloatImage {
public:
    // Reads width x height pixels of format (rows packed, top first). False, with the image
    // emptied, for a format other than 0 to 6 or an empty size. Channels keep the format's own
    // range (0..255, 0..63, 0..31, 0..15 or 0..1); formats without alpha read 0 for it, except
    // X8R8G8B8, X1R5G5B5 and X4R4G4B4, whose unused bits are read as alpha.
    bool Load(const void* pixels, uint32_t width, uint32_t height, int32_t format);

    // Writes the current level in the loaded format, each channel truncated; rows pitch bytes apart.
    void Store(void* destination, int32_t pitch) const;

    // Makes the next level: each pixel the average of the 2 x 2 block below it, the block
    // clamped to the level's own pixels where the level is one pixel wide or high.
    void Downsample();

    uint32_t GetLevel() const { return myLevel; }
    uint32_t GetLevelWidth() const { return LevelSize(myWidth, myLevel); }
    uint32_t GetLevelHeight() const { return LevelSize(myHeight, myLevel); }
    // Red, green, blue and alpha of pixel (x, y) of the current level.
    const std::array<float, 4>& GetPixel(uint32_t x, uint32_t y) const { return myPixels[Index(x, y)]; }

    // Bytes per pixel of the texture formats: 4, 2, 1 (P8); 0 for the compressed and unknown ones.
    static uint32_t BytesPerPixel(int32_t format);

private:
    size_t Index(uint32_t x, uint32_t y) const { return static_cast<size_t>(y) * myWidth + x; }
    static uint32_t LevelSize(uint32_t size, uint32_t level) { return level >= 32 ? 1 : std::max(1u, size >> level); }

    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myLevel = 0;
    int32_t myFormat = 0;
    // Every level in place, with the row length of level 0.
    std::vector<std::array<float, 4>> myPixels;
};

} // namespace Vandrel
