// The loading picture: one 512-pixel square drawn whole and written as its four quarter tiles.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"

#include <cstdint>
#include <string>

namespace {

constexpr int32_t SIDE = 512;
constexpr int32_t TILE = SIDE / 2;
constexpr int32_t BORDER = 10;
constexpr uint32_t FIELD = 0xFF4C4D95;
constexpr uint32_t FRAME = 0xFFF0C828;
constexpr uint32_t PELLET = 0xFFFAFAEB;
constexpr uint32_t HERO = 0xFFFFDC00;

// A framed field in the loading colour, a round hero in the middle and a ring of pellets
// around it that grow clockwise from the top, so the quarters show where they belong.
uint32_t LoadingPixel(const int32_t x, const int32_t y)
{
    if (x < BORDER || y < BORDER || x >= SIDE - BORDER || y >= SIDE - BORDER)
        return FRAME;
    const int32_t dx = x - SIDE / 2;
    const int32_t dy = y - SIDE / 2;
    if (dx * dx + dy * dy <= 70 * 70)
        return HERO;
    // Twelve pellets on a circle of radius 170, the n-th of radius 6 + n.
    constexpr int32_t POINTS[12][2] = { { 0, -170 }, { 85, -147 }, { 147, -85 }, { 170, 0 }, { 147, 85 },
        { 85, 147 }, { 0, 170 }, { -85, 147 }, { -147, 85 }, { -170, 0 }, { -147, -85 }, { -85, -147 } };
    for (int32_t n = 0; n < 12; ++n) {
        const int32_t px = dx - POINTS[n][0];
        const int32_t py = dy - POINTS[n][1];
        const int32_t radius = 6 + n;
        if (px * px + py * py <= radius * radius)
            return PELLET;
    }
    return FIELD;
}

void WriteLoadingTiles(const std::string& root)
{
    // Tiles 0 to 3: the top-left, top-right, bottom-right and bottom-left quarters.
    constexpr int32_t CORNERS[4][2] = { { 0, 0 }, { TILE, 0 }, { TILE, TILE }, { 0, TILE } };
    for (int32_t tile = 0; tile < 4; ++tile) {
        const int32_t left = CORNERS[tile][0];
        const int32_t top = CORNERS[tile][1];
        InstallGen::WritePng(root, "assets/textures/loading_screen" + std::to_string(tile) + ".png", TILE, TILE,
            [left, top](const uint32_t x, const uint32_t y) {
                return LoadingPixel(left + static_cast<int32_t>(x), top + static_cast<int32_t>(y));
            });
    }
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "loading", &WriteLoadingTiles);

} // namespace
