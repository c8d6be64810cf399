// The software renderer's buffers and mesh items.
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include <algorithm>
#include "Platform/DDraw7/VertexLayout.h"
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

// Turns one queued mesh item into indexed draws. DrawMesh resolves the item's handles and hands
// the shared DrawPasses two callbacks, which find the geometry through FindGeometry and issue the
// draw. Static meshes supply their own buffers, while dynamic ones are filled by their mesh
// callback into rings: the index array and one vertex buffer per vertex format. Init must run
// before dynamic indices can be drawn, since an empty array turns them away; vertex buffers are
// made at the first draw that needs them.
void SwRenderer::Init()
{
    myIndexArray.assign(static_cast<size_t>(std::max(myIndexBatchLimit, 0)), 0);
    myNextFreeIndex = 0;
}

void SwRenderer::ReleaseVideo()
{
    myIndexArray.clear();
    myIndexArray.shrink_to_fit();
    myNextFreeIndex = 0;
    myDynamicVertices.clear();
}

void SwRenderer::SetVertexBatchLimit(const int32_t vertices)
{
    if (vertices == myVertexBatchLimit)
        return;
    myDynamicVertices.clear();
    myVertexBatchLimit = vertices;
}

void SwRenderer::SetIndexBatchLimit(const int32_t indices)
{
    if (indices == myIndexBatchLimit)
        return;
    myIndexBatchLimit = indices;
    // While no array is held, as before Init or after ReleaseVideo, only the number is stored and
    // the next Init sizes the array by it.
    const bool made = !myIndexArray.empty();
    if (made)
        Init();
}

void SwRenderer::DrawMesh(const SwContext& context, const Item& item, const SwResourceTable& resources)
{
    const DrawObject* const object = resources.FindDrawObject(item.myObject);
    const MeshInstance* const instance = object ? object->AsMeshInstance() : nullptr;
    if (!context.myDevice || !instance)
        return;
    SwMesh* const mesh = resources.FindSwMesh(instance->myMesh);
    DeviceMaterial* const material = resources.FindMaterial(instance->myMaterial);
    if (!mesh || !material || mesh->GetVertexCount() == 0 || mesh->GetTriangleCount() == 0)
        return;
    MeshDraw draw;
    // Reuses whatever drawPass last left in draw, so it has meaning only after a drawPass that
    // returned true; its triangles are not added to the counter.
    const auto drawAgain = [&] {
        context.myDevice->DrawIndexedPrimitiveVB(DDraw7::PT_TRIANGLELIST, *draw.myVertices, draw.myBaseVertex,
                                                 draw.myVertexCount, draw.myIndices, 3 * draw.myTriangles, 0);
    };
    const auto drawPass = [&] {
        if (!FindGeometry(context, item, *instance, *mesh, draw))
            return false;
        drawAgain();
        myTriangles += static_cast<int32_t>(draw.myTriangles);
        return true;
    };
    DrawPasses(context, item, *instance, *material, *mesh, resources, context.myRangeFog, drawPass, drawAgain);
}

bool SwRenderer::FindGeometry(const SwContext& context, const Item& item, const MeshInstance& instance, SwMesh& mesh,
                              MeshDraw& draw)
{
    // A zero stride would make StreamVertices ask for 0 bytes, and its size check would then pass
    // for any lock.
    if (mesh.GetStride() == 0)
        return false;
    draw.myTriangles = mesh.GetTriangleCount();
    draw.myVertexCount = mesh.GetVertexCount();
    draw.myBaseVertex = 0;
    if (mesh.HasDynamicIndices()) {
        if (!StreamIndices(mesh, item, draw))
            return false;
    } else {
        const std::vector<uint16_t>& indices = mesh.GetIndices();
        // Widened to 64 bits so the product cannot wrap; 12 triangles need 36 indices, and a
        // shorter list draws nothing.
        if (uint64_t{3} * draw.myTriangles > indices.size())
            return false;
        draw.myIndices = indices.data();
    }
    if (mesh.HasDynamicVertices())
        return StreamVertices(context, mesh, item, draw);
    draw.myVertices = mesh.GetVertexBuffer(instance.myFrame);
    return draw.myVertices != nullptr;
}

