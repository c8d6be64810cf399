// The mesh-pass set-up both renderers share: for a mesh item the material sources, the view
// and world transforms and the lights, then for every pass of its material the fog, texture
// stages, raster, blend, depth, stencil, material colours, texture matrix and projection, all
// through the render-state cache; the default pass, the wireframe overlay and the debug render
// options. It is written once over a pass seam, which gives the platform's types and values
// and says, by name, where a device draws differently (HwPassSeam.h, SwPassSeam.h).
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMappings.h"
#include "Technology/Code/DisplayDevices/Common/DeviceTransforms.h"
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

// The fog a pass draws with, from the item's: off for a material without fog; otherwise start
// and end scaled by the material's fog scale, and the colour black for a pass that adds to the
// frame, white for one that multiplies it. With darkenFog, a material with the fog-darkening
// flag has the colour's red, green and blue multiplied by FOG_DARKENING.
constexpr float FOG_DARKENING = 0.75f;
FogSettings PassFog(const FogSettings& itemFog, const DeviceMaterial& material, const PassRecord& pass, bool darkenFog);

// The texture a stage draws with, and whether it wears a palette for this draw only.
template <class Texture>
struct StageTexture {
    Texture* myTexture = nullptr;
    bool myDrawPalette = false;
};

template <class PassSeam>
class MeshPasses {
public:
    using StateSeam = typename PassSeam::StateSeam;
    using Cache = RenderStateCache<StateSeam>;
    using Context = typename PassSeam::Context;
    using Resources = typename PassSeam::Resources;
    using Material = typename PassSeam::Material;

    // The cache must outlive the passes.
    explicit MeshPasses(Cache& cache) : myCache(cache) {}
    MeshPasses(const MeshPasses&) = delete;
    MeshPasses& operator=(const MeshPasses&) = delete;

    // Options 0 force wireframe, 1 wireframe overlay, 2 untextured, and 7 the overdraw view on
    // a seam that has one; others read false and are ignored.
    bool GetRenderOption(const int32_t option) const
    {
        switch (option) {
        case RENDER_OPTION_WIREFRAME:
            return myForceWireframe;
        case RENDER_OPTION_WIREFRAME_OVERLAY:
            return myWireframeOverlay;
        case RENDER_OPTION_UNTEXTURED:
            return myUntextured;
        case RENDER_OPTION_OVERDRAW:
            return PassSeam::OVERDRAW_VIEW && myOverdraw;
        default:
            return false;
        }
    }
    void SetRenderOption(const int32_t option, const bool value)
    {
        switch (option) {
        case RENDER_OPTION_WIREFRAME:
            myForceWireframe = value;
            break;
        case RENDER_OPTION_WIREFRAME_OVERLAY:
            myWireframeOverlay = value;
            break;
        case RENDER_OPTION_UNTEXTURED:
            myUntextured = value;
            break;
        case RENDER_OPTION_OVERDRAW:
            myOverdraw = PassSeam::OVERDRAW_VIEW && value;
            break;
        default:
            break;
        }
    }

