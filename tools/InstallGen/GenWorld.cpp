// The installation's world files: the blob-shadow textures, and a sample scenery object (visual,
// model, material, texture and property file) and sprite texture.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/GenModels.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/SceneryFiles.h"
#include "Technology/Code/Base/Geometry/Model.h"

#include <cmath>

namespace {

constexpr uint32_t SHADOW_SIDE = 32;
constexpr uint32_t SPRITE_SIDE = 16;
constexpr const char* SCENERY_FOLDER = "assets/samples/scenery";
// Game units: a cube 20 across, one scene unit once an object is scaled into the scene.
constexpr float SCENERY_SIDE = 20.0f;
constexpr uint32_t SCENERY_ARGB = 0xFF00FF00;
constexpr uint32_t SPRITE_ARGB = 0xFFFFFF00;

// The distance of a pixel's centre from the image's centre, in radii.
float RadiusAt(const uint32_t x, const uint32_t y, const uint32_t side)
{
    const float half = static_cast<float>(side) * 0.5f;
    return std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
}

// Black blobs: one fading out for blending, one hard-edged for the alpha test.
void WriteShadows(const std::string& root)
{
    InstallGen::WritePng(root, "assets/textures/AlphaBlendedShadow.png", SHADOW_SIDE, SHADOW_SIDE, [](uint32_t x, uint32_t y) {
        const float r = RadiusAt(x, y, SHADOW_SIDE);
        const auto alpha = static_cast<uint32_t>(std::lround(std::fmax(0.0f, 1.0f - r) * 160.0f));
        return alpha << 24;
    });
    InstallGen::WritePng(root, "assets/textures/SphereShadow.png", SHADOW_SIDE, SHADOW_SIDE,
        [](uint32_t x, uint32_t y) { return RadiusAt(x, y, SHADOW_SIDE) < 0.9f ? 0xFF000000u : 0x00000000u; });
}

void WriteScenery(const std::string& root)
{
    Vandrel::Model block;
    block.MakeBox(SCENERY_SIDE, SCENERY_SIDE, SCENERY_SIDE, 1);
    InstallGen::WriteModel(root, std::string(SCENERY_FOLDER) + "/Block.extracted.model", block);
    InstallGen::WritePng(root, std::string(SCENERY_FOLDER) + "/Block.png", SPRITE_SIDE, SPRITE_SIDE,
        [](uint32_t, uint32_t) { return SCENERY_ARGB; });
    InstallGen::WriteMaterial(root, std::string(SCENERY_FOLDER) + "/Block.material", Vandrel::PassDesc());
    InstallGen::WriteSceneryVisual(root, SCENERY_FOLDER, "Block", "Block.material", { "Block.png" },
        "A sample scenery object: a block one may bounce on.");
    InstallGen::WriteFile(root, std::string(SCENERY_FOLDER) + "/Block.extracted.properties.txt",
        "1\nAI_TRAVERSABLE\nSPRINGBOARD 2.5\n");
    InstallGen::WritePng(root, "assets/samples/sprite.png", SPRITE_SIDE, SPRITE_SIDE, [](uint32_t, uint32_t) { return SPRITE_ARGB; });
}

void WriteWorld(const std::string& root)
{
    WriteShadows(root);
    WriteScenery(root);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(30, "world", &WriteWorld);

} // namespace
