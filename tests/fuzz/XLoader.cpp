// Fuzz target: the .x scene loader over arbitrary bytes, meshes and animations both read, with
// matrix keys whole and split; every frame, mesh and key set is walked and controllers are built.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Loads the input as a scene twice, with matrix keys whole and then split, and checks what was
// read. The walk adds up positions and normals over the frame tree, the key check looks at the
// quaternion keys, and controllers are built last. A refused file goes through the same checks
// with whatever the loader holds by then.
size_t Walk(const XFile::XFrame& frame)
{
    size_t values = 0;
    if (const auto& mesh = frame.GetMesh())
        values += mesh->GetPositions().size() + mesh->GetNormals().size();
    for (int i = 0; i < frame.GetChildCount(); ++i)
        values += Walk(*frame.GetChild(i));
    return values;
}

void CheckKeys(const XLoader& loader)
{
    for (size_t s = 0; s < loader.GetAnimationSetCount(); ++s) {
        const XFile::XAnimationSet& set = *loader.GetAnimationSet(s);
        for (size_t a = 0; a < set.GetAnimationCount(); ++a) {
            const XFile::XAnimation& animation = *set.GetAnimation(a);
            for (size_t k = 0; k < animation.GetKeySetCount(); ++k) {
                const XFile::XAnimKeySet& keys = animation.GetKeySet(k);
                if (const auto* quats = dynamic_cast<const XFile::XQuatKeySet*>(&keys)) {
                    // The count the key set reports must agree with the keys it stores.
                    if (quats->GetKeys().size() != static_cast<size_t>(keys.GetKeyCount()))
                        std::abort();
                    for (const XFile::XQuatKey& key : quats->GetKeys())
                        if (!std::isfinite(key.myTime))
                            std::abort();
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const bool split : {false, true}) {
        // This switch is static and outlives the loader, so it is set before loading and put back
        // to false at the end.
        XLoader::DecomposeMatrixKeys = split;
        XLoader loader;
        try {
            loader.LoadFromMemory(data, size, "assets/fuzz.x", XLoader::LOAD_MESHES | XLoader::LOAD_ANIMATIONS);
        } catch (const Exception&) {
            // Refused files keep what was read before the fault.
        }
        size_t values = 0;
        for (size_t i = 0; i < loader.GetRootFrameCount(); ++i)
            values += Walk(*loader.GetRootFrame(i));
        // The total is bounded by the input: 10 bytes may give at most 40 positions and normals
        // together.
        if (values > size * 4)
            std::abort();
        CheckKeys(loader);
        std::vector<AnimSystem::Controller*> controllers;
        loader.BuildControllers(controllers);
        // Each root frame yields one controller, and the caller has to delete them.
        if (controllers.size() != loader.GetRootFrameCount())
            std::abort();
        for (AnimSystem::Controller* controller : controllers)
            delete controller;
    }
    XLoader::DecomposeMatrixKeys = false;
    return 0;
}
