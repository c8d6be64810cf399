// The player characters' billboards: the pellet multipliers x2 to x10, the computer player's goal
// marker and the route graph's link marker.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"

#include <string>

namespace {

using namespace InstallGen;

constexpr uint32_t SIDE = 32;
constexpr uint32_t FIRST_MULTIPLIER = 2;
constexpr uint32_t LAST_MULTIPLIER = 10;

// Bars of the multiplier's count on a dark round tile: one bar per step, so that no font is needed.
uint32_t MultiplierPixel(const uint32_t value, const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(SIDE);
    if (dx * dx + dy * dy > static_cast<int>(SIDE * SIDE))
        return 0;
    const uint32_t bar = x / 3;
    const bool inBar = x % 3 != 0 && bar >= 1 && bar <= value && y >= 8 && y < 24;
    return inBar ? 0xFFFFE040 : 0xC0202020;
}

// A red ring with a dot in the middle.
uint32_t TargetPixel(const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(SIDE);
    const int d2 = dx * dx + dy * dy;
    const bool ring = d2 >= 22 * 22 && d2 <= 30 * 30;
    return ring || d2 <= 6 * 6 ? 0xFFE02020 : 0;
}

// The route graph's marker of a connected link: the same ring in green.
uint32_t LinkMarkerPixel(const uint32_t x, const uint32_t y)
{
    return TargetPixel(x, y) != 0 ? 0xFF20C020 : 0;
}

// The billboards are drawn as opaque squares: their clear texels show, and stay black.
void WriteBillboards(const std::string& root)
{
    for (uint32_t value = FIRST_MULTIPLIER; value <= LAST_MULTIPLIER; ++value)
        WriteTga(root, "assets/Billboards/x" + std::to_string(value) + ".tga", SIDE, SIDE,
            [value](const uint32_t x, const uint32_t y) { return MultiplierPixel(value, x, y); });
    WriteTga(root, "assets/Billboards/debugTarget.tga", SIDE, SIDE, &TargetPixel);
    WriteTga(root, "assets/Billboards/debugTarget2.tga", SIDE, SIDE, &LinkMarkerPixel);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(20, "player billboards", &WriteBillboards);

} // namespace
