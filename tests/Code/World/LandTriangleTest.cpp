// A land triangle's kept corners, unit normal and edges answer bit for bit as the general maths
// over its vertices does, and its box test only ever rules out triangles that are out of reach.
#include "Code/World/GameMaths.h"
#include "Code/World/LandTriangle.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace {

void ExpectSameBits(const Vector& kept, const Vector& general)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(kept.x), std::bit_cast<uint32_t>(general.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(kept.y), std::bit_cast<uint32_t>(general.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(kept.z), std::bit_cast<uint32_t>(general.z));
}

// The containment test spelled out: the point is no more than 50 out past any edge, measured by
// the normal crossed with the edge.
bool ContainsByDefinition(const LandTriangle& triangle, const Vector& point)
{
    for (int i = 0; i < 3; ++i) {
        const Vector corner = triangle.GetVertex(i);
        Vector side;
        side.Cross(triangle.GetNormal(), triangle.GetVertex((i + 1) % 3) - corner);
        if (side.Dot(point - corner) > 50.0f)
            return false;
    }
    return true;
}

// Random triangles of every size round a random place, with a repeated corner and three in a
// line among them.
std::vector<Vector> Corners(std::mt19937& random)
{
    std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
    std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.01f, 400.0f);
    std::vector<Vector> corners;
    for (int t = 0; t < 400; ++t) {
        const Vector a(place(random), place(random), place(random) * 0.1f);
        const float s = size(random);
        const Vector b = a + Vector(offset(random), offset(random), offset(random)) * s;
        Vector c = a + Vector(offset(random), offset(random), offset(random)) * s;
        if (t % 50 == 1)
            c = a;
        if (t % 50 == 2)
            c = a + (b - a) * 2.0f;
        corners.insert(corners.end(), { a, b, c });
    }
    return corners;
}

TEST(LandTriangle, KeptValuesAnswerAsTheGeneralMaths)
{
    std::mt19937 random(11);
    const std::vector<Vector> corners = Corners(random);
    std::uniform_real_distribution<float> near(-300.0f, 300.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (uint32_t t = 0; t < corners.size(); t += 3) {
        const LandTriangle triangle(&corners, t, t + 1, t + 2);
        const Vector n = triangle.GetNormal();
        for (int k = 0; k < 3; ++k)
            ExpectSameBits(triangle.GetVertex(k), corners[t + k]);
        for (int q = 0; q < 20; ++q) {
            const Vector p = corners[t] + Vector(near(random), near(random), near(random));
            const Vector direction = q % 4 == 0 ? Vector(0.0f, 0.0f, q % 8 == 0 ? 1.0f : -1.0f)
                                                : Vector(unit(random), unit(random), unit(random));
            const float plane = RayPlaneDistance(corners[t], n, p, -n);
            EXPECT_EQ(std::bit_cast<uint32_t>(triangle.PlaneDistance(p)), std::bit_cast<uint32_t>(plane));
            const float along = RayPlaneDistance(corners[t], n, p, direction);
            ExpectSameBits(triangle.ProjectAlong(p, direction),
                p + MakeVectorOfLength(direction.x, direction.y, direction.z, along));
            ExpectSameBits(triangle.ClosestEdgePoint(p),
                ClosestPointOnTriangleEdges(corners[t], corners[t + 1], corners[t + 2], p));
            const Vector onPlane = p - n * plane;
            EXPECT_EQ(triangle.Contains(onPlane), ContainsByDefinition(triangle, onPlane));
            EXPECT_EQ(triangle.Contains(p), ContainsByDefinition(triangle, p));
        }
    }
}

TEST(LandTriangle, TheBoxRulesOutOnlyEdgesOutOfReach)
{
    std::mt19937 random(12);
    const std::vector<Vector> corners = Corners(random);
    std::uniform_real_distribution<float> near(-500.0f, 500.0f);
    std::uniform_real_distribution<float> reach(0.0f, 200.0f);
    int ruledOut = 0;
    for (uint32_t t = 0; t < corners.size(); t += 3) {
        const LandTriangle triangle(&corners, t, t + 1, t + 2);
        for (int q = 0; q < 50; ++q) {
            const Vector p = corners[t] + Vector(near(random), near(random), near(random));
            const float m = reach(random);
            if (!triangle.BoxFartherThan(p, m))
                continue;
            ++ruledOut;
            const Vector onPlane = p - triangle.GetNormal() * triangle.PlaneDistance(p);
            EXPECT_GT(Distance(triangle.ClosestEdgePoint(onPlane), p), m) << "triangle " << t / 3 << " query " << q;
        }
        // A corner is in its own box, and nothing is within a negative reach.
        EXPECT_FALSE(triangle.BoxFartherThan(corners[t], 0.0f));
        EXPECT_FALSE(triangle.BoxFartherThan(corners[t] + Vector(1e4f, 0.0f, 0.0f), -1.0f));
        // Far beyond the reach and the corners' spread, the box rules it out.
        EXPECT_TRUE(triangle.BoxFartherThan(corners[t] + Vector(0.0f, 3000.0f, 0.0f), 100.0f));
    }
    EXPECT_GT(ruledOut, 0);
}

} // namespace
