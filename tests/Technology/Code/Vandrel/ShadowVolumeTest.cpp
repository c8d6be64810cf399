// Shadow-volume geometry: terminator weights, each triangle's cap and walls, a closed mesh, and storage sizing.
#include "Technology/Code/Vandrel/ShadowVolume.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Vandrel;
namespace SV = Vandrel::ShadowVolume;
using Triangle = MeshTriangleData::Triangle;

const Vector DOWN(0.0f, 0.0f, -1.0f);
// Points the same way as DOWN. An extruded vertex is its corner plus this vector, 100 units along
// the light.
const Vector EXTRUDE_DOWN(0.0f, 0.0f, -100.0f);

// Room for any few triangles' output, the vertices starting at vertex number base.
struct Sink {
    // Indices count from base, and a vertex is stored at its own number, so with base 10 the first
    // ten places of the buffer stay unused.
    explicit Sink(const uint32_t base = 0) : myBytes(64 * SV::VERTEX_BYTES), myIndices(64 * 3)
    {
        // The output points into this object's two vectors, so they must not be resized while it
        // is in use, and a copied Sink would still write into the first one's buffers.
        myOut.myVertices = myBytes.data();
        myOut.myIndices = myIndices.data();
        myOut.myVertexCount = base;
        myBase = base;
    }
    // Takes the number as it appears in the indices, base included. The position is the first part
    // of a vertex and is copied out of the raw bytes.
    Vector At(const uint32_t vertex) const
    {
        float p[3];
        std::memcpy(p, myBytes.data() + static_cast<size_t>(vertex) * SV::VERTEX_BYTES, sizeof(p));
        return Vector(p[0], p[1], p[2]);
    }
    std::vector<uint16_t> Indices() const
    {
        return std::vector<uint16_t>(myIndices.begin(), myIndices.begin() + myOut.myIndexCount);
    }
    // The count starts at base, so base is taken off to get the vertices really written.
    uint32_t Vertices() const { return myOut.myVertexCount - myBase; }

    std::vector<uint8_t> myBytes;
    std::vector<uint16_t> myIndices;
    SV::Output myOut;
    uint32_t myBase = 0;
};

void ExpectNear(const Vector& actual, const Vector& expected, const char* label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << label;
}

// One isolated triangle written directly: corners at P, facing values d, face value dF, no
// neighbours (so every edge is open).
struct LoneTriangle {
    LoneTriangle(const float d0, const float d1, const float d2, const float dF)
    {
        const float d[3] = { d0, d1, d2 };
        for (uint32_t k = 0; k < 3; ++k) {
            // Seven floats: the facing value, the position and a normal left at zero. The facing
            // values are given directly, so ComputeFacing is not run on this data.
            myVertices.insert(myVertices.end(), { d[k], myP[k].x, myP[k].y, myP[k].z, 0, 0, 0 });
            // A corner is stored as an offset into the float array, not as a vertex number: 0, 7
            // and 14 here.
            myTriangle.myCorners[k] = k * MeshTriangleData::FLOATS_PER_VERTEX;
            myTriangle.myNeighbours[k] = MeshTriangleData::NO_NEIGHBOUR;
        }
        // The face's own facing value: below 0 the face is away from the light, at 0 or above it
        // is lit. For corners it is the other way round: below 0 is lit and 0 counts as away.
        myTriangle.myScratch = dF;
    }
    void Append(Sink& sink) const { SV::AppendTriangle(&myTriangle, 0, myVertices.data(), EXTRUDE_DOWN, sink.myOut); }

    // Legs of length 4 put the edge midpoints at whole numbers: (2, 0, 0), (2, 2, 0) and (0, 2,
    // 0).
    const Vector myP[3] = { { 0, 0, 0 }, { 4, 0, 0 }, { 0, 4, 0 } };
    std::vector<float> myVertices;
    Triangle myTriangle {};
};

Vector Mid(const Vector& a, const Vector& b) { return (a + b) * 0.5f; }

