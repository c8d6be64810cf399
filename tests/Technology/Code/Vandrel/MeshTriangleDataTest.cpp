// Triangle data: vertex and index copies, lazy neighbours and normals, and a closed mesh's adjacency.
#include "Technology/Code/Vandrel/MeshTriangleData.h"

#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vandrel::MeshTriangleData;
using Triangle = MeshTriangleData::Triangle;

// Expected in a slot whose edge no other triangle holds in the opposite direction.
constexpr int32_t NONE = MeshTriangleData::NO_NEIGHBOUR;

// Vertices of format 0x10010: position, normal, one texture pair (eight floats).
std::vector<float> TexturedVertices(const std::vector<Vector>& positions)
{
    std::vector<float> floats;
    for (size_t i = 0; i < positions.size(); ++i) {
        // The normal (n, -n, 2n) differs for each vertex, so a copy from the wrong vertex shows.
        // The texture pair 99, 98 should never turn up in the triangle data. Vertex 1 at (4, 5, 6)
        // becomes 4, 5, 6, 1, -1, 2, 99, 98.
        const float n = static_cast<float>(i);
        floats.insert(floats.end(), { positions[i].x, positions[i].y, positions[i].z, n, -n, 2 * n, 99.0f, 98.0f });
    }
    return floats;
}

// For tests of corners and neighbours: the vertices all have the same default position, so face
// normals from this data mean nothing. Each index must be below vertexCount.
MeshTriangleData WithIndices(const std::vector<uint16_t>& indices, const uint32_t vertexCount)
{
    MeshTriangleData data(VERTEX_NORMAL | VERTEX_TEXTURE1);
    const std::vector<float> vertices = TexturedVertices(std::vector<Vector>(vertexCount));
    data.SetVertices(vertexCount, vertices.data());
    data.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
    return data;
}

// The slots are in the order of the edges from corner 1 to 2, from 2 to 0, and from 0 to 1.
void ExpectNeighbours(const Triangle& triangle, const int32_t a, const int32_t b, const int32_t c)
{
    EXPECT_EQ(triangle.myNeighbours[0], a);
    EXPECT_EQ(triangle.myNeighbours[1], b);
    EXPECT_EQ(triangle.myNeighbours[2], c);
}

TEST(MeshTriangleData, VerticesKeepPositionNormalAndTheScratchValue)
{
    MeshTriangleData data(VERTEX_NORMAL | VERTEX_TEXTURE1);
    EXPECT_EQ(data.GetVertexData(), nullptr);
    std::vector<float> vertices = TexturedVertices({ { 1, 2, 3 }, { 4, 5, 6 } });
    data.SetVertices(2, vertices.data());
    ASSERT_EQ(data.GetVertexCount(), 2u);
    // Setting vertices marks the normals alone. Neighbours depend on the indices, which have not
    // been touched.
    EXPECT_EQ(data.GetFlags(), MeshTriangleData::NORMALS_STALE);
    float* const floats = data.GetVertexData();
    // Each stored vertex takes seven floats: the scratch value, then position, then normal. Vertex
    // 1 therefore starts at float 7, and its texture pair is dropped.
    const std::vector<float> expected = { 0, 1, 2, 3, 0, 0, 0, 0, 4, 5, 6, 1, -1, 2 };
    EXPECT_EQ(std::vector<float>(floats, floats + 14), expected);

    // Float 7 is the scratch value of vertex 1. A second upload of the same count must keep it and
    // reuse the same storage, since floats is read again without being fetched again. The changed
    // x of vertex 0 proves that the copy did take place.
    floats[7] = 0.25f;
    vertices[0] = 10.0f;
    data.SetVertices(2, vertices.data());
    EXPECT_EQ(floats[7], 0.25f);
    EXPECT_EQ(floats[1], 10.0f);
}

TEST(MeshTriangleData, AFormatWithoutANormalCopiesOnlyWhatAVertexHolds)
{
    // Position only: exactly 3 floats per vertex, so nothing past the last vertex is read.
    const std::vector<float> vertices = { 1, 2, 3, 4, 5, 6 };
    MeshTriangleData data(0);
    data.SetVertices(2, vertices.data());
    const float* const floats = data.GetVertexData();
    // The normals the format lacks are stored as zeros, so the layout stays at seven floats.
    const std::vector<float> expected = { 0, 1, 2, 3, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0 };
    EXPECT_EQ(std::vector<float>(floats, floats + 14), expected);
}

