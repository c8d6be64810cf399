// Building the frustum planes from the eye, the orientation and the field of view.
#include "Technology/Code/Base/Geometry/Frustum.h"

#include <cmath>

void Frustum::Set(const Vector& eye, const Quaternion& orientation, const float fovX, const float fovY,
    const float nearDistance, const float farDistance, const bool normalise)
{
    myEye = eye;
    myOrientation = orientation;

    const float tx = std::tan(fovX / 2.0f) * nearDistance;
    const float ty = std::tan(fovY / 2.0f) * nearDistance;
    Vector corners[4] = {
        { tx, ty, nearDistance }, { tx, -ty, nearDistance }, { -tx, -ty, nearDistance }, { -tx, ty, nearDistance }
    };
    for (Vector& corner : corners)
        corner.RotateByQuaternion(orientation) += eye;

    // In view space this normal points back toward the eye.
    Vector nearNormal;
    nearNormal.Cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (normalise)
        nearNormal.Normalise();
    myNear = Plane(nearNormal.x, nearNormal.y, nearNormal.z, -nearNormal.Dot(corners[0]));

    Vector axis(0.0f, 0.0f, 1.0f);
    axis.RotateByQuaternion(orientation);
    myFar.Set(eye + axis * farDistance, axis.x, axis.y, axis.z, normalise);

    mySides.resize(4);
    for (int i = 0; i < 4; ++i)
        mySides[i].Set(eye, corners[i], corners[(i + 1) % 4], normalise);
}