TEST(ShadowVolume, TerminatorWeightFollowsTheArcsineOfTheFacingValues)
{
    const float root3 = std::sqrt(3.0f);
    // The weight runs from 0 at the lit corner to 1 at the away corner and equals -asin(lit /
    // sqrt(lit * lit + away * away)) divided by a quarter turn. For -1 and root 3 that is (pi / 6)
    // / (pi / 2) = 1/3.
    struct Case {
        float lit, away, t;
    } const cases[] = {
        { -0.5f, 0.5f, 0.5f },       // asin(-1/sqrt 2) = -pi/4: the midpoint
        { -1.0f, 0.0f, 1.0f },       // the away corner itself
        { -1e-30f, 0.0f, 1.0f },     // squares that vanish still give the away corner
        { -1.0f, root3, 1.0f / 3 },  // asin(-1/2) = -pi/6
        { -root3, 1.0f, 2.0f / 3 },  // asin(-sqrt 3 / 2) = -pi/3
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SV::TerminatorWeight(c.lit, c.away), c.t, 1e-6f) << c.lit << " " << c.away;
}

TEST(ShadowVolume, ALoneAwayTriangleEmitsItselfAndThreeWalls)
{
    // The last corner's 0 still counts as away, so the face is kept whole. Base 10 shows that the
    // indices follow the running vertex count.
    const LoneTriangle lone(1.0f, 0.5f, 0.0f, -1.0f);
    Sink sink(10);
    lone.Append(sink);
    ASSERT_EQ(sink.Vertices(), 6u);
    // Corner k is vertex 10 + 2k and its extruded copy the one after. A wall from a to b is made
    // of the triangles a, a', b and b, a', b', where the mark means extruded.
    const std::vector<uint16_t> expected = {
        10, 12, 14,             // the face
        10, 11, 12, 12, 11, 13, // P0-P1
        12, 13, 14, 14, 13, 15, // P1-P2
        14, 15, 10, 10, 15, 11, // P2-P0
    };
    EXPECT_EQ(sink.Indices(), expected);
    for (uint32_t k = 0; k < 3; ++k) {
        ExpectNear(sink.At(10 + 2 * k), lone.myP[k], "corner");
        ExpectNear(sink.At(11 + 2 * k), lone.myP[k] + EXTRUDE_DOWN, "extruded corner");
    }
}

// Corner m lit on an away face: the cut cap and walls of the table, relabelled cyclically.
TEST(ShadowVolume, AnAwayFaceWithOneLitCornerIsCutAtTheEdgeMidpoints)
{
    for (uint32_t m = 0; m < 3; ++m) {
        float d[3] = { 0.5f, 0.5f, 0.5f };
        d[m] = -0.5f;
        const LoneTriangle lone(d[0], d[1], d[2], -1.0f);
        const Vector* const p = lone.myP;
        // The other two corners in winding order: for m = 2 they are 0 and 1. Going on round the
        // triangle keeps the same winding whichever corner is lit.
        const uint32_t a = (m + 1) % 3;
        const uint32_t b = (m + 2) % 3;
        Sink sink;
        lone.Append(sink);
        ASSERT_EQ(sink.Vertices(), 8u) << m;
        // Facing values of -0.5 and 0.5 cut an edge in the middle. The two cut points come first,
        // then the away corners; the lit corner is not emitted at all.
        const Vector expected[8] = { Mid(p[m], p[a]), Mid(p[m], p[a]) + EXTRUDE_DOWN, Mid(p[m], p[b]),
            Mid(p[m], p[b]) + EXTRUDE_DOWN, p[a], p[a] + EXTRUDE_DOWN, p[b], p[b] + EXTRUDE_DOWN };
        for (uint32_t v = 0; v < 8; ++v)
            ExpectNear(sink.At(v), expected[v], "cut cap vertex");
        // Three walls follow what is left of the triangle's own edges, and the cut from X0 to X1
        // gets none. With 8 vertices and 24 indices this is the largest output among these cases.
        const std::vector<uint16_t> indices = { 0, 4, 2, 2, 4, 6, // the cap
            4, 5, 6, 6, 5, 7,                                    // Pa-Pb
            0, 1, 4, 4, 1, 5,                                    // X0-Pa
            6, 7, 2, 2, 7, 3 };                                  // Pb-X1
        EXPECT_EQ(sink.Indices(), indices) << m;
    }
}

