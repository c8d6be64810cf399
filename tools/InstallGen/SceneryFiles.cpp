// Writes scenery objects' materials and visuals.
#include "tools/InstallGen/SceneryFiles.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

#include <filesystem>

namespace InstallGen {

namespace {
// Joins the two paths and makes the missing folders before handing the result back, because
// opening a file for writing does not make them. Both writers pass their target through here
// first; folders that already exist are left as they are.
std::string MadePath(const std::string& root, const std::string& relativePath)
{
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}
} // namespace

void WriteMaterial(const std::string& root, const std::string& relativePath, const Vandrel::PassDesc& pass)
{
    Utility::Factory::MaterialBlock block;
    block.myPasses.emplace_back();
    block.myPasses.back().myPass = pass;
    // The parser is made over the open file and so has to go away before it, which this order of
    // declaration ensures.
    Os::StdioFile file(MadePath(root, relativePath), "wb");
    Os::Parser parser(file);
    block.Write(parser);
}

void WriteSceneryVisual(const std::string& root, const std::string& folder, const std::string& stem,
    const std::string& material, const std::vector<std::string>& textures, const std::string& comment)
{
    const std::string name = stem + ".extracted.visual";
    Utility::Factory::VisualResource visual(name);
    visual.myVersionMajor = 1;
    auto block = std::make_unique<Utility::Factory::VisualBlock>(std::string());
    // The index ties a texture to its surface: with three textures, surfaces 0, 1 and 2 of the
    // same model share one material and differ only in texture. An empty list gives a visual block
    // without surfaces.
    for (size_t i = 0; i < textures.size(); ++i) {
        auto surface = std::make_unique<Utility::Factory::SurfaceBlock>(std::string());
        surface->myModelPath = stem + ".extracted.model";
        surface->myModelParameter = static_cast<uint32_t>(i);
        surface->myMaterialPath = material;
        surface->myTextures.push_back(Utility::Factory::TextureEntry { textures[i], 0 });
        block->mySurfaces.push_back(std::move(surface));
    }
    visual.myVisualBlocks.push_back(std::move(block));
    Os::StdioFile file(MadePath(root, folder + "/" + name), "wb");
    visual.Write(file, name, comment);
}

} // namespace InstallGen
