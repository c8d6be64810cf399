// Matrix rotation, products and their order for row vectors.
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "tests/Technology/Code/Base/Geometry/RotationReference.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace RotationReference;

namespace {

// Kept in double so the reference rotations are worked out at full precision; the tested calls get
// the angle narrowed to float.
constexpr double PI = std::numbers::pi;

// The offset goes into row 3 because a row vector multiplies the matrix from the left. The other
// elements keep the identity values a default Matrix4 starts with.
Matrix4 Translation(const float x, const float y, const float z)
{
    Matrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Counts up row by row from first, so Numbered(1) holds 5 6 7 8 in row 1. All sixteen values
// differ, which makes a swapped index or an overwritten element visible.
Matrix4 Numbered(const float first)
{
    Matrix4 m;
    float value = first;
    for (auto& row : m.m)
        for (float& element : row)
            element = value++;
    return m;
}

// A tolerance of 0 asks for equal values, which works where the elements are whole numbers that
// float holds exactly.
void ExpectEqual(const Matrix4& a, const Matrix4& b, const float tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], tolerance) << i << "," << j;
}

}

TEST(Matrix4, DefaultsToIdentity)
{
    static_assert(sizeof(Matrix4) == 64);
    // Starts from 1 to 16, so SetIdentity has to write each element except [0][0], which is
    // already 1.
    Matrix4 m = Numbered(1.0f);
    m.SetIdentity();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m[i][j], i == j ? 1.0f : 0.0f);
    ExpectEqual(Matrix4(), m, 0.0f);
}

TEST(Matrix4, SetRotationMatchesTheRotationOfRowVectors)
{
    struct Case {
        Vector axis;
        double angle;
    } const cases[] = {
        { { 0, 0, 1 }, PI / 2 }, { { 1, 0, 0 }, 0.5 }, { { 0, 1, 0 }, -2.0 }, { { 1, 2, -3 }, 1.3 }, { { 1, 1, 1 }, PI },
    };
    for (const Case& c : cases) {
        Quaternion q;
        q.FromAxisAngle(UnitAxis(c.axis), float(c.angle));
        // The filler shows writes outside the upper 3x3: row 3 must stay 112 to 115, and column 3
        // must stay 103, 107, 111, 115.
        Matrix4 m = Numbered(100.0f);
        m.SetRotation(q);
        const Matrix4 expected = RotationMatrix(c.axis, c.angle);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m[i][j], expected[i][j], 1e-4) << i << "," << j;
        // Row 3 and column 3 are untouched.
        const Matrix4 before = Numbered(100.0f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(m[3][k], before[3][k]);
            EXPECT_EQ(m[k][3], before[k][3]);
        }
    }
    // Fixes the turning direction without the reference code: a quarter turn about z takes x to y.
    // A transposed matrix would give (0, -1, 0).
    Quaternion quarter;
    quarter.FromAxisAngle(Vector(0, 0, 1), float(PI / 2));
    Matrix4 m;
    m.SetRotation(quarter);
    Vector v(1, 0, 0);
    v.Transform(m);
    EXPECT_NEAR(v.x, 0.0f, 1e-4);
    EXPECT_NEAR(v.y, 1.0f, 1e-4);
    EXPECT_NEAR(v.z, 0.0f, 1e-4);
}

TEST(Matrix4, MultiplyAppliesTheLeftOperandFirst)
{
    Matrix4 quarterTurn;
    quarterTurn.SetRotation(AxisAngle(Vector(0, 0, 1), PI / 2));
    const Matrix4 shift = Translation(1, 2, 3);
    // Both cases use the same two matrices in opposite order, so swapped operands would fail both.
    struct Case {
        const Matrix4 &a, &b;
        Vector out;
    } const cases[] = {
        // (1,0,0) moved to (2,2,3), then turned to (-2,2,3).
        { shift, quarterTurn, { -2, 2, 3 } },
        // (1,0,0) turned to (0,1,0), then moved to (1,3,3).
        { quarterTurn, shift, { 1, 3, 3 } },
    };
    for (const Case& c : cases) {
        Matrix4 product;
        product.Multiply(c.a, c.b);
        Vector v(1, 0, 0);
        v.Transform(product);
        EXPECT_NEAR(v.x, c.out.x, 1e-6);
        EXPECT_NEAR(v.y, c.out.y, 1e-6);
        EXPECT_NEAR(v.z, c.out.z, 1e-6);
    }
    // Element (1, 2) of [1..16] x [17..32]: row 1 (5 6 7 8) with column 2 (19 23 27 31).
    Matrix4 product;
    product.Multiply(Numbered(1.0f), Numbered(17.0f));
    EXPECT_EQ(product[1][2], 5 * 19 + 6 * 23 + 7 * 27 + 8 * 31);
    // Row 3 (13 14 15 16) with column 0 (17 21 25 29) gives 1354.
    EXPECT_EQ(product[3][0], 13 * 17 + 14 * 21 + 15 * 25 + 16 * 29);
}

TEST(Matrix4, ProductMayWriteIntoAnOperand)
{
    const Matrix4 a = Numbered(1.0f), b = Numbered(-8.0f);
    Matrix4 expected;
    expected.Multiply(a, b);
    Matrix4 left = a, right = b;
    // The destination comes first and is returned. It is also the left operand here, so storing an
    // element before the rest of its row has been read would spoil later sums.
    EXPECT_EQ(&Matrix4::Product(left, left, b), &left);
    // The same with the right operand, whose columns are still needed after the first row of the
    // product is known.
    Matrix4::Product(right, a, right);
    ExpectEqual(left, expected, 0.0f);
    ExpectEqual(right, expected, 0.0f);
}
