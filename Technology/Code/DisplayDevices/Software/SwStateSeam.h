// The render-state cache's software seam: the software platform's device, texture objects and
// matrices, its world-transform and filter numbers, texture perspective, and how a state
// reaches the device.
#pragma once
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"
#include "Technology/Code/DisplayDevices/StateCache/StateSeams.h"

namespace Vandrel {

// The software seam: its own world-transform and filter numbers, and texture perspective.
struct SoftwareSeam : SharedStateNames {
    using Device = Platform::DDraw7::IDirect3DDevice;
    using Texture = Platform::DDraw7::ISurface;
    using Matrix = Platform::DDraw7::Matrix;
    static constexpr bool HARDWARE = false;
    static constexpr uint32_t TS_WORLD = Platform::DDraw7::TS_WORLD;
    static constexpr uint32_t RS_TEXTUREPERSPECTIVE = Platform::DDraw7::RS_TEXTUREPERSPECTIVE;
    static constexpr uint32_t FILTER_POINT = Platform::DDraw7::TFG_POINT;
    static constexpr uint32_t MIPFILTER_NONE = Platform::DDraw7::TFP_NONE;

    static void SendRenderState(Device& device, uint32_t state, uint32_t value) { device.SetRenderState(state, value); }
    static void SendStageState(Device& device, uint32_t stage, uint32_t state, uint32_t value)
    {
        device.SetTextureStageState(stage, state, value);
    }
    static void SendTexture(Device& device, uint32_t stage, Texture* texture) { device.SetTexture(stage, texture); }
    static void SendTransform(Device& device, uint32_t kind, const Matrix& matrix) { device.SetTransform(kind, matrix); }
};

using SoftwareStateCache = RenderStateCache<SoftwareSeam>;
extern template class RenderStateCache<SoftwareSeam>;

} // namespace Vandrel
