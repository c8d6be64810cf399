// The rotation quaternion of every orientation, stored w, x, y, z.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

class Matrix4;

class Quaternion {
public:
    static const Quaternion IDENTITY;

    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(const float qw, const float qx, const float qy, const float qz) : w(qw), x(qx), y(qy), z(qz) {}

    // Angles in radians: about x, then about y, then about z.
    Quaternion& FromEuler(const Vector& angles)
    {
        SetEuler(angles.x, angles.y, angles.z);
        return *this;
    }

    // Angle in radians; an axis that is not of unit length still gives a unit quaternion.
    Quaternion& FromAxisAngle(const Vector& axis, const float angle)
    {
        SetAxisAngle(axis, angle);
        return *this;
    }

    // From the rotation in the upper 3x3 of m (rows of unit length).
    Quaternion& FromMatrix(const Matrix4& m)
    {
        SetFromMatrix(m);
        return *this;
    }

    void SetEuler(float angleX, float angleY, float angleZ);
    void SetAxisAngle(const Vector& axis, float angle);
    void SetFromMatrix(const Matrix4& m);

    // this = the rotation by a, then by b (the Hamilton product b a); safe when this is a or b.
    Quaternion& Multiply(const Quaternion& a, const Quaternion& b)
    {
        const float rw = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
        const float rx = a.w * b.x + a.x * b.w + a.z * b.y - a.y * b.z;
        const float ry = a.w * b.y + a.y * b.w + a.x * b.z - a.z * b.x;
        const float rz = a.w * b.z + a.z * b.w + a.y * b.x - a.x * b.y;
        w = rw;
        x = rx;
        y = ry;
        z = rz;
        return *this;
    }

    // this = the spherical interpolation from a (t = 0) to b (t = 1) on the shorter arc, not
    // renormalised; nearly equal quaternions are interpolated linearly. Safe when this is a or b.
    Quaternion& Slerp(const Quaternion& a, const Quaternion& b, float t);

    float Dot(const Quaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }

private:
    // Divides by the table-root length unless the squared length or the length is 0.
    void Normalise();
};

inline constexpr Quaternion Quaternion::IDENTITY { 1.0f, 0.0f, 0.0f, 0.0f };

// Exact, component by component.
inline bool operator==(const Quaternion& a, const Quaternion& b)
{
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

inline Vector& Vector::RotateByQuaternion(const Quaternion& q)
{
    // v' = (2w^2 - 1) v + 2 (u.v) u + 2w (u x v), with u the vector part of q.
    const Vector u(q.x, q.y, q.z);
    const Vector v = *this;
    Vector uCrossV;
    uCrossV.Cross(u, v);
    const float along = 2.0f * u.Dot(v);
    const float scale = 2.0f * q.w * q.w - 1.0f;
    const float across = 2.0f * q.w;
    return Set(scale * v.x + along * u.x + across * uCrossV.x, scale * v.y + along * u.y + across * uCrossV.y,
        scale * v.z + along * u.z + across * uCrossV.z);
}
