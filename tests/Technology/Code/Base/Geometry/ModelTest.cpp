// Tests of the model's surfaces, built-in shapes, transforms and the vertex-format strides.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Sphere.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Vandrel::Model;

// The position is the first three floats of a vertex in each known format. The result is a copy,
// so it doesn't follow later transforms.
Vector PositionOf(const Model::Surface& surface, uint32_t frame, uint32_t index)
{
    const float* const v = surface.GetVertex(frame, index);
    return Vector(v[0], v[1], v[2]);
}

// Reads floats 3 to 5, which are the normal only when the format has bit 0x10. In format 0 they
// would be the next vertex's position.
Vector NormalOf(const Model::Surface& surface, uint32_t frame, uint32_t index)
{
    const float* const v = surface.GetVertex(frame, index);
    return Vector(v[3], v[4], v[5]);
}

// The stride by the component rules, independently of the table.
uint32_t StrideByRule(uint32_t format)
{
    // The position's three floats are in each format; the flags below add to them. For 0x00020072
    // that is 12 + 12 + 4 + 4 + 16, plus 12 for the low digit 2, or 60 bytes.
    uint32_t stride = 12;
    if (format & 0x10)
        stride += 12;
    if (format & 0x20)
        stride += 4;
    if (format & 0x40)
        stride += 4;
    if (format & 0x10000)
        stride += 8;
    if (format & 0x20000)
        stride += 16;
    if (format & 0x40000)
        stride += 24;
    // The low four bits are taken as one value rather than as separate flags. Values other than 1,
    // 2, 4 and 8 add nothing.
    switch (format & 0xF) {
    case 1: stride += 8; break;
    case 2: stride += 12; break;
    case 4: stride += 16; break;
    case 8: stride += 20; break;
    }
    if (format & 0x10000000)
        stride += 4;
    if (format & 0x20000000)
        stride += 4;
    return stride;
}

TEST(VertexFormat, KnownFormatsHaveTheirComponentsStride)
{
    const uint32_t known[] = {
        0x00000000, 0x00000010, 0x00000020, 0x00000030, 0x00000070, 0x00010000, 0x00010010, 0x00010011,
        0x00010012, 0x00010014, 0x00010018, 0x00010020, 0x00010030, 0x00010070, 0x00020010, 0x00020011,
        0x00020012, 0x00020014, 0x00020018, 0x00020020, 0x00020030, 0x00020070, 0x00020072, 0x00040010,
        0x00040030, 0x00040070, 0x10010000, 0x10010020, 0x20010010, 0x20020010,
    };
    for (const uint32_t format : known)
        EXPECT_EQ(VertexSizeForFormat(&format), StrideByRule(format)) << std::hex << format;
    // Two strides written out as numbers, 12 + 12 and 12 + 4 + 16, so the test doesn't rest on
    // StrideByRule alone.
    const uint32_t normal = 0x10, twoPairsColour = 0x00020020;
    EXPECT_EQ(VertexSizeForFormat(&normal), 24u);
    EXPECT_EQ(VertexSizeForFormat(&twoPairsColour), 32u);
    // A format the function doesn't know gives 0, even where the component rules would yield a
    // size: 0x40 would be 16 by StrideByRule.
    for (const uint32_t other : { 0x40u, 0x10001u, 0x30000u, 0x00010040u, 0x80000000u, 0xFFFFFFFFu })
        EXPECT_EQ(VertexSizeForFormat(&other), 0u) << std::hex << other;
}

