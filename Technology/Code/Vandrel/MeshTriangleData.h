// A mesh surface's triangles on the CPU, with edge neighbours and face normals for the shadow pass.
#pragma once
#include <cstdint>
#include <vector>

namespace Vandrel {

// Known as Mesh::TriangleData. Setting vertices or indices only marks the derived data stale;
// GetTriangles brings it up to date.
class MeshTriangleData {
public:
    // Floats per vertex: [0] the shadow pass's scratch value, [1..3] position, [4..6] normal.
    static constexpr uint32_t FLOATS_PER_VERTEX = 7;
    static constexpr uint32_t NORMALS_STALE = 1;
    static constexpr uint32_t NEIGHBOURS_STALE = 2;
    static constexpr int32_t NO_NEIGHBOUR = -1;

    struct Triangle {
        // Each corner's float offset in the vertex array: vertex index x FLOATS_PER_VERTEX.
        uint32_t myCorners[3];
        // The triangle across the edge opposite each corner, (1, 2), (2, 0) and (0, 1), or NO_NEIGHBOUR.
        int32_t myNeighbours[3];
        // (A - C) x (B - C), not normalised, for corners A, B, C.
        float myNormal[3];
        // The shadow pass's: the face normal's product with the light direction.
        float myScratch;
    };

    explicit MeshTriangleData(uint32_t vertexFormat);

    uint32_t GetFlags() const { return myFlags; }
    uint32_t GetVertexFormat() const { return myVertexFormat; }
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(myVertices.size() / FLOATS_PER_VERTEX); }
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(myTriangles.size()); }
    // The vertex floats; null when there are none.
    float* GetVertexData() { return myVertices.empty() ? nullptr : myVertices.data(); }
    // The triangles with neighbours and normals brought up to date; null when there are none.
    Triangle* GetTriangles();

    // count vertices of the vertex format from data: their position and normal (the first six
    // floats) are copied; each vertex's scratch value is kept. A format without room for a normal
    // gives a zero normal.
    void SetVertices(uint32_t count, const void* data);
    // count / 3 triangles from the 16-bit indices; a remainder is ignored. The indices must address
    // vertices.
    void SetIndices(uint32_t count, const uint16_t* indices);
    // Joins every edge to the first triangle found that holds it in the opposite direction, then
    // computes the face normals. Quadratic in the triangle count.
    void BuildAdjacency();
    void ComputeFaceNormals();

private:
    uint32_t myFlags = 0;
    uint32_t myVertexFormat;
    std::vector<float> myVertices;
    std::vector<Triangle> myTriangles;
};

static_assert(sizeof(MeshTriangleData::Triangle) == 40, "a triangle record is ten 32-bit words");

} // namespace Vandrel
