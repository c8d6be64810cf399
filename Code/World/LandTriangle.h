// One triangle of the land: corner indices into the land's vertex array, its normal and flags.
#pragma once
#include "Code/World/SurfaceProperties.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

class LandTriangle {
public:
    // A degenerate triangle keeps the zero normal.
    LandTriangle(const std::vector<Vector>* vertices, uint32_t i0, uint32_t i1, uint32_t i2);

    Vector GetVertex(int i) const { return (*myVertices)[myIndices[i]]; }
    Vector GetNormal() const { return myNormal; }
    uint32_t GetIndex(int i) const { return myIndices[i]; }
    // Steep or untraversable triangles are left to the physics.
    bool IsWalkable() const;
    // Tolerant by a fixed 50.0 on the edge products, so points just outside an edge count.
    bool Contains(const Vector& point) const;
    // Where the line through point along direction meets the triangle's plane.
    Vector ProjectAlong(const Vector& point, const Vector& direction) const;
    Vector ClosestEdgePoint(const Vector& point) const;

    SurfaceProperties* mySurface = nullptr;
    bool myNonPhysical = false;
    bool myInvisible = false;
    bool myRouteMarked = false;
    Vector myConnectionDir;

private:
    uint32_t myIndices[3];
    Vector myNormal;
    const std::vector<Vector>* myVertices;
};
