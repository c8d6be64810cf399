// The texture-stage states a Direct3D-shaped device starts with, alike in both layers but the
// filters, which each layer numbers its own way.
#pragma once
#include <cstdint>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Platform::Direct3D {

// Stage 0 modulates its texture by the diffuse colour and takes the texture's alpha; later
// stages are off. Every stage reads its own coordinate set and wraps. The filters are left to
// the caller.
template <class StageStates>
void SetStageDefaults(StageStates& states, const uint32_t stage)
{
    states[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
    states[TSS_COLORARG1] = TA_TEXTURE;
    states[TSS_COLORARG2] = TA_CURRENT;
    states[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    states[TSS_ALPHAARG1] = TA_TEXTURE;
    states[TSS_ALPHAARG2] = TA_CURRENT;
    states[TSS_TEXCOORDINDEX] = stage;
    states[TSS_ADDRESSU] = TADDRESS_WRAP;
    states[TSS_ADDRESSV] = TADDRESS_WRAP;
}

} // namespace Platform::Direct3D
