// The software renderer's pass state: fog, texture stages, raster, blend, depth, stencil,
// material, texture matrices and projection, and the default and wireframe-overlay states.
#include <algorithm>
#include "Technology/Code/DisplayDevices/Hardware/HwMappings.h"
#include "Technology/Code/DisplayDevices/Hardware/HwTransforms.h"
#include "Technology/Code/DisplayDevices/Software/SwMappings.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include "Technology/Code/DisplayDevices/Software/SwTransforms.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

// Translates one material pass into render states, stage states, transforms and a platform
// material. ApplyPass runs its steps in a fixed order: fog, both texture stages, raster, blend,
// depth, stencil, material, then the texture matrix, projection and forced wireframe; the texture
// matrix and wireframe steps overwrite values sent earlier. States, textures and transforms go
// through the shared myCache, while materials go straight to the device, so context.myDevice must
// be set. ApplyDefaultPass sets a plain baseline, including the depth enable that ApplyPass leaves
// alone, and ApplyOverlayState prepares untextured lines drawn over the scene.
constexpr uint32_t WRAP_COORDINATES = 8; // the wrap state's value for a wrapping stage
constexpr float FOG_DARKENING = 0.75f;

DDraw7::ColourValue ValueOf(const Colour& colour) { return DDraw7::ColourValue{colour.r, colour.g, colour.b, colour.a}; }

// Passes that add to the frame fog towards black, passes that multiply it towards white.
bool AddsToTheFrame(const BlendRecord& blend)
{
    // The factor pair alone decides; one and zero, for instance, matches neither this test nor
    // MultipliesTheFrame, so such a pass keeps the item's fog colour.
    const int32_t s = blend.mySource;
    const int32_t d = blend.myDestination;
    return (s == BLEND_ONE && d == BLEND_ONE) || (s == BLEND_ONE && d == 2) || (s == 6 && d == BLEND_ONE);
}

bool MultipliesTheFrame(const BlendRecord& blend)
{
    const int32_t s = blend.mySource;
    const int32_t d = blend.myDestination;
    return (s == BLEND_ZERO && d == 2) || (s == 6 && d == 2) || (s == 6 && d == BLEND_ZERO);
}

} // namespace

void SwRenderer::ApplyPass(const SwContext& context, const Item& item, const MeshInstance& instance,
                           const DeviceMaterial& material, const PassRecord& pass, const SwResourceTable& resources)
{
    ApplyFog(context, item, material, pass);
    // Both stages are sent every time, with null for one the pass lacks, so a second stage left by
    // an earlier pass is switched off.
    for (uint32_t stage = 0; stage < 2; ++stage)
        ApplyStage(stage, stage < pass.myStages.size() ? &pass.myStages[stage] : nullptr, instance, resources);

    const RasterRecord& raster = pass.myRaster;
    myCache.SetRenderState(DDraw7::RS_FILLMODE,
                           myForceWireframe ? DDraw7::FILL_WIREFRAME : HwMappings::Fill(raster.myFill));
    myCache.SetRenderState(DDraw7::RS_SHADEMODE, HwMappings::Shade(raster.myShade));
    myCache.SetRenderState(DDraw7::RS_CULLMODE, HwMappings::Cull(raster.myCull));
    myCache.SetRenderState(DDraw7::RS_LIGHTING, raster.myLighting != 0);
    myCache.SetRenderState(DDraw7::RS_NORMALIZENORMALS, raster.myNormaliseNormals != 0);

    const BlendRecord& blend = pass.myBlend;
    myCache.SetRenderState(DDraw7::RS_ALPHABLENDENABLE, blend.myBlending != 0);
    myCache.SetRenderState(DDraw7::RS_ALPHATESTENABLE, blend.myAlphaTest != 0);
    // With blending and alpha testing both off these values have no effect, so they are left as
    // they were; with either on, all four are sent.
    if (blend.myBlending || blend.myAlphaTest) {
        myCache.SetRenderState(DDraw7::RS_SRCBLEND, HwMappings::BlendFactor(blend.mySource));
        myCache.SetRenderState(DDraw7::RS_DESTBLEND, HwMappings::BlendFactor(blend.myDestination));
        myCache.SetRenderState(DDraw7::RS_ALPHAFUNC, HwMappings::AlphaCompare(blend.myAlphaCompare));
        // The clamp keeps the conversion to unsigned in range and the fraction is dropped: 0.5
        // gives 127.5 and so 127, and 1.5 gives 255.
        myCache.SetRenderState(DDraw7::RS_ALPHAREF,
                               static_cast<uint32_t>(std::clamp(blend.myAlphaReference, 0.0f, 1.0f) * 255.0f));
    }
    // The depth enable is not sent here; it stands as ApplyDefaultPass set it. The pass's depth
    // bias goes into the projection in ApplyProjection rather than into RS_ZBIAS.
    if (context.myHasDepthBuffer) {
        myCache.SetRenderState(DDraw7::RS_ZWRITEENABLE, pass.myDepth.myWrite != 0);
        myCache.SetRenderState(DDraw7::RS_ZFUNC, HwMappings::DepthCompare(pass.myDepth.myCompare));
    }
    ApplyStencil(pass.myStencil);
    ApplyMaterial(context, material);
    // Must follow the stage loop and the raster states: it replaces stage 0's transform and
    // RS_NORMALIZENORMALS, and run earlier it would be overwritten.
    ApplyPassTextureMatrix(item, pass);
    ApplyProjection(item, material, pass);
    if (myForceWireframe)
        ForceWireframe();
}

