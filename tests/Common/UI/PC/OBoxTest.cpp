// The eight-corner box: corners by their bits, and screen bounds through turns, matrices and moves.
#include "Common/UI/PC/OBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test builds an OBox from an axis-aligned box, changes it, then checks single corners or the
// bounds it reports. Box makes the input and ExpectBounds reads the result back, so the tests
// themselves hold little more than numbers.
Geometry::AABox Box(const Vector& min, const Vector& max)
{
    Geometry::AABox box;
    box.myMin = min;
    box.myMax = max;
    return box;
}

// X and y get a tolerance because turns round. Z is compared exactly, and both ends must equal
// corner 0's z: the bounds carry no depth range, even for a box that has one.
void ExpectBounds(const Ui::OBox& obox, float minX, float minY, float maxX, float maxY)
{
    Geometry::AABox out;
    obox.GetScreenBounds(out);
    EXPECT_NEAR(out.myMin.x, minX, 1e-5f);
    EXPECT_NEAR(out.myMin.y, minY, 1e-5f);
    EXPECT_NEAR(out.myMax.x, maxX, 1e-5f);
    EXPECT_NEAR(out.myMax.y, maxY, 1e-5f);
    EXPECT_EQ(out.myMin.z, obox.GetCorner(0).z);
    EXPECT_EQ(out.myMax.z, obox.GetCorner(0).z);
}

TEST(OBoxTest, BitsTwoOneAndZeroOfACornerPickTheMaximumOfXYAndZ)
{
    // Each axis has its own extent, so swapped axes would show. Corner 5 is binary 101: maximum x,
    // minimum y, maximum z, or (1, -2, 3).
    const Ui::OBox obox(Box(Vector(-1.0f, -2.0f, -3.0f), Vector(1.0f, 2.0f, 3.0f)));
    for (int k = 0; k < Ui::OBox::CORNERS; ++k) {
        EXPECT_EQ(obox.GetCorner(k).x, (k & 4) ? 1.0f : -1.0f) << k;
        EXPECT_EQ(obox.GetCorner(k).y, (k & 2) ? 2.0f : -2.0f) << k;
        EXPECT_EQ(obox.GetCorner(k).z, (k & 1) ? 3.0f : -3.0f) << k;
    }
}

TEST(OBoxTest, AQuarterTurnAboutZKeepsASquaresBoundsAndTurnsARectangles)
{
    // (cos 45°, 0, 0, sin 45°): a quarter turn about z.
    const Quaternion quarter(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));
    Ui::OBox square(Box(Vector(-1.0f, -1.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f)));
    square.Rotate(quarter);
    ExpectBounds(square, -1.0f, -1.0f, 1.0f, 1.0f);
    // A square can't show whether it turned. Here corner (2, 1) goes to (-1, 2), so the 4 x 2 box
    // becomes 2 x 4.
    Ui::OBox wide(Box(Vector(-2.0f, -1.0f, 0.0f), Vector(2.0f, 1.0f, 0.0f)));
    wide.Rotate(quarter);
    ExpectBounds(wide, -1.0f, -2.0f, 1.0f, 2.0f);
}

TEST(OBoxTest, TransformsAndMovesCarryEveryCorner)
{
    Ui::OBox obox(Box(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f)));
    Matrix4 m;
    m.SetIdentity();
    m.m[0][0] = 2.0f; // x doubled
    m.m[3][0] = 10.0f; // then moved 10 along x
    m.m[3][1] = -5.0f;
    obox.Transform(m);
    // The scale comes before the move: x 0..1 becomes 0..2, then 10..12.
    ExpectBounds(obox, 10.0f, -5.0f, 12.0f, -4.0f);
    obox.Translate(Vector(1.0f, 1.0f, 1.0f));
    ExpectBounds(obox, 11.0f, -4.0f, 13.0f, -3.0f);
    Ui::OBox copy(Box(Vector::ZERO, Vector::ZERO));
    copy.Assign(obox);
    EXPECT_EQ(copy.GetCorner(7).x, 13.0f);
}

} // namespace
