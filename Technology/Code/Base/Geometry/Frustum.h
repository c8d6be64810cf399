// The view frustum: the eye, its orientation and six outward planes.
#pragma once
#include "Technology/Code/Base/Geometry/Plane.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <vector>

class Frustum {
public:
    Vector myEye;
    Quaternion myOrientation;
    Plane myNear;
    Plane myFar;
    // Right, bottom, left and top, as built by Set; always four.
    std::vector<Plane> mySides;

    // Eye at the origin, identity orientation, every plane zero.
    Frustum() : mySides(4) {}

    // The view looks along +z of the orientation, with the full field-of-view angles fovX and
    // fovY (radians) and the near and far distances; normalise makes the plane normals unit length.
    void Set(const Vector& eye, const Quaternion& orientation, float fovX, float fovY, float nearDistance,
        float farDistance, bool normalise);

    // True when test(plane) holds for every side plane in order, then the near plane, then the far
    // plane; the first failure answers false.
    template <class PlaneTest>
    bool AllPlanes(const PlaneTest& test) const
    {
        for (const Plane& side : mySides)
            if (!test(side))
                return false;
        return test(myNear) && test(myFar);
    }
};
