// The row-major 4x4 float matrix of transforms: points are row vectors, p' = p M.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cassert>

class Matrix4 {
public:
    // m[row][column]; row 3 holds the translation, column 3 is (0, 0, 0, 1) for affine transforms.
    float m[4][4];

    // The identity.
    constexpr Matrix4() : m { { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 1.0f } } {}

    float* operator[](const int row) { return m[row]; }
    const float* operator[](const int row) const { return m[row]; }

    Matrix4& SetIdentity()
    {
        *this = Matrix4();
        return *this;
    }

    // Writes the upper 3x3 from the unit quaternion q, so that p M rotates p as
    // Vector::RotateByQuaternion does; row 3 and column 3 are left as they are.
    Matrix4& SetRotation(const Quaternion& q)
    {
        const float w = q.w, x = q.x, y = q.y, z = q.z;
        m[0][0] = 1.0f - 2.0f * (y * y + z * z);
        m[0][1] = 2.0f * (x * y + w * z);
        m[0][2] = 2.0f * (x * z - w * y);
        m[1][0] = 2.0f * (x * y - w * z);
        m[1][1] = 1.0f - 2.0f * (x * x + z * z);
        m[1][2] = 2.0f * (y * z + w * x);
        m[2][0] = 2.0f * (x * z + w * y);
        m[2][1] = 2.0f * (y * z - w * x);
        m[2][2] = 1.0f - 2.0f * (x * x + y * y);
        return *this;
    }

    // this = a b: a's transform first, then b's. This must not be a or b (see Product).
    Matrix4& Multiply(const Matrix4& a, const Matrix4& b)
    {
        assert(this != &a && this != &b);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        return *this;
    }

    // out = a b through a temporary, so out may be a or b; returns out.
    static Matrix4& Product(Matrix4& out, const Matrix4& a, const Matrix4& b)
    {
        Matrix4 result;
        result.Multiply(a, b);
        out = result;
        return out;
    }
};

inline Vector& Vector::Transform(const Matrix4& t)
{
    return Set(x * t.m[0][0] + y * t.m[1][0] + z * t.m[2][0] + t.m[3][0],
        x * t.m[0][1] + y * t.m[1][1] + z * t.m[2][1] + t.m[3][1],
        x * t.m[0][2] + y * t.m[1][2] + z * t.m[2][2] + t.m[3][2]);
}
