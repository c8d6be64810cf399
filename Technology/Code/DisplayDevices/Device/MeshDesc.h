// What device meshes are made from, and the interface through which code outside the device
// fills a dynamic mesh while it is drawn.
#pragma once
#include <cstdint>

namespace Vandrel {

// Filled by the device while it draws a mesh whose vertices or indices are supplied at each
// draw (usage 1), into a destination locked for writing.
class MeshCallbackHolder {
public:
    // Writes vertexCount vertices of vertexFormat.
    virtual void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) = 0;
    // Writes indexCount indices.
    virtual void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) = 0;

protected:
    ~MeshCallbackHolder() = default;
};

// Usage 1: the data is not given at creation; the mesh's callback holder fills it at each draw.
constexpr int32_t MESH_USAGE_STATIC = 0;
constexpr int32_t MESH_USAGE_DYNAMIC = 1;

// The vertex format of a new mesh description: position, normal, one texture pair.
constexpr uint32_t DEFAULT_MESH_FORMAT = 0x10010;

struct MeshDesc {
    bool myHasDrawRecords = false;
    uint32_t myVertexFormat = DEFAULT_MESH_FORMAT;
    uint32_t myVertexCount = 0;
    uint32_t myFrameCount = 0; // one vertex stream per frame
    int32_t myVertexUsage = MESH_USAGE_STATIC;
    uint32_t myIndexCount = 0;
    int32_t myIndexUsage = MESH_USAGE_STATIC;
    MeshCallbackHolder* myCallbackHolder = nullptr; // not owned; may also be set later
};

} // namespace Vandrel
