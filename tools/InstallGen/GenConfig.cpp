// The installation's Config folder: the four preference files, and the setup file where there is none.
#include "tools/InstallGen/ConfigFiles.h"
#include "tools/InstallGen/InstallGen.h"
#include "Code/Preferences/SetupInfo.h"
#include "Technology/Code/Base/Os/File.h"

#include <filesystem>

namespace {
void WriteConfig(const std::string& root)
{
    for (const InstallGen::PreferenceFile file : InstallGen::ALL_PREFERENCE_FILES)
        InstallGen::WriteFile(root, InstallGen::PreferenceFileName(file) + ".txt", InstallGen::PreferenceFileText(file));

    // The player chooses the device and the screen here.
    if (InstallGen::Exists(root, SetupInfo::FILE_NAME))
        return;
    const std::filesystem::path setup = std::filesystem::path(root) / SetupInfo::FILE_NAME;
    std::filesystem::create_directories(setup.parent_path());
    Os::File file(setup.string(), Platform::Win32::GENERIC_WRITE, Platform::Win32::CREATE_ALWAYS);
    InstallGen::WriteSetupFile(file);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(10, "config", &WriteConfig);
} // namespace
