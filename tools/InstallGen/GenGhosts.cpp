// The wizard's hat as a box-built animated model, and his pictures: the nine spell banners,
// the end-of-spell icon, and the fireball's flame sheet with its material.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/XModelWriter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

using namespace InstallGen;

constexpr uint32_t BANNER_WIDTH = 128;
constexpr uint32_t BANNER_HEIGHT = 32;
constexpr uint32_t ICON_SIDE = 64;
// Two columns by four rows of flame frames.
constexpr uint32_t FLAME_SIDE = 32;
constexpr uint32_t SHEET_COLUMNS = 2;
constexpr uint32_t SHEET_ROWS = 4;

constexpr const char* BANNERS[] = { "zanwick_bouncybouncy", "zanwick_dontstop", "zanwick_shrinkray", "zanwick_supergrip",
    "zanwick_hiccups", "zanwick_sticky", "zanwick_earthquake", "zanwick_scorebooster", "zanwick_eventheodds" };
constexpr uint32_t BANNER_COLOURS[] = { 0xFFE0508C, 0xFF50A0E0, 0xFF8C50E0, 0xFF50C850, 0xFFE0C850, 0xFF8C6E3C, 0xFFA05028,
    0xFFE0A028, 0xFF28B4B4 };

// Additive, unlit and two-sided, so that the ribbon glows from either side.
constexpr const char* FIREBALL_MATERIAL = "material\n{\n    usevertexcolours\n    pass\n    {\n        texture 0\n"
                                          "        srcblend srcalpha\n        destblend one\n        lightmode none\n"
                                          "        cullmode none\n        nodepthwrite\n    }\n}\n";

// A purple scroll with a gold rim and, in the spell's colour, as many bars as its number + 1.
uint32_t BannerPixel(const int spell, const uint32_t x, const uint32_t y)
{
    if (x < 2 || y < 2 || x >= BANNER_WIDTH - 2 || y >= BANNER_HEIGHT - 2)
        return 0xFFE6B41E;
    const uint32_t bar = (x - 8) / 12;
    const bool onBar = x >= 8 && (x - 8) % 12 < 8 && bar <= static_cast<uint32_t>(spell) && y >= 8 && y < BANNER_HEIGHT - 8;
    return onBar ? BANNER_COLOURS[spell] : 0xFF3C1E5A;
}

// A gold star-like cross on a clear square: the spell has gone.
uint32_t EndIconPixel(const uint32_t x, const uint32_t y)
{
    const int dx = std::abs(static_cast<int>(2 * x + 1) - static_cast<int>(ICON_SIDE));
    const int dy = std::abs(static_cast<int>(2 * y + 1) - static_cast<int>(ICON_SIDE));
    if (dx * dx + dy * dy > 60 * 60)
        return 0;
    return dx < 10 || dy < 10 || std::abs(dx - dy) < 8 ? 0xFFFFD040 : 0x803C1E5A;
}

// Frame f of the sheet: a hot core whose radius breathes from frame to frame, orange outwards.
uint32_t FlamePixel(const uint32_t x, const uint32_t y)
{
    const uint32_t frame = (y / FLAME_SIDE) * SHEET_COLUMNS + x / FLAME_SIDE;
    const int dx = static_cast<int>(2 * (x % FLAME_SIDE) + 1) - static_cast<int>(FLAME_SIDE);
    const int dy = static_cast<int>(2 * (y % FLAME_SIDE) + 1) - static_cast<int>(FLAME_SIDE);
    const int d2 = dx * dx + dy * dy;
    const int radius = 18 + static_cast<int>(frame % 4) * 3;
    if (d2 > radius * radius)
        return 0;
    return d2 < radius * radius / 4 ? 0xFFFFF0B4 : 0xC0FF7818;
}

constexpr const char* HAT_FOLDER = "assets/items/zanwickhat";
constexpr int HAT_KEYS = 9;
constexpr float HAT_WOBBLE_SECONDS = 2.0f;

// The hat loads as every animated model does, a model unit to over a hundred game units: at this
// size its brim is some 50 across, half a floor cell, and its tip lower than the wizard's head.
constexpr float HAT_SIZE = 0.2f;

