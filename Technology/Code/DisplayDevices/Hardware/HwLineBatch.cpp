// The hardware device's debug lines.
#include "Technology/Code/DisplayDevices/Hardware/HwLineBatch.h"
#include <algorithm>
#include <cstring>
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

constexpr uint32_t LINE_FORMAT = D3D8::FVF_XYZ | D3D8::FVF_DIFFUSE;

HwLineBatch::LineVertex VertexOf(const Vector& position, const Colour& colour)
{
    return HwLineBatch::LineVertex{position.x, position.y, -position.z, ColourToArgb(colour)};
}

} // namespace

bool HwLineBatch::CreateBuffer(D3D8::IDirect3DDevice& device)
{
    myBuffer.reset();
    return D3D8::Succeeded(device.CreateVertexBuffer(BUFFER_VERTICES * sizeof(LineVertex),
                                                     D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY, LINE_FORMAT,
                                                     D3D8::POOL_DEFAULT, myBuffer)) &&
           myBuffer;
}

void HwLineBatch::AddLine(const Vector& from, const Vector& to, const Colour& colourFrom, const Colour& colourTo)
{
    if (myCount == myLines.size())
        myLines.resize(myLines.size() + GROWTH);
    myLines[myCount++] = LineRecord{VertexOf(from, colourFrom), VertexOf(to, colourTo)};
}

void HwLineBatch::ApplyLineState(const HwContext& context, HardwareStateCache& cache)
{
    const auto state = [&cache](D3D8::RenderState name, uint32_t value) { cache.SetRenderState(name, value); };
    cache.SetTexture(0, nullptr);
    state(D3D8::RS_COLORVERTEX, 1);
    state(D3D8::RS_FILLMODE, D3D8::FILL_WIREFRAME);
    state(D3D8::RS_CULLMODE, D3D8::CULL_NONE);
    state(D3D8::RS_STENCILENABLE, 0);
    state(D3D8::RS_CLIPPING, 1);
    state(D3D8::RS_EDGEANTIALIAS, 0);
    state(D3D8::RS_CLIPPLANEENABLE, 0);
    state(D3D8::RS_VERTEXBLEND, 0);
    state(D3D8::RS_INDEXEDVERTEXBLENDENABLE, 0);
    state(D3D8::RS_FOGENABLE, 0);
    state(D3D8::RS_DIFFUSEMATERIALSOURCE, D3D8::MCS_COLOR1);
    state(D3D8::RS_SPECULARMATERIALSOURCE, D3D8::MCS_COLOR2);
    state(D3D8::RS_AMBIENTMATERIALSOURCE, D3D8::MCS_MATERIAL);
    state(D3D8::RS_EMISSIVEMATERIALSOURCE, D3D8::MCS_MATERIAL);
    state(D3D8::RS_LIGHTING, 0);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        cache.SetStageState(stage, D3D8::TSS_COLOROP, D3D8::TOP_DISABLE);
        cache.SetStageState(stage, D3D8::TSS_ALPHAOP, D3D8::TOP_DISABLE);
    }
    if (context.myHasDepthBuffer) {
        state(D3D8::RS_ZWRITEENABLE, 1);
        state(D3D8::RS_ZFUNC, D3D8::CMP_LESSEQUAL);
    }
    state(D3D8::RS_ALPHABLENDENABLE, 0);
    state(D3D8::RS_SRCBLEND, D3D8::BLEND_ONE);
    state(D3D8::RS_DESTBLEND, D3D8::BLEND_ONE);
    state(D3D8::RS_ALPHATESTENABLE, 0);
    context.myDevice->SetMaterial(HwRenderer::WhiteMaterial());
    state(D3D8::RS_SPECULARENABLE, 0);
    D3D8::Matrix identity;
    for (int i = 0; i < 4; ++i)
        identity.myM[i][i] = 1.0f;
    cache.SetTransform(D3D8::TS_WORLD, identity);
}

void HwLineBatch::Flush(const HwContext& context, HardwareStateCache& cache)
{
    if (myCount == 0)
        return;
    const uint32_t count = myCount;
    myCount = 0;
    if (!context.myDevice || !myBuffer)
        return;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    ApplyLineState(context, cache);
    device.SetVertexShader(LINE_FORMAT);
    device.SetStreamSource(0, myBuffer.get(), sizeof(LineVertex));
    for (uint32_t first = 0; first < count; first += BATCH_LINES) {
        const uint32_t lines = std::min(count - first, BATCH_LINES);
        void* bits = nullptr;
        if (D3D8::Failed(myBuffer->Lock(0, lines * sizeof(LineRecord), bits, D3D8::LOCK_DISCARD)))
            return;
        std::memcpy(bits, myLines.data() + first, lines * sizeof(LineRecord));
        myBuffer->Unlock();
        device.DrawPrimitive(D3D8::PT_LINELIST, 0, lines);
    }
}

} // namespace Vandrel