TEST(ModelSurface, SetResizesFramesKeepingTheirLeadingBytes)
{
    Model::Surface surface;
    // A new surface has a format without a known stride, so its vertices take no bytes until Set
    // or SetVertexFormat gives it another.
    EXPECT_EQ(surface.GetVertexFormat(), 0x80000000u);
    EXPECT_EQ(surface.GetStride(), 0u);
    surface.Set(0, 2);
    const uint32_t frame = surface.AddFrame();
    const float positions[6] = { 1, 2, 3, 4, 5, 6 };
    surface.SetFrameVertices(frame, 2, positions);
    // Growing from two to three vertices keeps the first 24 bytes and fills the added 12 with
    // zeros.
    surface.Set(0, 3);
    EXPECT_EQ(surface.GetVertexCount(), 3u);
    EXPECT_EQ(PositionOf(surface, frame, 1), Vector(4, 5, 6));
    EXPECT_EQ(PositionOf(surface, frame, 2), Vector(0, 0, 0));
    // A format with a larger stride keeps the bytes, not the vertices.
    surface.SetVertexFormat(0x10);
    EXPECT_EQ(PositionOf(surface, frame, 0), Vector(1, 2, 3));
    // The stride went from 12 to 24, so the bytes of the old vertex 1 now lie where the normal of
    // vertex 0 is read.
    EXPECT_EQ(NormalOf(surface, frame, 0), Vector(4, 5, 6));
    // The surface has one frame, so index 1 is past the end and gives null rather than an error.
    EXPECT_EQ(surface.GetFrameData(1), nullptr);

    // A frame of no bytes and an empty index list both give null, so callers must check the count
    // or the pointer before reading.
    Model::Surface empty;
    empty.AddFrame();
    EXPECT_EQ(empty.GetFrameData(0), nullptr);
    EXPECT_EQ(empty.GetIndexData(), nullptr);
}

TEST(ModelSurface, DrawRecordsFreezeTheReportedCounts)
{
    Model::Surface surface;
    surface.Set(0, 4);
    const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    surface.SetIndices(6, indices);
    EXPECT_EQ(surface.GetTriangleCount(), 2u);
    EXPECT_FALSE(surface.HasDrawRecords());

    Model::DrawRecord record;
    record.myVerticesAdded = 1;
    record.myIndexChanges.push_back({ 7, { 1, 2, 3 }, { 4, 5, 6 } });
    record.myNewTriangles.push_back({ { 0, 1, 3 } });
    const Model::DrawRecord records[2] = { record, Model::DrawRecord() };
    surface.SetDrawRecords(2, records);
    record.myNewTriangles.clear();
    EXPECT_TRUE(surface.HasDrawRecords());
    EXPECT_EQ(surface.GetDrawRecordCount(), 2u);
    EXPECT_EQ(surface.GetDrawRecords()[0].myNewTriangles.size(), 1u);

    // Nine indices would make three triangles, and Set asks for six vertices. With draw records in
    // place the getters go on giving the 6 indices, 2 triangles and 4 vertices there were when the
    // records were set.
    surface.ResizeIndices(9);
    surface.Set(0, 6);
    EXPECT_EQ(surface.GetIndexCount(), 6u);
    EXPECT_EQ(surface.GetTriangleCount(), 2u);
    EXPECT_EQ(surface.GetVertexCount(), 4u);
}

TEST(Model, SurfaceCountKeepsTheFirstSurfaces)
{
    Model model(2);
    Model::Surface* const first = model.GetSurface(0);
    model.SetSurfaceCount(3);
    // Surfaces keep their address when the count changes, so a pointer to a surface that stays
    // remains usable.
    EXPECT_EQ(model.GetSurface(0), first);
    Model::Surface* const added = model.AddSurface();
    EXPECT_EQ(model.GetSurfaceCount(), 4u);
    model.RemoveSurface(1);
    // Removing surface 1 moves the later ones down by one, so the surface added at index 3 is now
    // at 2.
    EXPECT_EQ(model.GetSurface(2), added);
    model.SetSurfaceCount(1);
    EXPECT_EQ(model.GetSurface(0), first);
    model.Clear();
    EXPECT_EQ(model.GetSurfaceCount(), 0u);
}

