// The software device: states, clears and draws through the vertex pipeline and rasteriser.
#include "Platform/DDraw7/RasterDevice.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Platform/DDraw7/MemoryDirect3D.h"

namespace Platform::DDraw7 {

namespace {

PixelFormat Format(const uint32_t bits, const uint32_t red, const uint32_t green, const uint32_t blue,
                   const uint32_t alpha = 0)
{
    PixelFormat format;
    format.myFlags = PF_RGB | (alpha ? PF_ALPHAPIXELS : 0);
    format.myBitCount = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    format.myAlphaMask = alpha;
    return format;
}

Viewport WholeOf(const MemorySurface& surface)
{
    Viewport viewport;
    viewport.myWidth = surface.Width();
    viewport.myHeight = surface.Height();
    return viewport;
}

// Fewer vertices or triangles than this a thread are not worth sharing out.
constexpr uint32_t MIN_SHARED_VERTICES = 512;
constexpr uint32_t MIN_SHARED_TRIANGLES = 512;
// Nor are clears of fewer pixels than this in all.
constexpr size_t MIN_SHARED_CLEAR = 65536;

Rect Intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.myLeft, b.myLeft), std::max(a.myTop, b.myTop), std::min(a.myRight, b.myRight),
                std::min(a.myBottom, b.myBottom)};
}

} // namespace

bool RasterDevice::CanRenderTo(const MemorySurface* const surface)
{
    if (!surface || !surface->HasPixels() || !(surface->Caps() & SCAPS_3DDEVICE))
        return false;
    const PixelFormat& format = surface->Format();
    return (format.myFlags & PF_RGB) && !(format.myFlags & PF_PALETTEINDEXED8) &&
           (format.myBitCount == 16 || format.myBitCount == 32);
}

RasterDevice::RasterDevice(std::shared_ptr<MemorySurface> target)
    : myTarget(std::move(target)), myLayout(std::make_unique<PixelLayout>(myTarget->Format())),
      myStates(myTarget->Attached(SCAPS_ZBUFFER) != nullptr), myViewport(WholeOf(*myTarget))
{
}

RasterDevice::~RasterDevice() { Settle(); }

void RasterDevice::Await(MemorySurface& surface)
{
    if (surface.AwaitDraws(this))
        myAwaited.push_back(surface.shared_from_this());
}

void RasterDevice::Settle()
{
    const size_t queued = std::exchange(myQueued, 0);
    if (queued > 0) {
        double pixels = 0;
        size_t polygons = 0;
        for (size_t d = 0; d < queued; ++d)
            for (int p = 0; p < myQueue[d]->myPieces; ++p) {
                pixels += myQueue[d]->myBatches[static_cast<size_t>(p)].Pixels();
                polygons += myQueue[d]->myBatches[static_cast<size_t>(p)].Polygons();
            }
        // Bands over the whole target, each draw cut to its own clip within them.
        const Rect whole{0, 0, static_cast<int32_t>(myTarget->Width()), static_cast<int32_t>(myTarget->Height())};
        const int threads = RasterThreads();
        const int bands = PolygonBatch::Bands(whole, threads, pixels, polygons);
        myBandLists.Start(whole, bands);
        for (size_t d = 0; d < queued; ++d)
            for (int p = 0; p < myQueue[d]->myPieces; ++p)
                myBandLists.Add(static_cast<uint32_t>(d), static_cast<uint32_t>(p),
                                myQueue[d]->myBatches[static_cast<size_t>(p)]);
        auto band = [&](const int i) {
            const Rect rows = PolygonBatch::Band(whole, bands, i);
            const uint32_t* const entries = myBandLists.Entries(i);
            for (const BandLists::Run& run : myBandLists.RunsOf(i)) {
                const QueuedDraw& draw = *myQueue[run.myDraw];
                const Rect clip = Intersect(draw.myState.myClip, rows);
                if (clip.myTop < clip.myBottom)
                    draw.myBatches[run.myBatch].DrawEntries(draw.myState, clip, entries + run.myFirst, run.myCount);
            }
        };
        myWorkers.Run(threads, bands, band);
    }
    for (const std::shared_ptr<MemorySurface>& surface : myAwaited)
        surface->ForgetDraws(this);
    myAwaited.clear();
}