    // The material state that draws everything white: all colours (1, 1, 1, 1), power 1.
    static Material WhiteMaterial()
    {
        Material material;
        const typename PassSeam::ColourValue white{1.0f, 1.0f, 1.0f, 1.0f};
        material.myDiffuse = material.myAmbient = material.mySpecular = material.myEmissive = white;
        material.myPower = 1.0f;
        return material;
    }

protected:
    // The passes of a mesh item whose mesh and material were found: the item's state, then for
    // every pass (or once in the default pass state, for a material without passes) its state
    // and drawPass(), which sets the geometry and draws it, answering whether it drew; with the
    // wireframe overlay on and the last pass drawn, the overlay state and drawAgain(), which
    // repeats the last draw. rangeFog: the device fogs by distance.
    template <class DrawPass, class DrawAgain>
    void DrawPasses(const Context& context, const DrawItem& item, const MeshInstance& instance,
                    DeviceMaterial& material, DeviceMesh& mesh, const Resources& resources, const bool rangeFog,
                    DrawPass&& drawPass, DrawAgain&& drawAgain)
    {
        material.ApplyTextureAnimation(item.myInfo.myTime);
        ApplyMaterialSources();
        const DrawModifiers placement =
            material.myBillboard.myEnabled
                ? DeviceTransforms::FaceCamera(item.myInfo.myTransform, item.myInfo.myCamera, material.myBillboard)
                : item.myInfo.myTransform;
        myCache.SetTransform(StateSeam::TS_VIEW, PassSeam::ToPlatform(ViewMatrix(item.myInfo.myCamera)));
        myCache.SetTransform(StateSeam::TS_WORLD, PassSeam::ToPlatform(DeviceTransforms::World(placement)));
        ApplyLights(context, item.myInfo.myLightSet, resources);
        mesh.SelectDetail(item.myInfo.myDetail);

        bool drawn = false;
        if (material.myPasses.empty()) {
            ApplyDefaultPass(context);
            if (myForceWireframe)
                ForceWireframe();
            drawn = drawPass();
        }
        for (const PassRecord& pass : material.myPasses) {
            ApplyPass(context, item, instance, material, pass, resources, rangeFog);
            drawn = drawPass();
        }
        if (myWireframeOverlay && drawn) {
            ApplyOverlayState(context);
            drawAgain();
        }
    }

    // Diffuse from the first vertex colour, specular from the second, ambient and emissive
    // from the material.
    void ApplyMaterialSources()
    {
        SetRenderStates({{StateSeam::RS_DIFFUSEMATERIALSOURCE, StateSeam::MCS_COLOR1},
                         {StateSeam::RS_SPECULARMATERIALSOURCE, StateSeam::MCS_COLOR2},
                         {StateSeam::RS_AMBIENTMATERIALSOURCE, StateSeam::MCS_MATERIAL},
                         {StateSeam::RS_EMISSIVEMATERIALSOURCE, StateSeam::MCS_MATERIAL}});
    }

    // Force wireframe: no blending, no alpha test, wireframe fill.
    void ForceWireframe()
    {
        SetRenderStates({{StateSeam::RS_ALPHABLENDENABLE, 0},
                         {StateSeam::RS_ALPHATESTENABLE, 0},
                         {StateSeam::RS_FILLMODE, PassSeam::FILL_WIREFRAME}});
    }

    // The wireframe overlay: white, unlit by the vertices, unfogged, untextured wireframe over
    // what was drawn.
    void ApplyOverlayState(const Context& context)
    {
        context.myDevice->SetMaterial(WhiteMaterial());
        SetRenderStates({{StateSeam::RS_COLORVERTEX, 0}, {StateSeam::RS_SPECULARENABLE, 0}});
        if (context.myHasDepthBuffer)
            SetRenderStates({{StateSeam::RS_ZWRITEENABLE, 0},
                             {StateSeam::RS_ZFUNC, StateSeam::CMP_ALWAYS},
                             {StateSeam::RS_ZBIAS, 0}});
        SetRenderStates({{StateSeam::RS_LIGHTING, 1},
                         {StateSeam::RS_ALPHABLENDENABLE, 0},
                         {StateSeam::RS_ALPHATESTENABLE, 0},
                         {StateSeam::RS_STENCILENABLE, 0},
                         {StateSeam::RS_FILLMODE, PassSeam::FILL_WIREFRAME},
                         {StateSeam::RS_CULLMODE, StateSeam::CULL_CW},
                         {StateSeam::RS_FOGENABLE, 0}});
        myCache.SetTexture(0, nullptr);
        DisableStage(0);
    }

    // Sends each (state, value) in order through the cache.
    void SetRenderStates(const std::initializer_list<std::pair<uint32_t, uint32_t>> states)
    {
        for (const auto& [state, value] : states)
            myCache.SetRenderState(state, value);
    }

    void DisableStage(const uint32_t stage)
    {
        myCache.SetStageState(stage, StateSeam::TSS_COLOROP, StateSeam::TOP_DISABLE);
        myCache.SetStageState(stage, StateSeam::TSS_ALPHAOP, StateSeam::TOP_DISABLE);
    }

