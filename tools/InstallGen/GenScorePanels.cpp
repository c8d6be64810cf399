// The score panels' and in-game texts' material, the lead indicator and the players' icons.
#include "tools/InstallGen/CharacterColours.h"
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"

#include <cstdlib>

namespace {

using namespace InstallGen;

constexpr const char* FONT_MATERIAL = "material\n{\n    usevertexcolours\n    pass\n    {\n        texture 0\n"
                                      "        srcblend srcalpha\n        destblend invsrcalpha\n        lightmode none\n"
                                      "        cullmode none\n        nodepthwrite\n    }\n}\n";

// "CPU" stands in while a slot has no character yet.
constexpr CharacterColours CPU { "CPU", 0xFF909090, 0xFF505050 };

constexpr uint32_t ICON_SIDE = 32;
constexpr uint32_t LEAD_SIDE = 64;

// A disc of the character's main colour on a clear square, ringed in its accent colour inside a
// thin black edge.
uint32_t IconPixel(const CharacterColours& colours, const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(ICON_SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(ICON_SIDE);
    const int d2 = dx * dx + dy * dy;
    const int outer = static_cast<int>(ICON_SIDE * ICON_SIDE) - 4;
    if (d2 > outer)
        return 0;
    if (d2 > outer - 4 * static_cast<int>(ICON_SIDE))
        return 0xFF000000;
    return d2 > outer - 16 * static_cast<int>(ICON_SIDE) ? colours.myAccent : colours.myMain;
}

// A gold ring close around where the 32-pixel icon sits in the middle of the 64-pixel square,
// inside the 50 pixels from the screen's side where the panel's lines begin.
uint32_t LeadPixel(const uint32_t x, const uint32_t y)
{
    const int dx = std::abs(static_cast<int>(2 * x + 1) - static_cast<int>(LEAD_SIDE));
    const int dy = std::abs(static_cast<int>(2 * y + 1) - static_cast<int>(LEAD_SIDE));
    const int d2 = dx * dx + dy * dy;
    const int inner = 36 * 36;
    const int outer = 44 * 44;
    return d2 >= inner && d2 <= outer ? 0xFFFFD040 : 0;
}

// The software device's blitter leaves out the black texels of the panel's pictures, so their
// clear texels stay black.
void WriteIcon(const std::string& root, const CharacterColours& colours)
{
    WriteTga(root, std::string("assets/items/playericons/") + colours.myName + "_Icon.tga", ICON_SIDE, ICON_SIDE,
        [&colours](const uint32_t x, const uint32_t y) { return IconPixel(colours, x, y); });
}

void WriteScorePanels(const std::string& root)
{
    WriteFile(root, "assets/font.material", FONT_MATERIAL);
    WritePng(root, "assets/textures/lead_indicator.png", LEAD_SIDE, LEAD_SIDE, &LeadPixel);
    for (const CharacterColours& colours : PLAYER_CHARACTERS)
        WriteIcon(root, colours);
    WriteIcon(root, CPU);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(20, "score panels", &WriteScorePanels);

} // namespace
