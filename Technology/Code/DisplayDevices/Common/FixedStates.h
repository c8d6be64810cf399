// The blocks of render state that the debug lines, the debug text and the hardware's sprite
// batches share, in the numbering both platforms share (the mip filter in each one's own),
// through either device's render-state cache: states fixed by what is drawn rather than by a
// material.
#pragma once
#include <cstdint>
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel::FixedStates {

namespace D3D = Platform::Direct3D;

// No stencil, no clip planes, no antialiased edges, no vertex blending and no fog; clipped to
// the viewport.
template <class Seam>
void PlainVertices(RenderStateCache<Seam>& cache)
{
    cache.SetRenderState(D3D::RS_STENCILENABLE, 0);
    cache.SetRenderState(D3D::RS_CLIPPING, 1);
    cache.SetRenderState(D3D::RS_EDGEANTIALIAS, 0);
    cache.SetRenderState(D3D::RS_CLIPPLANEENABLE, 0);
    cache.SetRenderState(D3D::RS_VERTEXBLEND, 0);
    cache.SetRenderState(D3D::RS_FOGENABLE, 0);
}

// Screen-space quads laid over the frame: blended by their alpha, filled, culled by cull, and
// never hidden by what the depth buffer holds; plain vertices.
template <class Seam>
void ScreenQuads(RenderStateCache<Seam>& cache, const uint32_t cull)
{
    cache.SetRenderState(D3D::RS_ALPHABLENDENABLE, 1);
    cache.SetRenderState(D3D::RS_SRCBLEND, D3D::BLEND_SRCALPHA);
    cache.SetRenderState(D3D::RS_DESTBLEND, D3D::BLEND_INVSRCALPHA);
    cache.SetRenderState(D3D::RS_FILLMODE, D3D::FILL_SOLID);
    cache.SetRenderState(D3D::RS_CULLMODE, cull);
    cache.SetRenderState(D3D::RS_ZFUNC, D3D::CMP_ALWAYS);
    PlainVertices(cache);
}

// Stage 0 draws its texture modulated by the vertex colour, with alphaOp of the texture's and
// the vertex's alpha, sampled by the filters without mip levels at untransformed, clamped
// coordinates of set 0; stage 1 is off.
template <class Seam>
void TexturedStage(RenderStateCache<Seam>& cache, const uint32_t alphaOp, const uint32_t minFilter,
                   const uint32_t magFilter)
{
    cache.SetStageState(0, D3D::TSS_COLOROP, D3D::TOP_MODULATE);
    cache.SetStageState(0, D3D::TSS_COLORARG1, D3D::TA_TEXTURE);
    cache.SetStageState(0, D3D::TSS_COLORARG2, D3D::TA_DIFFUSE);
    cache.SetStageState(0, D3D::TSS_ALPHAOP, alphaOp);
    cache.SetStageState(0, D3D::TSS_ALPHAARG1, D3D::TA_TEXTURE);
    cache.SetStageState(0, D3D::TSS_ALPHAARG2, D3D::TA_DIFFUSE);
    cache.SetStageState(0, D3D::TSS_MINFILTER, minFilter);
    cache.SetStageState(0, D3D::TSS_MAGFILTER, magFilter);
    cache.SetStageState(0, D3D::TSS_MIPFILTER, Seam::MIPFILTER_NONE);
    cache.SetStageState(0, D3D::TSS_TEXCOORDINDEX, 0);
    cache.SetStageState(0, D3D::TSS_TEXTURETRANSFORMFLAGS, D3D::TTFF_DISABLE);
    cache.SetStageState(0, D3D::TSS_ADDRESSU, D3D::TADDRESS_CLAMP);
    cache.SetStageState(0, D3D::TSS_ADDRESSV, D3D::TADDRESS_CLAMP);
    cache.SetStageState(1, D3D::TSS_COLOROP, D3D::TOP_DISABLE);
    cache.SetStageState(1, D3D::TSS_ALPHAOP, D3D::TOP_DISABLE);
}

} // namespace Vandrel::FixedStates
