// Installs the .x scene builder through which things build their animated meshes.
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/SceneBuilder.h"
#include "Code/XConstructLoader/XConstructLoader.h"

namespace {

// The meshes of meshFile as an entity tree in the world list, its visuals and callbacks kept
// in memory.
Entity* BuildScene(const std::string& meshFile, AnimMeshMemory& memory)
{
    XConstructLoader loader(theDisplay, &memory);
    loader.Load(meshFile, XLoader::LOAD_MESHES);
    return loader.Build(true);
}

[[maybe_unused]] const bool theInstalled = [] {
    SetSceneBuilder(&BuildScene);
    return true;
}();

} // namespace
