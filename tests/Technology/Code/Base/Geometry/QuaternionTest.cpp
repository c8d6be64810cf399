// Quaternion products, interpolation and conversions, against rotations from first principles.
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "tests/Technology/Code/Base/Geometry/RotationReference.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

using namespace RotationReference;

namespace {

// Kept in double for the reference rotations; the tested calls get the angle as float.
constexpr double PI = std::numbers::pi;
const Vector X_AXIS(1, 0, 0), Y_AXIS(0, 1, 0), Z_AXIS(0, 0, 1);

}

TEST(Quaternion, IsStoredScalarFirst)
{
    static_assert(sizeof(Quaternion) == 16);
    const Quaternion q(1.0f, 2.0f, 3.0f, 4.0f);
    float raw[4];
    // Copies the object's bytes to see the order in memory, which the constructor's argument order
    // alone wouldn't prove.
    std::memcpy(raw, &q, sizeof raw);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[3], 4.0f);
    EXPECT_EQ(Quaternion::IDENTITY, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Quaternion(), Quaternion::IDENTITY);
}

TEST(Quaternion, MultiplyIsTheHamiltonProductOfBThenA)
{
    // Hamilton: ij = k, jk = i, ki = j, ii = -1; Multiply(a, b) is b a.
    const Quaternion i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    // The first two rows are the same pair in both orders, j i = -k and i j = k, so swapped
    // operands show up as a wrong sign.
    struct Case {
        Quaternion a, b, product;
    } const cases[] = {
        { i, j, { 0, 0, 0, -1 } },
        { j, i, k },
        { j, k, { 0, -1, 0, 0 } },
        { k, j, i },
        { k, i, { 0, 0, -1, 0 } },
        { i, k, j },
        { i, i, { -1, 0, 0, 0 } },
        // b a = (5 - (6,7,8).(2,3,4), 5 (2,3,4) + 1 (6,7,8) + (6,7,8) x (2,3,4))
        { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { -60, 20, 14, 32 } },
        { { 1, 2, 3, 4 }, Quaternion::IDENTITY, { 1, 2, 3, 4 } },
        { Quaternion::IDENTITY, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        Quaternion q;
        EXPECT_EQ(q.Multiply(c.a, c.b), c.product);
    }
    // The destination is also the first operand, so its four components must all be read before
    // one is overwritten.
    Quaternion alias(1, 2, 3, 4);
    alias.Multiply(alias, Quaternion(5, 6, 7, 8));
    EXPECT_EQ(alias, Quaternion(-60, 20, 14, 32));
}

TEST(Quaternion, MultiplyRotatesByAFirst)
{
    // The first two rows make the same quarter turns in opposite order. About z then x, (1,0,0)
    // goes to (0,1,0) and on to (0,0,1). About x then z it stays put and then goes to (0,1,0).
    struct Case {
        Vector axisA;
        double angleA;
        Vector axisB;
        double angleB;
        Vector in;
    } const cases[] = {
        { Z_AXIS, PI / 2, X_AXIS, PI / 2, { 1, 0, 0 } },
        { X_AXIS, PI / 2, Z_AXIS, PI / 2, { 1, 0, 0 } },
        { { 1, 2, 3 }, 0.7, { -2, 0.5f, 1 }, 2.1, { 0.3f, -1, 2 } },
    };
    for (const Case& c : cases) {
        Quaternion a, b, ab;
        a.FromAxisAngle(UnitAxis(c.axisA), float(c.angleA));
        b.FromAxisAngle(UnitAxis(c.axisB), float(c.angleB));
        ab.Multiply(a, b);
        // The inner call is the turn by A, so it happens first, as Multiply(a, b) promises.
        const Vec3 expected = Rotate(c.axisB, c.angleB, Rotate(c.axisA, c.angleA, { c.in.x, c.in.y, c.in.z }));
        Vector v = c.in;
        v.RotateByQuaternion(ab);
        EXPECT_NEAR(v.x, expected[0], 1e-4);
        EXPECT_NEAR(v.y, expected[1], 1e-4);
        EXPECT_NEAR(v.z, expected[2], 1e-4);
    }
}

TEST(Quaternion, AxisAngleAndEuler)
{
    struct Case {
        Vector axis;
        double angle;
    } const cases[] = {
        { Z_AXIS, PI / 2 }, { X_AXIS, -1.0 }, { { 1, 1, 0 }, 2.5 }, { { 0, 3, 4 }, 0.3 }, { Y_AXIS, PI },
    };
    for (const Case& c : cases) {
        Quaternion q;
        // The axis is brought to unit length first, because a longer one changes the angle, as the
        // check after this loop shows.
        q.FromAxisAngle(UnitAxis(c.axis), float(c.angle));
        ExpectNear(q, AxisAngle(c.axis, c.angle), 1e-4f);
    }
    // A longer axis is normalised with the angle's cosine: (cos 45, 2 sin 45) / sqrt(0.5 + 2).
    Quaternion longAxis;
    longAxis.FromAxisAngle(Vector(0, 0, 2), float(PI / 2));
    // About (0.447, 0, 0, 0.894), still a unit quaternion but a turn of about 127 degrees instead
    // of the 90 asked for.
    ExpectNear(longAxis, Quaternion(float(1 / std::sqrt(5.0)), 0, 0, float(2 / std::sqrt(5.0))), 1e-4f);
    // Euler angles turn about x, then y, then z.
    const Vector angles(0.4f, -1.1f, 2.0f);
    Quaternion euler;
    euler.FromEuler(angles);
    const Vec3 in = { 0.5, 2, -1 };
    // Read from the inside out: x first, then y, then z, each about a fixed axis.
    const Vec3 expected = Rotate(Z_AXIS, angles.z, Rotate(Y_AXIS, angles.y, Rotate(X_AXIS, angles.x, in)));
    Vector v(0.5f, 2, -1);
    v.RotateByQuaternion(euler);
    EXPECT_NEAR(v.x, expected[0], 1e-4);
    EXPECT_NEAR(v.y, expected[1], 1e-4);
    EXPECT_NEAR(v.z, expected[2], 1e-4);
    // A single angle is the axis rotation.
    euler.FromEuler(Vector(0, 0, 0.8f));
    ExpectNear(euler, AxisAngle(Z_AXIS, 0.8), 1e-4f);
}

TEST(Quaternion, Slerp)
{
    const auto aboutZ = [](const double angle) { return AxisAngle(Z_AXIS, angle); };
    // Gives the same rotation with the opposite sign. Its dot product with the identity is
    // negative here, so Slerp must flip one operand to take the short arc.
    const auto negated = [](const Quaternion& q) { return Quaternion(-q.w, -q.x, -q.y, -q.z); };
    // The linear path for nearly equal quaternions: (1 - t) a + t b, not renormalised.
    const auto linear = [](const Quaternion& a, const Quaternion& b, const float t) {
        return Quaternion((1 - t) * a.w + t * b.w, (1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y,
            (1 - t) * a.z + t * b.z);
    };
    const Quaternion I = Quaternion::IDENTITY;
    // The cases at angles 0.3 and 0.2 lie on either side of the switch to the linear path, so its
    // limit on 1 - c must stay between 0.0050 and 0.0112. The negated 0.2 case shows that the sign
    // is flipped on the linear path too.
    struct Case {
        const char* what;
        Quaternion a, b;
        float t;
        Quaternion expected;
    } const cases[] = {
        { "start", I, aboutZ(1.0), 0.0f, I },
        { "end", I, aboutZ(1.0), 1.0f, aboutZ(1.0) },
        { "quarter of the arc", I, aboutZ(1.0), 0.25f, aboutZ(0.25) },
        { "end of a negated b", I, negated(aboutZ(1.0)), 1.0f, aboutZ(1.0) },
        { "middle of a negated b", I, negated(aboutZ(1.0)), 0.5f, aboutZ(0.5) },
        // cos(0.15) leaves 1 - c = 0.0112, just spherical.
        { "just spherical", I, aboutZ(0.3), 0.5f, aboutZ(0.15) },
        // cos(0.1) leaves 1 - c = 0.0050: linear.
        { "nearly equal", I, aboutZ(0.2), 0.5f, linear(I, aboutZ(0.2), 0.5f) },
        { "nearly equal, negated", I, negated(aboutZ(0.2)), 0.25f, linear(I, aboutZ(0.2), 0.25f) },
        { "equal", aboutZ(2.0), aboutZ(2.0), 0.7f, aboutZ(2.0) },
    };
    for (const Case& c : cases) {
        Quaternion q;
        q.Slerp(c.a, c.b, c.t);
        SCOPED_TRACE(c.what);
        // Tight enough to tell the two paths apart: halfway to angle 0.2, the spherical w is
        // 0.99875 and the linear one 0.99750.
        ExpectNear(q, c.expected, 2e-6f);
    }
    // The linear result is shorter than a unit quaternion: it is not renormalised.
    Quaternion q;
    q.Slerp(I, aboutZ(0.2), 0.5f);
    // The average of two unit quaternions 0.1 apart has length cos(0.05), about 0.99875.
    EXPECT_NEAR(std::sqrt(q.Dot(q)), std::cos(0.05), 1e-6);
}

TEST(Quaternion, SetFromMatrixGivesBackTheRotation)
{
    const float r = float(1 / std::sqrt(2.0));
    // The trace of a rotation is 1 + 2 cos(angle): 3 without a turn, 0 at 120 degrees and -1 at a
    // half turn. Near -1, w is close to 0 and can't be divided by, so the largest diagonal element
    // has to choose the component to start from.
    struct Case {
        Vector axis;
        double angle;
    } const cases[] = {
        { Z_AXIS, 0.0 }, // trace branch
        { Z_AXIS, PI / 2 },
        { { 1, 1, 1 }, 2 * PI / 3 }, // trace 0
        { { 1, -2, 0.5f }, 3.0 },
        { X_AXIS, 179.9 * PI / 180 }, // the trace test fails: x is largest
        { Y_AXIS, PI }, // y largest
        { Z_AXIS, PI }, // z largest
        { { 0, 1, 1 }, PI }, // y and z tie: y is taken
        { { r, r, 0 }, 179.0 * PI / 180 }, // x and y tie: x is taken
        { { 0.3f, -0.2f, -1 }, 179.5 * PI / 180 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Matrix4 m = RotationMatrix(c.axis, c.angle);
        Quaternion q;
        q.FromMatrix(m);
        // A quaternion and its negative are the same rotation, so the sign of the result isn't
        // held against it.
        ExpectSameRotation(q, AxisAngle(c.axis, c.angle), 1e-4f);
    }
}

TEST(Quaternion, SetFromMatrixOfAHalfTurnIsExact)
{
    struct Case {
        Vector axis;
        Quaternion q;
    } const cases[] = {
        { X_AXIS, { 0, 1, 0, 0 } }, { Y_AXIS, { 0, 0, 1, 0 } }, { Z_AXIS, { 0, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        Matrix4 m;
        // A half turn keeps its own axis and reverses the other two, so the matrix is diagonal: 1,
        // -1, -1 for x.
        for (int i = 0; i < 3; ++i)
            m.m[i][i] = (i == 0 && c.axis.x) || (i == 1 && c.axis.y) || (i == 2 && c.axis.z) ? 1.0f : -1.0f;
        Quaternion q;
        q.SetFromMatrix(m);
        // Equality can be asked for because the elements are exactly 1 and -1: for x, 1 + 1 + 1 +
        // 1 = 4 has an exact square root, and w comes out as 0.
        EXPECT_EQ(q, c.q);
    }
}
