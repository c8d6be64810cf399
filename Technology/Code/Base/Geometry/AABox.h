// The axis-aligned box: min included, max excluded for containment; overlaps are inclusive.
#pragma once
#include "Technology/Code/Base/Geometry/IShape.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

class AABox final : public IShape {
public:
    Vector myMin;
    Vector myMax;

    // Both corners at the origin.
    AABox() = default;
    AABox(const Vector& min, const Vector& max) : myMin(min), myMax(max) {}

    Vector Centre() const { return myMin + (myMax - myMin) * 0.5f; }
    Vector HalfSize() const { return (myMax - myMin) * 0.5f; }

    bool Contains(const Vector& p) const override
    {
        return myMin.x <= p.x && p.x < myMax.x && myMin.y <= p.y && p.y < myMax.y && myMin.z <= p.z && p.z < myMax.z;
    }

    // The corner furthest against the normal decides; touching the plane counts.
    bool IntersectsPlane(const Plane& plane) const override
    {
        const Vector corner(plane.a > 0.0f ? myMin.x : myMax.x, plane.b > 0.0f ? myMin.y : myMax.y,
            plane.c > 0.0f ? myMin.z : myMax.z);
        return plane.Evaluate(corner) <= 0.0f;
    }

    bool IntersectsFrustum(const Frustum& frustum) const override
    {
        return frustum.AllPlanes([this](const Plane& plane) { return IntersectsPlane(plane); });
    }

    // Touching counts.
    bool IntersectsSphere(const Sphere& sphere) const override;

    // Touching counts: on every axis the centres are at most the sum of the half-sizes apart.
    bool IntersectsBox(const AABox& box) const override
    {
        const Vector centres = Centre() - box.Centre();
        const Vector reach = HalfSize() + box.HalfSize();
        return std::fabs(centres.x) <= reach.x && std::fabs(centres.y) <= reach.y && std::fabs(centres.z) <= reach.z;
    }

    // A ray that ends exactly on the surface misses; from inside, the distance is negative.
    bool IntersectsRay(const Vector& origin, const Vector& direction, float length, float& distance) const override;

    AABox& ApplyMatrix(const Matrix4& matrix) override { return Transform(matrix); }

    // Moves by the translation row only: rotation and scale are ignored.
    AABox& Transform(const Matrix4& matrix) override
    {
        return Translate(Vector(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
    }

    AABox& Translate(const Vector& offset) override
    {
        myMin += offset;
        myMax += offset;
        return *this;
    }

    // About the centre.
    AABox& Scale(const float factor) override
    {
        const Vector centre = Centre();
        ScalePointAboutUniform(myMin, centre, factor);
        ScalePointAboutUniform(myMax, centre, factor);
        return *this;
    }

    // About the centre, per axis.
    AABox& ScaleAxes(const Vector& factors) override
    {
        const Vector centre = Centre();
        ScalePointAbout(myMin, centre, factors);
        ScalePointAbout(myMax, centre, factors);
        return *this;
    }

    AABox& Assign(const AABox& other)
    {
        myMin = other.myMin;
        myMax = other.myMax;
        return *this;
    }

    AABox& Merge(const AABox& other) { return Union(*this, other); }

    // this = the box enclosing a and b; safe when this is a or b.
    AABox& Union(const AABox& a, const AABox& b)
    {
        myMin.Set(std::min(a.myMin.x, b.myMin.x), std::min(a.myMin.y, b.myMin.y), std::min(a.myMin.z, b.myMin.z));
        myMax.Set(std::max(a.myMax.x, b.myMax.x), std::max(a.myMax.y, b.myMax.y), std::max(a.myMax.z, b.myMax.z));
        return *this;
    }
};

}
