// Boxes and spheres: boundary rules of containment, overlap and ray tests; moves and unions.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Sphere.h"

#include <gtest/gtest.h>

using Geometry::AABox;
using Geometry::Sphere;

namespace {

const AABox UNIT_BOX(Vector(0, 0, 0), Vector(1, 1, 1));

// Both corners are reported even when the first differs, because EXPECT_EQ does not stop the test.
// No tolerance is given, so the callers use numbers that come out exact in floats.
void ExpectBox(const AABox& box, const Vector& min, const Vector& max)
{
    EXPECT_EQ(box.myMin, min);
    EXPECT_EQ(box.myMax, max);
}

}

TEST(Shapes, DefaultsAreAtTheOrigin)
{
    ExpectBox(AABox(), Vector::ZERO, Vector::ZERO);
    EXPECT_EQ(Sphere().myCentre, Vector::ZERO);
    EXPECT_EQ(Sphere().myRadius, 0.0f);
}

TEST(Shapes, ContainmentIsHalfOpenForBoxesAndStrictForSpheres)
{
    const AABox box(Vector(0, 0, 0), Vector(1, 2, 3));
    // The squared distance from the centre has to be below 4. The origin is at 1 + 1 + 1 = 3 and
    // is inside, the box's max corner at 0 + 1 + 4 = 5 is outside, and (3, 1, 1) at exactly 4 is
    // outside too.
    const Sphere sphere(Vector(1, 1, 1), 2.0f);
    struct Case {
        Vector point;
        bool inBox, inSphere;
    } const cases[] = {
        { { 0, 0, 0 }, true, true }, // the min corner
        { { 1, 2, 3 }, false, false }, // the max corner
        { { 0.5f, 1, 1.5f }, true, true },
        { { 1, 1, 1 }, false, true }, // on the max face in x; the sphere's centre
        { { 0.5f, 2, 1 }, false, true },
        { { 0, 0, 2.9f }, true, false },
        { { -0.001f, 1, 1 }, false, true },
        { { 3, 1, 1 }, false, false }, // on the sphere's surface
        { { 2.9f, 1, 1 }, false, true },
        { { 1, 1, -1 }, false, false }, // on the sphere's surface
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inBox) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_EQ(sphere.Contains(c.point), c.inSphere) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST(Shapes, PlaneTests)
{
    // The negative side of the plane is inside.
    const Sphere sphere(Vector(0, 0, 0), 1.0f);
    // The value of a point is ax + by + cz + d. The box passes when its lowest corner value is at
    // most 0, the sphere when the value at its centre is below its radius. For { -1, 0, 0, 1 } the
    // lowest corner value is -1 + 1 = 0, so the box passes, while the centre's value of 1 is not
    // below 1. For { 1, 1, 0, 1 } the true distance is only about 0.71, but the unscaled value
    // decides, so the sphere's answer is a distance test only for unit normals.
    struct Case {
        Plane plane;
        bool box, sphere;
    } const cases[] = {
        { { 1, 0, 0, -1 }, true, true }, // inside x < 1
        { { -1, 0, 0, 0 }, true, true }, // inside x > 0
        { { -1, 0, 0, 1 }, true, false }, // inside x > 1: the box touches it; sphere centre 1 away
        { { -1, 0, 0, 0.999f }, true, true },
        { { -1, 0, 0, 1.001f }, false, false },
        { { 1, 0, 0, 1 }, false, false }, // inside x < -1: the sphere touches it
        { { 1, 0, 0, 0.9f }, false, true },
        { { 1, 1, 0, 1 }, false, false }, // inside x + y < -1; unnormalised, the value at the centre is 1
        { { 0, 0, 1, -0.5f }, true, true },
    };
    for (const Case& c : cases) {
        const Plane& p = c.plane;
        EXPECT_EQ(UNIT_BOX.IntersectsPlane(p), c.box) << p.a << " " << p.b << " " << p.c << " " << p.d;
        EXPECT_EQ(sphere.IntersectsPlane(p), c.sphere) << p.a << " " << p.b << " " << p.c << " " << p.d;
        // TestPlane has to agree with IntersectsPlane on every row, including the one where the
        // box merely touches.
        EXPECT_EQ(UNIT_BOX.TestPlane(p), c.box);
    }
}

TEST(Shapes, OverlapsAreInclusive)
{
    // Boxes overlap only if their ranges meet on all three axes. The last row shares x and z with
    // the unit box but starts at y = 2, past its top at 1, and that one gap is enough to separate
    // them.
    struct BoxCase {
        AABox other;
        bool overlaps;
    } const boxes[] = {
        { { { 1, 0, 0 }, { 2, 1, 1 } }, true }, // a shared face
        { { { 1, 1, 1 }, { 2, 2, 2 } }, true }, // a shared corner
        { { { 1.01f, 0, 0 }, { 2, 1, 1 } }, false },
        { { { 0.25f, 0.25f, 0.25f }, { 0.5f, 0.5f, 0.5f } }, true }, // inside
        { { { -5, -5, -5 }, { 5, 5, 5 } }, true }, // around
        { { { 0, 2, 0 }, { 1, 3, 1 } }, false },
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(UNIT_BOX.IntersectsBox(c.other), c.overlaps) << c.other.myMin.x << " " << c.other.myMin.y;
        // Swapping the two boxes must not change the answer; the rows for a box inside and a box
        // around would expose a test that only looks for corners of one in the other.
        EXPECT_EQ(c.other.IntersectsBox(UNIT_BOX), c.overlaps);
    }

    // The box column compares the radius with the distance to the nearest point of the box. From
    // (4, 5, 0.5) that point is (1, 1, 0.5), so the distance is sqrt(9 + 16) = 5: radius 5 touches
    // and 4.99 does not. The unitSphere column compares the centre distance with the sum of the
    // radii, 2 against 1 + 1 in the touching row. A radius of 0 still counts as a point.
    struct SphereCase {
        Sphere sphere;
        bool box, unitSphere;
    } const spheres[] = {
        { { { 2, 0.5f, 0.5f }, 1.0f }, true, false }, // 1 from the box's face
        { { { 2, 0.5f, 0.5f }, 0.99f }, false, false },
        { { { 4, 5, 0.5f }, 5.0f }, true, false }, // 3 and 4 from a box edge
        { { { 4, 5, 0.5f }, 4.99f }, false, false },
        { { { 0.5f, 0.5f, 0.5f }, 0.1f }, true, true }, // inside the box
        { { { 2, 0, 0 }, 1.0f }, true, true }, // touches the unit sphere and the box
        { { { 2.01f, 0, 0 }, 1.0f }, false, false },
        { { { 0, 0, 0 }, 0.0f }, true, true },
    };
    const Sphere unitSphere(Vector(0, 0, 0), 1.0f);
    for (const SphereCase& c : spheres) {
        const Vector& centre = c.sphere.myCentre;
        // The expectations below carry no message of their own, so this trace is what tells which
        // sphere failed.
        SCOPED_TRACE(testing::Message() << centre.x << " " << centre.y << " " << centre.z << " r " << c.sphere.myRadius);
        EXPECT_EQ(UNIT_BOX.IntersectsSphere(c.sphere), c.box);
        EXPECT_EQ(c.sphere.IntersectsBox(UNIT_BOX), c.box);
        EXPECT_EQ(unitSphere.IntersectsSphere(c.sphere), c.unitSphere);
        EXPECT_EQ(c.sphere.IntersectsSphere(unitSphere), c.unitSphere);
        // The calls through the IShape base must give the same results as the direct ones above.
        const Geometry::IShape& shape = c.sphere;
        EXPECT_EQ(shape.TestBox(UNIT_BOX), c.box);
        EXPECT_EQ(shape.TestSphere(unitSphere), c.unitSphere);
    }
}

TEST(Shapes, BoxRayIsASlabTestOverTheSegment)
{
    // Real distances can be negative, as in the row "from inside", so the marker has to be a
    // number that no row produces.
    constexpr float UNTOUCHED = -1234.0f;
    // Entry and exit are fractions of the segment from origin to origin + direction * length, and
    // the distance is the entry fraction times length. In "diagonal through" x goes from -1 to 9
    // and enters at 0.1, giving 10 * 0.1 = 1, a multiple of the direction and not the 1.41
    // travelled. An entry fraction of exactly 1 is no hit, though the distance is written. From
    // inside, the entry lies behind the origin, hence -0.5.
    struct Case {
        const char* what;
        Vector origin, direction;
        float length;
        bool hit;
        float distance;
    } const cases[] = {
        { "straight on", { -1, 0.5f, 0.5f }, { 1, 0, 0 }, 5, true, 1 },
        { "backwards", { 2, 0.5f, 0.5f }, { -1, 0, 0 }, 5, true, 1 },
        { "in the min face's plane", { -1, 0, 0.5f }, { 1, 0, 0 }, 5, true, 1 },
        { "in the max face's plane", { -1, 1, 0.5f }, { 1, 0, 0 }, 5, true, 1 },
        { "parallel outside", { -1, 1.01f, 0.5f }, { 1, 0, 0 }, 5, false, UNTOUCHED },
        { "ends on the surface", { -1, 0.5f, 0.5f }, { 1, 0, 0 }, 1, false, 1 },
        { "ends just inside", { -1, 0.5f, 0.5f }, { 1, 0, 0 }, 1.25f, true, 1 },
        { "from inside", { 0.5f, 0.5f, 0.5f }, { 1, 0, 0 }, 2, true, -0.5f },
        { "box behind", { 2, 0.5f, 0.5f }, { 1, 0, 0 }, 5, false, UNTOUCHED },
        { "passes beside", { -1, 0.5f, 0.5f }, { 1, 1, 0 }, 10, false, UNTOUCHED },
        { "diagonal through", { -1, -1, 0.5f }, { 1, 1, 0 }, 10, true, 10 * 0.1f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float distance = UNTOUCHED;
        EXPECT_EQ(UNIT_BOX.IntersectsRay(c.origin, c.direction, c.length, distance), c.hit);
        // Rows marked UNTOUCHED have only their hit result compared; their distance is not checked
        // here.
        if (c.distance != UNTOUCHED) {
            EXPECT_FLOAT_EQ(distance, c.distance);
        }
        const Geometry::IShape& shape = UNIT_BOX;
        EXPECT_EQ(shape.TestRay(c.origin, c.direction, c.length, distance), c.hit);
    }
}

TEST(Shapes, SphereRayTakesTheNearerRootInTheSegment)
{
    constexpr float UNTOUCHED = -1234.0f;
    const Sphere sphere(Vector(0, 0, 0), 1.0f);
    const Vector x(1, 0, 0);
    // A ray from x = -3 meets the sphere at 2 and 4. The nearer root wins if it lies in the
    // segment, whose end counts, unlike for the box. Otherwise the farther root is written and
    // decides: from the centre the roots are -1 and 1, so 1 is a hit; from x = 3 they are -4 and
    // -2, so -2 is written without a hit.
    struct Case {
        const char* what;
        Vector origin;
        float length;
        bool hit;
        float distance;
    } const cases[] = {
        { "straight on", { -3, 0, 0 }, 5, true, 2 },
        { "ends exactly on the surface", { -3, 0, 0 }, 2, true, 2 },
        { "too short: the far root is kept", { -3, 0, 0 }, 1.5f, false, 4 },
        { "from the centre", { 0, 0, 0 }, 5, true, 1 },
        { "tangent", { -3, 1, 0 }, 5, true, 3 },
        { "miss", { -3, 1.5f, 0 }, 5, false, UNTOUCHED },
        { "sphere behind", { 3, 0, 0 }, 5, false, -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float distance = UNTOUCHED;
        EXPECT_EQ(sphere.IntersectsRay(c.origin, x, c.length, distance), c.hit);
        // This runs for the miss as well, so a ray without real roots must leave the caller's
        // distance alone.
        EXPECT_FLOAT_EQ(distance, c.distance);
    }
}

TEST(Shapes, TransformsAndScales)
{
    // A quarter turn about z with the translation (5, 6, 7), exact in floats.
    Matrix4 m;
    // The elements not set here keep the values of the default Matrix4. The sphere's expected z of
    // 3 + 7 depends on m[2][2] being 1.
    m.m[0][0] = 0, m.m[0][1] = 1;
    m.m[1][0] = -1, m.m[1][1] = 0;
    m.m[3][0] = 5, m.m[3][1] = 6, m.m[3][2] = 7;

    AABox box(Vector(0, 0, 0), Vector(1, 2, 3));
    // Comparing addresses shows that the call changes the box in place and returns that same
    // object, so calls can be chained.
    EXPECT_EQ(&box.ApplyMatrix(m), &box);
    ExpectBox(box, Vector(5, 6, 7), Vector(6, 8, 10)); // the extent is not rotated
    box.Translate(Vector(-5, -6, -7));
    ExpectBox(box, Vector(0, 0, 0), Vector(1, 2, 3));

    Sphere sphere(Vector(1, 2, 3), 4.0f);
    EXPECT_EQ(&sphere.ApplyMatrix(m), &sphere);
    // Unlike the box, the sphere has its centre rotated before it is moved: (1, 2, 3) turns to
    // (-2, 1, 3) and then lands on (3, 7, 10).
    EXPECT_EQ(sphere.myCentre, Vector(-2 + 5, 1 + 6, 3 + 7));
    EXPECT_EQ(sphere.myRadius, 4.0f);
    sphere.Translate(Vector(1, 1, 1));
    EXPECT_EQ(sphere.myCentre, Vector(4, 8, 11));

    AABox wide(Vector(0, 0, 0), Vector(2, 4, 6));
    // Scaling keeps the box's centre. Here that is (1, 2, 3) with half extents (1, 2, 3), which
    // halve to (0.5, 1, 1.5). The next call starts from this result, and its factor 0 flattens z
    // to the centre's 3.
    wide.Scale(0.5f);
    ExpectBox(wide, Vector(0.5f, 1, 1.5f), Vector(1.5f, 3, 4.5f));
    wide.ScaleAxes(Vector(2, 1, 0));
    ExpectBox(wide, Vector(-0.0f, 1, 3), Vector(2, 3, 3));

    // The radius is multiplied by the largest factor with its sign taken into account: of -1, 0.5
    // and 0.25 it is 0.5 that counts.
    struct Case {
        Vector factors;
        float radius;
    } const cases[] = { { { 3, 1, 2 }, 3 }, { { -1, 0.5f, 0.25f }, 0.5f }, { { 1, 1, 1 }, 1 } };
    for (const Case& c : cases) {
        Sphere unit(Vector::ZERO, 1.0f);
        EXPECT_EQ(unit.ScaleAxes(c.factors).myRadius, c.radius);
    }
    Sphere unit(Vector::ZERO, 1.0f);
    EXPECT_EQ(unit.Scale(2.5f).myRadius, 2.5f);
}

TEST(Shapes, UnionsAndMerges)
{
    AABox box;
    // Union replaces the previous contents. Had the default box at the origin been included, the
    // lowest y would be 0 instead of 5, which is what the Merge below then produces.
    box.Union(AABox(Vector(0, 5, -1), Vector(1, 6, 0)), AABox(Vector(-2, 7, -3), Vector(-1, 8, -2)));
    ExpectBox(box, Vector(-2, 5, -3), Vector(1, 8, 0));
    box.Merge(AABox(Vector(0, 0, 0), Vector(0, 0, 0)));
    ExpectBox(box, Vector(-2, 0, -3), Vector(1, 8, 0));
    AABox copy;
    copy.Assign(box);
    ExpectBox(copy, box.myMin, box.myMax);

    // The result is centred midway between the centres, with half their distance plus the larger
    // radius. In the last row the centres are 10 apart, so the radius is 5 + 2 = 7. It encloses
    // both spheres but need not be the smallest that does, which here would have radius 6.
    struct Case {
        Sphere a, b, both;
    } const cases[] = {
        { { { 1, 2, 3 }, 2 }, { { 1, 2, 3 }, 2 }, { { 1, 2, 3 }, 2 } },
        { { { 0, 0, 0 }, 1 }, { { 4, 0, 0 }, 1 }, { { 2, 0, 0 }, 3 } },
        { { { 0, 0, 0 }, 0 }, { { 0, 6, 8 }, 2 }, { { 0, 3, 4 }, 7 } },
    };
    for (const Case& c : cases) {
        Sphere sphere;
        sphere.Union(c.a, c.b);
        EXPECT_EQ(sphere.myCentre, c.both.myCentre);
        EXPECT_EQ(sphere.myRadius, c.both.myRadius);
        Sphere merged;
        // Merging b into a copy of a must equal the Union of both, although Merge reads the same
        // sphere that it overwrites.
        merged.Assign(c.a).Merge(c.b);
        EXPECT_EQ(merged.myCentre, c.both.myCentre);
        EXPECT_EQ(merged.myRadius, c.both.myRadius);
    }
}
