// A plane a x + b y + c z + d = 0 whose normal (a, b, c) points to the outside.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

class Plane {
public:
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const float pa, const float pb, const float pc, const float pd) : a(pa), b(pb), c(pc), d(pd) {}

    // Through p0 with the normal (p1 - p0) x (p2 - p0), of unit length when normalise is set
    // (a degenerate normal stays as it is).
    void Set(const Vector& p0, const Vector& p1, const Vector& p2, bool normalise);
    // Through point with the normal (nx, ny, nz) made unit length; with normalise the whole
    // plane is divided by the length of that normal once more. The normal must not be zero.
    void Set(const Vector& point, float nx, float ny, float nz, bool normalise);

    Vector Normal() const { return Vector(a, b, c); }

    // a x + b y + c z + d: above 0 outside, 0 on the plane.
    float Evaluate(const Vector& p) const { return a * p.x + b * p.y + c * p.z + d; }
};
