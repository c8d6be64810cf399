// The render-state cache's hardware seam: the hardware platform's device, texture objects and
// matrices, its world-transform and filter numbers, and how a state reaches the device.
#pragma once
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"
#include "Technology/Code/DisplayDevices/StateCache/StateSeams.h"

namespace Vandrel {

// The hardware seam.
struct HardwareSeam : SharedStateNames {
    using Device = Platform::D3D8::IDirect3DDevice;
    using Texture = Platform::D3D8::ITexture;
    using Matrix = Platform::D3D8::Matrix;
    static constexpr bool HARDWARE = true;
    static constexpr uint32_t TS_WORLD = Platform::D3D8::TS_WORLD;
    static constexpr uint32_t FILTER_POINT = Platform::D3D8::TEXF_POINT;
    static constexpr uint32_t MIPFILTER_NONE = Platform::D3D8::TEXF_NONE;

    static void SendRenderState(Device& device, uint32_t state, uint32_t value) { device.SetRenderState(state, value); }
    static void SendStageState(Device& device, uint32_t stage, uint32_t state, uint32_t value)
    {
        device.SetTextureStageState(stage, state, value);
    }
    static void SendTexture(Device& device, uint32_t stage, Texture* texture) { device.SetTexture(stage, texture); }
    static void SendTransform(Device& device, uint32_t kind, const Matrix& matrix) { device.SetTransform(kind, matrix); }
};

using HardwareStateCache = RenderStateCache<HardwareSeam>;
extern template class RenderStateCache<HardwareSeam>;

} // namespace Vandrel