void SwRenderer::ApplyFog(const SwContext& context, const Item& item, const DeviceMaterial& material,
                          const PassRecord& pass)
{
    // A copy, so the scaling and colour changes below last for this pass only and do not build up
    // from pass to pass.
    FogSettings fog = item.myInfo.myFog;
    if (material.myFog.myNoFog != 0) {
        fog.myEnabled = false;
        fog.myRangeBased = false;
    } else {
        // Scales both distances together: a start of 100 and an end of 400 at scale 0.5 become 50
        // and 200.
        if (material.myFog.myFogScale != 1.0f) {
            fog.myStart *= material.myFog.myFogScale;
            fog.myEnd *= material.myFog.myFogScale;
        }
        // Full fog should leave the frame as it is: adding 0 or multiplying by 1 does so, whereas
        // the item's own fog colour would tint what is already drawn.
        if (AddsToTheFrame(pass.myBlend))
            fog.myColour = Colour(0.0f, 0.0f, 0.0f, 0.0f);
        else if (MultipliesTheFrame(pass.myBlend))
            fog.myColour = Colour(1.0f, 1.0f, 1.0f, 1.0f);
        // Runs after the colour choice, so it also acts on the replaced colours: black stays at 0
        // and white becomes 0.75. Alpha is not scaled.
        if (material.myFogDarkening) {
            fog.myColour.r *= FOG_DARKENING;
            fog.myColour.g *= FOG_DARKENING;
            fog.myColour.b *= FOG_DARKENING;
        }
    }
    myCache.SetRenderState(DDraw7::RS_FOGENABLE, fog.myEnabled);
    // The remaining fog states have no effect while fog is off, and the next pass with fog sends
    // its own.
    if (!fog.myEnabled)
        return;
    if (context.myRangeFog)
        myCache.SetRenderState(DDraw7::RS_RANGEFOGENABLE, fog.myRangeBased);
    myCache.SetRenderState(DDraw7::RS_FOGCOLOR, ColourToArgb(fog.myColour));
    myCache.SetRenderStateFloat(DDraw7::RS_FOGSTART, fog.myStart);
    myCache.SetRenderStateFloat(DDraw7::RS_FOGEND, fog.myEnd);
}

