// The bounding sphere: containment is strict; overlaps with spheres and boxes are inclusive.
#pragma once
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/IShape.h"

#include <algorithm>

namespace Geometry {

class Sphere final : public IShape {
public:
    Vector myCentre;
    float myRadius = 0.0f;

    // Centre at the origin, radius 0.
    Sphere() = default;
    Sphere(const Vector& centre, const float radius) : myCentre(centre), myRadius(radius) {}

    // A point on the surface is outside.
    bool Contains(const Vector& p) const override
    {
        return myRadius * myRadius > (p - myCentre).LengthSquared();
    }

    // Touching the plane does not count.
    bool IntersectsPlane(const Plane& plane) const override { return plane.Evaluate(myCentre) - myRadius < 0.0f; }

    bool IntersectsFrustum(const Frustum& frustum) const override
    {
        return frustum.AllPlanes([this](const Plane& plane) { return IntersectsPlane(plane); });
    }

    // Touching counts.
    bool IntersectsSphere(const Sphere& sphere) const override
    {
        const float reach = myRadius + sphere.myRadius;
        return reach * reach >= (myCentre - sphere.myCentre).LengthSquared();
    }

    bool IntersectsBox(const AABox& box) const override { return box.IntersectsSphere(*this); }

    // direction must be of unit length. distance holds the last root tried (untouched when the
    // line misses the sphere).
    bool IntersectsRay(const Vector& origin, const Vector& direction, float length, float& distance) const override;

    Sphere& ApplyMatrix(const Matrix4& matrix) override { return Transform(matrix); }

    // Moves the centre as a point; the radius is unchanged.
    Sphere& Transform(const Matrix4& matrix) override
    {
        myCentre.Transform(matrix);
        return *this;
    }

    Sphere& Translate(const Vector& offset) override
    {
        myCentre += offset;
        return *this;
    }

    Sphere& Scale(const float factor) override
    {
        myRadius *= factor;
        return *this;
    }

    // By the largest factor.
    Sphere& ScaleAxes(const Vector& factors) override
    {
        myRadius *= std::max({ factors.x, factors.y, factors.z });
        return *this;
    }

    Sphere& Assign(const Sphere& other)
    {
        myCentre = other.myCentre;
        myRadius = other.myRadius;
        return *this;
    }

    Sphere& Merge(const Sphere& other) { return Union(*this, other); }

    // this = centred between a and b, reaching half their distance plus the larger radius (so it
    // encloses both); safe when this is a or b.
    Sphere& Union(const Sphere& a, const Sphere& b)
    {
        const float radius = (a.myCentre - b.myCentre).Length() * 0.5f + std::max(a.myRadius, b.myRadius);
        myCentre = (a.myCentre + b.myCentre) * 0.5f;
        myRadius = radius;
        return *this;
    }
};

}
