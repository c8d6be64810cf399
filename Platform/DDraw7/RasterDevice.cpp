// The software device: states, clears and draws through the vertex pipeline and rasteriser.
#include "Platform/DDraw7/RasterDevice.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <thread>
#include <utility>
#include "Platform/DDraw7/MemoryDirect3D.h"

namespace Platform::DDraw7 {

namespace {

// Keeps the state that callers set and turns clears and draws into pixels of a memory surface, at
// once or through a queue shared among threads. With several threads, clears and triangle draws
// are queued: large draws are turned into triangle batches straight away, small ones keep copies
// of their input. Settle finishes the small ones and draws the queue band by band, in submission
// order. Points, lines and single-threaded work settle the queue first, then draw immediately.
// Queued entries hold raw pointers to pixels, so their surfaces are held through Await until
// Settle is done.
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

// Only the size is set; the other members stay as Viewport constructs them. The constructor and
// SetRenderTarget use this, so changing target discards a viewport set earlier.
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
// Queued draws whose vertices wait are shared out in about this many runs a thread, so that a
// thread with light draws takes more of them.
constexpr int WAITING_RUNS_PER_THREAD = 4;

// Seven elements make 2 triangles as a list, with one element left over, and 5 as a strip or fan.
// Counts below 3 are caught first because the unsigned subtraction would wrap round.
uint32_t TriangleCount(const uint32_t type, const uint32_t elementCount)
{
    return elementCount < 3 ? 0 : type == PT_TRIANGLELIST ? elementCount / 3 : elementCount - 2;
}

// Rectangles that do not overlap give one whose right is not past its left, or whose bottom is not
// past its top, so callers test for that before using the result.
Rect Intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.myLeft, b.myLeft), std::max(a.myTop, b.myTop), std::min(a.myRight, b.myRight),
                std::min(a.myBottom, b.myBottom)};
}

} // namespace

// Null is accepted and answers false, which lets SetRenderTarget pass on the result of a failed
// cast unchecked.
bool RasterDevice::CanRenderTo(const MemorySurface* const surface)
{
    if (!surface || !surface->HasPixels() || !(surface->Caps() & SCAPS_3DDEVICE))
        return false;
    const PixelFormat& format = surface->Format();
    return (format.myFlags & PF_RGB) && !(format.myFlags & PF_PALETTEINDEXED8) &&
           (format.myBitCount == 16 || format.myBitCount == 32);
}

// The target must not be null. The layout, states and viewport are built from myTarget, not from
// the moved-from parameter, so myTarget has to be declared ahead of them in the class.
RasterDevice::RasterDevice(std::shared_ptr<MemorySurface> target)
    : myTarget(std::move(target)), myLayout(std::make_unique<PixelLayout>(myTarget->Format())),
      myStates(myTarget->Attached(SCAPS_ZBUFFER) != nullptr), myViewport(WholeOf(*myTarget))
{
}

// Draws still in the queue reach the target before it is released, and the awaited surfaces drop
// their link to this device.
RasterDevice::~RasterDevice() { Settle(); }

// When AwaitDraws answers true the surface goes on myAwaited, whose shared pointer keeps it alive
// until Settle has drawn what refers to it.
void RasterDevice::Await(MemorySurface& surface)
{
    if (surface.AwaitDraws(this))
        myAwaited.push_back(surface.shared_from_this());
}

void RasterDevice::Settle()
{
    // The count is zeroed before drawing, so a Settle entered again meanwhile would find nothing
    // to do. The entries themselves stay in myQueue and NextQueued hands them out again.
    const size_t queued = std::exchange(myQueued, 0);
    if (queued > 0)
        DrawQueued(queued);
    // Surfaces are released only after the drawing, since the queued states point into their
    // pixels.
    for (const std::shared_ptr<MemorySurface>& surface : myAwaited)
        surface->ForgetDraws(this);
    myAwaited.clear();
}

