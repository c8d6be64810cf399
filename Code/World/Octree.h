// The land's triangle octree: built once per level, flattened into one int array, walked with a reused stack.
#pragma once
#include "Technology/Code/Base/Geometry/IShape.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

class LandTriangle;

// Triangles in the order of the land's array, each once.
using LandTriangleList = std::vector<const LandTriangle*>;

// Node layout in the array: six box floats (as bit patterns: min x, max x, min y, max y, min z,
// max z), the count, then a leaf's count triangle references (three times the triangle number)
// or an inner node's eight child offsets (0 for none). The root is at 0.
constexpr int OCTREE_COUNT_ENTRY = 6;
constexpr int OCTREE_LEAF_HEADER = 7;
constexpr int OCTREE_INNER_SIZE = 15;
constexpr int OCTREE_INITIAL_STACK = 100;

// Indices are 32-bit so that no land is too big for its references; every three name one triangle.
std::vector<int32_t> BuildOctree(const std::vector<Vector>& vertices, const std::vector<uint32_t>& indices,
    int minCount, int maxDepth);

// The corner count of the triangle clipped against the closed box; callers read more than 2 as
// overlapping, so a triangle that only touches the box counts.
int ClipTriangleToBox(const Vector triangle[3], float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

class Octree {
public:
    Octree();

    void SetData(std::vector<int32_t> data) { myData = std::move(data); }
    const std::vector<int32_t>& GetData() const { return myData; }
    bool HasData() const { return !myData.empty(); }

    // Every triangle referenced by a leaf whose box the shape overlaps. Not re-entrant: the stack
    // and the triangles' marks are shared.
    LandTriangleList Query(const Geometry::IShape& shape, const std::vector<LandTriangle>& triangles);

    // Grows the stack to index + 100 entries when index is past its end.
    void SetStackEntry(int index, int32_t value);
    int GetStackCapacity() const { return static_cast<int>(myStack.size()); }

private:
    std::vector<int32_t> myData;
    std::vector<int32_t> myStack;
    std::vector<uint64_t> myMarks;
};