Result RasterDevice::EnumTextureFormats(const std::function<bool(const PixelFormat&)>& callback)
{
    PixelFormat indexed;
    indexed.myFlags = PF_RGB | PF_PALETTEINDEXED8;
    indexed.myBitCount = 8;
    const PixelFormat formats[] = {Format(16, 0xF800, 0x07E0, 0x001F),
                                   Format(16, 0x7C00, 0x03E0, 0x001F),
                                   Format(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
                                   Format(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
                                   Format(16, 0x0F00, 0x00F0, 0x000F),
                                   Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                   Format(32, 0xFF0000, 0xFF00, 0xFF),
                                   indexed};
    for (const PixelFormat& format : formats)
        if (!callback(format))
            break;
    return OK;
}

Result RasterDevice::SetRenderTarget(std::shared_ptr<ISurface> target, uint32_t)
{
    auto surface = std::dynamic_pointer_cast<MemorySurface>(target);
    if (!CanRenderTo(surface.get()))
        return ERR_INVALIDPARAMS;
    Settle();
    myTarget = std::move(surface);
    myLayout = std::make_unique<PixelLayout>(myTarget->Format());
    myViewport = WholeOf(*myTarget);
    return OK;
}

Result RasterDevice::BeginScene()
{
    if (myInScene)
        return FAIL;
    myInScene = true;
    return OK;
}

Result RasterDevice::EndScene()
{
    if (!myInScene)
        return FAIL;
    myInScene = false;
    Settle();
    return OK;
}

MemorySurface* RasterDevice::DepthSurface() const
{
    MemorySurface* const depth = myTarget->Attached(SCAPS_ZBUFFER);
    return depth && depth->HasPixels() && depth->BytesPerPixel() == 2 ? depth : nullptr;
}

Result RasterDevice::Clear(const uint32_t count, const Rect* const rects, const uint32_t flags,
                           const uint32_t colour, const float z, uint32_t)
{
    MemorySurface* const depth = DepthSurface();
    if ((flags & CLEAR_ZBUFFER) && !depth)
        return FAIL;
    Settle();
    const Rect viewport{static_cast<int32_t>(myViewport.myX), static_cast<int32_t>(myViewport.myY),
                        static_cast<int32_t>(myViewport.myX + myViewport.myWidth),
                        static_cast<int32_t>(myViewport.myY + myViewport.myHeight)};
    const uint32_t pixel = myLayout->FromArgb(colour);
    const uint16_t depthValue = static_cast<uint16_t>(std::clamp(z, 0.0f, 1.0f) * 65535.0f + 0.5f);
    const uint32_t bytes = myTarget->BytesPerPixel();
    const uint32_t areas = rects ? count : 1;
    const int threads = RasterThreads();
    for (uint32_t i = 0; i < areas; ++i) {
        const Rect area = rects ? Intersect(rects[i], viewport) : viewport;
        if (area.myLeft >= area.myRight || area.myTop >= area.myBottom)
            continue;
        const auto width = static_cast<size_t>(area.myRight - area.myLeft);
        // One row of the colour, copied onto every row.
        myClearRow.resize(width * bytes);
        for (size_t x = 0; x < width; ++x)
            StorePixel(myClearRow.data() + x * bytes, bytes, pixel);
        const auto clearRows = [&](const int32_t top, const int32_t bottom) {
            for (int32_t y = top; y < bottom; ++y) {
                if (flags & CLEAR_TARGET)
                    std::memcpy(myTarget->Pixels() + static_cast<ptrdiff_t>(y) * myTarget->Pitch() +
                                    static_cast<ptrdiff_t>(area.myLeft) * bytes,
                                myClearRow.data(), myClearRow.size());
                if (flags & CLEAR_ZBUFFER) {
                    auto* const row =
                        reinterpret_cast<uint16_t*>(depth->Pixels() + static_cast<ptrdiff_t>(y) * depth->Pitch());
                    std::fill(row + area.myLeft, row + area.myRight, depthValue);
                }
            }
        };
        const int32_t rows = area.myBottom - area.myTop;
        const int pieces = width * static_cast<size_t>(rows) < MIN_SHARED_CLEAR ? 1 : std::min(threads, rows);
        auto piece = [&](const int k) {
            clearRows(area.myTop + static_cast<int32_t>(int64_t{rows} * k / pieces),
                      area.myTop + static_cast<int32_t>(int64_t{rows} * (k + 1) / pieces));
        };
        myWorkers.Run(threads, pieces, piece);
    }
    myTarget->Touch();
    return OK;
}

Result RasterDevice::SetViewport(const Viewport& viewport)
{
    if (viewport.myWidth == 0 || viewport.myHeight == 0 || viewport.myX > myTarget->Width() ||
        viewport.myY > myTarget->Height() || viewport.myWidth > myTarget->Width() - viewport.myX ||
        viewport.myHeight > myTarget->Height() - viewport.myY)
        return ERR_INVALIDPARAMS;
    myViewport = viewport;
    return OK;
}

Result RasterDevice::SetTransform(const TransformKind kind, const Matrix& matrix)
{
    if (kind == TS_WORLD)
        myStates.myWorld = matrix;
    else if (kind == TS_VIEW)
        myStates.myView = matrix;
    else if (kind == TS_PROJECTION)
        myStates.myProjection = matrix;
    else if (kind >= TS_TEXTURE0 && kind < TS_TEXTURE0 + DeviceStates::TEXTURE_TRANSFORMS)
        myStates.myTextureMatrices[kind - TS_TEXTURE0] = matrix;
    else
        return ERR_INVALIDPARAMS;
    return OK;
}

Result RasterDevice::SetMaterial(const Material& material)
{
    myStates.myMaterial = material;
    return OK;
}

Result RasterDevice::SetLight(const uint32_t index, const Light& light)
{
    if (index >= DeviceStates::LIGHTS)
        return ERR_INVALIDPARAMS;
    myStates.myLights[index] = light;
    return OK;
}

Result RasterDevice::LightEnable(const uint32_t index, const bool enable)
{
    if (index >= DeviceStates::LIGHTS)
        return ERR_INVALIDPARAMS;
    myStates.myLightEnabled[index] = enable;
    return OK;
}

Result RasterDevice::SetRenderState(const RenderState state, const uint32_t value)
{
    if (state >= DeviceStates::RENDER_STATES)
        return ERR_INVALIDPARAMS;
    myStates.myRenderStates[state] = value;
    return OK;
}

Result RasterDevice::SetTexture(const uint32_t stage, ISurface* const texture)
{
    auto* const surface = dynamic_cast<MemorySurface*>(texture);
    // Held while set, so only a surface owned by the layer (shared) will do.
    std::shared_ptr<MemorySurface> held = surface ? surface->weak_from_this().lock() : nullptr;
    if (stage >= DeviceStates::STAGES || (texture && (!held || !held->HasPixels())))
        return ERR_INVALIDPARAMS;
    myStates.myTextures[stage] = std::move(held);
    return OK;
}

Result RasterDevice::SetTextureStageState(const uint32_t stage, const StageState state, const uint32_t value)
{
    if (stage >= DeviceStates::STAGES || state >= DeviceStates::STAGE_STATES)
        return ERR_INVALIDPARAMS;
    myStates.myStageStates[stage][state] = value;
    return OK;
}

void RasterDevice::ResolveState(Raster::State& out)
{
    const auto& rs = myStates.myRenderStates;
    out.myTarget = Raster::Target{myTarget->Pixels(), myTarget->Pitch(), myTarget->BytesPerPixel(), myLayout.get()};
    MemorySurface* const depth = DepthSurface();
    if (depth)
        out.myDepth = Raster::DepthBuffer{reinterpret_cast<uint16_t*>(depth->Pixels()), depth->Pitch() / 2};
    out.myClip = Rect{static_cast<int32_t>(myViewport.myX), static_cast<int32_t>(myViewport.myY),
                      static_cast<int32_t>(myViewport.myX + myViewport.myWidth),
                      static_cast<int32_t>(myViewport.myY + myViewport.myHeight)};
    out.myDepthEnable = rs[RS_ZENABLE] != ZB_FALSE && depth;
    out.myDepthFunc = rs[RS_ZFUNC];
    out.myDepthWrite = rs[RS_ZWRITEENABLE] != 0;
    out.myCull = rs[RS_CULLMODE];
    out.myFill = rs[RS_FILLMODE];
    out.myFlat = rs[RS_SHADEMODE] == SHADE_FLAT;
    out.myPerspective = rs[RS_TEXTUREPERSPECTIVE] != 0;
    out.myBlend = rs[RS_ALPHABLENDENABLE] != 0;
    out.mySourceBlend = rs[RS_SRCBLEND];
    out.myDestinationBlend = rs[RS_DESTBLEND];
    out.myAlphaTest = rs[RS_ALPHATESTENABLE] != 0;
    out.myAlphaFunc = rs[RS_ALPHAFUNC];
    out.myAlphaRef = rs[RS_ALPHAREF] & 0xFF;
    out.mySpecular = rs[RS_SPECULARENABLE] != 0;
    out.myFog = rs[RS_FOGENABLE] != 0;
    out.myFogColour = rs[RS_FOGCOLOR];
    out.myTextureFactor = rs[RS_TEXTUREFACTOR];
    out.myActiveStages = 0;
    for (int s = 0; s < Raster::STAGES; ++s) {
        const auto& ss = myStates.myStageStates[s];
        if (ss[TSS_COLOROP] == TOP_DISABLE)
            break;
        Raster::Stage& stage = out.myStages[s];
        stage.myColourOp = ss[TSS_COLOROP];
        stage.myColourArg1 = ss[TSS_COLORARG1];
        stage.myColourArg2 = ss[TSS_COLORARG2];
        stage.myAlphaOp = ss[TSS_ALPHAOP];
        stage.myAlphaArg1 = ss[TSS_ALPHAARG1];
        stage.myAlphaArg2 = ss[TSS_ALPHAARG2];
        stage.myAddressU = ss[TSS_ADDRESSU];
        stage.myAddressV = ss[TSS_ADDRESSV];
        // Wrapping belongs to the coordinate set the stage reads.
        const uint32_t set = ss[TSS_TEXCOORDINDEX] & 0xFFFF;
        stage.myWrap = set < 8 ? rs[RS_WRAP0 + set] & (Raster::WRAP_U | Raster::WRAP_V) : 0;
        stage.myMagFilter = ss[TSS_MAGFILTER];
        stage.myMinFilter = ss[TSS_MINFILTER];
        stage.myMipFilter = ss[TSS_MIPFILTER];
        stage.myMaxMipLevel = static_cast<int>(std::min<uint32_t>(ss[TSS_MAXMIPLEVEL], Raster::MAX_LEVELS - 1));
        stage.myLevelCount = 0;
        for (MemorySurface* level = myStates.myTextures[s].get(); level && stage.myLevelCount < Raster::MAX_LEVELS;
             level = level->Attached(SCAPS_TEXTURE | SCAPS_MIPMAP)) {
            const std::vector<uint32_t>& texels = level->Argb();
            if (texels.empty())
                break;
            stage.myLevels[stage.myLevelCount++] = Raster::TextureLevel{
                texels.data(), static_cast<int32_t>(level->Width()), static_cast<int32_t>(level->Height())};
        }
        ++out.myActiveStages;
    }
    Raster::ClassifyStages(out);
}

void RasterDevice::AddTriangle(PolygonBatch& batch, const VertexPipeline& pipeline, const bool transformed,
                               const uint32_t a, const uint32_t b, const uint32_t c) const
{
    if (transformed) {
        batch.AddTriangle(a, b, c);
        return;
    }
    const ClipVertex& va = myClipVertices[a];
    const ClipVertex& vb = myClipVertices[b];
    const ClipVertex& vc = myClipVertices[c];
    if (va.myOutside & vb.myOutside & vc.myOutside)
        return;
    if (!(va.myOutside | vb.myOutside | vc.myOutside)) {
        batch.AddTriangle(a, b, c);
        return;
    }
    const ClipVertex triangle[3] = {va, vb, vc};
    ClipVertex clipped[MAX_CLIPPED];
    const int count = VertexPipeline::ClipPolygon(triangle, 3, clipped);
    if (count < 3)
        return;
    Raster::Vertex polygon[MAX_CLIPPED];
    for (int i = 0; i < count; ++i)
        pipeline.ToScreen(clipped[i], polygon[i]);
    Raster::Vertex provoking;
    std::copy(va.myA, va.myA + Raster::ATTRIBUTE_COUNT, provoking.myA);
    batch.AddPolygon(polygon, count, provoking);
}

void RasterDevice::DrawLine(const Raster::State& state, const VertexPipeline& pipeline, const bool transformed,
                            const uint32_t a, const uint32_t b)
{
    if (transformed || !(myClipVertices[a].myOutside | myClipVertices[b].myOutside)) {
        Raster::DrawLine(state, myScreenVertices[a], myScreenVertices[b]);
        return;
    }
    ClipVertex from = myClipVertices[a];
    ClipVertex to = myClipVertices[b];
    if (!VertexPipeline::ClipLine(from, to))
        return;
    Raster::Vertex screenFrom;
    Raster::Vertex screenTo;
    pipeline.ToScreen(from, screenFrom);
    pipeline.ToScreen(to, screenTo);
    Raster::DrawLine(state, screenFrom, screenTo);
}

void RasterDevice::DrawPoint(const Raster::State& state, const bool transformed, const uint32_t a)
{
    if (transformed || !myClipVertices[a].myOutside)
        Raster::DrawPoint(state, myScreenVertices[a]);
}

void RasterDevice::ProcessVertices(const VertexPipeline& pipeline, const VertexLayout& layout,
                                   const uint8_t* const bytes, const uint32_t count, const int threads,
                                   std::vector<Raster::Vertex>& screen)
{
    screen.resize(count);
    myClipVertices.resize(count);
    const auto process = [&](const uint32_t first, const uint32_t end) {
        for (uint32_t i = first; i < end; ++i) {
            const uint8_t* const vertex = bytes + static_cast<size_t>(i) * layout.myStride;
            if (layout.myTransformed) {
                pipeline.Transformed(vertex, screen[i]);
            } else {
                pipeline.Process(vertex, myClipVertices[i]);
                if (!myClipVertices[i].myOutside)
                    pipeline.ToScreen(myClipVertices[i], screen[i]);
            }
        }
    };
    const int pieces = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(threads), count / MIN_SHARED_VERTICES));
    auto piece = [&](const int i) {
        process(static_cast<uint32_t>(uint64_t{count} * i / pieces), static_cast<uint32_t>(uint64_t{count} * (i + 1) / pieces));
    };
    if (pieces > 1)
        myWorkers.Run(threads, pieces, piece);
    else
        process(0, count);
}