    Cache& myCache;
    bool myForceWireframe = false;
    bool myWireframeOverlay = false;
    bool myUntextured = false;
    bool myOverdraw = false; // never set on a seam without the overdraw view

private:
    // The ambient colour, and lights 0 to 7: set and enabled where the item has a light of
    // that index, disabled otherwise.
    void ApplyLights(const Context& context, const LightSet& lights, const ResourceTable& resources)
    {
        myCache.SetRenderState(StateSeam::RS_AMBIENT, ColourToArgb(lights.myAmbient));
        const int32_t count = std::clamp(lights.myLightCount, 0, MAX_LIGHTS);
        for (int32_t index = 0; index < MAX_LIGHTS; ++index) {
            const LightDesc* const light = index < count ? resources.FindLight(lights.myLights[index]) : nullptr;
            if (light)
                context.myDevice->SetLight(static_cast<uint32_t>(index), PassSeam::PlatformLight(*light));
            context.myDevice->LightEnable(static_cast<uint32_t>(index), light != nullptr);
        }
    }

    // A material without passes: opaque, solid, lit, untextured, depth tested and written.
    void ApplyDefaultPass(const Context& context)
    {
        SetRenderStates({{StateSeam::RS_ALPHABLENDENABLE, 0},
                         {StateSeam::RS_ALPHATESTENABLE, 0},
                         {StateSeam::RS_FILLMODE, StateSeam::FILL_SOLID},
                         {StateSeam::RS_SHADEMODE, StateSeam::SHADE_GOURAUD},
                         {StateSeam::RS_CULLMODE, StateSeam::CULL_CW}});
        if (context.myHasDepthBuffer)
            SetRenderStates({{StateSeam::RS_ZWRITEENABLE, 1},
                             {StateSeam::RS_ZENABLE, StateSeam::ZB_TRUE},
                             {StateSeam::RS_ZFUNC, StateSeam::CMP_LESSEQUAL},
                             {StateSeam::RS_ZBIAS, 0}});
        SetRenderStates({{StateSeam::RS_STENCILENABLE, 0}, {StateSeam::RS_LIGHTING, 1}});
        myCache.SetTexture(0, nullptr);
        DisableStage(0);
        DisableStage(1);
    }

    void ApplyPass(const Context& context, const DrawItem& item, const MeshInstance& instance,
                   const DeviceMaterial& material, const PassRecord& pass, const Resources& resources,
                   const bool rangeFog)
    {
        ApplyFog(PassFog(item.myInfo.myFog, material, pass, PassSeam::DARKENS_FOG), rangeFog);
        for (uint32_t stage = 0; stage < 2; ++stage)
            ApplyStage(stage, stage < pass.myStages.size() ? &pass.myStages[stage] : nullptr, instance, resources);
        ApplyRaster(pass.myRaster);
        ApplyBlend(pass.myBlend);
        // Without a depth buffer the depth states are left as they are.
        if (context.myHasDepthBuffer) {
            myCache.SetRenderState(StateSeam::RS_ZWRITEENABLE, pass.myDepth.myWrite != 0);
            myCache.SetRenderState(StateSeam::RS_ZFUNC, DeviceMappings::DepthCompare(pass.myDepth.myCompare));
        }
        ApplyStencil(pass.myStencil);
        ApplyMaterial(context, material);
        Matrix4 textureMatrix;
        if (PassSeam::PassTextureMatrix(item.myInfo.myCamera, pass, textureMatrix)) {
            myCache.SetTransform(StateSeam::TS_TEXTURE0, PassSeam::ToPlatform(textureMatrix));
            myCache.SetRenderState(StateSeam::RS_NORMALIZENORMALS, 1);
        }
        ApplyProjection(item.myInfo.myCamera, material, pass);
        if (myForceWireframe)
            ForceWireframe();
    }

    void ApplyFog(const FogSettings& fog, const bool rangeFog)
    {
        myCache.SetRenderState(StateSeam::RS_FOGENABLE, fog.myEnabled);
        if (!fog.myEnabled)
            return;
        if (rangeFog)
            myCache.SetRenderState(StateSeam::RS_RANGEFOGENABLE, fog.myRangeBased);
        myCache.SetRenderState(StateSeam::RS_FOGCOLOR, ColourToArgb(fog.myColour));
        myCache.SetRenderStateFloat(StateSeam::RS_FOGSTART, fog.myStart);
        myCache.SetRenderStateFloat(StateSeam::RS_FOGEND, fog.myEnd);
    }

