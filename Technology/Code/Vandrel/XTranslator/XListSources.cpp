// The list controller's animation sources, read by the .x loader: the first controller of a file.
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <vector>

namespace {

AnimSystem::Controller* LoadFirstController(const std::string& path)
{
    XLoader loader;
    loader.Load(path, XLoader::LOAD_ANIMATIONS);
    if (loader.GetAnimationSetCount() == 0 || loader.GetRootFrameCount() == 0)
        return nullptr;
    std::vector<AnimSystem::Controller*> built;
    loader.BuildControllers(built);
    // The others are for the frame trees the list's model does not have.
    for (size_t i = 1; i < built.size(); ++i)
        delete built[i];
    return built.front();
}

// Installed before the program starts, like every registration of the engine's libraries.
[[maybe_unused]] const bool theSourceLoaderInstalled = (AnimSystem::ListController::SetSourceLoader(&LoadFirstController), true);

} // namespace