// Works in two stages: the waiting draws get their vertices processed and triangles gathered, then
// horizontal bands of the target are drawn in parallel, each going through the whole queue.
void RasterDevice::DrawQueued(const size_t queued)
{
    const int threads = RasterThreads();
    // Bands over the whole target, each draw cut to its own clip within them.
    const Rect whole{0, 0, static_cast<int32_t>(myTarget->Width()), static_cast<int32_t>(myTarget->Height())};
    myWaiting.clear();
    uint32_t vertices = 0;
    for (size_t d = 0; d < queued; ++d)
        if (myQueue[d]->myWaits) {
            myWaiting.push_back(static_cast<uint32_t>(d));
            vertices += myQueue[d]->myVertexCount;
        }
    // The waiting draws' vertices are worked through in runs of draws, and the bands drawn
    // after them in the same job, so that the threads wake once; the bands start when every
    // run has finished. Too few vertices to share are worked through here, and the bands
    // shared out as the pixels and polygons ask.
    const auto waiting = static_cast<int>(myWaiting.size());
    // Stays 0 when the waiting draws are worked through on this thread, which leaves the job below
    // with bands only.
    int runs = 0;
    int bands = 0;
    if (threads > 1 && vertices >= MIN_SHARED_VERTICES) {
        // With 4 threads, 10 waiting draws make 10 runs of one draw, while 100 make 16 runs of 6
        // or 7.
        runs = std::min(waiting, threads * WAITING_RUNS_PER_THREAD);
        // How many pixels the waiting draws cover is not known until their runs are done, so the
        // bands are asked for as if the area were unlimited.
        bands = PolygonBatch::Bands(whole, threads, std::numeric_limits<double>::infinity(), queued + 1);
    } else {
        for (const uint32_t d : myWaiting)
            WorkThrough(*myQueue[d]);
        // A clear's rectangles count as polygons.
        double pixels = 0;
        // By now the waiting draws have been worked through, so their batches can be counted along
        // with those of the large draws.
        size_t polygons = 0;
        for (size_t d = 0; d < queued; ++d) {
            const QueuedDraw& draw = *myQueue[d];
            if (draw.myClear) {
                pixels += static_cast<double>(draw.myClear->Pixels());
                polygons += draw.myClear->myAreas.size();
            }
            for (int p = 0; p < draw.myPieces; ++p) {
                pixels += draw.myBatches[static_cast<size_t>(p)].Pixels();
                polygons += draw.myBatches[static_cast<size_t>(p)].Polygons();
            }
        }
        bands = PolygonBatch::Bands(whole, threads, pixels, polygons);
    }
    // Grown before the job starts, because a resize while threads hold references to their entries
    // would leave those dangling. It is not shrunk, so later jobs reuse the storage.
    if (myBandEntries.size() < static_cast<size_t>(bands))
        myBandEntries.resize(static_cast<size_t>(bands));
    // Counts finished runs. The release on adding and the acquire on reading make the vertices and
    // batches written by the runs visible to the threads that draw bands.
    std::atomic<int> worked{0};
    // Piece numbers below runs are vertex work and the rest are bands: with 16 runs and 8 bands,
    // pieces 0 to 15 are runs and piece 16 is band 0.
    auto piece = [&](const int i) {
        if (i < runs) {
            // Each run ends where the next begins, so no waiting draw is missed or done twice. The
            // product is taken in 64 bits so that it cannot overflow.
            const auto first = static_cast<int>(int64_t{waiting} * i / runs);
            const auto end = static_cast<int>(int64_t{waiting} * (i + 1) / runs);
            for (int k = first; k < end; ++k)
                WorkThrough(*myQueue[myWaiting[static_cast<size_t>(k)]]);
            worked.fetch_add(1, std::memory_order_release);
            return;
        }
        // The runs are taken before any band, so those not yet finished are being worked on.
        while (worked.load(std::memory_order_acquire) < runs)
            std::this_thread::yield();
        DrawBand(queued, PolygonBatch::Band(whole, bands, i - runs), myBandEntries[static_cast<size_t>(i - runs)]);
    };
    myWorkers.Run(threads, runs + bands, piece);
}

// Goes through the queue in submission order, so that where draws and clears overlap within these
// rows the later one lands on top. The entries are scratch space for this band alone, as other
// bands run at the same time.
void RasterDevice::DrawBand(const size_t queued, const Rect& rows, BandEntries& entries)
{
    for (size_t d = 0; d < queued; ++d) {
        const QueuedDraw& draw = *myQueue[d];
        if (draw.myClear) {
            draw.myClear->Rows(rows);
            continue;
        }
        const Rect clip = Intersect(draw.myState.myClip, rows);
        // A viewport covering rows 0 to 100 against a band of rows 120 to 240 gives top 120 and
        // bottom 100, so the draw has nothing here.
        if (clip.myTop >= clip.myBottom)
            continue;
        for (int p = 0; p < draw.myPieces; ++p)
            draw.myBatches[static_cast<size_t>(p)].DrawReaching(draw.myState, clip, entries.myEntries);
    }
}

// Does for a waiting draw what Queue does at once for a large one, but with one thread and from
// the states, layout and viewport copied when it was queued. Vertices, clip data and batches go
// into the draw's own storage, so different draws can be worked on at the same time.
void RasterDevice::WorkThrough(QueuedDraw& draw)
{
    const VertexPipeline pipeline(draw.myVertexStates, draw.myLayout, draw.myViewport);
    ProcessVertices(pipeline, draw.myBytes.data(), draw.myVertexCount, 1, draw.myScreen, draw.myClipVertices);
    // The index storage may hold an earlier draw's contents, so myIndexed decides whether it is
    // read.
    draw.myPieces = GatherTriangles(pipeline, draw.myType, draw.myIndexed ? draw.myIndices.data() : nullptr,
                                    draw.myElementCount, 1, true, draw.myScreen, draw.myClipVertices, draw.myBatches);
    draw.myWaits = false;
}

// The callback ends the listing early by returning false, which still counts as success. Formats
// made without an alpha mask do not carry PF_ALPHAPIXELS.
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

