// The blocks of render state that the debug lines, the debug text and the hardware's sprite
// batches share, written once over a device's draw seam (HwDrawSeam.h, SwDrawSeam.h): states
// fixed by what is drawn rather than by a material.
#pragma once
#include <cstdint>

namespace Vandrel::FixedStates {

// No stencil, no clip planes, no antialiased edges, no vertex blending and no fog; clipped to
// the viewport.
template <class Seam>
void PlainVertices(typename Seam::Cache& cache)
{
    cache.SetRenderState(Seam::RS_STENCILENABLE, 0);
    cache.SetRenderState(Seam::RS_CLIPPING, 1);
    cache.SetRenderState(Seam::RS_EDGEANTIALIAS, 0);
    cache.SetRenderState(Seam::RS_CLIPPLANEENABLE, 0);
    cache.SetRenderState(Seam::RS_VERTEXBLEND, 0);
    cache.SetRenderState(Seam::RS_FOGENABLE, 0);
}

// Screen-space quads laid over the frame: blended by their alpha, filled, culled by cull, and
// never hidden by what the depth buffer holds; plain vertices.
template <class Seam>
void ScreenQuads(typename Seam::Cache& cache, const uint32_t cull)
{
    cache.SetRenderState(Seam::RS_ALPHABLENDENABLE, 1);
    cache.SetRenderState(Seam::RS_SRCBLEND, Seam::BLEND_SRCALPHA);
    cache.SetRenderState(Seam::RS_DESTBLEND, Seam::BLEND_INVSRCALPHA);
    cache.SetRenderState(Seam::RS_FILLMODE, Seam::FILL_SOLID);
    cache.SetRenderState(Seam::RS_CULLMODE, cull);
    cache.SetRenderState(Seam::RS_ZFUNC, Seam::CMP_ALWAYS);
    PlainVertices<Seam>(cache);
}

// Stage 0 draws its texture modulated by the vertex colour, with alphaOp of the texture's and
// the vertex's alpha, sampled by the filters without mip levels at untransformed, clamped
// coordinates of set 0; stage 1 is off.
template <class Seam>
void TexturedStage(typename Seam::Cache& cache, const uint32_t alphaOp, const uint32_t minFilter,
                   const uint32_t magFilter)
{
    cache.SetStageState(0, Seam::TSS_COLOROP, Seam::TOP_MODULATE);
    cache.SetStageState(0, Seam::TSS_COLORARG1, Seam::TA_TEXTURE);
    cache.SetStageState(0, Seam::TSS_COLORARG2, Seam::TA_DIFFUSE);
    cache.SetStageState(0, Seam::TSS_ALPHAOP, alphaOp);
    cache.SetStageState(0, Seam::TSS_ALPHAARG1, Seam::TA_TEXTURE);
    cache.SetStageState(0, Seam::TSS_ALPHAARG2, Seam::TA_DIFFUSE);
    cache.SetStageState(0, Seam::TSS_MINFILTER, minFilter);
    cache.SetStageState(0, Seam::TSS_MAGFILTER, magFilter);
    cache.SetStageState(0, Seam::TSS_MIPFILTER, Seam::MIPFILTER_NONE);
    cache.SetStageState(0, Seam::TSS_TEXCOORDINDEX, 0);
    cache.SetStageState(0, Seam::TSS_TEXTURETRANSFORMFLAGS, Seam::TTFF_DISABLE);
    cache.SetStageState(0, Seam::TSS_ADDRESSU, Seam::TADDRESS_CLAMP);
    cache.SetStageState(0, Seam::TSS_ADDRESSV, Seam::TADDRESS_CLAMP);
    cache.SetStageState(1, Seam::TSS_COLOROP, Seam::TOP_DISABLE);
    cache.SetStageState(1, Seam::TSS_ALPHAOP, Seam::TOP_DISABLE);
}

} // namespace Vandrel::FixedStates
