// Triangle data of a mesh surface: vertex and index copies, neighbour search and face normals.
#include "Technology/Code/Vandrel/MeshTriangleData.h"

#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"

#include <algorithm>
#include <cstring>

namespace Vandrel {

namespace {

// The two corners of the edge opposite corner, in winding order.
constexpr uint32_t EDGE_START[3] = { 1, 2, 0 };
// Paired with EDGE_START by index: edge 2 runs from corner 0 to corner 1.
constexpr uint32_t EDGE_END[3] = { 2, 0, 1 };

} // namespace

MeshTriangleData::MeshTriangleData(const uint32_t vertexFormat)
    : myVertexFormat(vertexFormat)
{
}

// BuildAdjacency ends by computing the normals, so stale neighbours need no second step. With no
// triangles it returns before the flags are cleared, and the stale marks stay. Writes through
// GetVertexData set no mark.
MeshTriangleData::Triangle* MeshTriangleData::GetTriangles()
{
    if (myTriangles.empty())
        return nullptr;
    if (myFlags & NEIGHBOURS_STALE)
        BuildAdjacency();
    else if (myFlags & NORMALS_STALE)
        ComputeFaceNormals();
    myFlags = 0;
    return myTriangles.data();
}

// The array is resized only when the count changes, so the scratch values of vertices that remain
// survive.
void MeshTriangleData::SetVertices(const uint32_t count, const void* const data)
{
    const size_t floatCount = static_cast<size_t>(count) * FLOATS_PER_VERTEX;
    if (myVertices.size() != floatCount)
        myVertices.resize(floatCount, 0.0f);
    const size_t stride = VertexSizeForFormat(&myVertexFormat);
    // Position then normal; a format too small for a normal keeps the reading inside its vertex.
    const size_t copied = std::min<size_t>(stride, 6 * sizeof(float));
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (uint32_t vertex = 0; vertex < count; ++vertex, source += stride) {
        // The + 1 steps over the scratch value: vertex 2 owns floats 14 to 20, and its position
        // starts at 15.
        float* const target = &myVertices[static_cast<size_t>(vertex) * FLOATS_PER_VERTEX + 1];
        std::fill(target, target + 6, 0.0f);
        std::memcpy(target, source, copied);
    }
    // Neighbours depend on indices alone, so new vertices leave them valid.
    myFlags |= NORMALS_STALE;
}

// Corners are stored as float offsets, so index 5 becomes 35. Seven indices give two triangles.
// The vertices must be set before GetTriangles is called, since the normals read them.
void MeshTriangleData::SetIndices(const uint32_t count, const uint16_t* const indices)
{
    myTriangles.resize(count / 3, Triangle {});
    for (size_t triangle = 0; triangle < myTriangles.size(); ++triangle)
        for (size_t corner = 0; corner < 3; ++corner)
            myTriangles[triangle].myCorners[corner] = indices[triangle * 3 + corner] * FLOATS_PER_VERTEX;
    myFlags |= NEIGHBOURS_STALE;
}

void MeshTriangleData::BuildAdjacency()
{
    // Old links must go first, because the search below skips any edge that already has a
    // neighbour.
    for (Triangle& triangle : myTriangles)
        std::fill(std::begin(triangle.myNeighbours), std::end(triangle.myNeighbours), NO_NEIGHBOUR);
    const size_t count = myTriangles.size();
    for (size_t k = 0; k < count; ++k) {
        for (uint32_t edge = 0; edge < 3; ++edge) {
            Triangle& triangle = myTriangles[k];
            // Already joined from the other side, as a match fills in both triangles.
            if (triangle.myNeighbours[edge] != NO_NEIGHBOUR)
                continue;
            const uint32_t start = triangle.myCorners[EDGE_START[edge]];
            const uint32_t end = triangle.myCorners[EDGE_END[edge]];
            bool found = false;
            for (size_t l = 0; l < count && !found; ++l) {
                if (l == k)
                    continue;
                Triangle& other = myTriangles[l];
                for (uint32_t otherEdge = 0; otherEdge < 3; ++otherEdge) {
                    // Neighbours with the same winding run along their shared edge in opposite
                    // directions. Triangles (0,1,2) and (2,1,3) meet at 1-2: edge 0 of the first,
                    // edge 2 of the second. Offsets are compared, not positions, so duplicated
                    // vertices do not join.
                    if (other.myCorners[EDGE_START[otherEdge]] == end && other.myCorners[EDGE_END[otherEdge]] == start) {
                        triangle.myNeighbours[edge] = static_cast<int32_t>(l);
                        other.myNeighbours[otherEdge] = static_cast<int32_t>(k);
                        found = true;
                        break;
                    }
                }
            }
        }
    }
    ComputeFaceNormals();
}

// The length of each normal is twice the triangle's area, and a triangle without area gets (0, 0,
// 0).
void MeshTriangleData::ComputeFaceNormals()
{
    const auto position = [this](const uint32_t offset) {
        const float* const p = &myVertices[offset + 1];
        return Vector(p[0], p[1], p[2]);
    };
    for (Triangle& triangle : myTriangles) {
        const Vector c = position(triangle.myCorners[2]);
        Vector normal;
        normal.Cross(position(triangle.myCorners[0]) - c, position(triangle.myCorners[1]) - c);
        triangle.myNormal[0] = normal.x;
        triangle.myNormal[1] = normal.y;
        triangle.myNormal[2] = normal.z;
    }
}

} // namespace Vandrel