// The new surface is checked before anything changes, so a refused one leaves the old target, its
// queue and the viewport as they were.
Result RasterDevice::SetRenderTarget(std::shared_ptr<ISurface> target, uint32_t)
{
    auto surface = std::dynamic_pointer_cast<MemorySurface>(target);
    if (!CanRenderTo(surface.get()))
        return ERR_INVALIDPARAMS;
    // Must come before the target and layout are replaced: queued entries point at the old layout
    // object and the old pixels, and DrawQueued sizes its bands from myTarget.
    Settle();
    myTarget = std::move(surface);
    myLayout = std::make_unique<PixelLayout>(myTarget->Format());
    myViewport = WholeOf(*myTarget);
    return OK;
}

// Scenes do not nest, so a second call before EndScene fails. Draw refuses to work outside a
// scene, while Clear does not ask.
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
    // The end of the scene is where queued work is drawn at the latest, if nothing forced it
    // earlier.
    Settle();
    return OK;
}

// Looked up anew on each call, so a depth surface attached or removed later is noticed. One
// without pixels or not 16 bits deep counts as none, because depth is handled as uint16_t values
// throughout.
MemorySurface* RasterDevice::DepthSurface() const
{
    MemorySurface* const depth = myTarget->Attached(SCAPS_ZBUFFER);
    return depth && depth->HasPixels() && depth->BytesPerPixel() == 2 ? depth : nullptr;
}

// Prepares a ClearWork holding the clipped areas and one ready-made row of colour and of depth,
// then either queues it or copies it out at once. Asking for a depth clear without a usable depth
// surface fails before anything is queued or drawn.
Result RasterDevice::Clear(const uint32_t count, const Rect* const rects, const uint32_t flags,
                           const uint32_t colour, const float z, uint32_t)
{
    MemorySurface* const depth = DepthSurface();
    if ((flags & CLEAR_ZBUFFER) && !depth)
        return FAIL;
    const bool queue = RasterThreads() > 1;
    // A clear done now has to land on top of draws queued earlier, so those are drawn first.
    if (!queue)
        Settle();
    QueuedDraw* queued = nullptr;
    if (queue) {
        queued = &NextQueued();
        // The entry may be a used one. Without a piece count of 0, DrawQueued would add the old
        // draw's batches to its totals.
        queued->myWaits = false;
        queued->myPieces = 0;
    }
    ClearWork& clear = queue ? queued->myClear.emplace() : myImmediateClear;
    const Rect viewport{static_cast<int32_t>(myViewport.myX), static_cast<int32_t>(myViewport.myY),
                        static_cast<int32_t>(myViewport.myX + myViewport.myWidth),
                        static_cast<int32_t>(myViewport.myY + myViewport.myHeight)};
    clear.myTarget = Raster::Target{myTarget->Pixels(), myTarget->Pitch(), myTarget->BytesPerPixel(), myLayout.get()};
    if (depth)
        clear.myDepth = Raster::DepthBuffer{reinterpret_cast<uint16_t*>(depth->Pixels()), depth->Pitch() / 2};
    clear.myFlags = flags;
    // Adding a half rounds to the nearest step: 0.5 gives 32767.5, then 32768. At 1 the sum is
    // 65535.5, which is cut to 65535 and still fits 16 bits.
    clear.myDepthValue = static_cast<uint16_t>(std::clamp(z, 0.0f, 1.0f) * 65535.0f + 0.5f);
    clear.myAreas.clear();
    size_t widest = 0;
    // Without rectangles the loop runs once for the whole viewport, whatever the count says. With
    // rectangles and a count of 0 nothing is cleared.
    for (uint32_t i = 0; i < (rects ? count : 1); ++i) {
        const Rect area = rects ? Intersect(rects[i], viewport) : viewport;
        // Dropping empty areas here means that the width taken in Rows is above zero and safe to
        // turn into an unsigned size.
        if (area.myLeft >= area.myRight || area.myTop >= area.myBottom)
            continue;
        clear.myAreas.push_back(area);
        widest = std::max(widest, static_cast<size_t>(area.myRight - area.myLeft));
    }
    const uint32_t pixel = myLayout->FromArgb(colour);
    const uint32_t bytes = clear.myTarget.myBytes;
    // One row as wide as the widest area serves them all, since a narrower area copies just the
    // start of it.
    clear.myRow.resize(widest * bytes);
    for (size_t x = 0; x < widest; ++x)
        StorePixel(clear.myRow.data() + x * bytes, bytes, pixel);
    // Left empty when depth is not cleared; Rows tests the same flag before it reads this row.
    clear.myDepthRow.assign(flags & CLEAR_ZBUFFER ? widest : 0, clear.myDepthValue);
    if (queue) {
        // Only surfaces this clear will write to are awaited, so a depth surface that is merely
        // attached is not.
        if (flags & CLEAR_TARGET)
            Await(*myTarget);
        if (flags & CLEAR_ZBUFFER)
            Await(*depth);
    } else {
        clear.Rows(Rect{0, 0, static_cast<int32_t>(myTarget->Width()), static_cast<int32_t>(myTarget->Height())});
    }
    myTarget->Touch();
    return OK;
}