TEST(MeshTriangleData, IndicesMakeWholeTrianglesOfOffsets)
{
    // Seven indices make two triangles, and the left-over seventh is ignored.
    MeshTriangleData data = WithIndices({ 0, 1, 2, 2, 1, 3, 3 }, 4);
    ASSERT_EQ(data.GetTriangleCount(), 2u);
    EXPECT_EQ(data.GetFlags(), MeshTriangleData::NORMALS_STALE | MeshTriangleData::NEIGHBOURS_STALE);
    const Triangle* const triangles = data.GetTriangles();
    // GetTriangles does the postponed work, so both stale flags are clear after it.
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(data.GetFlags(), 0u);
    // Corners are float offsets into the vertex data, not vertex numbers: indices 2, 1 and 3
    // become 2 x 7 = 14, 1 x 7 = 7 and 3 x 7 = 21.
    EXPECT_EQ(triangles[1].myCorners[0], 14u);
    EXPECT_EQ(triangles[1].myCorners[1], 7u);
    EXPECT_EQ(triangles[1].myCorners[2], 21u);
}

TEST(MeshTriangleData, NoTrianglesWithoutIndices)
{
    MeshTriangleData data = WithIndices({ 0, 1 }, 3);
    EXPECT_EQ(data.GetTriangleCount(), 0u);
    // Two indices do not fill a triangle, and the result is then null, so a caller has to check
    // before reading.
    EXPECT_EQ(data.GetTriangles(), nullptr);
}

// Two triangles are joined when one holds a directed edge and the other its reverse. In the second
// case both hold 1-2 in the same direction, so they stay apart although they share two vertices.
TEST(MeshTriangleData, NeighboursShareAnEdgeInOppositeDirections)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> indices;
        int32_t first[3];
        int32_t second[3];
    };
    const Case cases[] = {
        // Edge 1-2 of the first is edge 2-1 (corners 0 and 1) of the second.
        { "opposite", { 0, 1, 2, 2, 1, 3 }, { 1, NONE, NONE }, { NONE, NONE, 0 } },
        { "same winding", { 0, 1, 2, 1, 2, 3 }, { NONE, NONE, NONE }, { NONE, NONE, NONE } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshTriangleData data = WithIndices(c.indices, 4);
        const Triangle* const triangles = data.GetTriangles();
        ExpectNeighbours(triangles[0], c.first[0], c.first[1], c.first[2]);
        ExpectNeighbours(triangles[1], c.second[0], c.second[1], c.second[2]);
    }
}

TEST(MeshTriangleData, EveryEdgeOfAClosedTetrahedronHasItsNeighbour)
{
    // Wound consistently: every directed edge appears reversed in exactly one other face.
    MeshTriangleData data = WithIndices({ 0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0 }, 4);
    const Triangle* const t = data.GetTriangles();
    // Across (1,2), (2,0), (0,1) of each face, worked out by hand from the directed edges.
    ExpectNeighbours(t[0], 2, 3, 1);
    // Face 1 is (0, 3, 1). Its edge 3-1 is reversed in face 2, 1-0 in face 0 and 0-3 in face 3,
    // which gives 2, 0, 3.
    ExpectNeighbours(t[1], 2, 0, 3);
    ExpectNeighbours(t[2], 3, 0, 1);
    ExpectNeighbours(t[3], 1, 0, 2);
}

TEST(MeshTriangleData, FaceNormalsFollowTheVerticesLazily)
{
    MeshTriangleData data(VERTEX_NORMAL | VERTEX_TEXTURE1);
    std::vector<float> vertices = TexturedVertices({ { 0, 0, 0 }, { 2, 0, 0 }, { 0, 3, 0 } });
    const uint16_t indices[] = { 0, 1, 2 };
    data.SetVertices(3, vertices.data());
    data.SetIndices(3, indices);
    const Triangle* triangles = data.GetTriangles();
    // (A - C) x (B - C) = (0, -3, 0) x (2, -3, 0) = (0, 0, 6).
    EXPECT_EQ(triangles[0].myNormal[0], 0.0f);
    EXPECT_EQ(triangles[0].myNormal[1], 0.0f);
    // The normal is not scaled to unit length: 6 is twice the triangle's area of 2 x 3 / 2 = 3.
    EXPECT_EQ(triangles[0].myNormal[2], 6.0f);

    // Moving a vertex recomputes only the normals: the neighbours stay as they were.
    vertices[8] = 4.0f;
    data.SetVertices(3, vertices.data());
    EXPECT_EQ(data.GetFlags(), MeshTriangleData::NORMALS_STALE);
    // The triangles are fetched again because it is this call that recomputes the stale normals.
    triangles = data.GetTriangles();
    // (0, -3, 0) x (4, -3, 0) = (0, 0, 12).
    EXPECT_EQ(triangles[0].myNormal[2], 12.0f);
    ExpectNeighbours(triangles[0], NONE, NONE, NONE);
}

} // namespace
