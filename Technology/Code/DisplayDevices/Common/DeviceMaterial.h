// The device-side material shared by both devices: its colours, projection, billboard, fog
// and sort settings, its passes with their texture stages, and its texture animations.
#pragma once
#include <cstdint>
#include <vector>
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"

namespace Vandrel {

// One texture stage of a pass, in the engine's values. Inactive while both operations are 0.
struct StageRecord {
    TextureHandle myTexture;
    int32_t myCoordIndex = 0;
    int32_t myColourOp = 0;
    int32_t myColourArg1 = 2;
    int32_t myColourArg2 = 0;
    int32_t myAlphaOp = 0;
    int32_t myAlphaArg1 = 2;
    int32_t myAlphaArg2 = 0;
    int32_t myMagFilter = 1;
    int32_t myMinFilter = 1;
    int32_t myMipFilter = 0;
    float myMipBias = 0.0f;
    int32_t myMaxMipLevel = 0;
    bool myWrap = false;
    int32_t myAddressU = 0;
    int32_t myAddressV = 0;
    int32_t myCoordGeneration = 0;
    int32_t myTransformFlags = 0;
    Matrix4 mySourceMatrix;  // identity
    Matrix4 myTextureMatrix; // identity

    bool IsActive() const { return myColourOp != 0 || myAlphaOp != 0; }
    void MakeInactive() { myColourOp = myAlphaOp = 0; }
};

struct RasterRecord {
    int32_t myFill = 2;
    int32_t myShade = 1;
    int32_t myCull = 2;
    int32_t myLighting = 1;
    int32_t myNormaliseNormals = 0;
};

struct BlendRecord {
    int32_t myBlending = 0;
    int32_t mySource = BLEND_ONE;
    int32_t myDestination = BLEND_ONE;
    int32_t myAlphaTest = 0;
    int32_t myAlphaCompare = 4;
    float myAlphaReference = 0.5f; // 0..1
};

struct DepthRecord {
    int32_t myWrite = 1;
    int32_t myCompare = 3;
    float myBias = 0.0f;
};

struct StencilRecord {
    int32_t myEnabled = 0;
    int32_t myCompare = 0;
    int32_t myFail = 0;
    int32_t myDepthFail = 0;
    int32_t myPass = 3;
    int32_t myReference = 127;
    int32_t myMask = 0;
    int32_t myWriteMask = 0;
};

// One pass. The renderers use its first two stage records; a new pass has two, both inactive.
struct PassRecord {
    int32_t myType = PASS_TYPE_NORMAL;
    int32_t myReserved = 0;
    RasterRecord myRaster;
    BlendRecord myBlend;
    DepthRecord myDepth;
    StencilRecord myStencil;
    std::vector<StageRecord> myStages = std::vector<StageRecord>(2);
};

struct ColourRecord {
    bool myColourVertex = false;
    Colour myAmbient{0.9f, 0.2f, 0.2f, 0.5f};
    Colour myDiffuse{0.2f, 0.9f, 0.2f, 0.2f};
    Colour myEmissive{0.0f, 0.0f, 0.0f, 0.0f};
    bool mySpecularEnable = true;
    Colour mySpecular{0.2f, 0.2f, 0.9f, 0.2f};
    float myPower = 0.5f;
};

// What the device can do with passes. On a device blending more than one texture stage a
// second-stage pass joins the last pass as its second stage; on such a device whose textures
// are at most 256 wide, a joining pass that tests alpha modulates instead of doubling.
struct PassRules {
    bool mySecondStageJoins = false;
    bool mySmallTextures = false;
};

class DeviceMaterial {
public:
    DeviceMaterial() = default;
    // The description's colours, submission order (any non-zero value is set), sort bias,
    // orthographic block, fog options and billboard block; no passes and no animations.
    explicit DeviceMaterial(const MaterialDesc& desc);

    // Appends a pass filled from the description, or joins it to the last pass (see PassRules).
    void AddPass(const DevicePass& pass, const PassRules& rules);
    // Refills the pass at index (a joining pass joins the last pass whatever the index); an index
    // outside the passes is ignored.
    void SetPass(int32_t index, const DevicePass& pass, const PassRules& rules);
    // Keeps a copy of a texture animation; other kinds are ignored.
    void AddModifier(const ModifierDesc& modifier);
    // The first stage's texture of the pass; an index outside the passes is ignored.
    void SetPassTexture(TextureHandle texture, int32_t passIndex);
    // While the animation is enabled, each enabled texture animation sets the texture of its
    // frame at time (milliseconds of the frame's time word) on its pass's first stage.
    void ApplyTextureAnimation(uint32_t time);

    // Whether the first pass blends: factors other than ONE and ZERO, or alpha testing.
    // False without passes.
    bool IsBlended() const;
    bool IsSubmissionOrdered() const { return mySubmissionOrder; }
    float GetSortBias() const { return mySortBias; }
    // The key opaque draws are sorted by: every material answers 0.
    int32_t GetSortKey() const { return 0; }
    // Whether the first pass writes depth (true without passes).
    bool FirstPassWritesDepth() const;

    std::vector<ModifierDesc> myModifiers; // texture animations only
    ColourRecord myColours;
    OrthographicBlock myOrthographic;
    MaterialParams myBillboard;
    FogOptions myFog;
    bool mySubmissionOrder = false;
    float mySortBias = 0.0f;
    std::vector<PassRecord> myPasses;
    bool myAnimationEnabled = false;
    uint32_t myAnimationStart = 0;
    // Software device: the fog colour's red, green and blue are darkened to 0.75 for every pass.
    bool myFogDarkening = false;

private:
    void JoinLastPass(const DevicePass& pass, const PassRules& rules);
};

} // namespace Vandrel
