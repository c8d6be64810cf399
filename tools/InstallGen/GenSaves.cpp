// The save file and its two reference files, written by the game's own save code.
#include "tools/InstallGen/InstallGen.h"
#include "Code/Game/GameData.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <filesystem>

namespace {

void WriteSaves(const std::string& root)
{
    std::filesystem::create_directories(std::filesystem::path(root) / "assets/Save");
    SavedGame fields;
    const bool written = GameData::WriteDefaults(fields, true, root) && GameData::WriteDefaults(fields, false, root) &&
                         GameData::Save(fields, root + "/" + GameData::SAVE_PATH);
    if (!written)
        THROW_EXCEPTION("Could not write the save files under '%s'.", root.c_str());
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "saves", &WriteSaves);

} // namespace
