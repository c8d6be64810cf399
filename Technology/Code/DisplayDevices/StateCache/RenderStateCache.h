// The render-state cache of both display back-ends: render states, stage textures, stage
// states, transforms (and on the hardware seam the palette number) reach the platform only
// when they differ from what was last sent.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

namespace Vandrel {

// The process-wide default of the caching switch, read when a cache is made; off, every
// cached setter sends its value as the forced one does.
bool GetRenderStateCachingDefault();
void SetRenderStateCachingDefault(bool enabled);

template <class Seam>
class RenderStateCache {
public:
    using Device = typename Seam::Device;
    using Texture = typename Seam::Texture;
    using Matrix = typename Seam::Matrix;

    static constexpr uint32_t RENDER_STATES = 256;
    static constexpr uint32_t STAGES = 8;
    static constexpr uint32_t STAGE_STATES = 256;
    static constexpr uint32_t TRANSFORMS = 11; // world, view, projection, texture 0 to 7

    // The device every call goes to; it must be set before any setter runs and outlive
    // its use (set it again after the device is re-created).
    void SetDevice(Device* device) { myDevice = device; }
    Device* GetDevice() const { return myDevice; }

    // Off, the cached setters send every value.
    void SetCachingEnabled(bool enabled) { myCaching = enabled; }
    bool IsCachingEnabled() const { return myCaching; }

    void SetRenderStateForced(uint32_t state, uint32_t value)
    {
        Seam::SendRenderState(*myDevice, state, value);
        if (state < RENDER_STATES)
            myRenderStates[state] = value;
    }
    void SetRenderState(uint32_t state, uint32_t value)
    {
        if (!myCaching || state >= RENDER_STATES || myRenderStates[state] != value)
            SetRenderStateForced(state, value);
    }
    // A float state travels as its bit pattern.
    void SetRenderStateFloat(uint32_t state, float value) { SetRenderState(state, FloatBits(value)); }

    void SetTextureForced(uint32_t stage, Texture* texture)
    {
        Seam::SendTexture(*myDevice, stage, texture);
        if (stage < STAGES)
            myTextures[stage] = texture;
    }
    // carriesDrawPalette (software seam): the texture wears a palette for this draw only,
    // so it is sent even when it is the stored one.
    void SetTexture(uint32_t stage, Texture* texture, bool carriesDrawPalette = false)
    {
        const bool resend = !Seam::HARDWARE && carriesDrawPalette;
        if (!myCaching || resend || stage >= STAGES || myTextures[stage] != texture)
            SetTextureForced(stage, texture);
    }
    bool IsTextureCurrent(uint32_t stage, const Texture* texture) const
    {
        return stage < STAGES && myTextures[stage] == texture;
    }

    void SetStageStateForced(uint32_t stage, uint32_t state, uint32_t value)
    {
        Seam::SendStageState(*myDevice, stage, state, value);
        if (stage < STAGES && state < STAGE_STATES)
            myStageStates[stage][state] = value;
    }
    void SetStageState(uint32_t stage, uint32_t state, uint32_t value)
    {
        if (!myCaching || stage >= STAGES || state >= STAGE_STATES || myStageStates[stage][state] != value)
            SetStageStateForced(stage, state, value);
    }
    void SetStageStateFloat(uint32_t stage, uint32_t state, float value)
    {
        SetStageState(stage, state, FloatBits(value));
    }

    // A kind that is no transform of the cache is sent without being stored.
    void SetTransformForced(uint32_t kind, const Matrix& matrix)
    {
        Seam::SendTransform(*myDevice, kind, matrix);
        const int slot = TransformSlot(kind);
        if (slot >= 0)
            myTransforms[slot] = matrix;
    }
    // A kind that is no transform of the cache sends nothing.
    void SetTransform(uint32_t kind, const Matrix& matrix)
    {
        const int slot = TransformSlot(kind);
        if (slot < 0)
            return;
        if (!myCaching || !Equal(myTransforms[slot], matrix))
            SetTransformForced(kind, matrix);
    }

    // The hardware seam's current palette number: recorded only, never sent.
    void SetPaletteForced(int32_t palette) { myPalette = palette; }
    void SetPalette(int32_t palette) { myPalette = palette; }
    int32_t GetPalette() const { return myPalette; }

    // The values last sent (or set by ApplyDefaults).
    uint32_t GetRenderState(uint32_t state) const { return state < RENDER_STATES ? myRenderStates[state] : 0; }
    uint32_t GetStageState(uint32_t stage, uint32_t state) const
    {
        return stage < STAGES && state < STAGE_STATES ? myStageStates[stage][state] : 0;
    }
    Texture* GetTexture(uint32_t stage) const { return stage < STAGES ? myTextures[stage] : nullptr; }

    // Sends the whole default state, so that the cache and the device agree: at start-up
    // and after every mode change or device reset.
    void ApplyDefaults(bool hasDepthBuffer);

    // The slot of a transform kind, -1 for a kind the cache does not keep.
    static int TransformSlot(uint32_t kind)
    {
        if (kind == Seam::TS_WORLD)
            return 0;
        if (kind == Seam::TS_VIEW)
            return 1;
        if (kind == Seam::TS_PROJECTION)
            return 2;
        if (kind >= Seam::TS_TEXTURE0 && kind < Seam::TS_TEXTURE0 + STAGES)
            return static_cast<int>(3 + kind - Seam::TS_TEXTURE0);
        return -1;
    }

    static uint32_t FloatBits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

private:
    static bool Equal(const Matrix& a, const Matrix& b)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                if (a.myM[row][column] != b.myM[row][column])
                    return false;
        return true;
    }

    Device* myDevice = nullptr;
    bool myCaching = GetRenderStateCachingDefault();
    std::array<uint32_t, RENDER_STATES> myRenderStates = {};
    std::array<Texture*, STAGES> myTextures = {};
    std::array<std::array<uint32_t, STAGE_STATES>, STAGES> myStageStates = {};
    int32_t myPalette = 0;
    std::array<Matrix, TRANSFORMS> myTransforms = {};
};

} // namespace Vandrel
