// The three-float vector of positions, directions, velocities and scales.
#pragma once
#include "Technology/Code/Base/Geometry/FastSqrt.h"

class Matrix4;
class Quaternion;

class Vector {
public:
    static const Vector ZERO;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(const float vx, const float vy, const float vz) : x(vx), y(vy), z(vz) {}

    Vector& Set(const float vx, const float vy, const float vz)
    {
        x = vx;
        y = vy;
        z = vz;
        return *this;
    }

    // With normalise, a vector of length 0 is stored as it is.
    Vector& Set(const float vx, const float vy, const float vz, const bool normalise)
    {
        Set(vx, vy, vz);
        if (normalise)
            DivideByLength();
        return *this;
    }

    Vector& Clear() { return Set(0.0f, 0.0f, 0.0f); }

    Vector& operator+=(const Vector& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    Vector& operator-=(const Vector& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    Vector& operator*=(const float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    float Dot(const Vector& v) const { return x * v.x + y * v.y + z * v.z; }

    // this = a x b; safe when this is a or b.
    Vector& Cross(const Vector& a, const Vector& b)
    {
        return Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }

    float LengthSquared() const { return x * x + y * y + z * z; }

    float Length() const { return FastSqrt(LengthSquared()); }

    // Returns the length it divided by; a vector of squared length 0 is left as it is and 0 returned.
    float Normalise()
    {
        if (LengthSquared() == 0.0f)
            return 0.0f;
        return DivideByLength();
    }

    // this = a + (b - a) t; safe when this is a or b.
    Vector& Lerp(const Vector& a, const Vector& b, const float t)
    {
        return Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }

    // this = (x, y, z, 1) M, the fourth column dropped. Defined in Matrix4.h.
    inline Vector& Transform(const Matrix4& m);
    // Rotates this by the unit quaternion q (q v q^-1). Defined in Quaternion.h.
    inline Vector& RotateByQuaternion(const Quaternion& q);

private:
    float DivideByLength()
    {
        const float length = Length();
        if (length > 0.0f) {
            x /= length;
            y /= length;
            z /= length;
        }
        return length;
    }
};

inline constexpr Vector Vector::ZERO { 0.0f, 0.0f, 0.0f };

inline Vector operator+(const Vector& a, const Vector& b) { return Vector(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector operator-(const Vector& a, const Vector& b) { return Vector(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector operator-(const Vector& v) { return Vector(-v.x, -v.y, -v.z); }
inline Vector operator*(const Vector& v, const float s) { return Vector(v.x * s, v.y * s, v.z * s); }
inline Vector operator/(const Vector& v, const float s) { return Vector(v.x / s, v.y / s, v.z / s); }
// Exact, component by component.
inline bool operator==(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// point = centre + (point - centre) * factors, per component; returns point.
inline Vector& ScalePointAbout(Vector& point, const Vector& centre, const Vector& factors)
{
    return point.Set(centre.x + (point.x - centre.x) * factors.x, centre.y + (point.y - centre.y) * factors.y,
        centre.z + (point.z - centre.z) * factors.z);
}

// point = centre + (point - centre) * s; returns point.
inline Vector& ScalePointAboutUniform(Vector& point, const Vector& centre, const float s)
{
    return point.Set(centre.x + (point.x - centre.x) * s, centre.y + (point.y - centre.y) * s,
        centre.z + (point.z - centre.z) * s);
}
