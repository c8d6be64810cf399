// The hardware renderer: one queued draw at a time turned into platform state and draw calls.
// A sprite set becomes one indexed list of screen-space quads; a mesh instance, for every pass
// of its material, the shared pass state (MeshPasses over the hardware seam, HwPassSeam.h) and
// one indexed draw. All state goes through the render-state cache the renderer owns. The
// renderer also streams dynamic meshes through its own buffers and draws the overdraw view.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"
#include "Technology/Code/DisplayDevices/Common/MeshPasses.h"
#include "Technology/Code/DisplayDevices/Common/StreamRing.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/Hardware/HwPassSeam.h"
#include "Technology/Code/DisplayDevices/Hardware/HwStateSeam.h"

namespace Vandrel {

// The render options (GetRenderOption, SetRenderOption) are 0, 1, 2 and 7, the overdraw view.
class HwRenderer : public MeshPasses<HardwarePassSeam> {
public:
    using Item = Vandrel::DrawItem;
    static constexpr int32_t DEFAULT_VERTEX_BATCH_LIMIT = 8000;
    static constexpr int32_t DEFAULT_INDEX_BATCH_LIMIT = 30000;
    static constexpr uint32_t OVERLAY_VERTICES = 6;

    // What the last item drew: triangles, and two counters kept at 0.
    struct Counters {
        int32_t myTriangles = 0;
        int32_t mySecond = 0;
        int32_t myThird = 0;
    };

    HwRenderer() : MeshPasses(myStateCache) {}

    // Makes the dynamic index buffer (the index batch limit's size) and the overdraw overlay's
    // buffer and sends the whole default state; false when a buffer cannot be made.
    bool Init(const HwContext& context);
    // Before a device reset: the dynamic buffers go (the vertex buffers are made again on demand).
    void ReleaseVideo();
    // After it: the index and overlay buffers again, and the default state.
    void RestoreVideo(const HwContext& context);
    // When the platform device is released: its buffers go and nothing is sent any more until
    // Init or RestoreVideo give a device again.
    void ForgetDevice();
    // The back buffer's size (after Initialise and every mode change).
    void SetSize(int32_t width, int32_t height);
    // Resets the per-frame value.
    void BeginFrame() { myFrameValue = 0; }

    // Draws one queued item: a sprite batch for a sprite set, a mesh item for a mesh instance.
    // The counters say what it drew.
    void DrawItem(const HwContext& context, const Item& item, const HwResourceTable& resources);
    const Counters& GetCounters() const { return myCounters; }

    // After the queue and the lines when the overdraw view is on: each pixel shaded by how many
    // times it was drawn, black once, white seven times or more.
    void DrawOverdrawOverlay(const HwContext& context);

    // A new limit releases the dynamic vertex buffers; they are made again of the new size.
    void SetVertexBatchLimit(int32_t vertices);
    int32_t GetVertexBatchLimit() const { return myVertexBatchLimit; }
    // A new limit makes the dynamic index buffer again of the new size (on the device of Init).
    void SetIndexBatchLimit(int32_t indices);
    int32_t GetIndexBatchLimit() const { return myIndexBatchLimit; }

    // Whether the device fogs by distance (its raster capabilities).
    void SetRangeFogSupported(bool supported) { myRangeFogSupported = supported; }

    HardwareStateCache& Cache() { return myCache; }

private:
    using DynamicVertices = Vandrel::DynamicVertices<Platform::D3D8::IVertexBuffer>;
    // The geometry of a mesh pass once its buffers are set.
    struct MeshDraw {
        uint32_t myVertexCount = 0;
        uint32_t myStartIndex = 0;
        uint32_t myTriangles = 0;
    };

    void DrawSprites(const HwContext& context, const Item& item, HwSpriteSet& sprites,
                     const HwResourceTable& resources);
    void DrawMesh(const HwContext& context, const Item& item, const MeshInstance& instance,
                  const HwResourceTable& resources);
    // Sets the indices and vertices of a pass; false when nothing can be drawn.
    bool BindMesh(const HwContext& context, const Item& item, const MeshInstance& instance, HwMesh& mesh,
                  MeshDraw& draw);
    bool StreamIndices(HwMesh& mesh, const Item& item, MeshDraw& draw);
    bool StreamVertices(const HwContext& context, HwMesh& mesh, const Item& item, uint32_t& baseVertex);
    DynamicVertices* FindDynamicVertices(const HwContext& context, uint32_t format);
    bool MakeIndexBuffer(const HwContext& context);
    bool MakeOverlayBuffer(const HwContext& context);

    // The passes' myCache: they are given it before it is made and use it only after.
    HardwareStateCache myStateCache;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    float myNearDepth = 0.0f;
    float myFarDepth = 1.0f;
    bool myRangeFogSupported = false;
    uint32_t myIndexBufferSize = 0;
    uint32_t myNextFreeIndex = 0;
    std::shared_ptr<Platform::D3D8::IIndexBuffer> myIndexBuffer;
    std::vector<DynamicVertices> myDynamicVertices;
    std::shared_ptr<Platform::D3D8::IVertexBuffer> myOverlayBuffer;
    int32_t myVertexBatchLimit = DEFAULT_VERTEX_BATCH_LIMIT;
    int32_t myIndexBatchLimit = DEFAULT_INDEX_BATCH_LIMIT;
    Counters myCounters;
    int32_t myFrameValue = 0;
};

} // namespace Vandrel