// Overlapping areas are counted once each, which is enough for DrawQueued, where the sum only
// helps to choose the number of bands.
size_t RasterDevice::ClearWork::Pixels() const
{
    size_t pixels = 0;
    for (const Rect& area : myAreas)
        pixels += static_cast<size_t>(area.myRight - area.myLeft) * static_cast<size_t>(area.myBottom - area.myTop);
    return pixels;
}

// Clears the part of each area that falls within the given rows. Only top and bottom are cut, as
// Clear has already limited the areas to the viewport; bands with separate rows can therefore run
// this on the same object at once.
void RasterDevice::ClearWork::Rows(const Rect& rows) const
{
    const uint32_t bytes = myTarget.myBytes;
    for (const Rect& area : myAreas) {
        const auto width = static_cast<size_t>(area.myRight - area.myLeft);
        for (int32_t y = std::max(area.myTop, rows.myTop); y < std::min(area.myBottom, rows.myBottom); ++y) {
            // The colour pitch is in bytes but the depth pitch is in 16-bit values, halved when
            // the buffer was set up, so the two offsets are worked out differently.
            if (myFlags & CLEAR_TARGET)
                std::memcpy(myTarget.myPixels + static_cast<ptrdiff_t>(y) * myTarget.myPitch +
                                static_cast<ptrdiff_t>(area.myLeft) * bytes,
                            myRow.data(), width * bytes);
            if (myFlags & CLEAR_ZBUFFER)
                std::memcpy(myDepth.myValues + static_cast<ptrdiff_t>(y) * myDepth.myPitch + area.myLeft,
                            myDepthRow.data(), width * sizeof(uint16_t));
        }
    }
}

// Keeps the viewport inside the target, which lets Clear and ResolveState use it as a clip without
// cutting it again. Queued work carries its own copy, so nothing needs settling here.
Result RasterDevice::SetViewport(const Viewport& viewport)
{
    // The room left is found by subtraction once the origin is known to be inside, since adding
    // origin and size could wrap round. On a target 640 wide, an origin of 600 allows a width of
    // 40 and refuses 41.
    if (viewport.myWidth == 0 || viewport.myHeight == 0 || viewport.myX > myTarget->Width() ||
        viewport.myY > myTarget->Height() || viewport.myWidth > myTarget->Width() - viewport.myX ||
        viewport.myHeight > myTarget->Height() - viewport.myY)
        return ERR_INVALIDPARAMS;
    myViewport = viewport;
    return OK;
}

// A texture matrix is stored by its distance from TS_TEXTURE0, and kinds outside the known ranges
// are refused. Draws already queued are unaffected, as they hold copies of what they need.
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

// Switching a light on or off leaves its stored values alone, so SetLight and this can be called
// in either order.
Result RasterDevice::LightEnable(const uint32_t index, const bool enable)
{
    if (index >= DeviceStates::LIGHTS)
        return ERR_INVALIDPARAMS;
    myStates.myLightEnabled[index] = enable;
    return OK;
}

// Only the state number is checked. The value is kept as given and takes on meaning in
// ResolveState, or when a draw reads the states for its vertices.
Result RasterDevice::SetRenderState(const RenderState state, const uint32_t value)
{
    if (state >= DeviceStates::RENDER_STATES)
        return ERR_INVALIDPARAMS;
    myStates.myRenderStates[state] = value;
    return OK;
}

// A null texture empties the stage.
Result RasterDevice::SetTexture(const uint32_t stage, ISurface* const texture)
{
    auto* const surface = dynamic_cast<MemorySurface*>(texture);
    // Held while set, so only a surface owned by the layer (shared) will do.
    std::shared_ptr<MemorySurface> held = surface ? surface->weak_from_this().lock() : nullptr;
    // A surface of another class fails the cast and one without shared ownership cannot be locked;
    // both leave held null while texture is not, and so are refused.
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

// Writes down what the rasteriser needs, so that later state changes do not reach a queued draw.
// Target, depth and texels are recorded as raw pointers, not copies, and must stay valid until the
// draw is done. The state may be a reused one, so nothing in it can be assumed to be empty.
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
    // Without a usable depth surface depth testing is off, whatever RS_ZENABLE says.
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
        // The first disabled stage ends the list, so the active stages are numbered from 0 without
        // gaps and later ones are ignored even if they are set up.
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
        // Set 2 reads the state at RS_WRAP0 + 2. There are eight such states, so a higher set
        // number gets no wrapping instead of reading an unrelated state.
        stage.myWrap = set < 8 ? rs[RS_WRAP0 + set] & (Raster::WRAP_U | Raster::WRAP_V) : 0;
        stage.myMagFilter = ss[TSS_MAGFILTER];
        stage.myMinFilter = ss[TSS_MINFILTER];
        stage.myMipFilter = ss[TSS_MIPFILTER];
        stage.myMaxMipLevel = static_cast<int>(std::min<uint32_t>(ss[TSS_MAXMIPLEVEL], Raster::MAX_LEVELS - 1));
        // Stays 0 for a stage without a texture, and has to be reset because the state may be
        // reused.
        stage.myLevelCount = 0;
        for (MemorySurface* level = myStates.myTextures[s].get(); level && stage.myLevelCount < Raster::MAX_LEVELS;
             level = level->Attached(SCAPS_TEXTURE | SCAPS_MIPMAP)) {
            const std::vector<uint32_t>& texels = level->Argb();
            // A level without texels ends the chain, so the recorded levels are the unbroken run
            // from the largest down.
            if (texels.empty())
                break;
            stage.myLevels[stage.myLevelCount++] = Raster::TextureLevel{
                texels.data(), static_cast<int32_t>(level->Width()), static_cast<int32_t>(level->Height())};
        }
        ++out.myActiveStages;
    }
    // Comes last because it is given the finished stages and their count.
    Raster::ClassifyStages(out);
}