int RasterDevice::GatherTriangles(const VertexPipeline& pipeline, const bool transformed, const uint32_t type,
                                  const uint16_t* const indices, const uint32_t elementCount, const int threads,
                                  const std::vector<Raster::Vertex>& screen, std::vector<PolygonBatch>& batches)
{
    const uint32_t vertexCount = static_cast<uint32_t>(screen.size());
    const uint32_t triangles = elementCount < 3 ? 0 : type == PT_TRIANGLELIST ? elementCount / 3 : elementCount - 2;
    const auto at = [indices](const uint32_t k) { return indices ? static_cast<uint32_t>(indices[k]) : k; };
    // The triangles from first to before end into the batch.
    const auto gather = [&](PolygonBatch& batch, const uint32_t first, const uint32_t end) {
        batch.Start(screen.data());
        for (uint32_t t = first; t < end; ++t) {
            const uint32_t k = type == PT_TRIANGLELIST ? 3 * t : t;
            uint32_t a = type == PT_TRIANGLEFAN ? at(0) : at(k);
            uint32_t b = at(k + 1);
            const uint32_t c = at(k + 2);
            if (type == PT_TRIANGLESTRIP && (k & 1))
                std::swap(a, b);
            if (a < vertexCount && b < vertexCount && c < vertexCount)
                AddTriangle(batch, pipeline, transformed, a, b, c);
        }
    };
    const int pieces =
        std::max(1, static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(threads), triangles / MIN_SHARED_TRIANGLES)));
    if (batches.size() < static_cast<size_t>(pieces))
        batches.resize(static_cast<size_t>(pieces));
    auto piece = [&](const int i) {
        gather(batches[static_cast<size_t>(i)], static_cast<uint32_t>(uint64_t{triangles} * i / pieces),
               static_cast<uint32_t>(uint64_t{triangles} * (i + 1) / pieces));
    };
    myWorkers.Run(threads, pieces, piece);
    return pieces;
}

