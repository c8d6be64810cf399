// Octree: hand-worked flat layouts, the clip's touching and outside cases, the growing stack and
// queries against a brute-force scan.
#include "Code/World/Octree.h"

#include "Code/World/LandTriangle.h"
#include "Technology/Code/Base/Geometry/AABox.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <random>

namespace {

int32_t F(const float value)
{
    return std::bit_cast<int32_t>(value);
}

struct Land {
    std::vector<Vector> myVertices;
    std::vector<uint32_t> myIndices;

    void Add(const Vector& a, const Vector& b, const Vector& c)
    {
        for (const Vector& v : { a, b, c }) {
            myIndices.push_back(static_cast<uint32_t>(myVertices.size()));
            myVertices.push_back(v);
        }
    }

    std::vector<LandTriangle> Triangles() const
    {
        std::vector<LandTriangle> triangles;
        for (size_t i = 0; i < myIndices.size(); i += 3)
            triangles.emplace_back(&myVertices, myIndices[i], myIndices[i + 1], myIndices[i + 2]);
        return triangles;
    }
};

TEST(Octree, LayoutsOfTheEdgeCases)
{
    constexpr float BIG = 3.4028235e38f;
    Land empty;
    // No triangle: an inner root with the empty box and no child.
    const std::vector<int32_t> emptyLayout { F(BIG), F(-BIG), F(BIG), F(-BIG), F(BIG), F(-BIG), 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(BuildOctree(empty.myVertices, empty.myIndices, 1, 5), emptyLayout);

    Land one;
    one.Add({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 });
    // Split depth 0: one leaf.
    EXPECT_EQ(BuildOctree(one.myVertices, one.myIndices, 1, 0),
        (std::vector<int32_t> { F(0), F(1), F(0), F(1), F(0), F(0), 1, 0 }));

    // A triangle through the centre in z = 0 touches every octant (the upper x-y quarter at one
    // point only), so all eight children would hold it: the root stays a leaf.
    Land everywhere;
    everywhere.Add({ 0, 0, 0 }, { 4, 0, 0 }, { 0, 4, 0 });
    EXPECT_EQ(BuildOctree(everywhere.myVertices, everywhere.myIndices, 1, 5),
        (std::vector<int32_t> { F(0), F(4), F(0), F(4), F(0), F(0), 1, 0 }));

    // Triangle 0 lies in the plane x = 1 between children 0 and 1 and goes into both; triangle 1
    // sits in child 0, triangle 2 in child 7. Leaves shrink to their triangles within their octants.
    Land plane;
    plane.Add({ 1, 0.2f, 0.2f }, { 1, 0.8f, 0.2f }, { 1, 0.2f, 0.8f });
    plane.Add({ 0, 0, 0 }, { 0.5f, 0, 0 }, { 0, 0.5f, 0 });
    plane.Add({ 2, 2, 2 }, { 1.5f, 2, 2 }, { 2, 1.5f, 2 });
    const std::vector<int32_t> planeLayout {
        F(0), F(2), F(0), F(2), F(0), F(2), 0, 15, 24, 0, 0, 0, 0, 0, 32, // root
        F(0), F(1), F(0), F(0.8f), F(0), F(0.8f), 2, 0, 3, // child 0
        F(1), F(1), F(0.2f), F(0.8f), F(0.2f), F(0.8f), 1, 0, // child 1
        F(1.5f), F(2), F(1.5f), F(2), F(2), F(2), 1, 6, // child 7
    };
    EXPECT_EQ(BuildOctree(plane.myVertices, plane.myIndices, 1, 1), planeLayout);
    // Fewer references than the smallest splittable count: a leaf of all three.
    EXPECT_EQ(BuildOctree(plane.myVertices, plane.myIndices, 4, 5),
        (std::vector<int32_t> { F(0), F(2), F(0), F(2), F(0), F(2), 3, 0, 3, 6 }));
}

TEST(Octree, ClipCountsTouchingAndOutside)
{
    struct Case {
        Vector myCorners[3];
        int myAtLeast;
        int myAtMost;
    };
    const Case cases[] = {
        { { { 0.2f, 0.2f, 0.5f }, { 0.8f, 0.2f, 0.5f }, { 0.2f, 0.8f, 0.5f } }, 3, 3 }, // inside
        { { { 0.5f, 0.5f, 0.5f }, { 1.5f, 0.5f, 0.5f }, { 0.5f, 0.6f, 0.5f } }, 4, 4 }, // crosses x = 1
        { { { 1, 1, 1 }, { 2, 1, 1 }, { 1, 2, 1 } }, 3, 9 }, // touches at a corner
        { { { 1, 0.2f, 0.5f }, { 2, 0.2f, 0.5f }, { 1, 0.8f, 0.5f } }, 3, 9 }, // touches along an edge
        { { { -3, 0, 0 }, { -1, 0, 0 }, { -2, 1, 0 } }, 0, 0 }, // outside x >= 0
        { { { 0, 0, 2 }, { 1, 0, 2 }, { 0, 1, 3 } }, 0, 0 }, // outside z <= 1
    };
    for (const Case& c : cases) {
        const int count = ClipTriangleToBox(c.myCorners, 0, 1, 0, 1, 0, 1);
        EXPECT_GE(count, c.myAtLeast) << c.myCorners[0].x << " " << c.myCorners[0].z;
        EXPECT_LE(count, c.myAtMost) << c.myCorners[0].x << " " << c.myCorners[0].z;
    }
}

TEST(Octree, StackGrowsToTheNeededIndexPlusOneHundred)
{
    Octree octree;
    EXPECT_EQ(octree.GetStackCapacity(), 100);
    octree.SetStackEntry(99, 1);
    EXPECT_EQ(octree.GetStackCapacity(), 100);

    // Fifteen inner levels, each with seven childless nodes before the next level in slot 7, so
    // level k pushes stack entries 7k to 7k + 7; the first past the end is entry 100.
    std::vector<int32_t> data;
    const auto box = [&data] {
        for (const float v : { -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f })
            data.push_back(F(v));
    };
    const std::function<void(int)> level = [&](const int left) {
        const auto at = static_cast<int32_t>(data.size());
        box();
        if (left == 0) {
            data.insert(data.end(), { 1, 0 });
            return;
        }
        data.push_back(0);
        data.resize(data.size() + 8, 0);
        for (int slot = 0; slot < 8; ++slot) {
            data[at + 7 + slot] = static_cast<int32_t>(data.size());
            if (slot < 7) {
                box();
                data.resize(data.size() + 9, 0);
            } else {
                level(left - 1);
            }
        }
    };
    level(15);
    octree.SetData(data);
    Land land;
    land.Add({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 });
    const std::vector<LandTriangle> triangles = land.Triangles();
    const auto found = octree.Query(Geometry::AABox({ 0, 0, 0 }, { 0.1f, 0.1f, 0.1f }), triangles);
    EXPECT_EQ(octree.GetStackCapacity(), 200);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(*found.begin(), &triangles[0]);
}

// The leaves of the layout whose boxes touch the query box, by walking every node.
std::set<const LandTriangle*> ScanLeaves(const std::vector<int32_t>& data, const int32_t offset,
    const Geometry::AABox& query, const std::vector<LandTriangle>& triangles)
{
    std::set<const LandTriangle*> found;
    const auto at = [&](const int k) { return std::bit_cast<float>(data[offset + k]); };
    const Geometry::AABox box({ at(0), at(2), at(4) }, { at(1), at(3), at(5) });
    const int32_t count = data[offset + 6];
    for (int k = 0; k < count; ++k)
        if (query.IntersectsBox(box))
            found.insert(&triangles[data[offset + 7 + k] / 3]);
    for (int slot = 0; count == 0 && slot < 8; ++slot)
        if (data[offset + 7 + slot] > 0)
            found.merge(ScanLeaves(data, data[offset + 7 + slot], query, triangles));
    return found;
}

TEST(Octree, QueriesEqualABruteForceScan)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    std::uniform_real_distribution<float> offset(-6.0f, 6.0f);
    Land land;
    for (int t = 0; t < 300; ++t) {
        const Vector a(coordinate(random), coordinate(random), coordinate(random) * 0.2f);
        land.Add(a, a + Vector(offset(random), offset(random), offset(random)),
            a + Vector(offset(random), offset(random), offset(random)));
    }
    const std::vector<LandTriangle> triangles = land.Triangles();
    Octree octree;
    octree.SetData(BuildOctree(land.myVertices, land.myIndices, 4, 5));
    for (int q = 0; q < 200; ++q) {
        const Vector low(coordinate(random), coordinate(random), coordinate(random) * 0.2f);
        const Geometry::AABox query(low, low + Vector(offset(random) + 6.0f, offset(random) + 6.0f, 30.0f));
        const auto found = octree.Query(query, triangles);
        // In triangle order, each once.
        const std::set<const LandTriangle*> scanned = ScanLeaves(octree.GetData(), 0, query, triangles);
        EXPECT_EQ(found, LandTriangleList(scanned.begin(), scanned.end()));
        // Every triangle that reaches into the query box is among them.
        for (size_t t = 0; t < triangles.size(); ++t) {
            const Vector corners[3] = { triangles[t].GetVertex(0), triangles[t].GetVertex(1), triangles[t].GetVertex(2) };
            if (ClipTriangleToBox(corners, query.myMin.x, query.myMax.x, query.myMin.y, query.myMax.y, query.myMin.z,
                    query.myMax.z) > 2) {
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), &triangles[t])) << "query " << q << " triangle " << t;
            }
        }
    }
}

} // namespace
