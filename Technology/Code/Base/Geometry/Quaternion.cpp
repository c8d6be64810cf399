// Quaternions from Euler angles, axis and angle, and matrices; spherical interpolation.
#include "Technology/Code/Base/Geometry/Quaternion.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"

#include <bit>
#include <cmath>

void Quaternion::Normalise()
{
    // A zero quaternion stays zero. The length is tested again because it comes from FastSqrt, and
    // a 0 there would still divide by zero.
    const float squared = w * w + x * x + y * y + z * z;
    if (std::bit_cast<uint32_t>(squared) == 0)
        return;
    const float length = FastSqrt(squared);
    if (length == 0.0f)
        return;
    w /= length;
    x /= length;
    y /= length;
    z /= length;
}

void Quaternion::SetEuler(const float angleX, const float angleY, const float angleZ)
{
    // Quaternions carry half angles. A turn of pi/2 about x alone leaves cy = cz = 1 and sy = sz =
    // 0, so w and x both become about 0.707.
    const float cx = std::cos(angleX / 2.0f), sx = std::sin(angleX / 2.0f);
    const float cy = std::cos(angleY / 2.0f), sy = std::sin(angleY / 2.0f);
    const float cz = std::cos(angleZ / 2.0f), sz = std::sin(angleZ / 2.0f);
    w = cx * cy * cz + sx * sy * sz;
    x = sx * cy * cz - cx * sy * sz;
    y = cx * sy * cz + sx * cy * sz;
    z = cx * cy * sz - sx * sy * cz;
    Normalise();
}

void Quaternion::SetAxisAngle(const Vector& axis, const float angle)
{
    // Normalising repairs the length but not the angle: an axis of length 2 with a turn of 90
    // degrees ends up as a turn of about 127. A zero axis leaves only w, which is no rotation.
    const float s = std::sin(angle / 2.0f);
    w = std::cos(angle / 2.0f);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    Normalise();
}

void Quaternion::SetFromMatrix(const Matrix4& matrix)
{
    const auto& m = matrix.m;
    // For a rotation matrix t is 4w^2, so s is 2w and k is 1/(4w). When w is close to 0 that
    // division loses precision, and the largest of x, y and z is used as the divisor instead.
    const float t = m[1][1] + m[2][2] + m[0][0] + 1.0f;
    if (t > 0.001f) {
        const float s = FastSqrt(t);
        const float k = 0.5f / s;
        w = 0.25f / k;
        x = (m[1][2] - m[2][1]) * k;
        y = (m[2][0] - m[0][2]) * k;
        z = (m[0][1] - m[1][0]) * k;
        return;
    }
    // The largest diagonal element; ties go to the earlier one.
    int largest = 0;
    if (m[1][1] > m[0][0])
        largest = 1;
    if (m[2][2] > m[largest][largest])
        largest = 2;
    if (largest == 0) {
        // Here s is 2x. A half turn about x has the diagonal (1, -1, -1): t is 0, s is 2, x is 1
        // and the rest are 0.
        const float s = FastSqrt(m[0][0] - (m[1][1] + m[2][2]) + 1.0f);
        const float k = 0.5f / s;
        x = s / 2.0f;
        y = (m[1][0] + m[0][1]) * k;
        z = (m[2][0] + m[0][2]) * k;
        w = (m[1][2] - m[2][1]) * k;
    } else if (largest == 1) {
        const float s = FastSqrt(m[1][1] - (m[2][2] + m[0][0]) + 1.0f);
        const float k = 0.5f / s;
        y = s / 2.0f;
        x = (m[1][0] + m[0][1]) * k;
        z = (m[2][1] + m[1][2]) * k;
        w = (m[2][0] - m[0][2]) * k;
    } else {
        const float s = FastSqrt(m[2][2] - (m[0][0] + m[1][1]) + 1.0f);
        const float k = 0.5f / s;
        z = s / 2.0f;
        x = (m[2][0] + m[0][2]) * k;
        y = (m[2][1] + m[1][2]) * k;
        w = (m[0][1] - m[1][0]) * k;
    }
}

Quaternion& Quaternion::Slerp(const Quaternion& a, const Quaternion& b, const float t)
{
    float c = a.Dot(b);
    float sign = 1.0f;
    if (c < 0.0f) {
        // The negated b is the same rotation on the shorter arc.
        c = -c;
        sign = -1.0f;
    }
    float s0 = 1.0f - t;
    float s1 = t;
    // Close to c = 1 sinOmega approaches 0, and rounding could push c above 1, where acos has no
    // result; the linear weights avoid both.
    if (1.0f - c > 0.01f) {
        const float omega = std::acos(c);
        const float sinOmega = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinOmega;
        s1 = std::sin(t * omega) / sinOmega;
    }
    s1 *= sign;
    const Quaternion result(s0 * a.w + s1 * b.w, s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z);
    *this = result;
    return *this;
}
