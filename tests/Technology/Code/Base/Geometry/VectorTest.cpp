// Vector arithmetic, lengths, normalisation and transforms.
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cmath>
#include <cstring>
#include "tests/Technology/Code/Base/Geometry/RotationReference.h"

#include <gtest/gtest.h>
#include <numbers>
#include <type_traits>

namespace {

// The tolerance is absolute and applies to each component separately, so it suits values of about
// unit size.
void ExpectNear(const Vector& actual, const Vector& expected, const float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}

TEST(Vector, IsThreeFloatsInOrder)
{
    static_assert(sizeof(Vector) == 12);
    // The memcpy below is only defined for a trivially copyable type, and the size of 12 rules out
    // padding or a further member.
    static_assert(std::is_trivially_copyable_v<Vector>);
    const Vector v(1.0f, 2.0f, 3.0f);
    float raw[3];
    std::memcpy(raw, &v, sizeof raw);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[1], 2.0f);
    EXPECT_EQ(raw[2], 3.0f);
    EXPECT_EQ(Vector::ZERO, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector(), Vector::ZERO);
}

TEST(Vector, Normalise)
{
    // Normalise returns the length the vector had before. A zero vector stays zero and returns 0
    // instead of being divided by its length.
    struct Case {
        Vector in;
        Vector out;
        float length;
    } const cases[] = {
        { { 0, 0, 0 }, { 0, 0, 0 }, 0.0f },
        { { 3, 0, 4 }, { 0.6f, 0, 0.8f }, 5.0f },
        { { 0, -2, 0 }, { 0, -1, 0 }, 2.0f },
        { { 0, 0, 0.5f }, { 0, 0, 1 }, 0.5f },
    };
    for (const Case& c : cases) {
        Vector v = c.in;
        EXPECT_EQ(v.Normalise(), c.length);
        EXPECT_EQ(v, c.out);

        Vector set;
        set.Set(c.in.x, c.in.y, c.in.z, true);
        EXPECT_EQ(set, c.out);
        // The same object is set again, so the unnormalised values must fully replace the
        // normalised ones.
        set.Set(c.in.x, c.in.y, c.in.z, false);
        EXPECT_EQ(set, c.in);
    }
    EXPECT_EQ(Vector(3, 0, 4).Length(), 5.0f);
}

TEST(Vector, Arithmetic)
{
    const Vector a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector(5, -3, 9));
    EXPECT_EQ(a - b, Vector(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector(2, -2.5f, 3));
    EXPECT_EQ(a.Dot(b), 4.0f - 10.0f + 18.0f);
    Vector c = a;
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, Vector(5, -3, 9));
    c -= b;
    EXPECT_EQ(c, a);
    c *= -1.0f;
    EXPECT_EQ(c, -a);
    EXPECT_EQ(c.Clear(), Vector::ZERO);
    // Lerp overwrites c with a point between its two arguments: x is 1 + (4 - 1) * 0.5 = 2.5. The
    // cleared value of c does not enter the result.
    EXPECT_EQ(c.Lerp(a, b, 0.5f), Vector(2.5f, -1.5f, 4.5f));
}

TEST(Vector, CrossFollowsTheRightHandRuleOnTheAxes)
{
    const Vector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        Vector a, b, product;
    } const cases[] = {
        { x, y, z }, { y, z, x }, { z, x, y }, { y, x, -z }, { x, x, Vector::ZERO },
        { { 1, 2, 3 }, { 4, 5, 6 }, { 2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4 } },
    };
    for (const Case& c : cases) {
        Vector v;
        EXPECT_EQ(v.Cross(c.a, c.b), c.product);
    }
    // The destination is also an operand, so the product has to be complete before it is stored.
    // If x were overwritten with -3 first, y would become 3 * 4 + 3 * 6 = 30 instead of 6.
    Vector alias(1, 2, 3);
    alias.Cross(alias, Vector(4, 5, 6));
    EXPECT_EQ(alias, Vector(-3, 6, -3));
}

TEST(Vector, TransformIsARowVectorTimesTheMatrix)
{
    Matrix4 m;
    // Sixteen different values make a swapped row and column visible: x comes to 27 here, but
    // would be 1 - 2 + 6 + 4 = 9 with the matrix transposed.
    float value = 1.0f;
    for (auto& row : m.m)
        for (float& element : row)
            element = value++;
    // (x, y, z, 1) M with M = [1..16] row by row, fourth column dropped.
    Vector v(1, -1, 2);
    v.Transform(m);
    EXPECT_EQ(v, Vector(1 - 5 + 2 * 9 + 13, 2 - 6 + 2 * 10 + 14, 3 - 7 + 2 * 11 + 15));
}

TEST(Vector, RotateByQuaternion)
{
    const float half = std::numbers::pi_v<float> / 2.0f;
    // Positive angles turn x towards y about z, y towards z about x, and z towards x about y. The
    // negative angle guards against a flipped sign.
    struct Case {
        Vector axis;
        float angle;
        Vector in, out;
    } const cases[] = {
        { { 0, 0, 1 }, half, { 1, 0, 0 }, { 0, 1, 0 } },
        { { 1, 0, 0 }, half, { 0, 1, 0 }, { 0, 0, 1 } },
        { { 0, 1, 0 }, half, { 0, 0, 1 }, { 1, 0, 0 } },
        { { 0, 0, 1 }, -half, { 1, 0, 0 }, { 0, -1, 0 } },
        { { 0, 0, 1 }, 2 * half, { 1, 2, 3 }, { -1, -2, 3 } },
        // 120 degrees about the diagonal cycles the axes.
        { { 1, 1, 1 }, 4 * half / 3, { 1, 0, 0 }, { 0, 1, 0 } },
    };
    for (const Case& c : cases) {
        Quaternion q;
        // The diagonal (1, 1, 1) has length 1.73 and must be made a unit vector first; the other
        // axes already are.
        q.FromAxisAngle(RotationReference::UnitAxis(c.axis), c.angle);
        Vector v = c.in;
        ExpectNear(v.RotateByQuaternion(q), c.out, 1e-4f);
    }
}

TEST(Vector, ScalePointAbout)
{
    Vector p(3, 4, 5);
    // Each component is (p - centre) * factor + centre: x is 2 * 2 + 1 = 5, a factor of 0 moves y
    // onto the centre, and -1 mirrors z from 5 to -3. The uniform call then works on this result.
    ScalePointAbout(p, Vector(1, 1, 1), Vector(2, 0, -1));
    EXPECT_EQ(p, Vector(5, 1, -3));
    ScalePointAboutUniform(p, Vector(1, 1, 1), 0.5f);
    EXPECT_EQ(p, Vector(3, 1, -1));
}
