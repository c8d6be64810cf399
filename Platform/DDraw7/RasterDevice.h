// The software device of the real layer: it keeps the states it is given and draws vertex
// buffers into its render target (and the target's attached depth buffer) with the CPU
// rasteriser. On more than one thread it queues a scene's triangles and clears and draws them
// all at once in bands of rows shared among the threads (the vertices of small draws worked
// through on the threads as well): at the end of the scene, before a line or a point, and
// before anything else reads or changes the pixels it draws with.
#pragma once
#include <memory>
#include <optional>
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
    // buffer without one fails. On more than one thread the clear is queued.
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
    // A clear of rectangles of the target's colour or depth, or both.
    struct ClearWork {
        Raster::Target myTarget;
        Raster::DepthBuffer myDepth;
        uint32_t myFlags = 0;
        uint16_t myDepthValue = 0;
        std::vector<Rect> myAreas; // within the target
        // The colour's pixels and the depth's values, as wide as the widest area, copied onto
        // each row (quicker than filling it).
        std::vector<uint8_t> myRow;
        std::vector<uint16_t> myDepthRow;
        size_t Pixels() const;
        // Clears what lies in the rows.
        void Rows(const Rect& rows) const;
    };

    // A draw waiting in the queue, with its own vertices, or a clear (myClear set).
    struct QueuedDraw {
        std::optional<ClearWork> myClear;
        Raster::State myState;
        std::vector<Raster::Vertex> myScreen;
        std::vector<PolygonBatch> myBatches;
        int myPieces = 0;
        // A small draw keeps a copy of its input, and its vertices are worked through when the
        // queue is drawn, many draws' at once on the threads.
        bool myWaits = false;
        VertexStates myVertexStates;
        VertexLayout myLayout;
        Viewport myViewport;
        uint32_t myType = 0;
        uint32_t myVertexCount = 0;
        uint32_t myElementCount = 0;
        bool myIndexed = false;
        std::vector<uint8_t> myBytes;
        std::vector<uint16_t> myIndices;
        std::vector<ClipPosition> myClipVertices;
    };

    // Draws the queue.
    void Settle() override;
    // Draws the first queued draws, working through the vertices of those that wait.
    void DrawQueued(size_t queued);
    // The vertices and triangles of a waiting draw.
    void WorkThrough(QueuedDraw& draw);
    // One band's list of polygons. Apart, so that threads filling neighbouring bands do not
    // share a cache line.
    struct alignas(64) BandEntries {
        std::vector<uint32_t> myEntries;
    };
    QueuedDraw& NextQueued();
    // Draws what of the first queued draws reaches the rows.
    void DrawBand(size_t queued, const Rect& rows, BandEntries& entries);
    // Queues the draw in the states set, its vertices worked through now or, for a small draw,
    // later; answers the state it is drawn in.
    const Raster::State& Queue(const VertexLayout& layout, uint32_t type, const uint8_t* bytes, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t elementCount, int threads);
    // The surface's pixels are drawn with by the queue: held until it is drawn.
    void Await(MemorySurface& surface);
    MemorySurface* DepthSurface() const;
    void ResolveState(Raster::State& out);
    Result Draw(uint32_t type, IVertexBuffer& buffer, uint32_t startVertex, uint32_t vertexCount,
                const uint16_t* indices, uint32_t elementCount);
    // Fills the clip-space and screen vertices of the draw.
    void ProcessVertices(const VertexPipeline& pipeline, const uint8_t* bytes, uint32_t count, int threads,
                         std::vector<Raster::Vertex>& screen, std::vector<ClipPosition>& clip);
    // Gathers the triangles of the list, strip or fan (indices null: the vertices in order)
    // into batches over the screen vertices, with their rows for drawing by bands or without;
    // answers how many batches it filled.
    int GatherTriangles(const VertexPipeline& pipeline, uint32_t type, const uint16_t* indices,
                        uint32_t elementCount, int threads, bool rows, const std::vector<Raster::Vertex>& screen,
                        const std::vector<ClipPosition>& clip, std::vector<PolygonBatch>& batches);
    // The triangles from first to before end into the batch, clipped where they must be
    // (none when every vertex lies inside the view volume).
    static void Gather(PolygonBatch& batch, const VertexPipeline& pipeline, uint32_t type, const uint16_t* indices,
                       uint32_t first, uint32_t end, const Raster::Vertex* screen,
                       const std::vector<ClipPosition>& clip, uint32_t vertexCount, bool inside);
    // Adds what of a triangle of vertices a, b, c across the view volume's planes lies inside
    // to the batch. Apart, since few triangles take it.
    [[gnu::noinline]] static void AddClipped(PolygonBatch& batch, const VertexPipeline& pipeline,
                                             const ClipPosition* places, const Raster::Vertex* screen, uint32_t a,
                                             uint32_t b, uint32_t c);
    void DrawLine(const Raster::State& state, const VertexPipeline& pipeline, bool transformed, uint32_t a,
                  uint32_t b);
    void DrawPoint(const Raster::State& state, bool transformed, uint32_t a);

    std::shared_ptr<MemorySurface> myTarget;
    std::unique_ptr<PixelLayout> myLayout;
    DeviceStates myStates;
    VertexStates myVertexStates; // of a draw worked through at once
    Viewport myViewport;
    bool myInScene = false;
    std::vector<ClipPosition> myClipVertices;
    std::vector<Raster::Vertex> myScreenVertices;
    std::vector<PolygonBatch> myBatches;
    // The queue: the first myQueued draws, the rest kept for their storage.
    std::vector<std::unique_ptr<QueuedDraw>> myQueue;
    size_t myQueued = 0;
    std::vector<uint32_t> myWaiting; // the queued draws whose vertices wait, while the queue is drawn
    std::vector<std::shared_ptr<MemorySurface>> myAwaited;
    std::vector<BandEntries> myBandEntries; // the bands', while the queue is drawn
    ClearWork myImmediateClear;             // a clear done at once
    RasterWorkers myWorkers;
};

} // namespace Platform::DDraw7
