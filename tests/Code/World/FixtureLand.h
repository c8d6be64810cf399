// A land of floor squares made without files, for the tests of the route graph and of whatever
// plans over it.
#pragma once
#include "Code/World/Land.h"
#include "Code/World/Object.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "tests/Code/World/ThingFixture.h"

#include <memory>
#include <vector>

namespace WorldTests {

// A floor square from (x0, y0) to (x1, y1) at game height h, facing up, or one triangle of it;
// a rise lifts its x1 edge that much above h, making it a ramp.
struct Floor {
    float myX0, myY0, myX1, myY1, myHeight;
    bool myHalf = false;
    float myRise = 0.0f;
};

// A land of one-surface objects: object i is floor i with its properties.
class FixtureLand : public Land {
public:
    FixtureLand() : Land(nullptr) {}

    RegionKey Add(const Floor& f, const std::vector<PropertyRecord>& properties)
    {
        const auto index = static_cast<uint8_t>(myObjects.size());
        myObjects.push_back(std::make_unique<Object>("fixture", nullptr, index));
        std::vector<SurfaceProperties>& records = myObjects.back()->GetMutableSurfaces();
        records.resize(1);
        records[0].myProperties = properties;
        records[0].myKey = RegionKey { index, 0 };
        records[0].myRegionKey = records[0].myKey;
        Vandrel::Model model;
        Vandrel::Model::Surface& surface = *model.AddSurface();
        surface.SetVertexFormat(0);
        surface.AddFrame();
        // The collision model's heights run the other way.
        const float low = -f.myHeight;
        const float high = -(f.myHeight + f.myRise);
        const float data[] = { f.myX0, f.myY0, low, f.myX0, f.myY1, low, f.myX1, f.myY1, high, f.myX1, f.myY0, high };
        surface.SetFrameVertices(0, 4, data);
        const uint16_t corners[] = { 0, 1, 2, 0, 2, 3 };
        surface.SetIndices(f.myHalf ? 3 : 6, corners);
        AddSurfaces("fixture", model, index, records);
        return records[0].myKey;
    }
    SurfaceProperties& Surface(const RegionKey key) { return myObjects[key.myObject]->GetMutableSurfaces()[key.mySurface]; }
};

// The land's route-graph options the fixtures are measured by: a rise below 3 walks, entries move
// 5 into the region entered, routes of up to 3 steps, severing allowed, items of size 8.
inline void SetRouteGraphOptions(OptionScope& options)
{
    options.SetFloat("Land", 1, 1.0f);
    options.SetFloat("Land", 4, 2.0f);
    options.SetBool("Land", 9, false);
    options.SetInt("Land", 10, 3);
    options.SetBool("Land", 11, false);
    options.SetBool("Land", 15, true);
    options.SetFloat("Land", 19, 3.0f);
    options.SetBool("Land", 20, true);
    options.SetFloat("Land", 21, 5.0f);
    options.SetBool("Land", 23, false);
    options.SetFloat("PhysicsConsts_Sizes", 1, 8.0f);
}

} // namespace WorldTests
