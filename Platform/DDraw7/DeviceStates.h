// Everything the software device has been told: render states, stage states and textures,
// transforms, the material and the lights, starting from the device's own defaults.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include "Platform/DDraw7/DDraw7Types.h"

namespace Platform::DDraw7 {

class MemorySurface;

struct DeviceStates {
    static constexpr uint32_t RENDER_STATES = 256;
    static constexpr uint32_t STAGES = 8;
    static constexpr uint32_t STAGE_STATES = 32;
    static constexpr uint32_t LIGHTS = 8;
    static constexpr uint32_t TEXTURE_TRANSFORMS = 8;

    // The defaults of a fresh device (depth on when it has a depth buffer).
    explicit DeviceStates(bool hasDepthBuffer);

    float Float(const RenderState state) const
    {
        float value;
        std::memcpy(&value, &myRenderStates[state], sizeof value);
        return value;
    }

    std::array<uint32_t, RENDER_STATES> myRenderStates = {};
    std::array<std::array<uint32_t, STAGE_STATES>, STAGES> myStageStates = {};
    std::array<std::shared_ptr<MemorySurface>, STAGES> myTextures;
    Matrix myWorld;
    Matrix myView;
    Matrix myProjection;
    std::array<Matrix, TEXTURE_TRANSFORMS> myTextureMatrices;
    Material myMaterial;
    std::array<Light, LIGHTS> myLights = {};
    std::array<bool, LIGHTS> myLightEnabled = {};
};

Matrix IdentityMatrix();
// a x b for row vectors.
Matrix Multiply(const Matrix& a, const Matrix& b);

} // namespace Platform::DDraw7