TEST(ShadowVolume, TheCasesOfOneTriangleEmitTheirCountsAndOrder)
{
    struct Case {
        const char* name;
        float d0, d1, d2, dF;
        // A plain function pointer, so the lambdas below cannot capture; they work from the
        // corners passed in and from constants of the namespace.
        std::vector<Vector> (*vertices)(const Vector* p);
        std::vector<uint16_t> indices;
    } const cases[] = {
        { "away face, only corner 2 away", -0.5f, -0.5f, 0.5f, -1.0f,
            [](const Vector* q) {
                // Both cut points lie on the edges that meet at corner 2. The cap is the small
                // triangle X0, X1, P2, and the walls stand on P2-X0 and X1-P2, giving 3 + 2 * 6 =
                // 15 indices.
                const Vector x0 = Mid(q[0], q[2]), x1 = Mid(q[1], q[2]);
                return std::vector<Vector> { x0, x0 + EXTRUDE_DOWN, x1, x1 + EXTRUDE_DOWN, q[2], q[2] + EXTRUDE_DOWN };
            },
            { 0, 2, 4, 4, 5, 0, 0, 5, 1, 2, 3, 4, 4, 3, 5 } },
        { "lit face, corner 2 lit", 0.5f, 0.5f, -0.5f, 1.0f,
            [](const Vector* q) {
                // A lit face has no cap; it adds a single wall along the line where its corners
                // change from lit to away.
                const Vector x0 = Mid(q[2], q[0]), x1 = Mid(q[2], q[1]);
                return std::vector<Vector> { x0, x0 + EXTRUDE_DOWN, x1, x1 + EXTRUDE_DOWN };
            },
            { 0, 1, 2, 2, 1, 3 } },
        { "lit face, corner 2 away", -0.5f, -0.5f, 0.5f, 0.0f,
            [](const Vector* q) {
                const Vector x0 = Mid(q[0], q[2]), x1 = Mid(q[1], q[2]);
                // The cut points are in the opposite order to the case before, since the away part
                // now lies on the other side of the line and the wall must turn with it. The face
                // value of 0 also shows that such a face counts as lit.
                return std::vector<Vector> { x1, x1 + EXTRUDE_DOWN, x0, x0 + EXTRUDE_DOWN };
            },
            { 0, 1, 2, 2, 1, 3 } },
        { "degenerate cap: the lit corner's neighbours at 0", 0.0f, 0.0f, -1.0f, -1.0f,
            [](const Vector* q) {
                // A neighbour at 0 gives weight 1, so both cut points fall on the away corners and
                // the vertices coincide in pairs. The cap and two of the walls have no area but
                // are still written, so the counts do not change.
                std::vector<Vector> v;
                for (const Vector& x : { q[0], q[1], q[0], q[1] })
                    v.insert(v.end(), { x, x + EXTRUDE_DOWN });
                return v;
            },
            { 0, 4, 2, 2, 4, 6, 4, 5, 6, 6, 5, 7, 0, 1, 4, 4, 1, 5, 6, 7, 2, 2, 7, 3 } },
        { "away face, all lit", -1.0f, -1.0f, -1.0f, -1.0f, [](const Vector*) { return std::vector<Vector> {}; }, {} },
        { "lit face, all away", 1.0f, 1.0f, 0.0f, 0.0f, [](const Vector*) { return std::vector<Vector> {}; }, {} },
        { "lit face, all lit", -1.0f, -1.0f, -1.0f, 1.0f, [](const Vector*) { return std::vector<Vector> {}; }, {} },
    };
    for (const Case& c : cases) {
        const LoneTriangle lone(c.d0, c.d1, c.d2, c.dF);
        Sink sink;
        lone.Append(sink);
        const std::vector<Vector> expected = c.vertices(lone.myP);
        // Stops the test before the loop reads vertices that were not written. The cases that
        // expect nothing check for empty output here and in the index comparison.
        ASSERT_EQ(sink.Vertices(), expected.size()) << c.name;
        for (uint32_t v = 0; v < expected.size(); ++v)
            ExpectNear(sink.At(v), expected[v], c.name);
        EXPECT_EQ(sink.Indices(), c.indices) << c.name;
    }
}

