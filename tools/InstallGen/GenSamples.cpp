// The installation's sample visual: a textured box with its model, material and texture, written
// with the engine's own material and visual writers.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/GenModels.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <cstring>
#include <filesystem>

namespace {

// Writes four files that refer to one another by bare name: the visual names the model, the
// material and the texture, so they sit together in this folder and a rename has to be made in
// both places. The step registered at the bottom calls one writer for each file; PathIn gives
// three of them a full path and makes the folder, while the model writer takes the root and a
// relative path.
constexpr const char* FOLDER = "assets/samples";
constexpr uint32_t TEXTURE_SIDE = 64;
// The texture's left half and right half.
constexpr uint32_t LEFT_ARGB = 0xFFFF0000;
constexpr uint32_t RIGHT_ARGB = 0xFF0000FF;

// Makes the folder first, since opening a file for writing does not create missing directories; a
// repeated call finds it there and changes nothing.
std::string PathIn(const std::string& root, const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(root) / FOLDER / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

void WriteTexture(const std::string& root)
{
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = image.myHeight = TEXTURE_SIDE;
    std::vector<uint32_t> pixels(size_t { TEXTURE_SIDE } * TEXTURE_SIDE);
    // The remainder is the column: i = 70 is column 6 of row 1, below 32 and so red, while i = 100
    // is column 36 and so blue.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % TEXTURE_SIDE < TEXTURE_SIDE / 2 ? LEFT_ARGB : RIGHT_ARGB;
    image.myPixels.resize(pixels.size() * 4);
    // Copies each value's bytes as they lie in memory, so the ARGB constants and the pixel format
    // above must be changed together.
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    PNGFormat().Save(image, PathIn(root, "crate.png"));
}

// Lit by its own emission, so the texture shows as it is.
void WriteMaterial(const std::string& root)
{
    Utility::Factory::MaterialBlock block;
    block.myMaterial.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f };
    block.myMaterial.myDiffuse = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 1.0f };
    block.myMaterial.myEmissive = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
    block.myPasses.emplace_back();
    Os::StdioFile file(PathIn(root, "crate.material"), "wb");
    Os::Parser parser(file);
    block.Write(parser);
}

void WriteVisual(const std::string& root)
{
    Utility::Factory::VisualResource visual("crate.visual");
    visual.myVersionMajor = 1;
    auto block = std::make_unique<Utility::Factory::VisualBlock>(std::string());
    auto surface = std::make_unique<Utility::Factory::SurfaceBlock>(std::string());
    surface->myModelPath = "crate.model";
    surface->myMaterialPath = "crate.material";
    surface->myTextures.push_back(Utility::Factory::TextureEntry { "crate.png", 0 });
    // The move leaves surface null, so its paths and texture have to be filled in before this.
    block->mySurfaces.push_back(std::move(surface));
    visual.myVisualBlocks.push_back(std::move(block));
    Os::StdioFile file(PathIn(root, "crate.visual"), "wb");
    visual.Write(file, "crate.visual", "The sample visual: a textured box.");
}

void WriteSamples(const std::string& root)
{
    Vandrel::Model box;
    box.MakeBox(1.0f, 1.0f, 1.0f, 1);
    InstallGen::WriteModel(root, std::string(FOLDER) + "/crate.model", box);
    WriteTexture(root);
    WriteMaterial(root);
    WriteVisual(root);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(30, "samples", &WriteSamples);

} // namespace
