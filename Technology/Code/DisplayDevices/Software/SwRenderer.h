// The software renderer: one queued mesh item at a time turned into the software layer's
// state and draw calls. For every pass of the material a block of transforms, lights, fog,
// raster, blend, depth, stencil and texture-stage state, then one indexed draw from the mesh's
// system-memory vertex buffer and index array. Dynamic meshes stream through the renderer's own
// vertex buffers and index array. All state goes through the render-state cache.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

// What the software device hands its renderer at every call.
struct SwContext {
    Platform::DDraw7::IDirect3DDevice* myDevice = nullptr; // null: nothing is drawn
    Platform::DDraw7::IDirect3D* myDirect3D = nullptr;     // makes the dynamic vertex buffers
    bool myHasDepthBuffer = false;
    bool myRangeFog = false; // the device fogs by distance
};

class SwRenderer {
public:
    using Item = Vandrel::DrawItem;

    explicit SwRenderer(SoftwareStateCache& cache) : myCache(cache) {}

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

    // Options 0 force wireframe, 1 wireframe overlay, 2 untextured; others read false and are
    // ignored.
    bool GetRenderOption(int32_t option) const;
    void SetRenderOption(int32_t option, bool value);

    // The material state that draws everything white: all colours (1, 1, 1, 1), power 1.
    static Platform::DDraw7::Material WhiteMaterial();

    static constexpr int32_t DEFAULT_VERTEX_BATCH_LIMIT = 4000;
    static constexpr int32_t DEFAULT_INDEX_BATCH_LIMIT = 16000;

private:
    struct DynamicVertices {
        uint32_t myFormat = 0;
        uint32_t myCapacity = 0;
        uint32_t myNextFree = 0;
        std::shared_ptr<Platform::DDraw7::IVertexBuffer> myBuffer;
    };
    // What one pass draws once its geometry is found.
    struct MeshDraw {
        Platform::DDraw7::IVertexBuffer* myVertices = nullptr;
        uint32_t myBaseVertex = 0;
        uint32_t myVertexCount = 0;
        const uint16_t* myIndices = nullptr;
        uint32_t myTriangles = 0;
    };

    void ApplyLights(const SwContext& context, const Item& item, const SwResourceTable& resources);
    void ApplyDefaultPass(const SwContext& context);
    void ApplyPass(const SwContext& context, const Item& item, const MeshInstance& instance,
                   const DeviceMaterial& material, const PassRecord& pass, const SwResourceTable& resources);
    void ApplyFog(const SwContext& context, const Item& item, const DeviceMaterial& material, const PassRecord& pass);
    void ApplyStage(uint32_t stage, const StageRecord* record, const MeshInstance& instance,
                    const SwResourceTable& resources);
    void ApplyPassTextureMatrix(const Item& item, const PassRecord& pass);
    void ApplyProjection(const Item& item, const DeviceMaterial& material, const PassRecord& pass);
    void ApplyStencil(const StencilRecord& stencil);
    void ApplyMaterial(const SwContext& context, const DeviceMaterial& material);
    void ApplyOverlayState(const SwContext& context);
    void ForceWireframe();
    // The geometry of the mesh for this item; false when nothing can be drawn.
    bool FindGeometry(const SwContext& context, const Item& item, const MeshInstance& instance, SwMesh& mesh,
                      MeshDraw& draw);
    bool StreamIndices(SwMesh& mesh, const Item& item, MeshDraw& draw);
    bool StreamVertices(const SwContext& context, SwMesh& mesh, const Item& item, MeshDraw& draw);
    DynamicVertices* FindDynamicVertices(const SwContext& context, uint32_t format);

    SoftwareStateCache& myCache;
    bool myForceWireframe = false;
    bool myWireframeOverlay = false;
    bool myUntextured = false;
    std::vector<uint16_t> myIndexArray;
    uint32_t myNextFreeIndex = 0;
    std::vector<DynamicVertices> myDynamicVertices;
    int32_t myVertexBatchLimit = DEFAULT_VERTEX_BATCH_LIMIT;
    int32_t myIndexBatchLimit = DEFAULT_INDEX_BATCH_LIMIT;
    int32_t myTriangles = 0;
};

} // namespace Vandrel
