// The box tests against spheres and rays.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Sphere.h"

#include <limits>

namespace Geometry {

namespace {

// Squared distance from c to the interval [low, high] on one axis.
float SquaredGap(const float c, const float low, const float high)
{
    if (c < low)
        return (c - low) * (c - low);
    if (c > high)
        return (c - high) * (c - high);
    return 0.0f;
}

}

bool AABox::IntersectsSphere(const Sphere& sphere) const
{
    const Vector& c = sphere.myCentre;
    const float gap = SquaredGap(c.x, myMin.x, myMax.x) + SquaredGap(c.y, myMin.y, myMax.y) + SquaredGap(c.z, myMin.z, myMax.z);
    return gap <= sphere.myRadius * sphere.myRadius;
}

bool AABox::IntersectsRay(const Vector& origin, const Vector& direction, const float length, float& distance) const
{
    // The slab test over the segment, with t in units of the whole segment.
    const Vector segment = direction * length;
    const float origins[3] = { origin.x, origin.y, origin.z };
    const float steps[3] = { segment.x, segment.y, segment.z };
    const float mins[3] = { myMin.x, myMin.y, myMin.z };
    const float maxs[3] = { myMax.x, myMax.y, myMax.z };
    float t = -std::numeric_limits<float>::max();
    float tmax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        const float e = origins[axis], s = steps[axis];
        if (s == 0.0f) {
            // Parallel to the slab, whose bounds are inclusive.
            if (e < mins[axis] || e > maxs[axis])
                return false;
            continue;
        }
        float t1 = (mins[axis] - e) / s;
        float t2 = (maxs[axis] - e) / s;
        if (t1 > t2)
            std::swap(t1, t2);
        t = std::max(t, t1);
        tmax = std::min(tmax, t2);
        if (t > tmax || tmax < 0.0f)
            return false;
    }
    distance = t * length;
    return distance < length;
}

}
