// The call log of the recording graphics layers: every call as a line of text, calls made to
// fail on request, and the device states the calls set.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Platform::Direct3D {

std::string CallArgument(uint32_t value);
std::string CallArgument(int32_t value);
std::string CallArgument(bool value);
std::string CallArgument(float value);

// "name arg arg ...".
template <class... Args>
std::string Call(const char* name, Args... args)
{
    std::string line = name;
    ((line += ' ', line += CallArgument(args)), ...);
    return line;
}

struct CallLog {
    // Every call, as "Name arg arg ...".
    std::vector<std::string> myCalls;
    // A call name fails this many more times.
    std::map<std::string, int> myFailCalls;

    void Record(const std::string& call) { myCalls.push_back(call); }
    // True when a failure was asked for this call (and counts it down).
    bool ShouldFail(const std::string& name);
    // The calls whose name is name.
    std::vector<std::string> CallsNamed(const std::string& name) const;
};

// The device's state as last set, over the layer's texture interface.
template <class Texture>
struct RecordedDevice : CallLog {
    std::array<uint32_t, 256> myRenderStates = {};
    std::array<std::array<uint32_t, 256>, 8> myStageStates = {};
    std::array<Texture*, 8> myTextures = {};
    std::map<TransformKind, Matrix> myTransforms;
    std::array<Light, 8> myLights = {};
    std::array<bool, 8> myLightsEnabled = {};
    Material myMaterial;
    Viewport myViewport;
    GammaRamp myGammaRamp;

    // Each logs its call and keeps what it was given; the ones answering false kept nothing
    // (an index out of range).
    void RecordViewport(const Viewport& viewport)
    {
        Record(Call("SetViewport", viewport.myX, viewport.myY, viewport.myWidth, viewport.myHeight, viewport.myMinZ,
                    viewport.myMaxZ));
        myViewport = viewport;
    }
    void RecordTransform(const TransformKind kind, const Matrix& matrix)
    {
        Record(Call("SetTransform", kind));
        myTransforms[kind] = matrix;
    }
    void RecordMaterial(const Material& material)
    {
        Record("SetMaterial");
        myMaterial = material;
    }
    bool RecordLight(const uint32_t index, const Light& light)
    {
        Record(Call("SetLight", index, light.myType));
        return Keep(myLights, index, light);
    }
    bool RecordLightEnable(const uint32_t index, const bool enable)
    {
        Record(Call("LightEnable", index, enable));
        return Keep(myLightsEnabled, index, enable);
    }
    bool RecordRenderState(const RenderState state, const uint32_t value)
    {
        Record(Call("SetRenderState", state, value));
        return Keep(myRenderStates, state, value);
    }
    // id names the texture in the log.
    bool RecordTexture(const uint32_t stage, Texture* const texture, const uint32_t id)
    {
        Record(Call("SetTexture", stage, id));
        return Keep(myTextures, stage, texture);
    }
    bool RecordStageState(const uint32_t stage, const StageState state, const uint32_t value)
    {
        Record(Call("SetTextureStageState", stage, state, value));
        return stage < myStageStates.size() && Keep(myStageStates[stage], state, value);
    }

private:
    template <class Table, class Value>
    static bool Keep(Table& table, const uint32_t index, const Value& value)
    {
        if (index >= table.size())
            return false;
        table[index] = value;
        return true;
    }
};

} // namespace Platform::Direct3D
