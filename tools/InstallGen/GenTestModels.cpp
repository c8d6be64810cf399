// The installation's sample .x model: two boxes on a two-bone skin, the lower one textured, the
// upper one without a texture, each with its own physics type.
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/XModelWriter.h"

namespace {

constexpr const char* FOLDER = "assets/samples/models";
constexpr uint32_t TEXTURE_SIDE = 8;
constexpr uint32_t TEXTURE_ARGB = 0xFFFF8000;
constexpr uint32_t LOWER_PHYSICS = 3;
constexpr uint32_t UPPER_PHYSICS = 5;

void WriteTestModels(const std::string& root)
{
    InstallGen::XModelDesc model;
    model.myName = "sample";
    model.myBones = { { "lower", -1, Vector { 0.0f, 0.0f, 0.0f } }, { "upper", 0, Vector { 0.0f, 1.0f, 0.0f } } };
    model.myBoxes = { { 0, Vector { 0.0f, 0.5f, 0.0f }, Vector { 1.0f, 1.0f, 0.5f }, 0, LOWER_PHYSICS },
        { 1, Vector { 0.0f, 1.5f, 0.0f }, Vector { 1.0f, 1.0f, 0.5f }, 1, UPPER_PHYSICS } };
    // Stored with a folder, which the loader drops.
    model.myTextures = { "maps\\sample.png", "" };
    InstallGen::WriteFile(root, std::string(FOLDER) + "/sample.x", InstallGen::WriteModelX(model));
    InstallGen::WritePng(root, std::string(FOLDER) + "/sample.png", TEXTURE_SIDE, TEXTURE_SIDE,
        [](uint32_t, uint32_t) { return TEXTURE_ARGB; });
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(40, "test models", &WriteTestModels);

} // namespace
