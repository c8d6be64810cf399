// The software renderer: one queued mesh item at a time turned into the software layer's
// state and draw calls. For every pass of the material the shared pass state (MeshPasses over
// the software seam, SwPassSeam.h), then one indexed draw from the mesh's system-memory vertex
// buffer and index array. Dynamic meshes stream through the renderer's own vertex buffers and
// index array. All state goes through the render-state cache, which the device owns.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/MeshPasses.h"
#include "Technology/Code/DisplayDevices/Common/StreamRing.h"
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/Software/SwContext.h"
#include "Technology/Code/DisplayDevices/Software/SwPassSeam.h"
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"

namespace Vandrel {

// The render options (GetRenderOption, SetRenderOption) are 0, 1 and 2.
class SwRenderer : public MeshPasses<SoftwarePassSeam> {
public:
    using Item = Vandrel::DrawItem;

    // The cache must outlive the renderer.
    explicit SwRenderer(SoftwareStateCache& cache) : MeshPasses(cache) {}

    // The index array (the index batch limit's size); the render-state defaults are the
    // device's to send.
    void Init();
    // Before a mode change: the dynamic vertex buffers and the index array go.
    void ReleaseVideo();
    // After it: the index array again (the vertex buffers are made again on demand).
    void RestoreVideo() { Init(); }

    // Draws one mesh item and adds the triangles drawn to the counter; sprite sets are not
    // the renderer's.
    void DrawMesh(const SwContext& context, const Item& item, const SwResourceTable& resources);
    int32_t GetTriangles() const { return myTriangles; }
    void ResetTriangles() { myTriangles = 0; }

    // A new limit releases the dynamic vertex buffers; they are made again of the new size.
    void SetVertexBatchLimit(int32_t vertices);
    int32_t GetVertexBatchLimit() const { return myVertexBatchLimit; }
    // A new limit makes the index array again of the new size.
    void SetIndexBatchLimit(int32_t indices);
    int32_t GetIndexBatchLimit() const { return myIndexBatchLimit; }

    static constexpr int32_t DEFAULT_VERTEX_BATCH_LIMIT = 4000;
    static constexpr int32_t DEFAULT_INDEX_BATCH_LIMIT = 16000;

private:
    using DynamicVertices = Vandrel::DynamicVertices<Platform::DDraw7::IVertexBuffer>;
    // What one pass draws once its geometry is found.
    struct MeshDraw {
        Platform::DDraw7::IVertexBuffer* myVertices = nullptr;
        uint32_t myBaseVertex = 0;
        uint32_t myVertexCount = 0;
        const uint16_t* myIndices = nullptr;
        uint32_t myTriangles = 0;
    };

    // The geometry of the mesh for this item; false when nothing can be drawn.
    bool FindGeometry(const SwContext& context, const Item& item, const MeshInstance& instance, SwMesh& mesh,
                      MeshDraw& draw);
    bool StreamIndices(SwMesh& mesh, const Item& item, MeshDraw& draw);
    bool StreamVertices(const SwContext& context, SwMesh& mesh, const Item& item, MeshDraw& draw);
    DynamicVertices* FindDynamicVertices(const SwContext& context, uint32_t format);

    std::vector<uint16_t> myIndexArray;
    uint32_t myNextFreeIndex = 0;
    std::vector<DynamicVertices> myDynamicVertices;
    int32_t myVertexBatchLimit = DEFAULT_VERTEX_BATCH_LIMIT;
    int32_t myIndexBatchLimit = DEFAULT_INDEX_BATCH_LIMIT;
    int32_t myTriangles = 0;
};

} // namespace Vandrel