TEST(ModelShapes, QuadFollowsItsTable)
{
    Model model;
    model.MakeQuad(2.0f, 1);
    ASSERT_EQ(model.GetSurfaceCount(), 1u);
    const Model::Surface& quad = *model.GetSurface(0);
    EXPECT_EQ(quad.GetVertexFormat(), 0x00020010u);
    EXPECT_EQ(quad.GetFrameCount(), 1u);
    ASSERT_EQ(quad.GetVertexCount(), 4u);
    // Position, normal, then two texture pairs with the same values. The normal is the corner
    // before scaling, (0.5, 0.5, 0) for vertex 1, so it is neither of unit length nor at right
    // angles to the quad.
    const float expected[4][10] = {
        { -1, 1, 0, -0.5f, 0.5f, 0, 0, 0, 0, 0 },
        { 1, 1, 0, 0.5f, 0.5f, 0, 1, 0, 1, 0 },
        { -1, -1, 0, -0.5f, -0.5f, 0, 0, 1, 0, 1 },
        { 1, -1, 0, 0.5f, -0.5f, 0, 1, 1, 1, 1 },
    };
    for (uint32_t v = 0; v < 4; ++v)
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(quad.GetVertex(0, v)[f], expected[v][f]) << v << " " << f;
    const std::vector<uint16_t> indices(quad.GetIndexData(), quad.GetIndexData() + quad.GetIndexCount());
    // Both triangles share the diagonal from vertex 0 to vertex 3 and run counter-clockwise seen
    // from +z.
    EXPECT_EQ(indices, (std::vector<uint16_t> { 0, 3, 1, 0, 2, 3 }));
}

// Whether every triangle's normal by the right-hand rule points away from the shape's centre.
bool AllTrianglesFaceOut(const Model::Surface& surface)
{
    const uint16_t* const indices = surface.GetIndexData();
    for (uint32_t t = 0; t < surface.GetTriangleCount(); ++t) {
        const Vector a = PositionOf(surface, 0, indices[t * 3]);
        const Vector b = PositionOf(surface, 0, indices[t * 3 + 1]);
        const Vector c = PositionOf(surface, 0, indices[t * 3 + 2]);
        Vector normal;
        normal.Cross(b - a, c - a);
        // The sum of the corners is three times the triangle's centre, which points outwards as
        // long as the shape lies around the origin. A triangle without area has a zero normal and
        // fails too. A surface without triangles passes, so callers check the count as well.
        if (normal.Dot(a + b + c) <= 0.0f)
            return false;
    }
    return true;
}

TEST(ModelShapes, BoxSpansItsSizesAndFacesOut)
{
    Model model;
    model.MakeBox(2, 4, 6, 1);
    const Model::Surface& box = *model.GetSurface(0);
    // Each of the six faces has four corners of its own, and the corners lie at half the given
    // sizes.
    ASSERT_EQ(box.GetVertexCount(), 24u);
    ASSERT_EQ(box.GetTriangleCount(), 12u);
    for (uint32_t v = 0; v < 24; ++v) {
        const Vector p = PositionOf(box, 0, v);
        EXPECT_EQ(std::fabs(p.x), 1.0f);
        EXPECT_EQ(std::fabs(p.y), 2.0f);
        EXPECT_EQ(std::fabs(p.z), 3.0f);
        // The normal is the unscaled corner.
        EXPECT_EQ(NormalOf(box, 0, v), Vector(p.x / 2, p.y / 4, p.z / 6));
    }
    EXPECT_TRUE(AllTrianglesFaceOut(box));

    // The surface is used again, so frame 0 still holds the box and the cube goes into frame 1.
    // The last argument 0 turns the shape inside out: the normal is the negated corner, and the
    // triangles wind the other way.
    model.MakeCube(3, 0);
    const Model::Surface& inside = *model.GetSurface(0);
    EXPECT_EQ(PositionOf(inside, 1, 0), Vector(-1.5f, 1.5f, 1.5f));
    EXPECT_EQ(NormalOf(inside, 1, 0), Vector(0.5f, -0.5f, -0.5f));
    EXPECT_EQ(inside.GetIndexData()[1], 1);
    EXPECT_EQ(inside.GetIndexData()[2], 3);
}

