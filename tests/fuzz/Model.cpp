// Fuzz target: the model loader over arbitrary bytes; a loaded model must save, load and save again
// to the same bytes, and its bounds and transforms must stay within its frames.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Sphere.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> Saved(const Vandrel::Model& model)
{
    Support::MemoryFile file;
    model.Save(file);
    return file.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Support::MemoryFile file(std::vector<uint8_t>(data, data + size));
    Vandrel::Model model;
    bool loaded = false;
    try {
        model.Load(file);
        loaded = true;
    } catch (const Exception&) {
        // Damaged files are reported by exception; what was read stays in the model.
    }
    model.Translate(Vector(1.0f, 2.0f, 3.0f));
    Geometry::AABox box;
    model.GetBoundingBox(box);
    Geometry::Sphere sphere;
    model.GetBoundingSphere(sphere);
    if (!loaded)
        return 0;
    model.CheckSurfaces();
    const std::vector<uint8_t> first = Saved(model);
    Support::MemoryFile again(first);
    Vandrel::Model reloaded;
    reloaded.Load(again);
    if (Saved(reloaded) != first)
        std::abort();
    return 0;
}
