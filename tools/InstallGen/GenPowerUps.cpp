// The installation's power-up icons: a disc in each kind's colour with a lighter core on a clear
// ground, drawn over the holder.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"

#include <array>

namespace {

constexpr uint32_t SIDE = 32;

struct Icon {
    const char* myFile;
    uint32_t myArgb;
};

// In kind order: speed-up, stun, magnetic, strong, multiplier, thief, power.
constexpr std::array<Icon, 7> ICONS { {
    { "speedupicon.tga", 0xFF28B4F0 },
    { "stunicon.tga", 0xFFF0DC28 },
    { "magneticicon.tga", 0xFFDC2828 },
    { "strongicon.tga", 0xFFF08C1E },
    { "multipliericon.tga", 0xFF3CC83C },
    { "thieficon.tga", 0xFF5A3CA0 },
    { "powericon.tga", 0xFFFFFFFF },
} };

uint32_t IconPixel(const uint32_t argb, const uint32_t x, const uint32_t y)
{
    const float dx = (static_cast<float>(x) + 0.5f) / SIDE - 0.5f;
    const float dy = (static_cast<float>(y) + 0.5f) / SIDE - 0.5f;
    const float r2 = dx * dx + dy * dy;
    if (r2 > 0.25f)
        return 0x00000000;
    if (r2 < 0.04f)
        return 0xFF000000 | (((argb & 0xFEFEFE) >> 1) + 0x7F7F7F);
    return argb;
}

void WritePowerUpIcons(const std::string& root)
{
    // The icons are filtered: their clear texels take the disc's colour.
    for (const Icon& icon : ICONS)
        InstallGen::WriteTga(root, std::string("assets/items/powerups/") + icon.myFile, SIDE, SIDE,
            InstallGen::WithEdgeColour(SIDE, SIDE,
                [argb = icon.myArgb](const uint32_t x, const uint32_t y) { return IconPixel(argb, x, y); }));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(40, "power-up icons", &WritePowerUpIcons);

} // namespace
