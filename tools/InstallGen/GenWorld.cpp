// The installation's world files: the blob-shadow textures, and a sample scenery object (visual,
// model, material, texture and property file) and sprite texture.
#include "tools/InstallGen/GenModels.h"
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

constexpr uint32_t SHADOW_SIDE = 32;
constexpr uint32_t SPRITE_SIDE = 16;
constexpr const char* SCENERY_FOLDER = "assets/samples/scenery";
// Game units: a cube 20 across, one scene unit once an object is scaled into the scene.
constexpr float SCENERY_SIDE = 20.0f;
constexpr uint32_t SCENERY_ARGB = 0xFF00FF00;
constexpr uint32_t SPRITE_ARGB = 0xFFFFFF00;

std::string PathIn(const std::string& root, const std::string& relative)
{
    const std::filesystem::path path = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

// A square ARGB image whose pixel (x, y) the function gives.
void WriteImage(const std::string& path, const uint32_t side, const std::function<uint32_t(uint32_t, uint32_t)>& pixel)
{
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = image.myHeight = side;
    std::vector<uint32_t> pixels(size_t { side } * side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            pixels[size_t { y } * side + x] = pixel(x, y);
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    PNGFormat().Save(image, path);
}

// The distance of a pixel's centre from the image's centre, in radii.
float RadiusAt(const uint32_t x, const uint32_t y, const uint32_t side)
{
    const float half = static_cast<float>(side) * 0.5f;
    return std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
}

// Black blobs: one fading out for blending, one hard-edged for the alpha test.
void WriteShadows(const std::string& root)
{
    WriteImage(PathIn(root, "assets/textures/AlphaBlendedShadow.png"), SHADOW_SIDE, [](uint32_t x, uint32_t y) {
        const float r = RadiusAt(x, y, SHADOW_SIDE);
        const auto alpha = static_cast<uint32_t>(std::lround(std::fmax(0.0f, 1.0f - r) * 160.0f));
        return alpha << 24;
    });
    WriteImage(PathIn(root, "assets/textures/SphereShadow.png"), SHADOW_SIDE,
        [](uint32_t x, uint32_t y) { return RadiusAt(x, y, SHADOW_SIDE) < 0.9f ? 0xFF000000u : 0x00000000u; });
}

void WriteSceneryMaterial(const std::string& root)
{
    Utility::Factory::MaterialBlock block;
    block.myPasses.emplace_back();
    Os::StdioFile file(PathIn(root, std::string(SCENERY_FOLDER) + "/Block.material"), "wb");
    Os::Parser parser(file);
    block.Write(parser);
}

void WriteSceneryVisual(const std::string& root)
{
    Utility::Factory::VisualResource visual("Block.extracted.visual");
    visual.myVersionMajor = 1;
    auto block = std::make_unique<Utility::Factory::VisualBlock>(std::string());
    auto surface = std::make_unique<Utility::Factory::SurfaceBlock>(std::string());
    surface->myModelPath = "Block.extracted.model";
    surface->myMaterialPath = "Block.material";
    surface->myTextures.push_back(Utility::Factory::TextureEntry { "Block.png", 0 });
    block->mySurfaces.push_back(std::move(surface));
    visual.myVisualBlocks.push_back(std::move(block));
    Os::StdioFile file(PathIn(root, std::string(SCENERY_FOLDER) + "/Block.extracted.visual"), "wb");
    visual.Write(file, "Block.extracted.visual", "A sample scenery object: a block one may bounce on.");
}

void WriteScenery(const std::string& root)
{
    Vandrel::Model block;
    block.MakeBox(SCENERY_SIDE, SCENERY_SIDE, SCENERY_SIDE, 1);
    InstallGen::WriteModel(root, std::string(SCENERY_FOLDER) + "/Block.extracted.model", block);
    WriteImage(PathIn(root, std::string(SCENERY_FOLDER) + "/Block.png"), SPRITE_SIDE, [](uint32_t, uint32_t) { return SCENERY_ARGB; });
    WriteSceneryMaterial(root);
    WriteSceneryVisual(root);
    InstallGen::WriteFile(root, std::string(SCENERY_FOLDER) + "/Block.extracted.properties.txt",
        "1\nAI_TRAVERSABLE\nSPRINGBOARD 2.5\n");
    WriteImage(PathIn(root, "assets/samples/sprite.png"), SPRITE_SIDE, [](uint32_t, uint32_t) { return SPRITE_ARGB; });
}

void WriteWorld(const std::string& root)
{
    WriteShadows(root);
    WriteScenery(root);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(30, "world", &WriteWorld);

} // namespace
