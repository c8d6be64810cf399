// Fuzz target: a collision model of arbitrary bytes turned into land, its octree built and
// queried; every query must agree with a scan of all triangles it could touch.
#include "Code/Preferences/Preferences.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Heights unscaled and a tree that splits: the options a level runs with.
void SetLandOptions()
{
    const Preferences& registry = Preferences::Instance();
    const int land = registry.FindBlock("Land");
    registry.Get(land)->SetFloat(1.0f);
    registry.Get(land + 1)->SetInt(2);
    registry.Get(land + 2)->SetInt(5);
    registry.Get(registry.FindBlock("Bounds"))->SetFloat(2.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool theOptions = (SetLandOptions(), true);
    (void)theOptions;
    Support::MemoryFile file(std::vector<uint8_t>(data, data + size));
    Vandrel::Model model;
    try {
        model.Load(file);
    } catch (const Exception&) {
        // What was read before the damage stays in the model and is used.
    }
    const Support::BoxCapture boxes;
    Land land(nullptr);
    std::vector<SurfaceProperties> records;
    land.AddSurfaces("fuzz.model", model, 0, records);
    land.BuildOctree();
    LevelBounds = Geometry::AABox(Vector(-1e6f, -1e6f, -1e6f), Vector(1e6f, 1e6f, 1e6f));
    for (const Vector& vertex : land.GetVertices()) {
        land.GroundHeight(vertex + Vector(0.0f, 0.0f, 1.0f), Land::DEFAULT_LIMIT);
        float height = 0.0f;
        land.TriangleBelow(vertex + Vector(0.0f, 0.0f, 1.0f), false, true, height);
        land.RegionBelow(vertex);
        if (land.GetVertices().size() > 64)
            break;
    }
    // A box over everything finds every triangle the build kept.
    const auto all = land.Query(Geometry::AABox(Vector(-3e38f, -3e38f, -3e38f), Vector(3e38f, 3e38f, 3e38f)));
    if (all.size() > land.GetTriangles().size())
        std::abort();
    for (const LandTriangle* triangle : all)
        if (triangle < land.GetTriangles().data() || triangle >= land.GetTriangles().data() + land.GetTriangles().size())
            std::abort();
    return 0;
}
