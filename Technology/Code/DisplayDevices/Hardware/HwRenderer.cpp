// The hardware renderer's buffers and the overdraw view.
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"
#include <cstring>

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

// The overdraw view's vertices: screen position, depth, reciprocal w, colour.
struct OverlayVertex {
    // The order is the one the vertex format demands: position, reciprocal w, then diffuse colour,
    // 20 bytes in all. These vertices are already in screen space, so no matrix applies to them.
    float myX, myY, myZ, myRhw;
    uint32_t myColour;
};
constexpr uint32_t OVERLAY_FORMAT = D3D8::FVF_XYZRHW | D3D8::FVF_DIFFUSE;
constexpr int32_t OVERDRAW_LEVELS = 8;

} // namespace

bool HwRenderer::Init(const HwContext& context)
{
    // The cache takes the device even when it is null, so it does not keep a former one.
    myCache.SetDevice(context.myDevice);
    if (!context.myDevice)
        return false;
    const bool made = MakeIndexBuffer(context) && MakeOverlayBuffer(context);
    // The default state is sent even when a buffer failed, so the cache and the device start from
    // the same known values.
    myCache.ApplyDefaults(context.myHasDepthBuffer);
    return made;
}

// Default-pool buffers must be gone before Direct3D 8 can reset the device. Clearing the vertex
// streams also drops their ring positions, and the index ring starts again at 0.
void HwRenderer::ReleaseVideo()
{
    myIndexBuffer.reset();
    myNextFreeIndex = 0;
    myDynamicVertices.clear();
    myOverlayBuffer.reset();
}

void HwRenderer::ForgetDevice()
{
    // With the cache's device null, a later SetIndexBatchLimit just records its value.
    ReleaseVideo();
    myCache.SetDevice(nullptr);
}

void HwRenderer::RestoreVideo(const HwContext& context)
{
    myCache.SetDevice(context.myDevice);
    if (!context.myDevice)
        return;
    // A buffer that cannot be made again draws nothing that needs it.
    MakeIndexBuffer(context);
    // This call does not depend on the index buffer, so the overlay can come back even when that
    // one failed.
    MakeOverlayBuffer(context);
    // A reset puts the platform's states back to its own defaults, so the renderer's must be sent
    // again.
    myCache.ApplyDefaults(context.myHasDepthBuffer);
}

void HwRenderer::SetSize(int32_t width, int32_t height)
{
    myWidth = width;
    myHeight = height;
    myNearDepth = 0.0f;
    myFarDepth = 1.0f;
}

bool HwRenderer::MakeIndexBuffer(const HwContext& context)
{
    myIndexBuffer.reset();
    myNextFreeIndex = 0;
    myIndexBufferSize = 0;
    // The size is worked out in 64 bits so that a large limit cannot wrap, and a negative limit
    // counts as 0 and fails below. The default of 30000 indices gives 60000 bytes.
    const uint64_t bytes = uint64_t{2} * static_cast<uint64_t>(myIndexBatchLimit > 0 ? myIndexBatchLimit : 0);
    if (bytes == 0 || bytes > UINT32_MAX ||
        D3D8::Failed(context.myDevice->CreateIndexBuffer(static_cast<uint32_t>(bytes), D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY,
                                                         D3D8::FMT_INDEX16, D3D8::POOL_DEFAULT, myIndexBuffer)) ||
        !myIndexBuffer)
        return false;
    // The size is kept in indices, not bytes, and stays 0 on failure.
    myIndexBufferSize = static_cast<uint32_t>(myIndexBatchLimit);
    return true;
}

bool HwRenderer::MakeOverlayBuffer(const HwContext& context)
{
    myOverlayBuffer.reset();
    return D3D8::Succeeded(context.myDevice->CreateVertexBuffer(OVERLAY_VERTICES * sizeof(OverlayVertex),
                                                                D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY,
                                                                OVERLAY_FORMAT, D3D8::POOL_DEFAULT, myOverlayBuffer)) &&
           myOverlayBuffer;
}

void HwRenderer::SetVertexBatchLimit(int32_t vertices)
{
    if (vertices == myVertexBatchLimit)
        return;
    // FindDynamicVertices makes each stream again at the new limit when a mesh next needs its
    // format.
    myDynamicVertices.clear();
    myVertexBatchLimit = vertices;
}

void HwRenderer::SetIndexBatchLimit(int32_t indices)
{
    if (indices == myIndexBatchLimit)
        return;
    myIndexBuffer.reset();
    myIndexBatchLimit = indices;
    // Without a device the limit waits for the next Init or RestoreVideo. MakeIndexBuffer reads
    // just the device from its context, so a bare one is enough here.
    if (myCache.GetDevice()) {
        HwContext context;
        context.myDevice = myCache.GetDevice();
        MakeIndexBuffer(context);
    }
}