// Clips one triangle in clip space, converts the corners that result to screen positions and adds
// them as one polygon. Gather must have handed over the triangles before it, or the batch would be
// out of order.
void RasterDevice::AddClipped(PolygonBatch& batch, const VertexPipeline& pipeline, const ClipPosition* const places,
                              const Raster::Vertex* const screen, const uint32_t a, const uint32_t b, const uint32_t c)
{
    const ClipVertex triangle[3] = {VertexPipeline::Joined(places[a], screen[a]),
                                    VertexPipeline::Joined(places[b], screen[b]),
                                    VertexPipeline::Joined(places[c], screen[c])};
    ClipVertex clipped[MAX_CLIPPED];
    const int count = VertexPipeline::ClipPolygon(triangle, 3, clipped);
    // Fewer than three corners enclose no area, so nothing of the triangle is left to draw.
    if (count < 3)
        return;
    Raster::Vertex polygon[MAX_CLIPPED];
    for (int i = 0; i < count; ++i)
        pipeline.ToScreen(clipped[i], polygon[i]);
    // The first corner's attributes are taken before clipping, so the polygon keeps its flat
    // colour even when that corner is cut away. Only the attributes are filled in, not a position.
    Raster::Vertex provoking;
    std::copy(triangle[0].myA, triangle[0].myA + Raster::ATTRIBUTE_COUNT, provoking.myA);
    batch.AddPolygon(polygon, count, provoking);
}

// Reads the device's own vertex arrays, so ProcessVertices must have filled them for this draw.
// Pre-transformed lines, and lines with both ends inside, skip the clipping.
void RasterDevice::DrawLine(const Raster::State& state, const VertexPipeline& pipeline, const bool transformed,
                            const uint32_t a, const uint32_t b)
{
    if (transformed || !(myClipVertices[a].myOutside | myClipVertices[b].myOutside)) {
        Raster::DrawLine(state, myScreenVertices[a], myScreenVertices[b]);
        return;
    }
    // Clipping works on copies, because in a strip the same stored vertex is also an end of the
    // next line.
    ClipVertex from = VertexPipeline::Joined(myClipVertices[a], myScreenVertices[a]);
    ClipVertex to = VertexPipeline::Joined(myClipVertices[b], myScreenVertices[b]);
    if (!VertexPipeline::ClipLine(from, to))
        return;
    Raster::Vertex screenFrom;
    Raster::Vertex screenTo;
    pipeline.ToScreen(from, screenFrom);
    pipeline.ToScreen(to, screenTo);
    Raster::DrawLine(state, screenFrom, screenTo);
}

// A point is either drawn or dropped by its one position; there is nothing to clip.
void RasterDevice::DrawPoint(const Raster::State& state, const bool transformed, const uint32_t a)
{
    if (transformed || !myClipVertices[a].myOutside)
        Raster::DrawPoint(state, myScreenVertices[a]);
}

// Fills screen and clip with one entry per vertex, sharing the work when at least two threads
// would get 512 vertices each.
void RasterDevice::ProcessVertices(const VertexPipeline& pipeline, const uint8_t* const bytes, const uint32_t count,
                                   const int threads, std::vector<Raster::Vertex>& screen,
                                   std::vector<ClipPosition>& clip)
{
    // Both arrays get their full size before any thread starts, so the pieces write to separate
    // ranges of storage that does not move.
    screen.resize(count);
    clip.resize(count);
    const auto process = [&](const uint32_t first, const uint32_t end) {
        pipeline.ProcessRange(bytes, first, end, clip.data(), screen.data());
    };
    // With 4 threads, 1500 vertices make 2 pieces of 750, while 1000 make 1 and are processed on
    // this thread.
    const int pieces = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(threads), count / MIN_SHARED_VERTICES));
    auto piece = [&](const int i) {
        process(static_cast<uint32_t>(uint64_t{count} * i / pieces), static_cast<uint32_t>(uint64_t{count} * (i + 1) / pieces));
    };
    if (pieces > 1)
        myWorkers.Run(threads, pieces, piece);
    else
        process(0, count);
}

