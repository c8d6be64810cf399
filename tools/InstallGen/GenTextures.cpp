// The installation's textures: the plain white texture of materials that name none.
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <filesystem>

namespace {

// Fills a small image in memory and saves it as a PNG, from a step registered at start-up.
constexpr uint32_t WHITE_SIZE = 8;

void WriteTextures(const std::string& root)
{
    Image white;
    white.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    white.myWidth = WHITE_SIZE;
    white.myHeight = WHITE_SIZE;
    // The pitch depends on the format and width, so those are set first. With every byte 255, all
    // three channels are full whatever their order.
    white.myPixels.assign(white.GetPitch() * white.myHeight, 255);
    const std::filesystem::path path = std::filesystem::path(root) / "assets/textures/white.png";
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(white, path.string());
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "textures", &WriteTextures);

} // namespace
