// The hardware renderer's mesh items: every pass of the material as the shared block of state
// and one indexed draw, with dynamic meshes streamed through the renderer's buffers.
#include <algorithm>
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// DrawPasses runs the material's passes and calls back for the geometry: drawPass binds and draws,
// drawAgain repeats the draw with what is already bound.
void HwRenderer::DrawMesh(const HwContext& context, const Item& item, const MeshInstance& instance,
                          const HwResourceTable& resources)
{
    HwMesh* const mesh = resources.FindHwMesh(instance.myMesh);
    DeviceMaterial* const material = resources.FindMaterial(instance.myMaterial);
    if (!mesh || !material || mesh->GetVertexCount() == 0 || mesh->GetTriangleCount() == 0)
        return;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    MeshDraw draw;
    // It reads draw by reference, so it repeats the geometry of the last BindMesh and has no
    // triangles to draw before one has succeeded.
    const auto drawAgain = [&] {
        device.DrawIndexedPrimitive(D3D8::PT_TRIANGLELIST, 0, draw.myVertexCount, draw.myStartIndex, draw.myTriangles);
    };
    // Binding happens on every call, so a dynamic mesh is streamed anew each time. Triangles are
    // counted here and not in drawAgain, so repeats do not add to the counter.
    const auto drawPass = [&] {
        if (!BindMesh(context, item, instance, *mesh, draw))
            return false;
        drawAgain();
        myCounters.myTriangles += static_cast<int32_t>(draw.myTriangles);
        return true;
    };
    DrawPasses(context, item, instance, *material, *mesh, resources, myRangeFogSupported, drawPass, drawAgain);
}

bool HwRenderer::BindMesh(const HwContext& context, const Item& item, const MeshInstance& instance, HwMesh& mesh,
                          MeshDraw& draw)
{
    const uint32_t stride = mesh.GetStride();
    if (stride == 0)
        return false;
    draw.myTriangles = mesh.GetTriangleCount();
    draw.myVertexCount = mesh.GetVertexCount();
    draw.myStartIndex = 0;
    D3D8::IIndexBuffer* indices = mesh.GetIndexBuffer();
    if (mesh.HasDynamicIndices()) {
        if (!StreamIndices(mesh, item, draw))
            return false;
        indices = myIndexBuffer.get();
    }
    D3D8::IVertexBuffer* vertices = mesh.GetVertexBuffer(instance.myFrame);
    uint32_t baseVertex = 0;
    if (mesh.HasDynamicVertices()) {
        if (!StreamVertices(context, mesh, item, baseVertex))
            return false;
        // StreamVertices has just succeeded with this format, so the lookup finds the same stream
        // and its buffer exists.
        vertices = FindDynamicVertices(context, mesh.GetVertexFormat())->myBuffer.get();
    }
    if (!indices || !vertices)
        return false;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    // The platform adds baseVertex to each index, so a mesh's indices can count from 0 wherever
    // its vertices landed in the ring. With a base of 500, index 2 reads vertex 502.
    device.SetIndices(indices, baseVertex);
    device.SetVertexShader(PlatformVertexFormat(mesh.GetVertexFormat()));
    device.SetStreamSource(0, vertices, stride);
    return true;
}

bool HwRenderer::StreamIndices(HwMesh& mesh, const Item& item, MeshDraw& draw)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    const uint64_t count = uint64_t{3} * mesh.GetTriangleCount();
    // A mesh larger than the whole buffer is not split; it is not drawn.
    if (!holder || !myIndexBuffer || count > myIndexBufferSize)
        return false;
    const RingPlace place = PlaceInRing(myNextFreeIndex, count, myIndexBufferSize);
    const uint32_t start = place.myStart;
    // NOOVERWRITE promises the driver that data of earlier draws stays untouched, so it need not
    // wait. A wrap would write over that data, so it asks for fresh memory with DISCARD.
    const uint32_t flags = place.myWraps ? D3D8::LOCK_DISCARD : D3D8::LOCK_NOOVERWRITE;
    void* bits = nullptr;
    // Ring places are in indices and the lock is in bytes: 900 indices from 600 on lock 1800 bytes
    // at offset 1200.
    if (D3D8::Failed(myIndexBuffer->Lock(start * 2, static_cast<uint32_t>(count * 2), bits, flags)))
        return false;
    holder->OnDrawIndices(static_cast<uint16_t*>(bits), static_cast<uint32_t>(count), item.myInfo.myTime);
    myIndexBuffer->Unlock();
    // The position moves on after a successful lock, so a failed one uses up no room.
    myNextFreeIndex = start + static_cast<uint32_t>(count);
    draw.myStartIndex = start;
    return true;
}

bool HwRenderer::StreamVertices(const HwContext& context, HwMesh& mesh, const Item& item, uint32_t& baseVertex)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    DynamicVertices* const stream = FindDynamicVertices(context, mesh.GetVertexFormat());
    const uint32_t count = mesh.GetVertexCount();
    if (!holder || count == 0 || !stream || !stream->myBuffer || count > stream->myCapacity)
        return false;
    const uint32_t stride = mesh.GetStride();
    const RingPlace place = PlaceInRing(stream->myNextFree, count, stream->myCapacity);
    const uint32_t start = place.myStart;
    const uint32_t flags = place.myWraps ? D3D8::LOCK_DISCARD : D3D8::LOCK_NOOVERWRITE;
    void* bits = nullptr;
    if (D3D8::Failed(stream->myBuffer->Lock(start * stride, count * stride, bits, flags)))
        return false;
    // The callback writes the vertices straight into the locked, write-only buffer, so it has to
    // fill all count of them in the mesh's format.
    holder->OnDrawMesh(bits, mesh.GetVertexFormat(), count, item.myInfo.myTime);
    stream->myBuffer->Unlock();
    stream->myNextFree = start + count;
    baseVertex = start;
    return true;
}

// The result is never null, but its buffer can be. It points into the vector, so it holds until
// another format is added or the streams are cleared.
HwRenderer::DynamicVertices* HwRenderer::FindDynamicVertices(const HwContext& context, uint32_t format)
{
    for (DynamicVertices& stream : myDynamicVertices)
        if (stream.myFormat == format)
            return &stream;
    DynamicVertices& made = myDynamicVertices.emplace_back();
    made.myFormat = format;
    const uint32_t stride = VertexStride(format);
    const uint64_t bytes = uint64_t{stride} * static_cast<uint64_t>(std::max(myVertexBatchLimit, 0));
    // On failure the entry stays, with no buffer and a capacity of 0. Later draws of this format
    // then find it and give up without asking the platform again, until the streams are cleared.
    if (bytes == 0 || bytes > UINT32_MAX ||
        D3D8::Failed(context.myDevice->CreateVertexBuffer(static_cast<uint32_t>(bytes),
                                                          D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY,
                                                          PlatformVertexFormat(format), D3D8::POOL_DEFAULT, made.myBuffer)))
        made.myBuffer.reset();
    made.myCapacity = made.myBuffer ? static_cast<uint32_t>(myVertexBatchLimit) : 0;
    return &made;
}

} // namespace Vandrel