void HwRenderer::DrawItem(const HwContext& context, const Item& item, const HwResourceTable& resources)
{
    // Cleared before the early returns, so an item that draws nothing does not report the previous
    // item's triangles.
    myCounters = Counters{};
    if (!context.myDevice)
        return;
    DrawObject* const object = resources.FindDrawObject(item.myObject);
    if (!object)
        return;
    // The kind decides which lookup fits the handle, and both results are dereferenced on the
    // strength of it.
    if (object->GetKind() == DRAW_OBJECT_SPRITE_SET)
        DrawSprites(context, item, *resources.FindHwSpriteSet(item.myObject), resources);
    else
        DrawMesh(context, item, *object->AsMeshInstance(), resources);
}

void HwRenderer::DrawOverdrawOverlay(const HwContext& context)
{
    if (!context.myDevice || !myOverlayBuffer)
        return;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    const float width = static_cast<float>(myWidth);
    const float height = static_cast<float>(myHeight);
    // Each level draws one quad over the whole back buffer. The stencil operations are all KEEP,
    // so the counts left by the passes survive from one level to the next.
    for (int32_t level = 0; level < OVERDRAW_LEVELS; ++level) {
        myCache.SetTexture(0, nullptr);
        SetRenderStates({{D3D8::RS_COLORVERTEX, 1},
                         {D3D8::RS_FILLMODE, D3D8::FILL_SOLID},
                         {D3D8::RS_CULLMODE, D3D8::CULL_NONE},
                         {D3D8::RS_CLIPPING, 1},
                         {D3D8::RS_EDGEANTIALIAS, 0},
                         {D3D8::RS_CLIPPLANEENABLE, 0},
                         {D3D8::RS_VERTEXBLEND, 0},
                         {D3D8::RS_INDEXEDVERTEXBLENDENABLE, 0},
                         {D3D8::RS_FOGENABLE, 0}});
        ApplyMaterialSources();
        // Only pixels drawn exactly level times take this level's grey.
        SetRenderStates({{D3D8::RS_LIGHTING, 0},
                         {D3D8::RS_STENCILENABLE, 1},
                         {D3D8::RS_STENCILFAIL, D3D8::STENCILOP_KEEP},
                         {D3D8::RS_STENCILZFAIL, D3D8::STENCILOP_KEEP},
                         {D3D8::RS_STENCILPASS, D3D8::STENCILOP_KEEP},
                         {D3D8::RS_STENCILFUNC, D3D8::CMP_EQUAL},
                         {D3D8::RS_STENCILREF, static_cast<uint32_t>(level)},
                         {D3D8::RS_STENCILMASK, 0xFFFFFFFF},
                         {D3D8::RS_STENCILWRITEMASK, 0xFFFFFFFF}});
        DisableStage(0);
        DisableStage(1);
        // Depth must not reject the quad, and ONE with ZERO replaces the scene's colour instead of
        // mixing with it.
        SetRenderStates({{D3D8::RS_ZFUNC, D3D8::CMP_ALWAYS},
                         {D3D8::RS_ALPHABLENDENABLE, 1},
                         {D3D8::RS_SRCBLEND, D3D8::BLEND_ONE},
                         {D3D8::RS_DESTBLEND, D3D8::BLEND_ZERO},
                         {D3D8::RS_ALPHATESTENABLE, 0}});
        device.SetMaterial(WhiteMaterial());
        myCache.SetRenderState(D3D8::RS_SPECULARENABLE, 0);

        // Levels 0 to 7 spread over 0 to 255: level 3 gives 765 / 7 = 109, or 0x6D. The
        // multiplication below copies that byte into red, green and blue, making 0xFF6D6D6D.
        const uint32_t grey = static_cast<uint32_t>(255 * level / (OVERDRAW_LEVELS - 1));
        const uint32_t colour = 0xFF000000 | grey * 0x010101;
        const OverlayVertex topLeft{0.0f, 0.0f, 0.9f, 1.0f, colour};
        const OverlayVertex topRight{width, 0.0f, 0.9f, 1.0f, colour};
        const OverlayVertex bottomLeft{0.0f, height, 0.9f, 1.0f, colour};
        const OverlayVertex bottomRight{width, height, 0.9f, 1.0f, colour};
        const OverlayVertex quad[OVERLAY_VERTICES] = {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
        void* bits = nullptr;
        // DISCARD gives fresh memory for each level, so the quad of the level before can still be
        // waiting to be drawn.
        if (D3D8::Failed(myOverlayBuffer->Lock(0, sizeof quad, bits, D3D8::LOCK_DISCARD)))
            return;
        std::memcpy(bits, quad, sizeof quad);
        myOverlayBuffer->Unlock();
        // Direct3D 8 takes a vertex format code here in place of a shader handle and then uses its
        // fixed vertex processing.
        device.SetVertexShader(OVERLAY_FORMAT);
        device.SetStreamSource(0, myOverlayBuffer.get(), sizeof(OverlayVertex));
        device.DrawPrimitive(D3D8::PT_TRIANGLELIST, 0, 2);
    }
}

} // namespace Vandrel