void SwRenderer::ApplyStage(const uint32_t stage, const StageRecord* const record, const MeshInstance& instance,
                            const SwResourceTable& resources)
{
    const uint32_t operation = record ? SwMappings::TextureOperation(record->myColourOp) : DDraw7::TOP_DISABLE;
    // A missing record, an inactive one and an operation mapped to disable all end the same way.
    // Switching off stage 0 also stops stage 1, because the platform ends its texture cascade at
    // the first disabled colour operation.
    if (myUntextured || !record || !record->IsActive() || operation == DDraw7::TOP_DISABLE) {
        if (myUntextured)
            myCache.SetTexture(stage, nullptr);
        myCache.SetStageState(stage, DDraw7::TSS_COLOROP, DDraw7::TOP_DISABLE);
        myCache.SetStageState(stage, DDraw7::TSS_ALPHAOP, DDraw7::TOP_DISABLE);
        return;
    }
    // An unknown handle leaves the surface null, and the stage's states are still sent with no
    // texture bound.
    SwTexture* const texture = resources.FindTexture(record->myTexture);
    const std::shared_ptr<DDraw7::ISurface> surface = texture ? texture->GetSurface() : nullptr;
    // Comes before SetTexture so the surface already wears the right palette; the flag tells the
    // cache, which sees the same surface pointer for two instances with different palettes, to
    // send it again.
    const bool drawPalette = texture && resources.UseDrawPalette(*texture, instance.GetPalette());
    myCache.SetTexture(stage, surface.get(), drawPalette);
    const auto set = [this, stage](DDraw7::StageState name, uint32_t value) {
        myCache.SetStageState(stage, name, value);
    };
    set(DDraw7::TSS_COLOROP, operation);
    set(DDraw7::TSS_COLORARG1, HwMappings::FirstArgument(record->myColourArg1));
    set(DDraw7::TSS_COLORARG2, HwMappings::SecondArgument(record->myColourArg2));
    set(DDraw7::TSS_ALPHAOP, SwMappings::TextureOperation(record->myAlphaOp));
    set(DDraw7::TSS_ALPHAARG1, HwMappings::FirstArgument(record->myAlphaArg1));
    set(DDraw7::TSS_ALPHAARG2, HwMappings::SecondArgument(record->myAlphaArg2));
    set(DDraw7::TSS_MAGFILTER, SwMappings::MagnificationFilter(record->myMagFilter));
    set(DDraw7::TSS_MINFILTER, SwMappings::MinificationFilter(record->myMinFilter));
    set(DDraw7::TSS_MIPFILTER, SwMappings::MipFilter(record->myMipFilter));
    myCache.SetStageStateFloat(stage, DDraw7::TSS_MIPMAPLODBIAS, record->myMipBias);
    set(DDraw7::TSS_MAXMIPLEVEL, static_cast<uint32_t>(record->myMaxMipLevel));
    set(DDraw7::TSS_ADDRESSU, HwMappings::Address(record->myAddressU));
    set(DDraw7::TSS_ADDRESSV, HwMappings::Address(record->myAddressV));
    myCache.SetRenderState(DDraw7::RS_WRAP0 + stage, record->myWrap ? WRAP_COORDINATES : 0);
    set(DDraw7::TSS_TEXTURETRANSFORMFLAGS, HwMappings::TransformFlags(record->myTransformFlags));
    myCache.SetTransform(DDraw7::TS_TEXTURE0 + stage, SwTransforms::ToSoftware(record->mySourceMatrix));
    set(DDraw7::TSS_TEXCOORDINDEX, HwMappings::CoordinateIndex(record->myCoordGeneration, record->myCoordIndex));
}

// Generated reflection and normal coordinates turn with the camera; environment passes then
// bias them into the texture.
void SwRenderer::ApplyPassTextureMatrix(const Item& item, const PassRecord& pass)
{
    if (pass.myStages.empty())
        return;
    const StageRecord& stage = pass.myStages[0];
    // Other generations return here and keep the source matrix that ApplyStage sent.
    if (stage.myCoordGeneration != 4 && stage.myCoordGeneration != 5)
        return;
    Matrix4 matrix;
    matrix.Multiply(HwTransforms::CameraRotation(item.myInfo.myCamera), stage.mySourceMatrix);
    if (pass.myType == PASS_TYPE_ENVIRONMENT)
        Matrix4::Product(matrix, matrix, HwTransforms::EnvironmentBias());
    myCache.SetTransform(DDraw7::TS_TEXTURE0, SwTransforms::ToSoftware(matrix));
    // These coordinates come from the normals, so a scaled mesh would stretch them unless the
    // normals are brought to unit length, whatever the raster record asked for.
    myCache.SetRenderState(DDraw7::RS_NORMALIZENORMALS, 1);
}

void SwRenderer::ApplyProjection(const Item& item, const DeviceMaterial& material, const PassRecord& pass)
{
    // Depth bias acts through the near scale: a bias of 2 gives 1.2, a bias of -1 gives 0.9 and no
    // bias gives 1.
    const float nearScale = pass.myDepth.myBias != 0.0f ? 1.0f + 0.1f * pass.myDepth.myBias : 1.0f;
    const Matrix4 projection = material.myOrthographic.myEnabled
                                   ? HwTransforms::Orthographic(material.myOrthographic, nearScale)
                                   : HwTransforms::Perspective(item.myInfo.myCamera, nearScale);
    myCache.SetTransform(DDraw7::TS_PROJECTION, SwTransforms::ToSoftware(projection));
}

void SwRenderer::ApplyStencil(const StencilRecord& stencil)
{
    const auto state = [this](DDraw7::RenderState name, uint32_t value) { myCache.SetRenderState(name, value); };
    state(DDraw7::RS_STENCILENABLE, stencil.myEnabled != 0);
    state(DDraw7::RS_STENCILFUNC, HwMappings::DepthCompare(stencil.myCompare));
    state(DDraw7::RS_STENCILFAIL, HwMappings::StencilOperation(stencil.myFail));
    state(DDraw7::RS_STENCILZFAIL, HwMappings::StencilOperation(stencil.myDepthFail));
    state(DDraw7::RS_STENCILPASS, HwMappings::StencilOperation(stencil.myPass));
    state(DDraw7::RS_STENCILREF, static_cast<uint32_t>(stencil.myReference));
    state(DDraw7::RS_STENCILMASK, static_cast<uint32_t>(stencil.myMask));
    state(DDraw7::RS_STENCILWRITEMASK, static_cast<uint32_t>(stencil.myWriteMask));
}

