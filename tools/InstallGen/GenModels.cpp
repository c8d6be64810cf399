// Writes .model files for the generator's steps.
#include "tools/InstallGen/GenModels.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/StdioFile.h"

#include <filesystem>

namespace InstallGen {

void WriteModel(const std::string& root, const std::string& relativePath, const Vandrel::Model& model)
{
    // An absolute relativePath would replace root here instead of extending it.
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    Os::StdioFile file(path.string(), "wb");
    model.Save(file);
    // Buffered bytes may reach the disk only at this flush, so a full disk can first show here;
    // unchecked, a truncated model would pass as written.
    if (file.Flush() != 0)
        THROW_EXCEPTION("Could not write '%s'.", path.string().c_str());
}

} // namespace InstallGen
