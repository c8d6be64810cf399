// The world's maths: angles, headings, closest points, ray distances and the space conversions.
#include "Code/World/GameMaths.h"
#include "Code/World/LevelGlobals.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

using WorldTests::ExpectNear;

// Sets the level size for one test and puts it back.
class LevelSizeScope {
public:
    LevelSizeScope(const Vector& size, const Vector& low) : mySize(LevelSize), myBounds(LevelBounds)
    {
        LevelSize = size;
        LevelBounds.myMin = low;
    }
    ~LevelSizeScope()
    {
        LevelSize = mySize;
        LevelBounds = myBounds;
    }

private:
    Vector mySize;
    Geometry::AABox myBounds;
};

TEST(GameMaths, NormaliseDegreesMovesAnglesIntoOneTurn)
{
    const struct {
        float in;
        float out;
    } cases[] = {
        { -30.0f, 330.0f }, { 720.0f, 0.0f }, { 359.5f, 359.5f }, { 360.0f, 0.0f }, { 0.0f, 0.0f },
        { -360.0f, 0.0f }, { 719.0f, 359.0f }, { -719.0f, 1.0f }, { 1090.0f, 10.0f }, { -1090.0f, 350.0f },
        // Values a peer could send: none may hold the loop.
        { INF, 0.0f }, { -INF, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(NormaliseDegrees(c.in), c.out) << c.in;
    const float huge = NormaliseDegrees(3.0e38f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LT(huge, 360.0f);
}

TEST(GameMaths, AnglesUseSinglePrecisionConstants)
{
    EXPECT_EQ(DegToRad(180.0f), 180.0f * 3.1415927f * 0.0055555557f);
    EXPECT_EQ(RadToDeg(1.0f), 180.0f / 3.1415927f);
    EXPECT_NEAR(SinDegrees(30.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(CosDegrees(60.0f), 0.5f, 1e-6f);
}

TEST(GameMaths, HeadingsRunFromPlusYTowardsPlusX)
{
    EXPECT_FLOAT_EQ(HeadingDegrees(1, 0, 0), 90.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(-1, 0, 0), -90.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(0, -1, 0), 180.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(0, 1, 7), 0.0f);
    EXPECT_FLOAT_EQ(HeadingDegreesXZ(1, 5, 0), 90.0f);
    EXPECT_FLOAT_EQ(HeadingDegreesXZ(0, 5, -1), 180.0f);
    ExpectNear(HeadingVector(90.0f), Vector(1, 0, 0));
    ExpectNear(HeadingVector(0.0f), Vector(0, 1, 0));
}

TEST(GameMaths, RandomPercentStepsByHundredths)
{
    for (int i = 0; i < 200; ++i) {
        const float p = RandomPercent();
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 0.99f);
        EXPECT_NEAR(p * 100.0f, std::round(p * 100.0f), 1e-3f);
    }
}

TEST(GameMaths, VectorHelpers)
{
    EXPECT_NEAR(Distance(Vector(1, 2, 3), Vector(4, 6, 3)), 5.0f, 1e-3f);
    ExpectNear(MakeVectorOfLength(0, 3, 4, 10), Vector(0, 6, 8), 1e-2f);
    ExpectNear(MakeVectorOfLength(0, 0, 0, 10), Vector(0, 0, 0));
    ExpectNear(NegatedProjection(Vector(3, 4, 0), Vector(2, 0, 0)), Vector(-3, 0, 0));
    ExpectNear(PerpendicularXY(Vector(1, 2, 3)), Vector(2, -1, 3));
}

TEST(GameMaths, ClosestPointOnSegmentClampsToItsEnds)
{
    const Vector a(0, 0, 0);
    const Vector b(10, 0, 0);
    ExpectNear(ClosestPointOnSegment(a, b, Vector(-5, 3, 0)), a);
    ExpectNear(ClosestPointOnSegment(a, b, Vector(15, 3, 0)), b);
    ExpectNear(ClosestPointOnSegment(a, b, Vector(4, 3, 0)), Vector(4, 0, 0), 1e-3f);
}

TEST(GameMaths, ClosestPointOnTriangleEdgesPrefersTheLaterEdgeOnATie)
{
    const Vector a(0, 0, 0);
    const Vector b(10, 0, 0);
    const Vector c(0, 10, 0);
    // Nearest to a-b only.
    ExpectNear(ClosestPointOnTriangleEdges(a, b, c, Vector(5, -1, 0)), Vector(5, 0, 0), 1e-3f);
    // Equally near a-b (foot (1, 0)) and c-a (foot (0, 1)): the first is not strictly nearest.
    ExpectNear(ClosestPointOnTriangleEdges(a, b, c, Vector(1, 1, 0)), Vector(0, 1, 0), 1e-3f);
    ExpectNear(ClosestPointOnTriangleEdges(a, b, c, Vector(2, 2, 0)), Vector(0, 2, 0), 1e-3f);
    // Nearest to b-c.
    ExpectNear(ClosestPointOnTriangleEdges(a, b, c, Vector(6, 6, 0)), Vector(5, 5, 0), 1e-3f);
}

TEST(GameMaths, RayDistances)
{
    EXPECT_NEAR(RayPlaneDistance(Vector(0, 0, 5), Vector(0, 0, 2), Vector(0, 0, 0), Vector(0, 0, 3)), 5.0f, 1e-3f);
    // Parallel to the plane: a huge value, not a failure.
    EXPECT_GT(std::fabs(RayPlaneDistance(Vector(0, 0, 5), Vector(0, 0, 1), Vector(0, 0, 0), Vector(1, 0, 0))), 1e8f);
    EXPECT_NEAR(RaySphereDistance(Vector(0, 10, 0), 2.0f, Vector(0, 0, 0), Vector(0, 1, 0)), 8.0f, 1e-2f);
    // From inside the sphere the hit lies behind the origin.
    EXPECT_LT(RaySphereDistance(Vector(0, 0, 0), 2.0f, Vector(0, 0.5f, 0), Vector(0, 1, 0)), 0.0f);
    EXPECT_EQ(RaySphereDistance(Vector(0, 10, 0), 2.0f, Vector(5, 0, 0), Vector(0, 1, 0)), RAY_MISSED);
}

TEST(GameMaths, SpaceConversionsAreInverse)
{
    const LevelSizeScope scope(Vector(900, 900, 100), Vector(0, 0, -50));
    ExpectNear(GameToScene(Vector(450, 450, 0)), Vector(0, 0, 0));
    ExpectNear(GameToScene(Vector(470, 430, 20)), Vector(1, -1, -1), 1e-4f);
    const Vector p(123.5f, 800.25f, -33.0f);
    ExpectNear(SceneToGame(GameToScene(p)), p, 1e-3f);
    ExpectNear(SceneToGame(Vector(-22.5f, 22.5f, 1)), Vector(0, 900, -20), 1e-3f);
    // Row 0 of a 10 x 10 layout is the top of the level; the row counts from the width.
    ExpectNear(LayoutToGame(0, 0, 10, 10), Vector(0, 900, -50));
    ExpectNear(LayoutToGame(2, 3, 10, 10), Vector(270, 720, -50));
    ExpectNear(LayoutToGame(0, 0, 4, 2), Vector(0, 1800, -50));
}

// A pellet stands at its layout pixel's centre: the pixel's x goes in as the row and its y as
// the column, each plus a half; the point is the middle of the cell whose corners are the
// pixel's own corner and the next one along both axes.
TEST(GameMaths, ALayoutPixelsCentreIsTheMiddleOfItsCell)
{
    const LevelSizeScope scope(Vector(900, 900, 100), Vector(0, 0, -50));
    const struct {
        int myX, myY;
        Vector myGame;
    } pixels[] = {
        { 0, 0, Vector(150, 750, -50) },
        { 2, 0, Vector(150, 150, -50) },
        { 0, 2, Vector(750, 750, -50) },
        { 1, 1, Vector(450, 450, -50) },
        { 2, 1, Vector(450, 150, -50) },
    };
    for (const auto& pixel : pixels) {
        const Vector centre = LayoutToGame(static_cast<float>(pixel.myX) + 0.5f, static_cast<float>(pixel.myY) + 0.5f, 3, 3);
        ExpectNear(centre, pixel.myGame, 1e-3f);
        const Vector corner = LayoutToGame(pixel.myX, pixel.myY, 3, 3);
        const Vector opposite = LayoutToGame(pixel.myX + 1, pixel.myY + 1, 3, 3);
        ExpectNear(centre, (corner + opposite) * 0.5f, 1e-3f);
    }
}

TEST(GameMaths, WhileALevelLoadsConversionsLieFarOutside)
{
    const LevelSizeScope scope(Vector(LEVEL_SIZE_UNSET, LEVEL_SIZE_UNSET, LEVEL_SIZE_UNSET), Vector());
    EXPECT_GT(GameToScene(Vector(450, 450, 0)).x, 2000.0f);
}

} // namespace
