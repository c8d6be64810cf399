// The sphere's ray test.
#include "Technology/Code/Base/Geometry/Sphere.h"

namespace Geometry {

// Solves the quadratic for a unit direction, nearer root first. From (0, 0, -3) along +z, a unit
// sphere at the origin gives 2, then 4.
bool Sphere::IntersectsRay(const Vector& origin, const Vector& direction, const float length, float& distance) const
{
    const Vector m = origin - myCentre;
    const float b = 2.0f * direction.Dot(m);
    const float disc = b * b - 4.0f * (m.LengthSquared() - myRadius * myRadius);
    if (disc < 0.0f)
        return false;
    const float q = FastSqrt(disc);
    distance = (-b - q) / 2.0f;
    if (distance >= 0.0f && distance <= length)
        return true;
    // An origin inside the sphere has a negative nearer root, so the exit point counts.
    distance = (q - b) / 2.0f;
    return distance >= 0.0f && distance <= length;
}

}
