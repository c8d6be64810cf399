// One triangle of the land: corner indices into the land's vertex array, its normal and flags,
// with the corners and what the physics asks of every nearby triangle kept from the start (the
// land's vertices never move once its triangles exist).
#pragma once
#include "Code/World/SurfaceProperties.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

class LandTriangle {
public:
    // A degenerate triangle keeps the zero normal.
    LandTriangle(const std::vector<Vector>* vertices, uint32_t i0, uint32_t i1, uint32_t i2);

    Vector GetVertex(int i) const { return myCorners[i]; }
    Vector GetNormal() const { return myNormal; }
    // The normal normalised once more, as every ray distance to the plane does it.
    const Vector& GetUnitNormal() const { return myUnitNormal; }
    // RayPlaneDistance from position along the reversed normal: its height above the plane.
    float PlaneDistance(const Vector& position) const;
    uint32_t GetIndex(int i) const { return myIndices[i]; }
    // Steep or untraversable triangles are left to the physics.
    bool IsWalkable() const;
    // Tolerant by a fixed 50.0 on the edge products, so points just outside an edge count.
    bool Contains(const Vector& point) const;
    // Where the line through point along direction meets the triangle's plane.
    Vector ProjectAlong(const Vector& point, const Vector& direction) const;
    Vector ClosestEdgePoint(const Vector& point) const;
    // Every point of the box round the corners is farther from position than m, by more than the
    // table square root can err in ClosestEdgePoint and Distance (a relative 1.6e-5); false for a
    // negative m.
    bool BoxFartherThan(const Vector& position, float m) const;

    SurfaceProperties* mySurface = nullptr;
    bool myNonPhysical = false;
    bool myInvisible = false;
    bool myRouteMarked = false;
    Vector myConnectionDir;

private:
    uint32_t myIndices[3];
    Vector myNormal;
    Vector myCorners[3];
    Vector myUnitNormal;
    // Edge k runs from corner k to the next: its unit direction and length as ClosestPointOnSegment
    // finds them, and the normal crossed with it, which points out of the triangle.
    Vector myEdgeDirections[3];
    float myEdgeLengths[3];
    Vector myEdgeOutwards[3];
    Vector myLow;
    Vector myHigh;
};
