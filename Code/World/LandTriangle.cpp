// The land triangle's normal and its containment, projection and edge operations.
#include "Code/World/LandTriangle.h"

#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"

#include <algorithm>
#include <cmath>

// Computes once, from the corners, what later queries reuse: normal, edge directions, lengths and
// outward vectors, and the bounding box. The corners are copied, so a later change to the vertex
// array would not reach them. The cross product takes the third corner before the second, which
// fixes the side the triangle faces. A zero-length normal is left undivided, and callers can
// recognise a flat triangle by it.
LandTriangle::LandTriangle(const std::vector<Vector>* vertices, const uint32_t i0, const uint32_t i1, const uint32_t i2)
    : myIndices { i0, i1, i2 }, myCorners { (*vertices)[i0], (*vertices)[i1], (*vertices)[i2] }
{
    const Vector a = GetVertex(0);
    myNormal.Cross(GetVertex(2) - a, GetVertex(1) - a);
    const float length = FastSqrt(myNormal.LengthSquared());
    if (length > 0.0f)
        myNormal = myNormal / length;
    myUnitNormal = GameMathsDetail::Normalised(myNormal);
    for (int k = 0; k < 3; ++k) {
        const Vector& from = myCorners[k];
        const Vector& to = myCorners[(k + 1) % 3];
        myEdgeDirections[k] = GameMathsDetail::Normalised(to - from);
        myEdgeLengths[k] = Distance(from, to);
        myEdgeOutwards[k].Cross(myNormal, to - from);
    }
    const Vector& a0 = myCorners[0];
    const Vector& b = myCorners[1];
    const Vector& c = myCorners[2];
    myLow = Vector(std::min({ a0.x, b.x, c.x }), std::min({ a0.y, b.y, c.y }), std::min({ a0.z, b.z, c.z }));
    myHigh = Vector(std::max({ a0.x, b.x, c.x }), std::max({ a0.y, b.y, c.y }), std::max({ a0.z, b.z, c.z }));
}

float LandTriangle::PlaneDistance(const Vector& position) const
{
    // Normalising the reversed normal gives the reversed unit normal, bit for bit.
    return RayPlaneDistanceUnit(myCorners[0], myUnitNormal, position, -myUnitNormal);
}

// A cheap early rejection that compares squared lengths. For a flat triangle spanning 0 to 10 in x
// and y, the point (13, 0, 0) has a gap of 3; with m of 2 the reach is about 2.02, so the answer
// is true.
bool LandTriangle::BoxFartherThan(const Vector& position, const float m) const
{
    const auto gap = [](const float p, const float low, const float high) { return std::max({ low - p, p - high, 0.0f }); };
    const Vector outside(gap(position.x, myLow.x, myHigh.x), gap(position.y, myLow.y, myHigh.y),
        gap(position.z, myLow.z, myHigh.z));
    const float extent = std::max({ myHigh.x - myLow.x, myHigh.y - myLow.y, myHigh.z - myLow.z });
    // Room for the rounding of far-out coordinates as well.
    const float size = std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z);
    const float reach = m * 1.001f + extent * 0.001f + size * 0.00001f + 0.01f;
    // The sign test is needed because squaring would hide a negative reach.
    return m >= 0.0f && outside.LengthSquared() > reach * reach;
}

bool LandTriangle::IsWalkable() const
{
    return myNormal.z > 0.1f && mySurface != nullptr && mySurface->Holds(AI_TRAVERSABLE);
}

// Outward vectors are as long as their edges, so the tolerance in distance shrinks with edge
// length: 0.5 units for an edge of 100. They are also perpendicular to the normal, so height above
// the plane does not matter.
bool LandTriangle::Contains(const Vector& point) const
{
    for (int i = 0; i < 3; ++i)
        if (myEdgeOutwards[i].Dot(point - myCorners[i]) > 50.0f)
            return false;
    return true;
}

Vector LandTriangle::ProjectAlong(const Vector& point, const Vector& direction) const
{
    // The direction may have any length; it is made a unit vector so that the plane distance can
    // scale it directly.
    const Vector unit = GameMathsDetail::Normalised(direction);
    return point + unit * RayPlaneDistanceUnit(myCorners[0], myUnitNormal, point, unit);
}

Vector LandTriangle::ClosestEdgePoint(const Vector& point) const
{
    const auto along = [&](const int k) {
        return ClosestPointAlong(myCorners[k], myCorners[(k + 1) % 3], myEdgeDirections[k], myEdgeLengths[k], point);
    };
    return NearestOfEdgePoints(along(0), along(1), along(2), point);
}