TEST(ModelShapes, InsideOutTrianglesFaceIn)
{
    Model model;
    model.MakeBox(1, 1, 1, 0);
    const Model::Surface& box = *model.GetSurface(0);
    const uint16_t* const indices = box.GetIndexData();
    for (uint32_t t = 0; t < box.GetTriangleCount(); ++t) {
        const Vector a = PositionOf(box, 0, indices[t * 3]);
        Vector normal;
        normal.Cross(PositionOf(box, 0, indices[t * 3 + 1]) - a, PositionOf(box, 0, indices[t * 3 + 2]) - a);
        // One corner is enough here, since the normal has the same dot product with each point of
        // the triangle's plane. The strict comparison also rejects triangles without area.
        EXPECT_LT(normal.Dot(a), 0.0f);
    }
}

TEST(ModelShapes, SphereSubdividesTheOctahedron)
{
    // Each level splits a triangle into four and adds one vertex for each edge, shared by the two
    // triangles beside it. That gives 8 * 4^levels triangles and 4^(levels + 1) + 2 vertices: 6 +
    // 12 edges = 18 at level 1.
    const struct {
        uint32_t levels, vertices, triangles;
    } cases[] = { { 0, 6, 8 }, { 1, 18, 32 }, { 2, 66, 128 }, { 3, 258, 512 } };
    for (const auto& c : cases) {
        // A fresh model for each case, so that frame 0 holds this sphere and not an earlier one.
        Model model;
        model.MakeSphere(4.0f, 1, c.levels);
        const Model::Surface& sphere = *model.GetSurface(0);
        EXPECT_EQ(sphere.GetVertexCount(), c.vertices);
        EXPECT_EQ(sphere.GetTriangleCount(), c.triangles);
        EXPECT_TRUE(AllTrianglesFaceOut(sphere));
        for (uint32_t v = 0; v < sphere.GetVertexCount(); ++v) {
            const Vector p = PositionOf(sphere, 0, v);
            // The size is the diameter, so 4 gives a radius of 2.
            EXPECT_NEAR(std::sqrt(p.Dot(p)), 2.0f, 1e-5f);
            const Vector n = NormalOf(sphere, 0, v);
            // The normal is the position divided by the radius.
            EXPECT_NEAR(n.x * 2.0f, p.x, 1e-5f);
        }
    }
}

TEST(ModelShapes, SphereRefusesLevelsPastTheSixteenBitIndices)
{
    // Six levels: 4^7 + 2 vertices, every one reached by an index.
    Model model;
    model.MakeSphere(1.0f, 1, 6);
    const Model::Surface& sphere = *model.GetSurface(0);
    ASSERT_EQ(sphere.GetVertexCount(), 16386u);
    ASSERT_EQ(sphere.GetTriangleCount(), 32768u);
    const uint16_t* const indices = sphere.GetIndexData();
    EXPECT_EQ(*std::max_element(indices, indices + sphere.GetTriangleCount() * 3), 16385u);

    // Seven levels would need 65,538 vertices; the model keeps what it held.
    Model quad;
    quad.MakeQuad(1.0f, 1);
    // Besides the first refused level, the largest value is tried, for which levels + 1 wraps to 0
    // in 32 bits and a vertex count worked out from it would look small.
    for (const uint32_t levels : { 7u, 0xFFFFFFFFu }) {
        try {
            quad.MakeSphere(1.0f, 1, levels);
            ADD_FAILURE() << levels;
        } catch (const Exception& error) {
            EXPECT_NE(error.GetMessage().find("16-bit indices"), std::string::npos) << error.GetMessage();
        }
        // The quad is intact only if the level is checked before the surface is changed.
        EXPECT_EQ(quad.GetSurfaceCount(), 1u);
        EXPECT_EQ(quad.GetSurface(0)->GetVertexCount(), 4u);
    }
}

