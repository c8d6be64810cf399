// Frustum planes from the eye and the field of view, and shapes culled against them.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Frustum.h"
#include "Technology/Code/Base/Geometry/Sphere.h"
#include "tests/Technology/Code/Base/Geometry/RotationReference.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using Geometry::AABox;
using Geometry::Sphere;

namespace {

constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2.0f;
const float R = float(1.0 / std::sqrt(2.0));

// Looking along +z from the origin, 90 degrees both ways: at depth z the view spans -z..z.
Frustum Straight(const bool normalise = true)
{
    Frustum frustum;
    frustum.Set(Vector::ZERO, Quaternion::IDENTITY, QUARTER_TURN, QUARTER_TURN, 1.0f, 10.0f, normalise);
    return frustum;
}

void ExpectPlane(const Plane& actual, const Plane& expected, const float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
}

AABox BoxAround(const Vector& centre, const float half)
{
    return AABox(centre - Vector(half, half, half), centre + Vector(half, half, half));
}

}

TEST(Frustum, DefaultIsAllZero)
{
    const Frustum frustum;
    EXPECT_EQ(frustum.myEye, Vector::ZERO);
    EXPECT_EQ(frustum.myOrientation, Quaternion::IDENTITY);
    ASSERT_EQ(frustum.mySides.size(), 4u);
    for (const Plane& plane : { frustum.myNear, frustum.myFar, frustum.mySides[0], frustum.mySides[3] })
        EXPECT_EQ(plane.a == 0 && plane.b == 0 && plane.c == 0 && plane.d == 0, true);
}

TEST(Frustum, PlanesPointOutward)
{
    const Frustum frustum = Straight();
    ExpectPlane(frustum.myNear, Plane(0, 0, -1, 1));
    ExpectPlane(frustum.myFar, Plane(0, 0, 1, -10));
    ExpectPlane(frustum.mySides[0], Plane(R, 0, -R, 0)); // right
    ExpectPlane(frustum.mySides[1], Plane(0, -R, -R, 0)); // bottom
    ExpectPlane(frustum.mySides[2], Plane(-R, 0, -R, 0)); // left
    ExpectPlane(frustum.mySides[3], Plane(0, R, -R, 0)); // top

    // Without normalising, the near normal is (c1 - c0) x (c2 - c0) = (0, 0, -4 tx ty), tx = ty = 1.
    const Frustum raw = Straight(false);
    ExpectPlane(raw.myNear, Plane(0, 0, -4, 4));
    ExpectPlane(raw.mySides[0], Plane(2, 0, -2, 0));
    // The far plane's normal is always of unit length.
    ExpectPlane(raw.myFar, Plane(0, 0, 1, -10));
}

TEST(Frustum, CullsBoxesAndSpheres)
{
    const Frustum frustum = Straight();
    struct Case {
        const char* what;
        Vector centre;
        float size; // half-size of the box, radius of the sphere
        bool box, sphere;
    } const cases[] = {
        { "ahead", { 0, 0, 5 }, 0.5f, true, true },
        { "behind the eye", { 0, 0, -3 }, 0.5f, false, false },
        { "between the eye and the near plane", { 0, 0, 0.4f }, 0.2f, false, false },
        { "across the near plane", { 0, 0, 1 }, 0.2f, true, true },
        { "beyond the far plane", { 0, 0, 11.5f }, 0.5f, false, false },
        { "across the far plane", { 0, 0, 10.2f }, 0.5f, true, true },
        { "left outside", { -9.5f, 0, 5 }, 0.5f, false, false },
        // Centre 1 / sqrt 2 outside the right plane: the sphere of radius 1 reaches in, and so
        // does the box's corner x = 5, z = 6.
        { "across the right plane", { 6, 0, 5 }, 1.0f, true, true },
        { "above outside", { 0, 7.5f, 5 }, 1.0f, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoxAround(c.centre, c.size).IntersectsFrustum(frustum), c.box);
        const Sphere sphere(c.centre, c.size);
        EXPECT_EQ(sphere.IntersectsFrustum(frustum), c.sphere);
        const Geometry::IShape& shape = sphere;
        EXPECT_EQ(shape.TestFrustum(frustum), c.sphere);
    }
}

TEST(Frustum, FollowsTheEyeAndTheOrientation)
{
    // A quarter turn about y turns the view axis +z into +x.
    Quaternion turn;
    turn.FromAxisAngle(Vector(0, 1, 0), QUARTER_TURN);
    Frustum frustum;
    frustum.Set(Vector(10, 0, 0), turn, QUARTER_TURN, QUARTER_TURN, 1.0f, 10.0f, true);
    EXPECT_EQ(frustum.myEye, Vector(10, 0, 0));
    ExpectPlane(frustum.myFar, Plane(1, 0, 0, -20), 1e-3f);
    ExpectPlane(frustum.myNear, Plane(-1, 0, 0, 11), 1e-3f);
    EXPECT_TRUE(BoxAround(Vector(15, 0, 0), 0.5f).IntersectsFrustum(frustum));
    EXPECT_FALSE(BoxAround(Vector(5, 0, 0), 0.5f).IntersectsFrustum(frustum));
    EXPECT_FALSE(BoxAround(Vector(10, 0, 5), 0.5f).IntersectsFrustum(frustum));
    EXPECT_TRUE(Sphere(Vector(19, 4, -4), 1.0f).IntersectsFrustum(frustum));
    EXPECT_FALSE(Sphere(Vector(12, 0, 5), 1.0f).IntersectsFrustum(frustum));
}

TEST(Frustum, PlaneFromAPointAndANormal)
{
    // The normal is always made unit length; with normalise the plane is divided once more by
    // the (table-root) length of that unit normal, which leaves it unit length too.
    for (const bool normalise : { false, true }) {
        Plane plane;
        plane.Set(Vector(0, 0, 3), 0, 0, 2, normalise);
        ExpectPlane(plane, Plane(0, 0, 1, -3), 1e-5f);
        plane.Set(Vector(1, 1, 0), 3, 4, 0, normalise);
        ExpectPlane(plane, Plane(0.6f, 0.8f, 0, -1.4f), 1e-5f);
    }
    // Three points, counter-clockwise seen from the outside.
    Plane plane;
    plane.Set(Vector(0, 0, 2), Vector(1, 0, 2), Vector(0, 1, 2), false);
    ExpectPlane(plane, Plane(0, 0, 1, -2), 0.0f);
    plane.Set(Vector(0, 0, 2), Vector(3, 0, 2), Vector(0, 3, 2), true);
    ExpectPlane(plane, Plane(0, 0, 1, -2), 0.0f);
    EXPECT_GT(plane.Evaluate(Vector(0, 0, 5)), 0.0f);
}