// An octahedron with outward vertex normals, wound so that its face normals point inwards; lit
// straight down, its lower half is the away part.
MeshTriangleData Octahedron()
{
    const Vector corners[6] = { { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    std::vector<float> vertices;
    for (const Vector& c : corners)
        vertices.insert(vertices.end(), { c.x, c.y, c.z, c.x, c.y, c.z });
    std::vector<uint16_t> indices;
    // Lower and upper faces alternate, so an even triangle number means a lower face; the facing
    // test relies on this. The shared equator edge runs from i to next below and from next to i
    // above, which keeps the winding of neighbours consistent.
    for (uint16_t i = 0; i < 4; ++i) {
        const uint16_t next = static_cast<uint16_t>((i + 1) % 4);
        indices.insert(indices.end(), { i, next, 5 });    // lower
        indices.insert(indices.end(), { next, i, 4 });    // upper
    }
    MeshTriangleData data(VERTEX_NORMAL);
    data.SetVertices(6, vertices.data());
    data.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
    return data;
}

TEST(ShadowVolume, AClosedMeshWritesFacingValuesThenCapsItsAwayHalfWithWallsAtTheTerminator)
{
    MeshTriangleData data = Octahedron();
    SV::ComputeFacing(data, DOWN);
    const float* const v = data.GetVertexData();
    // The light direction times each vertex normal: the equator's normals lie across the light and
    // give 0, the top faces it with -1 and the bottom is turned away with 1.
    const float expectedFacing[6] = { 0, 0, 0, 0, -1, 1 };
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(v[i * MeshTriangleData::FLOATS_PER_VERTEX], expectedFacing[i]) << i;
    const Triangle* const triangles = data.GetTriangles();
    for (uint32_t t = 0; t < 8; ++t)
        EXPECT_EQ(triangles[t].myScratch < 0.0f, t % 2 == 0) << t; // the lower faces are turned away

    // Each lower face: itself plus the wall under its equator edge, its two corners extruded (5
    // vertices, 9 indices); each upper face: the wall under its terminator, which lies on the
    // equator since the equator's facing is 0 (4 vertices, 6 indices).
    Sink first;
    SV::AppendTriangle(triangles, 0, v, EXTRUDE_DOWN, first.myOut);
    EXPECT_EQ(first.Vertices(), 5u);
    // The edges down to the bottom corner are shared with other away faces and get no wall, so
    // that corner needs no extruded copy. The equator edge borders a lit face and gets one.
    EXPECT_EQ(first.Indices(), (std::vector<uint16_t> { 0, 2, 4, 0, 1, 2, 2, 1, 3 }));
    ExpectNear(first.At(4), Vector(0, 0, -1), "the bottom corner, not extruded");

    // Room for the largest output of one triangle, 8 vertices and 24 indices, for all eight of
    // them.
    std::vector<uint8_t> bytes(8 * 8 * SV::VERTEX_BYTES);
    std::vector<uint16_t> indices(8 * 24);
    SV::Output out;
    out.myVertices = bytes.data();
    out.myIndices = indices.data();
    SV::AppendMesh(data, EXTRUDE_DOWN, out);
    // Four lower and four upper faces give 20 + 16 = 36 vertices and 36 + 24 = 60 indices.
    // Vertices are not shared between triangles, so the counts simply add up.
    EXPECT_EQ(out.myVertexCount, 4u * 5 + 4u * 4);
    EXPECT_EQ(out.myIndexCount, 4u * 9 + 4u * 6);
}

TEST(ShadowVolume, StorageIsKeptWhileTheNeedStaysBetweenTwoThirdsOfTheCapacityAndTheCapacity)
{
    // Storage is renewed when the need exceeds the capacity, or when the need plus a third of the
    // capacity, rounded down, stays below it. With a need and a capacity of 0 nothing is made, so
    // a caster without triangles gets no mesh.
    struct Case {
        uint32_t need, capacity;
        bool renew;
    } const cases[] = {
        { 800, 0, true },     // first use
        { 960, 1000, false }, // 100 -> 120 triangles
        { 1040, 1000, true }, // 100 -> 130
        { 480, 1000, true },  // 100 -> 60: 720 < 1000
        { 1000, 1000, false },
        { 667, 1000, false }, // 667 + 333 = 1000
        { 666, 1000, true },  // 666 + 333 = 999
        { 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SV::NeedsNewStorage(c.need, c.capacity), c.renew) << c.need << " " << c.capacity;
    // A quarter is added to the need: 800 + 200 = 1,000. That margin lets a caster grow from 100
    // to 120 triangles without new storage.
    EXPECT_EQ(SV::CapacityFor(800), 1000u);
    EXPECT_EQ(SV::CapacityFor(1040), 1300u);
    EXPECT_EQ(SV::CapacityFor(480), 600u);
    // At up to 8 vertices a triangle this comes to 65,536 vertices, the most that 16-bit indices
    // can tell apart.
    EXPECT_EQ(SV::MAX_CASTER_TRIANGLES, 8192u);
}

} // namespace
