// The save file and its two reference files, written by the game's own save code where there
// are none: the game and the player own them once they exist.
#include "tools/InstallGen/InstallGen.h"
#include "Code/Game/GameData.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <filesystem>

namespace {

void WriteSave(const std::string& root, const char* const relativePath, const bool allUnlocked)
{
    if (InstallGen::Exists(root, relativePath))
        return;
    SavedGame fields;
    GameData::SetDefaults(fields, allUnlocked);
    if (!GameData::Save(fields, root + "/" + relativePath))
        THROW_EXCEPTION("Could not write '%s' under '%s'.", relativePath, root.c_str());
}

void WriteSaves(const std::string& root)
{
    std::filesystem::create_directories(std::filesystem::path(root) / "assets/Save");
    WriteSave(root, GameData::CHEAT_PATH, true);
    WriteSave(root, GameData::DEFAULT_PATH, false);
    WriteSave(root, GameData::SAVE_PATH, false);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "saves", &WriteSaves);

} // namespace
