// Planes from three points or from a point and a normal.
#include "Technology/Code/Base/Geometry/Plane.h"

void Plane::Set(const Vector& p0, const Vector& p1, const Vector& p2, const bool normalise)
{
    Vector n;
    n.Cross(p1 - p0, p2 - p0);
    if (normalise)
        n.Normalise();
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(p0);
}

void Plane::Set(const Vector& point, const float nx, const float ny, const float nz, const bool normalise)
{
    Vector n(nx, ny, nz);
    n.Normalise();
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(point);
    if (normalise) {
        // The table root of a unit normal is not exactly 1: this second pass is kept as it is.
        const float length = Normal().Length();
        if (length > 0.0f) {
            a /= length;
            b /= length;
            c /= length;
            d /= length;
        }
    }
}