    // A stage the seam does not draw (or any stage with the untextured option on) is disabled;
    // untextured also takes its texture away.
    void ApplyStage(const uint32_t stage, const StageRecord* const record, const MeshInstance& instance,
                    const Resources& resources)
    {
        if (myUntextured || !record || !PassSeam::DrawsStage(*record)) {
            if (myUntextured)
                myCache.SetTexture(stage, nullptr);
            DisableStage(stage);
            return;
        }
        const auto texture = PassSeam::FindStageTexture(resources, *record, instance);
        myCache.SetTexture(stage, texture.myTexture, texture.myDrawPalette);
        const auto set = [this, stage](uint32_t name, uint32_t value) { myCache.SetStageState(stage, name, value); };
        set(StateSeam::TSS_COLOROP, PassSeam::TextureOperation(record->myColourOp));
        set(StateSeam::TSS_COLORARG1, DeviceMappings::FirstArgument(record->myColourArg1));
        set(StateSeam::TSS_COLORARG2, DeviceMappings::SecondArgument(record->myColourArg2));
        set(StateSeam::TSS_ALPHAOP, PassSeam::TextureOperation(record->myAlphaOp));
        set(StateSeam::TSS_ALPHAARG1, DeviceMappings::FirstArgument(record->myAlphaArg1));
        set(StateSeam::TSS_ALPHAARG2, DeviceMappings::SecondArgument(record->myAlphaArg2));
        set(StateSeam::TSS_MAGFILTER, PassSeam::MagnificationFilter(record->myMagFilter));
        set(StateSeam::TSS_MINFILTER, PassSeam::MinificationFilter(record->myMinFilter));
        set(StateSeam::TSS_MIPFILTER, PassSeam::MipFilter(record->myMipFilter));
        myCache.SetStageStateFloat(stage, StateSeam::TSS_MIPMAPLODBIAS, record->myMipBias);
        set(StateSeam::TSS_MAXMIPLEVEL, static_cast<uint32_t>(record->myMaxMipLevel));
        set(StateSeam::TSS_ADDRESSU, DeviceMappings::Address(record->myAddressU));
        set(StateSeam::TSS_ADDRESSV, DeviceMappings::Address(record->myAddressV));
        myCache.SetRenderState(StateSeam::RS_WRAP0 + stage, record->myWrap ? PassSeam::WRAP_COORDINATES : 0);
        set(StateSeam::TSS_TEXTURETRANSFORMFLAGS, DeviceMappings::TransformFlags(record->myTransformFlags));
        myCache.SetTransform(StateSeam::TS_TEXTURE0 + stage, PassSeam::ToPlatform(PassSeam::StageMatrix(*record)));
        set(StateSeam::TSS_TEXCOORDINDEX, DeviceMappings::CoordinateIndex(record->myCoordGeneration, record->myCoordIndex));
    }

    void ApplyRaster(const RasterRecord& raster)
    {
        myCache.SetRenderState(StateSeam::RS_FILLMODE,
                               myForceWireframe ? PassSeam::FILL_WIREFRAME : DeviceMappings::Fill(raster.myFill));
        myCache.SetRenderState(StateSeam::RS_SHADEMODE, DeviceMappings::Shade(raster.myShade));
        myCache.SetRenderState(StateSeam::RS_CULLMODE, DeviceMappings::Cull(raster.myCull));
        myCache.SetRenderState(StateSeam::RS_LIGHTING, raster.myLighting != 0);
        myCache.SetRenderState(StateSeam::RS_NORMALIZENORMALS, raster.myNormaliseNormals != 0);
    }

