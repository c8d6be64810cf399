// Stand-ins for the arena and its land in the world's tests, and the comparison of vectors.
#pragma once
#include "Code/World/ArenaServices.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>
#include <string>

namespace WorldTests {

// A land of named objects over a flat or tilted floor at one height, or over nothing.
class FakeLand : public ILand {
public:
    // Both arguments are ignored, and so is myHasTriangle: with that flag false this still returns
    // myGroundHeight.
    float GroundHeight(const Vector&, float) const override { return myGroundHeight; }
    // The point and both flags play no part in the answer; on false, height and normal keep the
    // caller's values.
    bool TriangleBelow(const Vector&, bool, bool, float& height, Vector& normal) const override
    {
        if (!myHasTriangle)
            return false;
        height = myGroundHeight;
        normal = myNormal;
        return true;
    }
    int FindObjectIndex(const std::string& name) const override
    {
        const auto found = myObjects.find(name);
        return found == myObjects.end() ? -1 : found->second;
    }
    float GetHeightFactor() const override { return myHeightFactor; }
    // Counts mySurfaces, not myObjects: a name mapped to 2 is still found while mySurfaces is
    // empty and the count is 0.
    int GetObjectCount() const override { return static_cast<int>(mySurfaces.size()); }
    const std::vector<SurfaceProperties>* GetObjectSurfaces(const int object) const override
    {
        // Null means an index out of range or an entry stored as null.
        return object >= 0 && object < GetObjectCount() ? mySurfaces[object] : nullptr;
    }
    bool FindRegionLink(const int fromObject, const int fromSurface, const int toObject, const int toSurface,
        RegionLinkView& out) const override
    {
        // The key is directional: a link stored under { 0, 1, 2, 3 } is not found from object 2,
        // surface 3 to object 0, surface 1.
        const auto found = myLinks.find({ fromObject, fromSurface, toObject, toSurface });
        if (found == myLinks.end())
            return false;
        out = found->second;
        return true;
    }

    std::map<std::string, int> myObjects;
    float myHeightFactor = 1.0f;
    // Not owned: the surface lists must outlive their use through this land.
    std::vector<const std::vector<SurfaceProperties>*> mySurfaces;
    std::map<std::array<int, 4>, RegionLinkView> myLinks;
    float myGroundHeight = 0.0f;
    bool myHasTriangle = true;
    Vector myNormal { 0.0f, 0.0f, 1.0f };
};

class FakeArena : public IArena {
public:
    const ILand* GetLand() const override { return myLand; }
    bool IsServerSide() const override { return myServerSide; }

    const ILand* myLand = nullptr;
    bool myServerSide = false;
};

// The tolerance holds per axis, and a failed axis does not stop the others from being checked.
inline void ExpectNear(const Vector& actual, const Vector& expected, const float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace WorldTests
