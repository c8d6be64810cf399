// What device materials are made of: the material's properties, the settings of one pass,
// the device pass record and the texture-animation modifier record.
#pragma once
#include <cstdint>
#include <string>
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"

namespace Vandrel {

// An orthographic projection for the material's objects, when enabled.
struct OrthographicBlock {
    bool myEnabled = false;
    float myWidth = 1.0f;
    float myHeight = 0.75f;
    float myNear = 1.0f;
    float myFar = 100.0f;
};

// The billboard block: objects turn to face the camera, only about the axis when locked.
struct MaterialParams {
    bool myEnabled = false;
    bool myAxisLocked = false;
    Vector myAxis{0.0f, 1.0f, 0.0f};
};

// The material's fog word and scale as SetFogOptions takes them: a set no-fog word draws the
// material without fog; a scale other than 1 scales the fog's start and end.
struct FogOptions {
    int32_t myNoFog = 0;
    float myFogScale = 1.0f;
};

// The properties of a material.
struct MaterialDesc {
    bool myUseVertexColours = false;
    Colour myAmbient{0.1f, 0.1f, 0.1f, 0.1f};
    Colour myDiffuse{0.2f, 0.2f, 0.2f, 0.2f};
    Colour myEmissive{0.0f, 0.0f, 0.0f, 0.0f};
    Colour mySpecular{0.5f, 0.5f, 0.5f, 0.5f};
    bool mySpecularEnabled = false;
    float mySharpness = 0.5f; // specular power
    // In a view whose queue mode is not 1, objects with this material are drawn after the
    // other queues in submission order; any non-zero value counts as set.
    int32_t myDrawInOrder = 0;
    OrthographicBlock myOrthographic;
    float myDepthOffset = 0.0f; // the sort bias
    MaterialParams myBillboard;
    // The device takes this word as its no-fog word (FogOptions): set, the material's objects
    // are drawn without fog.
    int32_t myFogEnabled = 0;
    float myFogFactor = 1.0f; // the fog scale
};

// Engine values of the pass settings (the positions in the material file's word lists).
constexpr int32_t PASS_TYPE_NORMAL = 0;
constexpr int32_t PASS_TYPE_SECOND_STAGE = 2; // combines with the previous pass as a further stage
constexpr int32_t PASS_TYPE_ENVIRONMENT = 3;
constexpr int32_t BLEND_ZERO = 0;
constexpr int32_t BLEND_ONE = 1;
constexpr int32_t TEXTURE_TRANSFORM_PROJECTED = 256;

// The settings of one pass: every field of a pass after its texture. The engine's pass
// description is its named texture followed by these settings.
struct PassSettings {
    int32_t myTextureCoordIndex = 0;
    int32_t myPassType = PASS_TYPE_NORMAL;
    int32_t mySrcBlend = BLEND_ONE;
    int32_t myDestBlend = BLEND_ZERO;
    int32_t myColourBlend = 2;
    bool myAlphaTestEnabled = false;
    int32_t myAlphaFunc = 3;
    float myAlphaRef = 0.5f;
    int32_t myFillMode = 2;
    int32_t myShadeMode = 1;
    int32_t myCullMode = 2;
    int32_t myLightMode = 1;
    bool myDepthWrite = true;
    int32_t myDepthTest = 3;
    float myZBias = 0.0f;
    int32_t myStencilEnabled = 0;
    int32_t myStencilFail = 0; // 0 keeps, 1 to 7 the other stencil operations
    int32_t myStencilDepthFail = 0;
    int32_t myStencilPass = 0;
    int32_t myStencilFunc = 3;
    int32_t myStencilRef = 127;
    int32_t myStencilMask = -1;
    int32_t myStencilWriteMask = -1;
    int32_t myMagFilter = 1;
    int32_t myMinFilter = 1;
    int32_t myMipmapFilter = 1;
    float myMipmapLodBias = 0.0f;
    int32_t myMaxMipLevel = 0;
    int32_t myTextureAddressingU = 0; // 0 wrap, 1 mirror, 2 clamp
    int32_t myTextureAddressingV = 0;
    bool myWrapCoordinates = false;
    int32_t myTextureCoordSource = 0; // 0 the vertex coordinates, 1 to 3 camera-space generation
    int32_t myTextureTransformFlags = 0; // 0 none, 1 to 4 transformed coordinates, 256 projected
    Matrix4 myTextureMatrix;             // identity
};

// One pass as AddMaterialPass and SetMaterialPass take it: the texture's device handle
// (none when the pass has no texture) and the pass's settings.
struct DevicePass : PassSettings {
    TextureHandle myTexture;

    DevicePass() = default;
    DevicePass(const TextureHandle texture, const PassSettings& settings) : PassSettings(settings), myTexture(texture) {}
};

constexpr int32_t MODIFIER_KIND_TEXTURE_ANIMATION = 4;
constexpr int32_t MAX_ANIMATION_FRAMES = 32;

// Texture-animation styles.
constexpr int32_t ANIMATION_CYCLIC = 0;
constexpr int32_t ANIMATION_ONE_TIME = 1;
constexpr int32_t ANIMATION_PING_PONG = 2;

// A material modifier as AddMaterialModifier takes it; only texture animations are kept.
struct ModifierDesc {
    bool myEnabled = true;
    int32_t myKind = MODIFIER_KIND_TEXTURE_ANIMATION;
    std::string myName; // empty
    int32_t myPass = 0; // the pass whose first stage is animated
    int32_t myStyle = ANIMATION_CYCLIC;
    float myFrequency = 1.0f; // cycles per second
    int32_t myFrameCount = 0; // frames in use
    TextureHandle myFrames[MAX_ANIMATION_FRAMES] = {};
};

} // namespace Vandrel
