// Stand-ins for the arena and its land in the world's tests, and the comparison of vectors.
#pragma once
#include "Code/World/ArenaServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace WorldTests {

// A land of named objects over a flat or tilted floor at one height, or over nothing.
class FakeLand : public ILand {
public:
    float GroundHeight(const Vector&, float) const override { return myGroundHeight; }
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

    std::map<std::string, int> myObjects;
    float myHeightFactor = 1.0f;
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

inline void ExpectNear(const Vector& actual, const Vector& expected, const float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace WorldTests
