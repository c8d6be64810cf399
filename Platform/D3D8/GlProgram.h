// The shader programs that stand in for the fixed-function pipeline of the graphics layer:
// transform, the layer's light model, vertex fog, texture-coordinate generation and
// transforms with their counts, the two texture-blending stages, specular add, fog and the
// alpha test. The state that decides what a program does (the key) is compiled into it as
// constants, so each program runs only the work its state asks for; the rest (matrices,
// colours, light values) are uniforms, sent only when they change.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/D3D8/GlContext.h"

namespace Platform::D3D8 {

// The state a program is made for. Fields that do not change what is drawn under the others
// are left at zero by whoever fills it, so that equal work shares one program.
struct GlProgramKey {
    static constexpr int LIGHTS = 8;
    static constexpr int STAGES = 2;

    bool myFlat = false;
    bool myPretransformed = false;
    bool myLighting = false;
    bool myNormalize = false;
    bool mySpecularLight = false;            // specular highlights computed
    std::array<uint8_t, 4> myMaterialSource = {}; // diffuse, specular, ambient, emissive: 0 material, 1 diffuse, 2 specular
    uint8_t myLightCount = 0;
    std::array<uint8_t, LIGHTS> myLightType = {}; // the layer's light types, directional for anything else
    uint8_t myFogMode = 0;                   // 0 none, 1 linear, 2 the specular alpha
    bool myRangeFog = false;
    std::array<uint8_t, STAGES> myCoordinateSet = {};
    std::array<uint8_t, STAGES> myCoordinateSize = {};
    std::array<uint8_t, STAGES> myTextureGeneration = {}; // 0 none, 1 normal, 2 position, 3 reflection
    std::array<uint8_t, STAGES> myTransformCount = {};    // 0 no transform, 1 to 4
    std::array<bool, STAGES> myTransformProjected = {};
    std::array<bool, STAGES> myHasTexture = {};
    std::array<uint32_t, STAGES> myColourOp = {};
    std::array<uint32_t, 2 * STAGES> myColourArgument = {}; // stage 0 first, second, stage 1 first, second
    std::array<uint32_t, STAGES> myAlphaOp = {};
    std::array<uint32_t, 2 * STAGES> myAlphaArgument = {};
    bool mySpecularAdd = false;
    bool myFogEnable = false;
    bool myAlphaTest = false;
    uint8_t myAlphaFunction = 0;

    auto operator<=>(const GlProgramKey&) const = default;
};

// The uniforms a program may have. Each is sent through GlProgram::Set, which skips values
// the program holds already.
enum class GlUniform : uint8_t {
    WORLD_VIEW,
    PROJECTION,
    NORMAL_MATRIX,
    SCREEN, // pretransformed: 2 / target width, 2 / target height
    VIEWPORT_SIZE,
    MATERIAL, // [4] diffuse, specular, ambient, emissive
    POWER,
    GLOBAL_AMBIENT,
    LIGHT_POSITION,
    LIGHT_DIRECTION,
    LIGHT_DIFFUSE,
    LIGHT_SPECULAR,
    LIGHT_AMBIENT,
    LIGHT_ATTENUATION, // a0, a1, a2, range
    LIGHT_SPOT,        // cos(theta / 2), cos(phi / 2), falloff
    FOG_RANGE,         // start, end
    TEXTURE_MATRIX,    // [2]
    TEXTURE_FACTOR,
    FOG_COLOUR,
    ALPHA_REFERENCE,
    COUNT
};

class GlProgram {
public:
    // The program for key; null when it does not compile or link.
    static std::unique_ptr<GlProgram> Create(GlContext& context, const GlProgramKey& key);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return myId; }
    // Sends count values of the uniform's type (the program in use) unless it holds them.
    void Set(GlUniform uniform, int count, const float* values);
    void Set(GlUniform uniform, int value);

private:
    GlProgram(GlContext& context, GLuint id) : myContext(context), myId(id) {}
    // Whether values differ from what the program holds, keeping them when they do.
    bool Changed(GlUniform uniform, const float* values, size_t size);

    GlContext& myContext;
    GLuint myId = 0;
    std::array<GLint, static_cast<size_t>(GlUniform::COUNT)> myLocations = {};
    std::array<std::vector<float>, static_cast<size_t>(GlUniform::COUNT)> mySent;
};

} // namespace Platform::D3D8
