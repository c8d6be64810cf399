// The interface of every bounding shape: containment, overlap, ray tests and moves.
#pragma once
#include "Technology/Code/Base/Geometry/Frustum.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Plane.h"
#include "Technology/Code/Base/Geometry/Vector.h"

namespace Geometry {

class AABox;
class Sphere;

class IShape {
public:
    virtual ~IShape() = default;

    virtual bool Contains(const Vector& point) const = 0;
    // True when some of the shape lies inside (on the negative side of) the plane.
    virtual bool IntersectsPlane(const Plane& plane) const = 0;
    virtual bool IntersectsFrustum(const Frustum& frustum) const = 0;
    virtual bool IntersectsSphere(const Sphere& sphere) const = 0;
    virtual bool IntersectsBox(const AABox& box) const = 0;
    // The segment from origin to origin + direction * length; on a hit, distance is where along
    // it the shape is entered.
    virtual bool IntersectsRay(const Vector& origin, const Vector& direction, float length, float& distance) const = 0;
    virtual IShape& ApplyMatrix(const Matrix4& matrix) = 0;
    virtual IShape& Transform(const Matrix4& matrix) = 0;
    virtual IShape& Translate(const Vector& offset) = 0;
    virtual IShape& Scale(float factor) = 0;
    virtual IShape& ScaleAxes(const Vector& factors) = 0;

    virtual bool TestRay(const Vector& origin, const Vector& direction, const float length, float& distance) const
    {
        return IntersectsRay(origin, direction, length, distance);
    }
    virtual bool TestPlane(const Plane& plane) const { return IntersectsPlane(plane); }
    virtual bool TestFrustum(const Frustum& frustum) const { return IntersectsFrustum(frustum); }
    virtual bool TestSphere(const Sphere& sphere) const { return IntersectsSphere(sphere); }
    virtual bool TestBox(const AABox& box) const { return IntersectsBox(box); }

protected:
    // Shapes are values embedded in their owners; copies go through the concrete shapes.
    IShape() = default;
    IShape(const IShape&) = default;
    IShape& operator=(const IShape&) = default;
};

}