Result RasterDevice::Draw(const uint32_t type, IVertexBuffer& buffer, const uint32_t startVertex,
                          const uint32_t vertexCount, const uint16_t* const indices, const uint32_t elementCount)
{
    auto* const vertices = dynamic_cast<MemoryVertexBuffer*>(&buffer);
    if (!myInScene)
        return FAIL;
    VertexLayout layout;
    if (!vertices || !layout.Read(vertices->VertexFormat()) || startVertex > vertices->VertexCount() ||
        vertexCount > vertices->VertexCount() - startVertex)
        return ERR_INVALIDPARAMS;
    if (type < PT_POINTLIST || type > PT_TRIANGLEFAN)
        return ERR_INVALIDPARAMS;
    Raster::State state;
    ResolveState(state);
    const int threads = RasterThreads();
    const VertexPipeline pipeline(myStates, layout, myViewport);
    const uint8_t* const bytes = vertices->Bytes() + static_cast<size_t>(startVertex) * layout.myStride;
    const bool transformed = layout.myTransformed;
    if (threads > 1 && type >= PT_TRIANGLELIST) {
        if (myQueue.size() == myQueued)
            myQueue.push_back(std::make_unique<QueuedDraw>());
        QueuedDraw& draw = *myQueue[myQueued];
        draw.myState = state;
        ProcessVertices(pipeline, layout, bytes, vertexCount, threads, draw.myScreen);
        draw.myPieces = GatherTriangles(pipeline, transformed, type, indices, elementCount, threads, draw.myScreen,
                                        draw.myBatches);
        ++myQueued;
        Await(*myTarget);
        if (MemorySurface* const depth = DepthSurface())
            Await(*depth);
        for (int s = 0; s < state.myActiveStages; ++s)
            for (MemorySurface* level = myStates.myTextures[s].get(); level;
                 level = level->Attached(SCAPS_TEXTURE | SCAPS_MIPMAP))
                Await(*level);
        myTarget->Touch();
        return OK;
    }
    // Drawn now, after what the queue holds.
    Settle();
    ProcessVertices(pipeline, layout, bytes, vertexCount, threads, myScreenVertices);
    const auto at = [&](const uint32_t k) { return indices ? static_cast<uint32_t>(indices[k]) : k; };
    const auto valid = [vertexCount](const uint32_t index) { return index < vertexCount; };
    switch (type) {
    case PT_POINTLIST:
        for (uint32_t k = 0; k < elementCount; ++k)
            if (valid(at(k)))
                DrawPoint(state, transformed, at(k));
        break;
    case PT_LINELIST:
    case PT_LINESTRIP: {
        const uint32_t step = type == PT_LINELIST ? 2 : 1;
        for (uint32_t k = 0; k + 1 < elementCount; k += step)
            if (valid(at(k)) && valid(at(k + 1)))
                DrawLine(state, pipeline, transformed, at(k), at(k + 1));
        break;
    }
    default: {
        const int pieces =
            GatherTriangles(pipeline, transformed, type, indices, elementCount, threads, myScreenVertices, myBatches);
        PolygonBatch::DrawInOrder(state, myBatches.data(), pieces, myWorkers, threads);
        break;
    }
    }
    myTarget->Touch();
    return OK;
}

Result RasterDevice::DrawPrimitiveVB(const uint32_t type, IVertexBuffer& buffer, const uint32_t startVertex,
                                     const uint32_t vertexCount, uint32_t)
{
    return Draw(type, buffer, startVertex, vertexCount, nullptr, vertexCount);
}

Result RasterDevice::DrawIndexedPrimitiveVB(const uint32_t type, IVertexBuffer& buffer, const uint32_t startVertex,
                                            const uint32_t vertexCount, const uint16_t* const indices,
                                            const uint32_t indexCount, uint32_t)
{
    if (!indices && indexCount)
        return ERR_INVALIDPARAMS;
    return Draw(type, buffer, startVertex, vertexCount, indices, indexCount);
}

} // namespace Platform::DDraw7