void SwRenderer::ApplyMaterial(const SwContext& context, const DeviceMaterial& material)
{
    const ColourRecord& colours = material.myColours;
    myCache.SetRenderState(DDraw7::RS_COLORVERTEX, colours.myColourVertex);
    DDraw7::Material platform;
    platform.myDiffuse = ValueOf(colours.myDiffuse);
    platform.myAmbient = ValueOf(colours.myAmbient);
    platform.mySpecular = ValueOf(colours.mySpecular);
    platform.myEmissive = ValueOf(colours.myEmissive);
    platform.myPower = colours.myPower;
    // Not cached, so it is set for each pass; this also replaces the white material that
    // ApplyOverlayState leaves on the device.
    context.myDevice->SetMaterial(platform);
    myCache.SetRenderState(DDraw7::RS_SPECULARENABLE, colours.mySpecularEnable);
}

// Blending and alpha testing go off so the lines are drawn whole, neither faded nor cut away by
// the pass's alpha.
void SwRenderer::ForceWireframe()
{
    myCache.SetRenderState(DDraw7::RS_ALPHABLENDENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_ALPHATESTENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_FILLMODE, DDraw7::FILL_WIREFRAME);
}

void SwRenderer::ApplyDefaultPass(const SwContext& context)
{
    myCache.SetRenderState(DDraw7::RS_ALPHABLENDENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_ALPHATESTENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_FILLMODE, DDraw7::FILL_SOLID);
    myCache.SetRenderState(DDraw7::RS_SHADEMODE, DDraw7::SHADE_GOURAUD);
    myCache.SetRenderState(DDraw7::RS_CULLMODE, DDraw7::CULL_CW);
    if (context.myHasDepthBuffer) {
        myCache.SetRenderState(DDraw7::RS_ZWRITEENABLE, 1);
        myCache.SetRenderState(DDraw7::RS_ZENABLE, DDraw7::ZB_TRUE);
        myCache.SetRenderState(DDraw7::RS_ZFUNC, DDraw7::CMP_LESSEQUAL);
        myCache.SetRenderState(DDraw7::RS_ZBIAS, 0);
    }
    myCache.SetRenderState(DDraw7::RS_STENCILENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_LIGHTING, 1);
    myCache.SetTexture(0, nullptr);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        myCache.SetStageState(stage, DDraw7::TSS_COLOROP, DDraw7::TOP_DISABLE);
        myCache.SetStageState(stage, DDraw7::TSS_ALPHAOP, DDraw7::TOP_DISABLE);
    }
}

void SwRenderer::ApplyOverlayState(const SwContext& context)
{
    context.myDevice->SetMaterial(WhiteMaterial());
    // With vertex colours off, lighting takes its colours from the white material.
    myCache.SetRenderState(DDraw7::RS_COLORVERTEX, 0);
    myCache.SetRenderState(DDraw7::RS_SPECULARENABLE, 0);
    if (context.myHasDepthBuffer) {
        // Passing at every depth draws the lines over nearer surfaces too, and with writing off
        // later draws still compare against the scene's own depth.
        myCache.SetRenderState(DDraw7::RS_ZWRITEENABLE, 0);
        myCache.SetRenderState(DDraw7::RS_ZFUNC, DDraw7::CMP_ALWAYS);
        myCache.SetRenderState(DDraw7::RS_ZBIAS, 0);
    }
    myCache.SetRenderState(DDraw7::RS_LIGHTING, 1);
    myCache.SetRenderState(DDraw7::RS_ALPHABLENDENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_ALPHATESTENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_STENCILENABLE, 0);
    myCache.SetRenderState(DDraw7::RS_FILLMODE, DDraw7::FILL_WIREFRAME);
    myCache.SetRenderState(DDraw7::RS_CULLMODE, DDraw7::CULL_CW);
    myCache.SetRenderState(DDraw7::RS_FOGENABLE, 0);
    myCache.SetTexture(0, nullptr);
    // Stage 0 alone is enough, as stage 1 is not reached once this one is disabled.
    myCache.SetStageState(0, DDraw7::TSS_COLOROP, DDraw7::TOP_DISABLE);
    myCache.SetStageState(0, DDraw7::TSS_ALPHAOP, DDraw7::TOP_DISABLE);
}

} // namespace Vandrel