bool SwRenderer::StreamIndices(SwMesh& mesh, const Item& item, MeshDraw& draw)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    const uint64_t count = uint64_t{3} * mesh.GetTriangleCount();
    if (!holder || count == 0 || count > myIndexArray.size())
        return false;
    // Only the start is used: the array is plain memory, so a wrap needs no lock flag as it does
    // for vertices.
    const uint32_t start = PlaceInRing(myNextFreeIndex, count, myIndexArray.size()).myStart;
    holder->OnDrawIndices(myIndexArray.data() + start, static_cast<uint32_t>(count), item.myInfo.myTime);
    myNextFreeIndex = start + static_cast<uint32_t>(count);
    draw.myIndices = myIndexArray.data() + start;
    return true;
}

bool SwRenderer::StreamVertices(const SwContext& context, SwMesh& mesh, const Item& item, MeshDraw& draw)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    DynamicVertices* const stream = FindDynamicVertices(context, mesh.GetVertexFormat());
    const uint32_t count = mesh.GetVertexCount();
    if (!holder || !stream || !stream->myBuffer || count > stream->myCapacity)
        return false;
    const RingPlace place = PlaceInRing(stream->myNextFree, count, stream->myCapacity);
    const uint32_t start = place.myStart;
    // Discarding on a wrap lets the platform keep the earlier vertices for pending draws; without
    // a wrap, no-overwrite promises that vertices already handed out stay untouched.
    const uint32_t flags =
        place.myWraps ? DDraw7::LOCK_DISCARDCONTENTS : DDraw7::LOCK_NOOVERWRITE | DDraw7::LOCK_WRITEONLY;
    void* bits = nullptr;
    uint32_t size = 0;
    // With start 3000, count 500 and stride 32 the run begins at byte 96000 and the lock must
    // cover 112000.
    const uint64_t offset = uint64_t{start} * mesh.GetStride();
    if (DDraw7::Failed(stream->myBuffer->Lock(flags, bits, size)) || !bits ||
        offset + uint64_t{count} * mesh.GetStride() > size) {
        if (bits)
            stream->myBuffer->Unlock();
        return false;
    }
    holder->OnDrawMesh(static_cast<uint8_t*>(bits) + offset, mesh.GetVertexFormat(), count, item.myInfo.myTime);
    stream->myBuffer->Unlock();
    stream->myNextFree = start + count;
    draw.myVertices = stream->myBuffer.get();
    draw.myBaseVertex = start;
    return true;
}

SwRenderer::DynamicVertices* SwRenderer::FindDynamicVertices(const SwContext& context, const uint32_t format)
{
    for (DynamicVertices& stream : myDynamicVertices)
        if (stream.myFormat == format)
            return &stream;
    DynamicVertices& made = myDynamicVertices.emplace_back();
    made.myFormat = format;
    DDraw7::VertexBufferDesc desc;
    desc.myCaps = DDraw7::VBCAPS_SYSTEMMEMORY | DDraw7::VBCAPS_WRITEONLY;
    desc.myVertexFormat = PlatformVertexFormat(format);
    desc.myVertexCount = static_cast<uint32_t>(std::max(myVertexBatchLimit, 0));
    // A failed stream stays in the list with capacity 0, so StreamVertices refuses it and creation
    // is not tried again until the list is cleared.
    if (!context.myDirect3D || desc.myVertexCount == 0 || desc.myVertexFormat == 0 ||
        DDraw7::Failed(context.myDirect3D->CreateVertexBuffer(desc, 0, made.myBuffer)))
        made.myBuffer.reset();
    made.myCapacity = made.myBuffer ? desc.myVertexCount : 0;
    return &made;
}

} // namespace Vandrel