namespace {

// Calls add (a, b, c) for each triangle from first to before end of the list, strip or fan
// whose vertex indices are at (k) and lie below vertexCount.
template <class At, class Add>
[[gnu::always_inline]] inline void ForEachTriangle(const uint32_t type, const At& at, const uint32_t first,
                                                   const uint32_t end, const uint32_t vertexCount, const Add& add)
{
    // A triangle naming a vertex that does not exist is left out whole, and the ones after it
    // still go through.
    const auto valid = [vertexCount](const uint32_t a, const uint32_t b, const uint32_t c) {
        return a < vertexCount && b < vertexCount && c < vertexCount;
    };
    if (type == PT_TRIANGLELIST) {
        for (uint32_t t = first; t < end; ++t) {
            const uint32_t a = at(3 * t);
            const uint32_t b = at(3 * t + 1);
            const uint32_t c = at(3 * t + 2);
            if (valid(a, b, c))
                add(a, b, c);
        }
    } else if (type == PT_TRIANGLESTRIP) {
        for (uint32_t t = first; t < end; ++t) {
            uint32_t a = at(t);
            uint32_t b = at(t + 1);
            const uint32_t c = at(t + 2);
            // Every other triangle of a strip runs the opposite way round, so two corners are
            // swapped to keep one winding for culling: triangle 1 of a plain strip becomes 2, 1,
            // 3.
            if (t & 1)
                std::swap(a, b);
            if (valid(a, b, c))
                add(a, b, c);
        }
    } else {
        for (uint32_t t = first; t < end; ++t) {
            // Each triangle of a fan shares element 0, so triangle 2 takes elements 0, 3 and 4.
            const uint32_t a = at(0);
            const uint32_t b = at(t + 1);
            const uint32_t c = at(t + 2);
            if (valid(a, b, c))
                add(a, b, c);
        }
    }
}

// Widens count indices into words at out when every one lies below vertexCount; false when
// one does not (what was written then stands for nothing).
bool WidenIndices(const uint16_t* const indices, const size_t count, const uint32_t vertexCount, uint32_t* const out)
{
    // With no vertices there is no last index to compare with, so only an empty list passes.
    if (vertexCount == 0)
        return count == 0;
    // An index at or past the count leaves something of a saturated subtraction of the last.
    const auto last = static_cast<uint16_t>(std::min<uint32_t>(vertexCount, 0x10000) - 1);
    // With 100 vertices the last index is 99: index 99 leaves 0 and index 100 leaves 1. From 65536
    // vertices on, the last is 65535 and no 16-bit index can fail.
    const __m128i lastLanes = _mm_set1_epi16(static_cast<int16_t>(last));
    const __m128i zero = _mm_setzero_si128();
    __m128i beyond = zero;
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + k));
        // Leftovers are collected over the whole loop and tested once after it, which keeps
        // branches out of the loop.
        beyond = _mm_or_si128(beyond, _mm_subs_epu16(eight, lastLanes));
        // Interleaving with zeros turns eight 16-bit indices into two groups of four 32-bit words,
        // in their original order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi16(eight, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), _mm_unpackhi_epi16(eight, zero));
    }
    // A full mask means that all eight lanes stayed zero. It also holds when there were fewer than
    // eight indices and the loop did not run.
    bool below = _mm_movemask_epi8(_mm_cmpeq_epi16(beyond, zero)) == 0xFFFF;
    for (; k < count; ++k) {
        out[k] = indices[k];
        below = below && indices[k] <= last;
    }
    return below;
}

} // namespace