    // The factors, function and reference only matter, and are only sent, while blending or
    // alpha testing.
    void ApplyBlend(const BlendRecord& blend)
    {
        myCache.SetRenderState(StateSeam::RS_ALPHABLENDENABLE, blend.myBlending != 0);
        myCache.SetRenderState(StateSeam::RS_ALPHATESTENABLE, blend.myAlphaTest != 0);
        if (!blend.myBlending && !blend.myAlphaTest)
            return;
        myCache.SetRenderState(StateSeam::RS_SRCBLEND, DeviceMappings::BlendFactor(blend.mySource));
        myCache.SetRenderState(StateSeam::RS_DESTBLEND, DeviceMappings::BlendFactor(blend.myDestination));
        myCache.SetRenderState(StateSeam::RS_ALPHAFUNC, DeviceMappings::AlphaCompare(blend.myAlphaCompare));
        myCache.SetRenderState(StateSeam::RS_ALPHAREF,
                               static_cast<uint32_t>(std::clamp(blend.myAlphaReference, 0.0f, 1.0f) * 255.0f));
    }

    // The pass's stencil record; under the overdraw view (where the seam has one) every pass
    // instead counts the times each pixel is drawn.
    void ApplyStencil(const StencilRecord& stencil)
    {
        if (PassSeam::OVERDRAW_VIEW && myOverdraw) {
            SetRenderStates({{StateSeam::RS_STENCILENABLE, 1},
                             {StateSeam::RS_STENCILFUNC, StateSeam::CMP_ALWAYS},
                             {StateSeam::RS_STENCILFAIL, StateSeam::STENCILOP_KEEP},
                             {StateSeam::RS_STENCILZFAIL, StateSeam::STENCILOP_KEEP},
                             {StateSeam::RS_STENCILPASS, PassSeam::STENCILOP_INCRSAT},
                             {StateSeam::RS_STENCILREF, 0},
                             {StateSeam::RS_STENCILMASK, 0xFFFFFFFF},
                             {StateSeam::RS_STENCILWRITEMASK, 0xFFFFFFFF}});
            return;
        }
        SetRenderStates({{StateSeam::RS_STENCILENABLE, stencil.myEnabled != 0},
                         {StateSeam::RS_STENCILFUNC, DeviceMappings::DepthCompare(stencil.myCompare)},
                         {StateSeam::RS_STENCILFAIL, DeviceMappings::StencilOperation(stencil.myFail)},
                         {StateSeam::RS_STENCILZFAIL, DeviceMappings::StencilOperation(stencil.myDepthFail)},
                         {StateSeam::RS_STENCILPASS, DeviceMappings::StencilOperation(stencil.myPass)},
                         {StateSeam::RS_STENCILREF, static_cast<uint32_t>(stencil.myReference)},
                         {StateSeam::RS_STENCILMASK, static_cast<uint32_t>(stencil.myMask)},
                         {StateSeam::RS_STENCILWRITEMASK, static_cast<uint32_t>(stencil.myWriteMask)}});
    }

    void ApplyMaterial(const Context& context, const DeviceMaterial& material)
    {
        const ColourRecord& colours = material.myColours;
        myCache.SetRenderState(StateSeam::RS_COLORVERTEX, colours.myColourVertex);
        Material platform;
        platform.myDiffuse = ValueOf(colours.myDiffuse);
        platform.myAmbient = ValueOf(colours.myAmbient);
        platform.mySpecular = ValueOf(colours.mySpecular);
        platform.myEmissive = ValueOf(colours.myEmissive);
        platform.myPower = colours.myPower;
        context.myDevice->SetMaterial(platform);
        myCache.SetRenderState(StateSeam::RS_SPECULARENABLE, colours.mySpecularEnable);
    }

    // The camera's perspective, or the material's orthographic projection; a pass with a depth
    // bias d draws with the near plane moved out by (1 + 0.1 d).
    void ApplyProjection(const Camera& camera, const DeviceMaterial& material, const PassRecord& pass)
    {
        const float nearScale = pass.myDepth.myBias != 0.0f ? 1.0f + 0.1f * pass.myDepth.myBias : 1.0f;
        const Matrix4 projection = material.myOrthographic.myEnabled
                                       ? DeviceTransforms::Orthographic(material.myOrthographic, nearScale)
                                       : DeviceTransforms::Perspective(camera, nearScale);
        myCache.SetTransform(StateSeam::TS_PROJECTION, PassSeam::ToPlatform(projection));
    }

    static typename PassSeam::ColourValue ValueOf(const Colour& colour)
    {
        return typename PassSeam::ColourValue{colour.r, colour.g, colour.b, colour.a};
    }
};

} // namespace Vandrel
