// Rotations computed from first principles in double, for checking the float code.
#pragma once
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace RotationReference {

using Vec3 = std::array<double, 3>;

inline Vec3 Unit(const Vector& axis)
{
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    return { axis.x / length, axis.y / length, axis.z / length };
}

// The axis scaled to unit length, as FromAxisAngle expects.
inline Vector UnitAxis(const Vector& axis)
{
    const Vec3 u = Unit(axis);
    return Vector(float(u[0]), float(u[1]), float(u[2]));
}

// Rodrigues: v cos t + (u x v) sin t + u (u.v)(1 - cos t), for the unit axis u.
inline Vec3 Rotate(const Vector& axis, const double angle, const Vec3& v)
{
    const Vec3 u = Unit(axis);
    const double c = std::cos(angle), s = std::sin(angle);
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const Vec3 cross = { u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0] };
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * c + cross[i] * s + u[i] * dot * (1.0 - c);
    return out;
}

// The row-vector matrix of the rotation: row i is the image of the i-th axis.
inline Matrix4 RotationMatrix(const Vector& axis, const double angle)
{
    Matrix4 m;
    for (int i = 0; i < 3; ++i) {
        Vec3 basis = { 0, 0, 0 };
        basis[i] = 1.0;
        const Vec3 row = Rotate(axis, angle, basis);
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = static_cast<float>(row[j]);
    }
    return m;
}

// (cos t/2, u sin t/2).
inline Quaternion AxisAngle(const Vector& axis, const double angle)
{
    const Vec3 u = Unit(axis);
    const double s = std::sin(angle / 2.0);
    return Quaternion(float(std::cos(angle / 2.0)), float(u[0] * s), float(u[1] * s), float(u[2] * s));
}

inline void ExpectNear(const Quaternion& actual, const Quaternion& expected, const float tolerance)
{
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, const float tolerance)
{
    const float sign = actual.Dot(expected) < 0.0f ? -1.0f : 1.0f;
    ExpectNear(Quaternion(sign * actual.w, sign * actual.x, sign * actual.y, sign * actual.z), expected, tolerance);
}

}