// Adds triangles first to before end to one batch, by the quickest way that fits: whole lists
// copied as indices, other draws without outside vertices taken unclipped, and the rest tested one
// by one. The flag inside promises that no vertex of the draw needs clipping.
void RasterDevice::Gather(PolygonBatch& batch, const VertexPipeline& pipeline, const uint32_t type,
                          const uint16_t* const indices, const uint32_t first, const uint32_t end,
                          const Raster::Vertex* const screen, const std::vector<ClipPosition>& clip,
                          const uint32_t vertexCount, const bool inside)
{
    // The triangles are written straight into the batch's room; a triangle to clip hands over
    // those before it first.
    const uint32_t triangles = end - first;
    uint32_t* out = batch.TriangleRoom(triangles);
    if (inside && type == PT_TRIANGLELIST) {
        // A list wholly inside is its indices as they are, when each names a vertex.
        const size_t words = 3 * static_cast<size_t>(triangles);
        // Without indices the corners are simply numbered on, so checking the end of the range
        // covers them all.
        if (!indices && 3 * static_cast<size_t>(end) <= vertexCount) {
            for (size_t k = 0; k < words; ++k)
                out[k] = 3 * first + static_cast<uint32_t>(k);
            batch.TookTriangles(out + words);
            return;
        }
        // When an index is out of range this falls through to the checked loop. As out has not
        // moved, that loop writes over whatever was left here.
        if (indices && WidenIndices(indices + 3 * static_cast<size_t>(first), words, vertexCount, out)) {
            batch.TookTriangles(out + words);
            return;
        }
    }
    const ClipPosition* const places = clip.data();
    // Taking the index lookup as a parameter gives the indexed and the plain case a loop each,
    // with no test for indices at every corner.
    const auto each = [&](const auto& at) {
        const auto take = [&](const uint32_t a, const uint32_t b, const uint32_t c) __attribute__((always_inline)) {
            out[0] = a;
            out[1] = b;
            out[2] = c;
            out += 3;
        };
        if (inside) {
            ForEachTriangle(type, at, first, end, vertexCount, take);
            return;
        }
        // Triangles inside the view volume are taken as they are, those wholly outside a plane
        // dropped, the rest clipped.
        const auto add = [&](const uint32_t a, const uint32_t b, const uint32_t c) __attribute__((always_inline)) {
            const uint32_t oa = places[a].myOutside;
            const uint32_t ob = places[b].myOutside;
            const uint32_t oc = places[c].myOutside;
            // Each bit of myOutside stands for a plane. Masks 1, 1 and 3 share bit 1, so the
            // triangle lies wholly beyond that plane and is dropped; 1, 2 and 0 share none, so it
            // is clipped.
            if (!(oa | ob | oc)) {
                take(a, b, c);
            } else if (!(oa & ob & oc)) {
                batch.TookTriangles(out);
                AddClipped(batch, pipeline, places, screen, a, b, c);
                // AddPolygon has added to the same batch, so the old write position is no longer
                // good and a new one is asked for.
                out = batch.TriangleRoom(triangles);
            }
        };
        ForEachTriangle(type, at, first, end, vertexCount, add);
    };
    if (indices)
        each([indices](const uint32_t k) { return static_cast<uint32_t>(indices[k]); });
    else
        each([](const uint32_t k) { return k; });
    // Triangles written since the last hand-over do not count until the batch is told where they
    // end.
    batch.TookTriangles(out);
}

// Returns how many batches were filled. The vector may be longer, with leftovers from earlier
// draws, so callers go by this number. Batches name vertices by index, so screen has to stay
// unchanged until they are drawn.
int RasterDevice::GatherTriangles(const VertexPipeline& pipeline, const uint32_t type, const uint16_t* const indices,
                                  const uint32_t elementCount, const int threads, const bool rows,
                                  const std::vector<Raster::Vertex>& screen, const std::vector<ClipPosition>& clip,
                                  std::vector<PolygonBatch>& batches)
{
    const uint32_t vertexCount = static_cast<uint32_t>(screen.size());
    const uint32_t triangles = TriangleCount(type, elementCount);
    // Pre-transformed vertices are taken as they are.
    uint32_t outside = 0;
    // Vertices that no triangle uses are counted too; one of them lying outside merely sends the
    // draw through the per-triangle test.
    if (!pipeline.Layout().myTransformed)
        for (uint32_t i = 0; i < vertexCount; ++i)
            outside |= clip[i].myOutside;
    // At least one piece even without triangles, so that the first batch is always restarted. With
    // 4 threads, 1300 triangles make 2 pieces of 650.
    const int pieces =
        std::max(1, static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(threads), triangles / MIN_SHARED_TRIANGLES)));
    if (batches.size() < static_cast<size_t>(pieces))
        batches.resize(static_cast<size_t>(pieces));
    // The triangles of piece i into its batch.
    auto piece = [&](const int i) {
        PolygonBatch& batch = batches[static_cast<size_t>(i)];
        batch.Start(screen.data(), rows);
        // Lower pieces take earlier triangles, so going through the batches by number keeps the
        // order of the draw.
        Gather(batch, pipeline, type, indices, static_cast<uint32_t>(uint64_t{triangles} * i / pieces),
               static_cast<uint32_t>(uint64_t{triangles} * (i + 1) / pieces), screen.data(), clip, vertexCount,
               outside == 0);
    };
    myWorkers.Run(threads, pieces, piece);
    return pieces;
}

// Hands out a used entry when there is one, with its old contents, so the caller must set whatever
// DrawQueued looks at. Entries are held by pointer, so references to them survive the queue
// growing.
RasterDevice::QueuedDraw& RasterDevice::NextQueued()
{
    if (myQueue.size() == myQueued)
        myQueue.push_back(std::make_unique<QueuedDraw>());
    return *myQueue[myQueued++];
}

