// Device materials: passes, stages and texture animation.
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include "Technology/Code/DisplayDevices/Common/TextureAnimation.h"

namespace Vandrel {

namespace {

// Texture modes of a pass description as stage operations: 0 takes the second argument (the
// colour), 1 the first (the texture), any other value modulates the two.
int32_t StageOperation(const int32_t textureMode) { return textureMode == 0 ? 2 : textureMode == 1 ? 1 : 3; }

// The sampling settings a stage takes from a pass description.
void TakeSampling(StageRecord& stage, const DevicePass& pass)
{
    stage.myTexture = pass.myTexture;
    stage.myCoordIndex = pass.myTextureCoordIndex;
    stage.myMagFilter = pass.myMagFilter;
    stage.myMinFilter = pass.myMinFilter;
    stage.myMipFilter = pass.myMipmapFilter;
    stage.myMipBias = pass.myMipmapLodBias;
    stage.myMaxMipLevel = pass.myMaxMipLevel;
    stage.myAddressU = pass.myTextureAddressingU;
    stage.myAddressV = pass.myTextureAddressingV;
    stage.myWrap = pass.myWrapCoordinates;
    stage.myCoordGeneration = pass.myTextureCoordSource;
    stage.myTransformFlags = pass.myTextureTransformFlags;
    stage.mySourceMatrix = pass.myTextureMatrix;
    stage.myTextureMatrix = pass.myTextureMatrix;
}

// Overwrites a record in place, for a new pass and for one set again alike. Fields the description
// does not fill, myReserved and myNormaliseNormals, keep their values.
void FillPass(PassRecord& record, const DevicePass& pass)
{
    record.myType = pass.myPassType;
    record.myRaster.myFill = pass.myFillMode;
    record.myRaster.myShade = pass.myShadeMode;
    record.myRaster.myCull = pass.myCullMode;
    record.myRaster.myLighting = pass.myLightMode;
    record.myDepth.myWrite = pass.myDepthWrite;
    record.myDepth.myCompare = pass.myDepthTest;
    record.myDepth.myBias = pass.myZBias;
    record.myStencil.myEnabled = pass.myStencilEnabled;
    record.myStencil.myCompare = pass.myStencilFunc;
    record.myStencil.myFail = pass.myStencilFail;
    record.myStencil.myDepthFail = pass.myStencilDepthFail;
    record.myStencil.myPass = pass.myStencilPass;
    record.myStencil.myReference = pass.myStencilRef;
    record.myStencil.myMask = pass.myStencilMask;
    record.myStencil.myWriteMask = pass.myStencilWriteMask;
    BlendRecord& blend = record.myBlend;
    blend.mySource = pass.mySrcBlend;
    blend.myDestination = pass.myDestBlend;
    blend.myAlphaTest = pass.myAlphaTestEnabled;
    blend.myAlphaCompare = pass.myAlphaFunc;
    blend.myAlphaReference = pass.myAlphaRef;
    // Blending is off only for ONE with ZERO and no alpha test, where the source simply replaces
    // the destination; turning the test on gives 1 even with those factors. IsBlended applies the
    // same condition.
    blend.myBlending = !(pass.mySrcBlend == BLEND_ONE && pass.myDestBlend == BLEND_ZERO && !pass.myAlphaTestEnabled);
    // Grows but never shrinks, so a third record added by JoinLastPass stays.
    if (record.myStages.size() < 2)
        record.myStages.resize(2);
    StageRecord& stage = record.myStages[0];
    TakeSampling(stage, pass);
    // Colour and alpha share one mode: 0 gives operation 2 and keeps the incoming colour, 1 gives
    // 1 and keeps the texture, 5 gives 3 and multiplies them.
    stage.myColourOp = stage.myAlphaOp = StageOperation(pass.myColourBlend);
    // In the numbering of DeviceMappings, 2 as a first argument is the texture and 0 as a second
    // argument is CURRENT.
    stage.myColourArg1 = stage.myAlphaArg1 = 2;
    stage.myColourArg2 = stage.myAlphaArg2 = 0;
    // Must follow TakeSampling, which has just stored the description's own flags; 2 is COUNT2.
    if (pass.myPassType == PASS_TYPE_ENVIRONMENT)
        stage.myTransformFlags = 2;
    // Refilling a pass drops a second stage joined to it earlier, so when both are set again the
    // joining pass has to come after its base pass.
    record.myStages[1].MakeInactive();
}

// The test for an empty list guarantees JoinLastPass a last pass. A second-stage pass that AddPass
// gets first becomes a pass of its own.
bool Joins(const DevicePass& pass, const PassRules& rules, const std::vector<PassRecord>& passes)
{
    return rules.mySecondStageJoins && pass.myPassType == PASS_TYPE_SECOND_STAGE && !passes.empty();
}

} // namespace

DeviceMaterial::DeviceMaterial(const MaterialDesc& desc)
{
    myColours.myColourVertex = desc.myUseVertexColours;
    myColours.myAmbient = desc.myAmbient;
    myColours.myDiffuse = desc.myDiffuse;
    myColours.myEmissive = desc.myEmissive;
    myColours.mySpecularEnable = desc.mySpecularEnabled;
    myColours.mySpecular = desc.mySpecular;
    myColours.myPower = desc.mySharpness;
    mySubmissionOrder = desc.myDrawInOrder != 0;
    mySortBias = desc.myDepthOffset;
    myOrthographic = desc.myOrthographic;
    myFog = FogOptions{desc.myFogEnabled, desc.myFogFactor};
    myBillboard = desc.myBillboard;
}

// Fills stage 1 of the last pass and replaces what was joined there before. The joining pass's
// raster, blend, depth and stencil settings are not taken over; its alpha test flag only helps to
// choose the operation.
void DeviceMaterial::JoinLastPass(const DevicePass& pass, const PassRules& rules)
{
    // The pass grows by a stage record the first time only: a pass set again and again keeps
    // its size.
    std::vector<StageRecord>& stages = myPasses.back().myStages;
    if (stages.size() < 3)
        stages.resize(3);
    StageRecord& stage = stages[1];
    TakeSampling(stage, pass);
    // Operation 4 doubles the product and 3 does not: texture 0.5 with an incoming 0.6 gives 0.6
    // with 4 and 0.3 with 3.
    stage.myColourOp = rules.mySmallTextures && pass.myAlphaTestEnabled ? 3 : 4;
    stage.myColourArg1 = 2;
    stage.myColourArg2 = 0;
    // Selects CURRENT, so the first stage's alpha passes through and the joined texture's alpha is
    // not used.
    stage.myAlphaOp = 2;
    stage.myAlphaArg1 = 2;
    stage.myAlphaArg2 = 0;
    stages[2].MakeInactive();
}

void DeviceMaterial::AddPass(const DevicePass& pass, const PassRules& rules)
{
    if (Joins(pass, rules, myPasses)) {
        JoinLastPass(pass, rules);
        return;
    }
    myPasses.emplace_back();
    FillPass(myPasses.back(), pass);
}

void DeviceMaterial::SetPass(const int32_t index, const DevicePass& pass, const PassRules& rules)
{
    if (Joins(pass, rules, myPasses))
        JoinLastPass(pass, rules);
    else if (index >= 0 && static_cast<size_t>(index) < myPasses.size())
        FillPass(myPasses[index], pass);
}

void DeviceMaterial::AddModifier(const ModifierDesc& modifier)
{
    // Filtering here lets ApplyTextureAnimation skip any test of the kind.
    if (modifier.myKind == MODIFIER_KIND_TEXTURE_ANIMATION)
        myModifiers.push_back(modifier);
}

void DeviceMaterial::SetPassTexture(const TextureHandle texture, const int32_t passIndex)
{
    if (passIndex >= 0 && static_cast<size_t>(passIndex) < myPasses.size())
        myPasses[passIndex].myStages[0].myTexture = texture;
}

void DeviceMaterial::ApplyTextureAnimation(const uint32_t time)
{
    if (!myAnimationEnabled)
        return;
    for (const ModifierDesc& animation : myModifiers) {
        if (!animation.myEnabled)
            continue;
        // The unsigned difference stays right when the clock wraps: time 5 with start 4294967291
        // gives 10.
        const int32_t frame = AnimationFrame(animation, time - myAnimationStart);
        // A negative frame leaves the pass the texture it has. When two animations name the same
        // pass, the later entry wins.
        if (frame >= 0)
            SetPassTexture(animation.myFrames[frame], animation.myPass);
    }
}

bool DeviceMaterial::IsBlended() const
{
    if (myPasses.empty())
        return false;
    // Later passes have no say: if the first is ONE with ZERO and untested, the answer is false
    // even when the second blends.
    const BlendRecord& blend = myPasses.front().myBlend;
    return !(blend.mySource == BLEND_ONE && blend.myDestination == BLEND_ZERO) || blend.myAlphaTest;
}

bool DeviceMaterial::FirstPassWritesDepth() const { return myPasses.empty() || myPasses.front().myDepth.myWrite; }

} // namespace Vandrel
