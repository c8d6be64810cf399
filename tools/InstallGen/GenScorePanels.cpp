// The score panels' and in-game texts' material, the lead indicator and the players' icons.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"

#include <cstdlib>

namespace {

using namespace InstallGen;

constexpr const char* FONT_MATERIAL = "material\n{\n    usevertexcolours\n    pass\n    {\n        texture 0\n"
                                      "        srcblend srcalpha\n        destblend invsrcalpha\n        lightmode none\n"
                                      "        cullmode none\n        nodepthwrite\n    }\n}\n";

struct Icon {
    const char* myName;
    uint32_t myColour;
};

// "CPU" stands in while a slot has no character yet.
constexpr Icon ICONS[] = { { "Gubbo", 0xFF3CB43C }, { "Gubbina", 0xFFE05AA0 }, { "Gub_Jnr", 0xFF3C78E0 },
    { "ProfessorGub", 0xFFE0A030 }, { "BabyGub", 0xFFF0E060 }, { "CPU", 0xFF909090 } };

constexpr uint32_t ICON_SIDE = 32;
constexpr uint32_t LEAD_SIDE = 64;

// A filled disc of the colour on a clear square, ringed in black.
uint32_t IconPixel(const uint32_t colour, const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(ICON_SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(ICON_SIDE);
    const int d2 = dx * dx + dy * dy;
    const int outer = static_cast<int>(ICON_SIDE * ICON_SIDE) - 4;
    if (d2 > outer)
        return 0;
    return d2 > outer - 8 * static_cast<int>(ICON_SIDE) ? 0xFF000000 : colour;
}

// A gold ring around where the 32-pixel icon sits in the middle of the 64-pixel square.
uint32_t LeadPixel(const uint32_t x, const uint32_t y)
{
    const int dx = std::abs(static_cast<int>(2 * x + 1) - static_cast<int>(LEAD_SIDE));
    const int dy = std::abs(static_cast<int>(2 * y + 1) - static_cast<int>(LEAD_SIDE));
    const int d2 = dx * dx + dy * dy;
    const int inner = 40 * 40;
    const int outer = 60 * 60;
    return d2 >= inner && d2 <= outer ? 0xFFFFD040 : 0;
}

void WriteScorePanels(const std::string& root)
{
    WriteFile(root, "assets/font.material", FONT_MATERIAL);
    WritePng(root, "assets/textures/lead_indicator.png", LEAD_SIDE, LEAD_SIDE, &LeadPixel);
    for (const Icon& icon : ICONS)
        WriteTga(root, std::string("assets/items/playericons/") + icon.myName + "_Icon.tga", ICON_SIDE, ICON_SIDE,
            [&icon](const uint32_t x, const uint32_t y) { return IconPixel(icon.myColour, x, y); });
}

[[maybe_unused]] const bool theRegistered = RegisterStep(20, "score panels", &WriteScorePanels);

} // namespace