// Records a triangle draw and returns its resolved state, from which Draw learns how many texture
// stages to await.
const Raster::State& RasterDevice::Queue(const VertexLayout& layout, const uint32_t type, const uint8_t* const bytes,
                                         const uint32_t vertexCount, const uint16_t* const indices,
                                         const uint32_t elementCount, const int threads)
{
    QueuedDraw& draw = NextQueued();
    // DrawBand treats an entry with a clear in it as a clear, so one left from earlier use would
    // hide this draw.
    draw.myClear.reset();
    ResolveState(draw.myState);
    // A draw that would not be shared out among the threads waits with the others.
    if (vertexCount / MIN_SHARED_VERTICES < 2 && TriangleCount(type, elementCount) / MIN_SHARED_TRIANGLES < 2) {
        // Reached with fewer than 1024 vertices and fewer than 1024 triangles, as 1023 / 512 is 1.
        draw.myWaits = true;
        draw.myVertexStates.Read(myStates);
        draw.myLayout = layout;
        draw.myViewport = myViewport;
        draw.myType = type;
        draw.myVertexCount = vertexCount;
        draw.myElementCount = elementCount;
        draw.myIndexed = indices != nullptr;
        // Vertices and indices are copied because the caller may change or free them before the
        // queue is drawn.
        draw.myBytes.assign(bytes, bytes + static_cast<size_t>(vertexCount) * layout.myStride);
        if (indices)
            draw.myIndices.assign(indices, indices + elementCount);
        return draw.myState;
    }
    draw.myWaits = false;
    myVertexStates.Read(myStates);
    const VertexPipeline pipeline(myVertexStates, layout, myViewport);
    // The screen vertices go into the draw's own storage, as its batches refer to them until
    // Settle. The clip data is needed only while gathering, so the device's shared array will do.
    ProcessVertices(pipeline, bytes, vertexCount, threads, draw.myScreen, myClipVertices);
    draw.myPieces =
        GatherTriangles(pipeline, type, indices, elementCount, threads, true, draw.myScreen, myClipVertices,
                        draw.myBatches);
    return draw.myState;
}

// Checks the request, then queues triangles when there are several threads; everything else is
// drawn before it returns.
Result RasterDevice::Draw(const uint32_t type, IVertexBuffer& buffer, const uint32_t startVertex,
                          const uint32_t vertexCount, const uint16_t* const indices, const uint32_t elementCount)
{
    auto* const vertices = dynamic_cast<MemoryVertexBuffer*>(&buffer);
    if (!myInScene)
        return FAIL;
    VertexLayout layout;
    // The start is checked before it is subtracted, so the remaining count cannot wrap round, and
    // a range reaching past the end of the buffer is refused.
    if (!vertices || !layout.Read(vertices->VertexFormat()) || startVertex > vertices->VertexCount() ||
        vertexCount > vertices->VertexCount() - startVertex)
        return ERR_INVALIDPARAMS;
    if (type < PT_POINTLIST || type > PT_TRIANGLEFAN)
        return ERR_INVALIDPARAMS;
    const int threads = RasterThreads();
    const uint8_t* const bytes = vertices->Bytes() + static_cast<size_t>(startVertex) * layout.myStride;
    if (threads > 1 && type >= PT_TRIANGLELIST) {
        const Raster::State& state = Queue(layout, type, bytes, vertexCount, indices, elementCount, threads);
        Await(*myTarget);
        if (MemorySurface* const depth = DepthSurface())
            Await(*depth);
        // The texture chains are awaited as well, since the queued state points into their texels
        // and SetTexture could otherwise release them before the draw.
        for (int s = 0; s < state.myActiveStages; ++s)
            for (MemorySurface* level = myStates.myTextures[s].get(); level;
                 level = level->Attached(SCAPS_TEXTURE | SCAPS_MIPMAP))
                Await(*level);
        myTarget->Touch();
        return OK;
    }
    // Drawn now, after what the queue holds.
    Settle();
    Raster::State state;
    ResolveState(state);
    myVertexStates.Read(myStates);
    const VertexPipeline pipeline(myVertexStates, layout, myViewport);
    const bool transformed = layout.myTransformed;
    ProcessVertices(pipeline, bytes, vertexCount, threads, myScreenVertices, myClipVertices);
    // Without indices, element k is simply vertex k.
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
            GatherTriangles(pipeline, type, indices, elementCount, threads, threads > 1, myScreenVertices,
                            myClipVertices, myBatches);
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
    // Passing the vertex count as the element count makes the draw use each vertex in turn.
    return Draw(type, buffer, startVertex, vertexCount, nullptr, vertexCount);
}

// Indices count from startVertex, not from the start of the buffer, and those at or above
// vertexCount are skipped with the point, line or triangle they belong to.
Result RasterDevice::DrawIndexedPrimitiveVB(const uint32_t type, IVertexBuffer& buffer, const uint32_t startVertex,
                                            const uint32_t vertexCount, const uint16_t* const indices,
                                            const uint32_t indexCount, uint32_t)
{
    // Missing indices must be refused here, because Draw takes a null pointer to mean a draw
    // without indices.
    if (!indices && indexCount)
        return ERR_INVALIDPARAMS;
    return Draw(type, buffer, startVertex, vertexCount, indices, indexCount);
}

} // namespace Platform::DDraw7
