// The default state of the render-state cache, for the files that instantiate the cache over a
// seam (HwStateSeam.cpp, SwStateSeam.cpp).
#pragma once
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

// Brings the device to a fixed baseline by sending literal values through the cache's Forced
// setters: first the render states, then the texture and stage states of each stage, then identity
// transforms. State numbers and enumerated values come from Seam, so one body serves each seam
// that instantiates it. The sole run-time choice is hasDepthBuffer, which decides the depth test;
// the hardware and software differences are settled at compile time by S::HARDWARE.
template <class Seam>
void RenderStateCache<Seam>::ApplyDefaults(bool hasDepthBuffer)
{
    using S = Seam;
    const auto state = [this](uint32_t name, uint32_t value) { SetRenderStateForced(name, value); };
    state(S::RS_ZENABLE, hasDepthBuffer ? S::ZB_TRUE : S::ZB_FALSE);
    state(S::RS_ZWRITEENABLE, 0);
    state(S::RS_ZFUNC, S::CMP_LESSEQUAL);
    state(S::RS_ZBIAS, 0);
    // The discarded branch is never instantiated, so a hardware seam need not declare
    // RS_TEXTUREPERSPECTIVE.
    if constexpr (!S::HARDWARE)
        state(S::RS_TEXTUREPERSPECTIVE, 0);
    state(S::RS_CLIPPING, 1);
    state(S::RS_EDGEANTIALIAS, 0);
    state(S::RS_CLIPPLANEENABLE, 0);
    state(S::RS_VERTEXBLEND, 0);
    state(S::RS_FOGVERTEXMODE, S::FOG_LINEAR);
    state(S::RS_RANGEFOGENABLE, 0);
    state(S::RS_DIFFUSEMATERIALSOURCE, S::MCS_COLOR1);
    state(S::RS_SPECULARMATERIALSOURCE, S::MCS_COLOR2);
    state(S::RS_AMBIENTMATERIALSOURCE, S::MCS_MATERIAL);
    state(S::RS_EMISSIVEMATERIALSOURCE, S::MCS_MATERIAL);
    state(S::RS_AMBIENT, 0xFFFFFFFF);
    state(S::RS_COLORVERTEX, 0);
    state(S::RS_SPECULARENABLE, 0);
    state(S::RS_FOGCOLOR, 0);
    state(S::RS_FOGENABLE, 0);
    state(S::RS_RANGEFOGENABLE, 0);
    // Direct3D takes fog distances as the bits of a float in a 32-bit value: 100.0f travels as
    // 0x42C80000, not as the integer 100.
    state(S::RS_FOGSTART, FloatBits(0.0f));
    state(S::RS_FOGEND, FloatBits(100.0f));
    state(S::RS_ALPHABLENDENABLE, 0);
    state(S::RS_ALPHATESTENABLE, 0);
    state(S::RS_SRCBLEND, S::BLEND_ONE);
    state(S::RS_DESTBLEND, S::BLEND_ZERO);
    state(S::RS_ALPHAFUNC, S::CMP_ALWAYS);
    state(S::RS_ALPHAREF, 0);
    state(S::RS_FILLMODE, S::FILL_SOLID);
    state(S::RS_SHADEMODE, S::SHADE_GOURAUD);
    state(S::RS_CULLMODE, S::CULL_CW);
    state(S::RS_LIGHTING, 0);
    state(S::RS_NORMALIZENORMALS, 0);
    state(S::RS_STENCILENABLE, 0);
    state(S::RS_STENCILFUNC, S::CMP_LESSEQUAL);
    state(S::RS_STENCILFAIL, S::STENCILOP_KEEP);
    state(S::RS_STENCILZFAIL, S::STENCILOP_KEEP);
    state(S::RS_STENCILPASS, S::STENCILOP_KEEP);
    state(S::RS_STENCILREF, 0);
    state(S::RS_STENCILMASK, 0xFFFFFFFF);
    state(S::RS_STENCILWRITEMASK, 0xFFFFFFFF);
    // The eight wrap states have consecutive numbers, so the base plus 0 to 7 reaches them all.
    for (uint32_t wrap = 0; wrap < 8; ++wrap)
        state(S::RS_WRAP0 + wrap, 0);

    if constexpr (S::HARDWARE)
        SetPaletteForced(0);

    for (uint32_t stage = 0; stage < STAGES; ++stage) {
        const auto stageState = [this, stage](uint32_t name, uint32_t value) {
            SetStageStateForced(stage, name, value);
        };
        SetTextureForced(stage, nullptr);
        // Direct3D stops at the first stage whose colour operation is disabled, so nothing is
        // textured until stage 0 is given another operation.
        stageState(S::TSS_COLOROP, S::TOP_DISABLE);
        stageState(S::TSS_COLORARG1, S::TA_DIFFUSE);
        stageState(S::TSS_COLORARG2, S::TA_CURRENT);
        stageState(S::TSS_ALPHAOP, S::TOP_DISABLE);
        stageState(S::TSS_ALPHAARG1, S::TA_DIFFUSE);
        stageState(S::TSS_ALPHAARG2, S::TA_CURRENT);
        stageState(S::TSS_MAGFILTER, S::FILTER_POINT);
        stageState(S::TSS_MINFILTER, S::FILTER_POINT);
        stageState(S::TSS_MIPFILTER, S::MIPFILTER_NONE);
        stageState(S::TSS_MIPMAPLODBIAS, 0);
        stageState(S::TSS_MAXMIPLEVEL, 0);
        stageState(S::TSS_ADDRESSU, S::TADDRESS_WRAP);
        stageState(S::TSS_ADDRESSV, S::TADDRESS_WRAP);
        stageState(S::TSS_TEXTURETRANSFORMFLAGS, S::TTFF_DISABLE);
        // Stage n reads coordinate set 0, not set n, until told otherwise.
        stageState(S::TSS_TEXCOORDINDEX, 0);
    }

    // Just the diagonal is written, so this relies on a default Matrix holding zeros elsewhere.
    Matrix identity;
    for (int i = 0; i < 4; ++i)
        identity.myM[i][i] = 1.0f;
    SetTransformForced(S::TS_PROJECTION, identity);
    SetTransformForced(S::TS_VIEW, identity);
    SetTransformForced(S::TS_WORLD, identity);
    for (uint32_t stage = 0; stage < STAGES; ++stage)
        SetTransformForced(S::TS_TEXTURE0 + stage, identity);
}

} // namespace Vandrel