// A wide brim and a pointed crown of three narrowing steps whose tip sways.
XModelDesc HatModel()
{
    XModelDesc hat;
    hat.myName = "ZanwickHat";
    hat.myBones = { { "brim", -1, { 0.0f, 0.0f, 0.0f } }, { "tip", 0, { 0.0f, HAT_SIZE, 0.0f } } };
    const auto box = [](const int bone, const Vector& centre, const Vector& size, const int material) {
        return XBox { bone, centre * HAT_SIZE, size * HAT_SIZE, material };
    };
    hat.myBoxes = { box(0, { 0.0f, 0.08f, 0.0f }, { 2.0f, 0.16f, 2.0f }, 0), box(0, { 0.0f, 0.45f, 0.0f }, { 1.1f, 0.6f, 1.1f }, 0),
        box(1, { 0.0f, 1.05f, 0.0f }, { 0.75f, 0.6f, 0.75f }, 0), box(1, { 0.0f, 1.55f, 0.0f }, { 0.4f, 0.5f, 0.4f }, 1) };
    hat.myTextures = { "ZanwickHat_main.png", "ZanwickHat_accent.png" };
    return hat;
}

// Animation 0: the tip sways about z through a whole sine.
XAnimationDesc HatWobble()
{
    XAnimationDesc wobble;
    wobble.myName = "wobble";
    for (int bone = 0; bone < 2; ++bone) {
        XTrack track;
        track.myBone = bone;
        for (int key = 0; key < HAT_KEYS; ++key) {
            const float f = static_cast<float>(key) / (HAT_KEYS - 1);
            const float degrees = bone == 1 ? 12.0f * std::sin(2.0f * std::numbers::pi_v<float> * f) : 0.0f;
            track.myTurns.push_back({ f * HAT_WOBBLE_SECONDS, { 0.0f, 0.0f, 1.0f }, degrees * std::numbers::pi_v<float> / 180.0f });
        }
        wobble.myTracks.push_back(track);
    }
    return wobble;
}

void WriteHat(const std::string& root)
{
    const XModelDesc hat = HatModel();
    const std::string folder = std::string(HAT_FOLDER) + "/";
    WriteFile(root, folder + hat.myName + "Mesh.x", WriteModelX(hat));
    const uint32_t colours[] = { 0xFF1E2E8C, 0xFFE6B41E };
    for (int i = 0; i < 2; ++i)
        WritePng(root, folder + hat.myTextures[static_cast<size_t>(i)], 16, 16,
            [colour = colours[i]](uint32_t, uint32_t) { return colour; });
    WriteFile(root, folder + "wobble.x", WriteAnimationX(hat, HatWobble()));
    WriteFile(root, folder + "animlist.animlist", "anim { id 0 name wobble source { filename wobble.x repeat loop } }\n");
}

void WriteWizardPictures(const std::string& root)
{
    WriteHat(root);
    for (int spell = 0; spell < 9; ++spell)
        WriteTga(root, std::string("assets/textures/") + BANNERS[spell] + ".tga", BANNER_WIDTH, BANNER_HEIGHT,
            [spell](const uint32_t x, const uint32_t y) { return BannerPixel(spell, x, y); });
    WriteTga(root, "assets/textures/Zanwick_endofspell.tga", ICON_SIDE, ICON_SIDE, &EndIconPixel);
    // The flames are filtered: their clear texels take the edge's colour.
    constexpr uint32_t SHEET_WIDTH = FLAME_SIDE * SHEET_COLUMNS;
    constexpr uint32_t SHEET_HEIGHT = FLAME_SIDE * SHEET_ROWS;
    WritePng(root, "assets/textures/fireballsprites.png", SHEET_WIDTH, SHEET_HEIGHT,
        WithEdgeColour(SHEET_WIDTH, SHEET_HEIGHT, &FlamePixel));
    WriteFile(root, "assets/textures/simplefireball.material", FIREBALL_MATERIAL);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(45, "wizard pictures", &WriteWizardPictures);

} // namespace
