// The shader pair that stands in for the fixed-function pipeline of the graphics layer:
// transform, the layer's light model, vertex fog, texture-coordinate generation and
// transforms with their counts, the two texture-blending stages, specular add, fog and the
// alpha test. Every switch is a uniform; only flat shading needs a second program.
#pragma once
#include <memory>
#include "Platform/D3D8/GlContext.h"

namespace Platform::D3D8 {

// The uniform locations of a program.
struct GlUniforms {
    static constexpr int LIGHTS = 8;
    static constexpr int STAGES = 2;

    GLint myWorldView = -1;
    GLint myProjection = -1;
    GLint myNormalMatrix = -1;
    GLint myPretransformed = -1;
    GLint myScreen = -1; // pretransformed: 2 / target width, 2 / target height
    GLint myPixelShift = -1; // pixels from the layer's pixel centres to GL's
    GLint myViewportSize = -1;
    GLint myLighting = -1;
    GLint myNormalize = -1;
    GLint mySpecularEnable = -1;
    GLint myMaterialSource = -1; // [4] diffuse, specular, ambient, emissive: 0 material, 1 diffuse, 2 specular
    GLint myMaterial = -1;       // [4] in the same order
    GLint myPower = -1;
    GLint myGlobalAmbient = -1;
    GLint myLightCount = -1;
    GLint myLightType = -1;
    GLint myLightPosition = -1;
    GLint myLightDirection = -1;
    GLint myLightDiffuse = -1;
    GLint myLightSpecular = -1;
    GLint myLightAmbient = -1;
    GLint myLightAttenuation = -1; // a0, a1, a2, range
    GLint myLightSpot = -1;        // cos(theta / 2), cos(phi / 2), falloff
    GLint myFogMode = -1;          // 0 none, 1 linear, 2 the specular alpha
    GLint myRangeFog = -1;
    GLint myFogRange = -1;         // start, end
    GLint myCoordinateSet = -1;    // [2]
    GLint myCoordinateSize = -1;   // [2]
    GLint myTextureGeneration = -1; // [2] 0 none, 1 normal, 2 position, 3 reflection
    GLint myTransformCount = -1;   // [2] 0 no transform, 1 to 4
    GLint myTransformProjected = -1; // [2]
    GLint myTextureMatrix = -1;    // [2]
    GLint myHasTexture = -1;       // [2]
    GLint myColourOp = -1;         // [2]
    GLint myColourArgument = -1;   // [4] stage 0 first, second, stage 1 first, second
    GLint myAlphaOp = -1;
    GLint myAlphaArgument = -1;
    GLint myTextureFactor = -1;
    GLint mySpecularAdd = -1;
    GLint myFogEnable = -1;
    GLint myFogColour = -1;
    GLint myAlphaTest = -1;
    GLint myAlphaFunction = -1;
    GLint myAlphaReference = -1;
};

class GlProgram {
public:
    // The program, flat-shaded or Gouraud; null when it does not compile or link.
    static std::unique_ptr<GlProgram> Create(GlContext& context, bool flat);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return myId; }
    const GlUniforms& Uniforms() const { return myUniforms; }

private:
    GlProgram(GlContext& context, GLuint id) : myContext(context), myId(id) {}

    GlContext& myContext;
    GLuint myId = 0;
    GlUniforms myUniforms;
};

} // namespace Platform::D3D8
