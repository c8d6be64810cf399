// The software device's debug lines.
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"
#include <algorithm>
#include <cstring>
#include "Platform/DDraw7/VertexLayout.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

constexpr uint32_t LINE_FORMAT = DDraw7::FVF_XYZ | DDraw7::FVF_DIFFUSE;

SwLineBatch::LineVertex VertexOf(const Vector& position, const Colour& colour)
{
    return SwLineBatch::LineVertex{position.x, position.y, -position.z, ColourToArgb(colour)};
}

} // namespace

bool SwLineBatch::CreateBuffer(DDraw7::IDirect3D& direct3D)
{
    myBuffer.reset();
    DDraw7::VertexBufferDesc desc;
    desc.myCaps = DDraw7::VBCAPS_SYSTEMMEMORY | DDraw7::VBCAPS_WRITEONLY;
    desc.myVertexFormat = LINE_FORMAT;
    desc.myVertexCount = BUFFER_VERTICES;
    return DDraw7::Succeeded(direct3D.CreateVertexBuffer(desc, 0, myBuffer)) && myBuffer;
}

void SwLineBatch::AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo)
{
    if (myCount == myLines.size())
        myLines.resize(myLines.size() + GROWTH);
    myLines[myCount++] = LineRecord{VertexOf(from, colourFrom), VertexOf(to, colourTo)};
}

void SwLineBatch::ApplyLineState(const SwContext& context, SoftwareStateCache& cache)
{
    const auto state = [&cache](DDraw7::RenderState name, uint32_t value) { cache.SetRenderState(name, value); };
    cache.SetTexture(0, nullptr);
    state(DDraw7::RS_COLORVERTEX, 1);
    state(DDraw7::RS_FILLMODE, DDraw7::FILL_WIREFRAME);
    state(DDraw7::RS_CULLMODE, DDraw7::CULL_NONE);
    state(DDraw7::RS_STENCILENABLE, 0);
    state(DDraw7::RS_CLIPPING, 1);
    state(DDraw7::RS_EDGEANTIALIAS, 0);
    state(DDraw7::RS_CLIPPLANEENABLE, 0);
    state(DDraw7::RS_VERTEXBLEND, 0);
    state(DDraw7::RS_FOGENABLE, 0);
    state(DDraw7::RS_DIFFUSEMATERIALSOURCE, DDraw7::MCS_COLOR1);
    state(DDraw7::RS_SPECULARMATERIALSOURCE, DDraw7::MCS_COLOR2);
    state(DDraw7::RS_AMBIENTMATERIALSOURCE, DDraw7::MCS_MATERIAL);
    state(DDraw7::RS_EMISSIVEMATERIALSOURCE, DDraw7::MCS_MATERIAL);
    state(DDraw7::RS_LIGHTING, 0);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        cache.SetStageState(stage, DDraw7::TSS_COLOROP, DDraw7::TOP_DISABLE);
        cache.SetStageState(stage, DDraw7::TSS_ALPHAOP, DDraw7::TOP_DISABLE);
    }
    if (context.myHasDepthBuffer) {
        state(DDraw7::RS_ZWRITEENABLE, 1);
        state(DDraw7::RS_ZFUNC, DDraw7::CMP_LESSEQUAL);
    }
    state(DDraw7::RS_ALPHABLENDENABLE, 0);
    state(DDraw7::RS_SRCBLEND, DDraw7::BLEND_ONE);
    state(DDraw7::RS_DESTBLEND, DDraw7::BLEND_ONE);
    state(DDraw7::RS_ALPHATESTENABLE, 0);
    context.myDevice->SetMaterial(SwRenderer::WhiteMaterial());
    state(DDraw7::RS_SPECULARENABLE, 0);
    DDraw7::Matrix identity;
    for (int i = 0; i < 4; ++i)
        identity.myM[i][i] = 1.0f;
    cache.SetTransform(DDraw7::TS_WORLD, identity);
}

void SwLineBatch::Flush(const SwContext& context, SoftwareStateCache& cache)
{
    if (myCount == 0)
        return;
    const uint32_t count = myCount;
    myCount = 0;
    if (!context.myDevice || !myBuffer)
        return;
    ApplyLineState(context, cache);
    for (uint32_t first = 0; first < count; first += BATCH_LINES) {
        const uint32_t lines = std::min(count - first, BATCH_LINES);
        void* bits = nullptr;
        uint32_t size = 0;
        if (DDraw7::Failed(myBuffer->Lock(DDraw7::LOCK_DISCARDCONTENTS | DDraw7::LOCK_WRITEONLY, bits, size)))
            return;
        if (!bits || size < lines * sizeof(LineRecord)) {
            myBuffer->Unlock();
            return;
        }
        std::memcpy(bits, myLines.data() + first, lines * sizeof(LineRecord));
        myBuffer->Unlock();
        context.myDevice->DrawPrimitiveVB(DDraw7::PT_LINELIST, *myBuffer, 0, 2 * lines, 0);
    }
}

} // namespace Vandrel
