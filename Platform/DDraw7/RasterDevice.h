// The software device of the real layer: it keeps the states it is given and draws vertex
// buffers into its render target (and the target's attached depth buffer) with the CPU
// rasteriser. On more than one thread it queues a scene's triangles and draws them all at once
// in bands of rows shared among the threads: at the end of the scene, before a clear, a line
// or a point, and before anything else reads or changes the pixels it draws with.
#pragma once
#include <memory>
#include <vector>
#include "Platform/DDraw7/DeviceStates.h"
#include "Platform/DDraw7/MemorySurface.h"
#include "Platform/DDraw7/PixelLayout.h"
#include "Platform/DDraw7/PolygonBatch.h"
#include "Platform/DDraw7/RasterWorkers.h"
#include "Platform/DDraw7/Rasterizer.h"
#include "Platform/DDraw7/VertexPipeline.h"

namespace Platform::DDraw7 {

class MemoryVertexBuffer;

class RasterDevice : public IDirect3DDevice, private IPendingDraws {
public:
    // A 16- or 32-bit RGB memory surface made for 3D drawing.
    static bool CanRenderTo(const MemorySurface* surface);

    explicit RasterDevice(std::shared_ptr<MemorySurface> target);
    // Draws what is queued.
    ~RasterDevice() override;
    RasterDevice(const RasterDevice&) = delete;
    RasterDevice& operator=(const RasterDevice&) = delete;

    // R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4, A8R8G8B8, X8R8G8B8 and P8.
    Result EnumTextureFormats(const std::function<bool(const PixelFormat&)>& callback) override;
    // Also takes the target's attached depth buffer, and the whole target as the viewport.
    Result SetRenderTarget(std::shared_ptr<ISurface> target, uint32_t flags) override;
    Result BeginScene() override;
    Result EndScene() override;
    // Clears the rectangles (the viewport when none) within the viewport; asking for the depth
    // buffer without one fails.
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                 uint32_t stencil) override;
    // The viewport must lie within the target.
    Result SetViewport(const Viewport& viewport) override;
    Result SetTransform(TransformKind kind, const Matrix& matrix) override;
    Result SetMaterial(const Material& material) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetRenderState(RenderState state, uint32_t value) override;
    // The device holds on to the texture while it is set.
    Result SetTexture(uint32_t stage, ISurface* texture) override;
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
    // Draws only within a scene. Points, lines, line strips, triangles, strips and fans.
    Result DrawPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                           uint32_t flags) override;
    // Indices count from startVertex; a primitive with an index past vertexCount is skipped.
    Result DrawIndexedPrimitiveVB(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t indexCount, uint32_t flags) override;

private:
    // A draw waiting in the queue, with its own vertices.
    struct QueuedDraw {
        Raster::State myState;
        std::vector<Raster::Vertex> myScreen;
        std::vector<PolygonBatch> myBatches;
        int myPieces = 0;
    };

    // Draws the queue.
    void Settle() override;
    // The surface's pixels are drawn with by the queue: held until it is drawn.
    void Await(MemorySurface& surface);
    MemorySurface* DepthSurface() const;
    void ResolveState(Raster::State& out);
    Result Draw(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                const uint16_t* indices, uint32_t elementCount);
    // Fills the clip-space and screen vertices of the draw.
    void ProcessVertices(const VertexPipeline& pipeline, const VertexLayout& layout, const uint8_t* bytes,
                         uint32_t count, int threads, std::vector<Raster::Vertex>& screen);
    // Gathers the triangles of the list, strip or fan (indices null: the vertices in order)
    // into batches over the screen vertices; answers how many batches it filled.
    int GatherTriangles(const VertexPipeline& pipeline, bool transformed, uint32_t type, const uint16_t* indices,
                        uint32_t elementCount, int threads, const std::vector<Raster::Vertex>& screen,
                        std::vector<PolygonBatch>& batches);
    // Adds the triangle, clipped where it must be, to the batch.
    void AddTriangle(PolygonBatch& batch, const VertexPipeline& pipeline, bool transformed, uint32_t a, uint32_t b,
                     uint32_t c) const;
    void DrawLine(const Raster::State& state, const VertexPipeline& pipeline, bool transformed, uint32_t a,
                  uint32_t b);
    void DrawPoint(const Raster::State& state, bool transformed, uint32_t a);

    std::shared_ptr<MemorySurface> myTarget;
    std::unique_ptr<PixelLayout> myLayout;
    DeviceStates myStates;
    Viewport myViewport;
    bool myInScene = false;
    std::vector<ClipVertex> myClipVertices;
    std::vector<Raster::Vertex> myScreenVertices;
    std::vector<PolygonBatch> myBatches;
    std::vector<uint8_t> myClearRow;
    // The queue: the first myQueued draws, the rest kept for their storage.
    std::vector<std::unique_ptr<QueuedDraw>> myQueue;
    size_t myQueued = 0;
    std::vector<std::shared_ptr<MemorySurface>> myAwaited;
    BandLists myBandLists; // the queue's polygons by bands, while it is drawn
    RasterWorkers myWorkers;
};

} // namespace Platform::DDraw7
