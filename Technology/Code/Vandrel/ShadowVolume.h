// Stencil shadow-volume geometry: facing values, terminator points, the cap and walls of each triangle, and the sizing of a caster's storage.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/MeshTriangleData.h"

#include <cstdint>

namespace Vandrel {

namespace ShadowVolume {

// Single precision, as the terminator weighting uses it.
constexpr float PI = 3.1415927f;
// Volume vertices are 20 bytes (format VERTEX_TEXTURE1); only the position is written.
constexpr uint32_t VERTEX_BYTES = 20;
// The most one source triangle emits: a cut cap with walls on all three edges.
constexpr uint32_t MAX_VERTICES_PER_TRIANGLE = 8;
constexpr uint32_t MAX_INDICES_PER_TRIANGLE = 24;
// Past this many source triangles a caster's worst case no longer fits 16-bit indices.
constexpr uint32_t MAX_CASTER_TRIANGLES = 65536 / MAX_VERTICES_PER_TRIANGLE;

// Where one caster's volume goes: vertices at myVertices + myVertexCount x VERTEX_BYTES, indices at
// myIndices + myIndexCount. The caller sizes both for the worst case of the triangles appended.
struct Output {
    uint8_t* myVertices = nullptr;
    uint16_t* myIndices = nullptr;
    uint32_t myVertexCount = 0;
    uint32_t myIndexCount = 0;
};

// The weight t of the terminator point (1 - t) lit + t away on an edge from a lit corner (dLit < 0)
// to an away corner (dAway >= 0): in (0, 1], and 1 when dAway is 0.
float TerminatorWeight(float dLit, float dAway);

// Writes every vertex's scratch value (its normal . light) and every triangle's (its face normal .
// light), bringing neighbours and face normals up to date. light is in the mesh's own frame.
void ComputeFacing(MeshTriangleData& data, const Vector& light);

// Appends the volume of triangle index of triangles: its away cap, cut at the terminator, and the
// walls extruded by extrusion under its open edges. The scratch values must be current.
void AppendTriangle(const MeshTriangleData::Triangle* triangles, uint32_t index, const float* vertices,
    const Vector& extrusion, Output& out);

// Appends every triangle of data, in order; nothing when it has none.
void AppendMesh(MeshTriangleData& data, const Vector& extrusion, Output& out);

// Whether storage of capacity vertices must be made again for need vertices: when it is too small,
// or more than half again as large as the need.
bool NeedsNewStorage(uint32_t need, uint32_t capacity);
// The capacity made for need vertices: a quarter more.
uint32_t CapacityFor(uint32_t need);

} // namespace ShadowVolume

} // namespace Vandrel
