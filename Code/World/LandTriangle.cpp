// The land triangle's normal and its containment, projection and edge operations.
#include "Code/World/LandTriangle.h"

#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"

LandTriangle::LandTriangle(const std::vector<Vector>* vertices, const uint32_t i0, const uint32_t i1, const uint32_t i2)
    : myIndices { i0, i1, i2 }, myVertices(vertices)
{
    const Vector a = GetVertex(0);
    myNormal.Cross(GetVertex(2) - a, GetVertex(1) - a);
    const float length = FastSqrt(myNormal.LengthSquared());
    if (length > 0.0f)
        myNormal = myNormal / length;
}

bool LandTriangle::IsWalkable() const
{
    return myNormal.z > 0.1f && mySurface != nullptr && mySurface->Holds(AI_TRAVERSABLE);
}

bool LandTriangle::Contains(const Vector& point) const
{
    for (int i = 0; i < 3; ++i) {
        const Vector corner = GetVertex(i);
        Vector side;
        side.Cross(myNormal, GetVertex((i + 1) % 3) - corner);
        if (side.Dot(point - corner) > 50.0f)
            return false;
    }
    return true;
}

Vector LandTriangle::ProjectAlong(const Vector& point, const Vector& direction) const
{
    const float distance = RayPlaneDistance(GetVertex(0), myNormal, point, direction);
    return point + MakeVectorOfLength(direction.x, direction.y, direction.z, distance);
}

Vector LandTriangle::ClosestEdgePoint(const Vector& point) const
{
    return ClosestPointOnTriangleEdges(GetVertex(0), GetVertex(1), GetVertex(2), point);
}