TEST(ModelShapes, FirstSubdivisionVertexIsTheFirstEdgesMiddle)
{
    Model model;
    model.MakeSphere(1.0f, 1, 1);
    const Model::Surface& sphere = *model.GetSurface(0);
    // Edge (0, 1) of triangle (0, 1, 2): between (-0.5, 0, 0) and (0, -0.5, 0), texture (0, 0.5) and (0.5, 0).
    const float* const v = sphere.GetVertex(0, 6);
    // The plain middle (-0.25, -0.25, 0) is pushed out to the radius 0.5, which makes both
    // coordinates -0.5 / sqrt(2), about -0.354.
    const float r = 0.5f / std::sqrt(2.0f);
    EXPECT_NEAR(v[0], -r, 1e-6f);
    EXPECT_NEAR(v[1], -r, 1e-6f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_NEAR(v[3], -2 * r, 1e-6f);
    // Texture coordinates are the plain average of the two ends, (0 + 0.5) / 2, and aren't
    // affected by the push to the radius.
    EXPECT_EQ(v[6], 0.25f);
    EXPECT_EQ(v[7], 0.25f);
    const std::vector<uint16_t> first(sphere.GetIndexData(), sphere.GetIndexData() + 12);
    // (i0, m01, m20), (m01, m12, m20), (i1, m12, m01), (m12, i2, m20) with m01 = 6, m12 = 7, m20 = 8.
    EXPECT_EQ(first, (std::vector<uint16_t> { 0, 6, 8, 6, 7, 8, 1, 7, 6, 7, 2, 8 }));
}

TEST(ModelShapes, ShapeOnAnExistingSurfaceKeepsItsFrames)
{
    Model model(2);
    // Stays valid across MakeQuad because the first surface is kept and filled again; the second
    // one is dropped.
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(0x00020010, 2);
    surface.AddFrame();
    surface.GetVertex(0, 0)[0] = 42.0f;
    model.MakeQuad(1.0f, 1);
    ASSERT_EQ(model.GetSurfaceCount(), 1u);
    EXPECT_EQ(surface.GetFrameCount(), 2u);
    EXPECT_EQ(surface.GetVertex(0, 0)[0], 42.0f);
    // The shape raises the vertex count from 2 to 4 for the whole surface, so the old frame grows
    // too, with zeros for its new vertices.
    EXPECT_EQ(surface.GetVertex(0, 3)[0], 0.0f);
    EXPECT_EQ(PositionOf(surface, 1, 3), Vector(0.5f, -0.5f, 0.0f));
}

TEST(Model, TransformsMovePositionsOnly)
{
    Model model;
    model.MakeQuad(2.0f, 1);
    model.Translate(Vector(1, 2, 3));
    const Model::Surface& quad = *model.GetSurface(0);
    // Vertex 1 starts at (1, 1, 0).
    EXPECT_EQ(PositionOf(quad, 0, 1), Vector(2, 3, 3));
    EXPECT_EQ(NormalOf(quad, 0, 1), Vector(0.5f, 0.5f, 0));

    Quaternion quarter;
    quarter.FromAxisAngle(Vector(0, 0, 1), std::numbers::pi_v<float> / 2);
    model.Rotate(quarter);
    const Vector turned = PositionOf(quad, 0, 1);
    // A quarter turn about z takes (x, y) to (-y, x), so (2, 3, 3) becomes (-3, 2, 3).
    EXPECT_NEAR(turned.x, -3.0f, 1e-4f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-4f);
    EXPECT_NEAR(turned.z, 3.0f, 1e-4f);

    // A default matrix is the identity, so only the scales and the x offset need setting. The
    // offset sits in row 3, as row vectors need.
    Matrix4 scaleAndMove;
    scaleAndMove[0][0] = 2;
    scaleAndMove[1][1] = 3;
    scaleAndMove[2][2] = 4;
    scaleAndMove[3][0] = 10;
    // Adds frame 1 with an untouched quad, which is why the checks below read frame 1.
    model.MakeQuad(2.0f, 1);
    model.Transform(scaleAndMove);
    // Vertex 1 is (1, 1, 0): x becomes 1 * 2 + 10 = 12 and y becomes 1 * 3. The normal keeps its
    // value even under this uneven scale.
    EXPECT_EQ(PositionOf(quad, 1, 1), Vector(12, 3, 0));
    EXPECT_EQ(NormalOf(quad, 1, 1), Vector(0.5f, 0.5f, 0));
}

// One surface of format 0 with a frame of the given positions.
void AddPositions(Model& model, const std::vector<Vector>& positions)
{
    Model::Surface& surface = *model.AddSurface();
    surface.Set(0, 0);
    // The vectors are handed over as raw positions, so Vector has to be three packed floats,
    // matching the 12-byte stride of format 0. An empty list makes a frame without vertices.
    surface.SetFrameVertices(surface.AddFrame(), uint32_t(positions.size()), positions.data());
}

TEST(ModelBounds, BoxAlwaysHoldsTheOriginAndTheCallersBox)
{
    Model model;
    AddPositions(model, { Vector(5, 5.5f, 6), Vector(6, 5, 5), Vector(5.5f, 6, 5.5f) });
    Geometry::AABox box;
    model.GetBoundingBox(box);
    // No vertex has a coordinate below 5, yet the box reaches down to the origin.
    EXPECT_EQ(box.myMin, Vector(0, 0, 0));
    EXPECT_EQ(box.myMax, Vector(6, 6, 6));

    Geometry::AABox callers(Vector(-1, 2, 3), Vector(0, 9, 4));
    model.GetBoundingBox(callers);
    // The caller's box is widened, not replaced: x keeps its minimum -1 and y its maximum 9, while
    // the origin and the model supply the other bounds.
    EXPECT_EQ(callers.myMin, Vector(-1, 0, 0));
    EXPECT_EQ(callers.myMax, Vector(6, 9, 6));
}

TEST(ModelBounds, FramesWithoutVerticesAndUnknownFormatsAddNothing)
{
    Model model;
    AddPositions(model, {});
    Model::Surface& unknown = *model.AddSurface();
    // Format 0x40 has a stride of 0, so this frame has no positions to read although the surface
    // counts three vertices.
    unknown.Set(0x40, 3);
    unknown.AddFrame();
    AddPositions(model, { Vector(-2, 1, 1) });
    model.GetSurface(2)->AddFrame();
    Geometry::AABox box;
    model.GetBoundingBox(box);
    EXPECT_EQ(box.myMin, Vector(-2, 0, 0));
    // The only vertex set here has x = -2, so the maximum 0 in x comes from the origin.
    EXPECT_EQ(box.myMax, Vector(0, 1, 1));
    Geometry::Sphere sphere;
    model.GetBoundingSphere(sphere);
    EXPECT_NEAR(sphere.myRadius, std::sqrt(6.0f), 1e-4f);
}

TEST(ModelBounds, SphereIsCentredOnTheOriginAndMergedIntoTheCallers)
{
    Model model;
    model.MakeBox(2, 4, 6, 1);
    Geometry::Sphere sphere;
    model.GetBoundingSphere(sphere);
    EXPECT_EQ(sphere.myCentre, Vector(0, 0, 0));
    // The farthest corner is (1, 2, 3), at a distance of sqrt(1 + 4 + 9).
    EXPECT_NEAR(sphere.myRadius, std::sqrt(14.0f), 1e-4f);

    Model small;
    // The farther vertex sets the radius to 2 about the origin; the other is only sqrt(2) away.
    AddPositions(small, { Vector(0, 2, 0), Vector(1, 1, 0) });
    Geometry::Sphere callers(Vector(4, 0, 0), 1.0f);
    small.GetBoundingSphere(callers);
    // Centres 4 apart: midway between them, half the distance plus the larger radius.
    EXPECT_EQ(callers.myCentre, Vector(2, 0, 0));
    // 4 / 2 + 2 = 4. This holds both spheres but isn't the tightest fit: together they span x from
    // -2 to 5, which a radius of 3.5 would cover.
    EXPECT_NEAR(callers.myRadius, 4.0f, 1e-4f);
}

} // namespace
