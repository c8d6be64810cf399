// Small rotation and blending helpers the widget tree shares.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

namespace Ui {

// Rotates v by the inverse of the unit quaternion q; the identity leaves v exactly as it is.
inline Vector& RotateByInverse(Vector& v, const Quaternion& q)
{
    if (q == Quaternion::IDENTITY)
        return v;
    return v.RotateByQuaternion(Quaternion(q.w, -q.x, -q.y, -q.z));
}

// The blends of gliding values: linear for positions, spherical for orientations.
inline Vector BlendVector(const Vector& from, const Vector& to, const float t) { return Vector().Lerp(from, to, t); }

inline Quaternion BlendQuaternion(const Quaternion& from, const Quaternion& to, const float t)
{
    return Quaternion().Slerp(from, to, t);
}

} // namespace Ui
