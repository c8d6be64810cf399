// The hardware renderer's mesh items: every pass of the material as a block of state and one
// indexed draw, with dynamic meshes streamed through the renderer's buffers.
#include <algorithm>
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"
#include "Technology/Code/DisplayDevices/Hardware/HwMappings.h"
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"
#include "Technology/Code/DisplayDevices/Hardware/HwTransforms.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

D3D8::ColourValue ValueOf(const Colour& colour) { return D3D8::ColourValue{colour.r, colour.g, colour.b, colour.a}; }

// Passes that add to the frame fog towards black, passes that multiply it towards white.
bool AddsToTheFrame(const BlendRecord& blend)
{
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

void HwRenderer::DrawMesh(const HwContext& context, const Item& item, const MeshInstance& instance,
                          const HwResourceTable& resources)
{
    HwMesh* const mesh = resources.FindHwMesh(instance.myMesh);
    DeviceMaterial* const material = resources.FindMaterial(instance.myMaterial);
    if (!mesh || !material || mesh->GetVertexCount() == 0 || mesh->GetTriangleCount() == 0)
        return;
    material->ApplyTextureAnimation(item.myInfo.myTime);
    myCache.SetRenderState(D3D8::RS_DIFFUSEMATERIALSOURCE, D3D8::MCS_COLOR1);
    myCache.SetRenderState(D3D8::RS_SPECULARMATERIALSOURCE, D3D8::MCS_COLOR2);
    myCache.SetRenderState(D3D8::RS_AMBIENTMATERIALSOURCE, D3D8::MCS_MATERIAL);
    myCache.SetRenderState(D3D8::RS_EMISSIVEMATERIALSOURCE, D3D8::MCS_MATERIAL);
    const DrawModifiers placement =
        material->myBillboard.myEnabled
            ? HwTransforms::FaceCamera(item.myInfo.myTransform, item.myInfo.myCamera, material->myBillboard)
            : item.myInfo.myTransform;
    myCache.SetTransform(D3D8::TS_VIEW, HwTransforms::ToPlatform(ViewMatrix(item.myInfo.myCamera)));
    myCache.SetTransform(D3D8::TS_WORLD, HwTransforms::ToPlatform(HwTransforms::World(placement)));
    ApplyLights(context, item, resources);
    mesh->SelectDetail(item.myInfo.myDetail);

    D3D8::IDirect3DDevice& device = *context.myDevice;
    MeshDraw draw;
    bool drawn = false;
    const auto drawPass = [&] {
        drawn = BindMesh(context, item, instance, *mesh, draw);
        if (!drawn)
            return;
        device.DrawIndexedPrimitive(D3D8::PT_TRIANGLELIST, 0, draw.myVertexCount, draw.myStartIndex, draw.myTriangles);
        myCounters.myTriangles += static_cast<int32_t>(draw.myTriangles);
    };
    if (material->myPasses.empty()) {
        ApplyDefaultPass(context);
        if (myForceWireframe)
            ForceWireframe();
        drawPass();
    }
    for (const PassRecord& pass : material->myPasses) {
        ApplyPass(context, item, *material, pass, resources);
        drawPass();
    }
    if (myWireframeOverlay && drawn) {
        ApplyOverlayState(context);
        device.DrawIndexedPrimitive(D3D8::PT_TRIANGLELIST, 0, draw.myVertexCount, draw.myStartIndex, draw.myTriangles);
    }
}

void HwRenderer::ApplyLights(const HwContext& context, const Item& item, const HwResourceTable& resources)
{
    const LightSet& lights = item.myInfo.myLightSet;
    myCache.SetRenderState(D3D8::RS_AMBIENT, ColourToArgb(lights.myAmbient));
    const int32_t count = std::clamp(lights.myLightCount, 0, MAX_LIGHTS);
    for (int32_t index = 0; index < MAX_LIGHTS; ++index) {
        const LightDesc* const light = index < count ? resources.FindLight(lights.myLights[index]) : nullptr;
        if (light)
            context.myDevice->SetLight(static_cast<uint32_t>(index), HardwareLight(*light));
        context.myDevice->LightEnable(static_cast<uint32_t>(index), light != nullptr);
    }
}

void HwRenderer::ApplyPass(const HwContext& context, const Item& item, const DeviceMaterial& material,
                           const PassRecord& pass, const HwResourceTable& resources)
{
    ApplyFog(item, material, pass);
    for (uint32_t stage = 0; stage < 2; ++stage)
        ApplyStage(stage, stage < pass.myStages.size() ? &pass.myStages[stage] : nullptr, resources);

    const RasterRecord& raster = pass.myRaster;
    myCache.SetRenderState(D3D8::RS_FILLMODE, myForceWireframe ? D3D8::FILL_WIREFRAME : HwMappings::Fill(raster.myFill));
    myCache.SetRenderState(D3D8::RS_SHADEMODE, HwMappings::Shade(raster.myShade));
    myCache.SetRenderState(D3D8::RS_CULLMODE, HwMappings::Cull(raster.myCull));
    myCache.SetRenderState(D3D8::RS_LIGHTING, raster.myLighting != 0);
    myCache.SetRenderState(D3D8::RS_NORMALIZENORMALS, raster.myNormaliseNormals != 0);

    const BlendRecord& blend = pass.myBlend;
    myCache.SetRenderState(D3D8::RS_ALPHABLENDENABLE, blend.myBlending != 0);
    myCache.SetRenderState(D3D8::RS_ALPHATESTENABLE, blend.myAlphaTest != 0);
    if (blend.myBlending || blend.myAlphaTest) {
        myCache.SetRenderState(D3D8::RS_SRCBLEND, HwMappings::BlendFactor(blend.mySource));
        myCache.SetRenderState(D3D8::RS_DESTBLEND, HwMappings::BlendFactor(blend.myDestination));
        myCache.SetRenderState(D3D8::RS_ALPHAFUNC, HwMappings::AlphaCompare(blend.myAlphaCompare));
        myCache.SetRenderState(D3D8::RS_ALPHAREF, static_cast<uint32_t>(std::clamp(blend.myAlphaReference, 0.0f, 1.0f) * 255.0f));
    }
    if (context.myHasDepthBuffer) {
        myCache.SetRenderState(D3D8::RS_ZWRITEENABLE, pass.myDepth.myWrite != 0);
        myCache.SetRenderState(D3D8::RS_ZFUNC, HwMappings::DepthCompare(pass.myDepth.myCompare));
    }
    ApplyStencil(pass.myStencil);
    ApplyMaterial(context, material);
    ApplyPassTextureMatrix(item, pass);
    ApplyProjection(item, material, pass);
    if (myForceWireframe)
        ForceWireframe();
}

void HwRenderer::ApplyMaterial(const HwContext& context, const DeviceMaterial& material)
{
    const ColourRecord& colours = material.myColours;
    myCache.SetRenderState(D3D8::RS_COLORVERTEX, colours.myColourVertex);
    D3D8::Material platform;
    platform.myDiffuse = ValueOf(colours.myDiffuse);
    platform.myAmbient = ValueOf(colours.myAmbient);
    platform.mySpecular = ValueOf(colours.mySpecular);
    platform.myEmissive = ValueOf(colours.myEmissive);
    platform.myPower = colours.myPower;
    context.myDevice->SetMaterial(platform);
    myCache.SetRenderState(D3D8::RS_SPECULARENABLE, colours.mySpecularEnable);
}

void HwRenderer::ApplyFog(const Item& item, const DeviceMaterial& material, const PassRecord& pass)
{
    FogSettings fog = item.myInfo.myFog;
    if (material.myFog.myNoFog != 0) {
        fog.myEnabled = false;
        fog.myRangeBased = false;
    } else {
        if (material.myFog.myFogScale != 1.0f) {
            fog.myStart *= material.myFog.myFogScale;
            fog.myEnd *= material.myFog.myFogScale;
        }
        if (AddsToTheFrame(pass.myBlend))
            fog.myColour = Colour(0.0f, 0.0f, 0.0f, 0.0f);
        else if (MultipliesTheFrame(pass.myBlend))
            fog.myColour = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    myCache.SetRenderState(D3D8::RS_FOGENABLE, fog.myEnabled);
    if (!fog.myEnabled)
        return;
    if (myRangeFogSupported)
        myCache.SetRenderState(D3D8::RS_RANGEFOGENABLE, fog.myRangeBased);
    myCache.SetRenderState(D3D8::RS_FOGCOLOR, ColourToArgb(fog.myColour));
    myCache.SetRenderStateFloat(D3D8::RS_FOGSTART, fog.myStart);
    myCache.SetRenderStateFloat(D3D8::RS_FOGEND, fog.myEnd);
}

void HwRenderer::ApplyStage(uint32_t stage, const StageRecord* record, const HwResourceTable& resources)
{
    if (myUntextured || !record || !record->IsActive()) {
        if (myUntextured)
            myCache.SetTexture(stage, nullptr);
        myCache.SetStageState(stage, D3D8::TSS_COLOROP, D3D8::TOP_DISABLE);
        myCache.SetStageState(stage, D3D8::TSS_ALPHAOP, D3D8::TOP_DISABLE);
        return;
    }
    const HwTexture* const texture = resources.FindTexture(record->myTexture);
    myCache.SetTexture(stage, texture ? texture->GetPlatformTexture() : nullptr);
    const auto set = [this, stage](D3D8::StageState name, uint32_t value) { myCache.SetStageState(stage, name, value); };
    set(D3D8::TSS_COLOROP, HwMappings::TextureOperation(record->myColourOp));
    set(D3D8::TSS_COLORARG1, HwMappings::FirstArgument(record->myColourArg1));
    set(D3D8::TSS_COLORARG2, HwMappings::SecondArgument(record->myColourArg2));
    set(D3D8::TSS_ALPHAOP, HwMappings::TextureOperation(record->myAlphaOp));
    set(D3D8::TSS_ALPHAARG1, HwMappings::FirstArgument(record->myAlphaArg1));
    set(D3D8::TSS_ALPHAARG2, HwMappings::SecondArgument(record->myAlphaArg2));
    set(D3D8::TSS_MAGFILTER, HwMappings::Filter(record->myMagFilter));
    set(D3D8::TSS_MINFILTER, HwMappings::Filter(record->myMinFilter));
    set(D3D8::TSS_MIPFILTER, HwMappings::MipFilter(record->myMipFilter));
    myCache.SetStageStateFloat(stage, D3D8::TSS_MIPMAPLODBIAS, record->myMipBias);
    set(D3D8::TSS_MAXMIPLEVEL, static_cast<uint32_t>(record->myMaxMipLevel));
    set(D3D8::TSS_ADDRESSU, HwMappings::Address(record->myAddressU));
    set(D3D8::TSS_ADDRESSV, HwMappings::Address(record->myAddressV));
    myCache.SetRenderState(D3D8::RS_WRAP0 + stage, record->myWrap ? D3D8::WRAPCOORD_3 : 0);
    set(D3D8::TSS_TEXTURETRANSFORMFLAGS, HwMappings::TransformFlags(record->myTransformFlags));
    myCache.SetTransform(D3D8::TS_TEXTURE0 + stage, HwTransforms::ToPlatform(record->myTextureMatrix));
    set(D3D8::TSS_TEXCOORDINDEX, HwMappings::CoordinateIndex(record->myCoordGeneration, record->myCoordIndex));
}

void HwRenderer::ApplyPassTextureMatrix(const Item& item, const PassRecord& pass)
{
    if (pass.myType != PASS_TYPE_ENVIRONMENT || pass.myStages.empty())
        return;
    const StageRecord& stage = pass.myStages[0];
    Matrix4 source = stage.mySourceMatrix;
    if (stage.myCoordGeneration == 4 || stage.myCoordGeneration == 5)
        Matrix4::Product(source, HwTransforms::CameraRotation(item.myInfo.myCamera), source);
    Matrix4 matrix;
    matrix.Multiply(source, HwTransforms::EnvironmentBias());
    myCache.SetTransform(D3D8::TS_TEXTURE0, HwTransforms::ToPlatform(matrix));
    myCache.SetRenderState(D3D8::RS_NORMALIZENORMALS, 1);
}

void HwRenderer::ApplyProjection(const Item& item, const DeviceMaterial& material, const PassRecord& pass)
{
    const float nearScale = pass.myDepth.myBias != 0.0f ? 1.0f + 0.1f * pass.myDepth.myBias : 1.0f;
    const Matrix4 projection = material.myOrthographic.myEnabled
                                   ? HwTransforms::Orthographic(material.myOrthographic, nearScale)
                                   : HwTransforms::Perspective(item.myInfo.myCamera, nearScale);
    myCache.SetTransform(D3D8::TS_PROJECTION, HwTransforms::ToPlatform(projection));
}

void HwRenderer::ApplyStencil(const StencilRecord& stencil)
{
    const auto state = [this](D3D8::RenderState name, uint32_t value) { myCache.SetRenderState(name, value); };
    if (myOverdraw) {
        state(D3D8::RS_STENCILENABLE, 1);
        state(D3D8::RS_STENCILFUNC, D3D8::CMP_ALWAYS);
        state(D3D8::RS_STENCILFAIL, D3D8::STENCILOP_KEEP);
        state(D3D8::RS_STENCILZFAIL, D3D8::STENCILOP_KEEP);
        state(D3D8::RS_STENCILPASS, D3D8::STENCILOP_INCRSAT);
        state(D3D8::RS_STENCILREF, 0);
        state(D3D8::RS_STENCILMASK, 0xFFFFFFFF);
        state(D3D8::RS_STENCILWRITEMASK, 0xFFFFFFFF);
        return;
    }
    state(D3D8::RS_STENCILENABLE, stencil.myEnabled != 0);
    state(D3D8::RS_STENCILFUNC, HwMappings::DepthCompare(stencil.myCompare));
    state(D3D8::RS_STENCILFAIL, HwMappings::StencilOperation(stencil.myFail));
    state(D3D8::RS_STENCILZFAIL, HwMappings::StencilOperation(stencil.myDepthFail));
    state(D3D8::RS_STENCILPASS, HwMappings::StencilOperation(stencil.myPass));
    state(D3D8::RS_STENCILREF, static_cast<uint32_t>(stencil.myReference));
    state(D3D8::RS_STENCILMASK, static_cast<uint32_t>(stencil.myMask));
    state(D3D8::RS_STENCILWRITEMASK, static_cast<uint32_t>(stencil.myWriteMask));
}

bool HwRenderer::BindMesh(const HwContext& context, const Item& item, const MeshInstance& instance, HwMesh& mesh,
                          MeshDraw& draw)
{
    const uint32_t stride = mesh.GetStride();
    if (stride == 0)
        return false;
    draw.myTriangles = mesh.GetTriangleCount();
    draw.myVertexCount = mesh.GetVertexCount();
    draw.myStartIndex = 0;
    D3D8::IIndexBuffer* indices = mesh.GetIndexBuffer();
    if (mesh.HasDynamicIndices()) {
        if (!StreamIndices(mesh, item, draw))
            return false;
        indices = myIndexBuffer.get();
    }
    D3D8::IVertexBuffer* vertices = mesh.GetVertexBuffer(instance.myFrame);
    uint32_t baseVertex = 0;
    if (mesh.HasDynamicVertices()) {
        if (!StreamVertices(context, mesh, item, baseVertex))
            return false;
        vertices = FindDynamicVertices(context, mesh.GetVertexFormat())->myBuffer.get();
    }
    if (!indices || !vertices)
        return false;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    device.SetIndices(indices, baseVertex);
    device.SetVertexShader(PlatformVertexFormat(mesh.GetVertexFormat()));
    device.SetStreamSource(0, vertices, stride);
    return true;
}

bool HwRenderer::StreamIndices(HwMesh& mesh, const Item& item, MeshDraw& draw)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    const uint64_t count = uint64_t{3} * mesh.GetTriangleCount();
    if (!holder || !myIndexBuffer || count > myIndexBufferSize)
        return false;
    uint32_t start = myNextFreeIndex;
    uint32_t flags = D3D8::LOCK_NOOVERWRITE;
    if (count + myNextFreeIndex >= myIndexBufferSize) {
        start = 0;
        flags = D3D8::LOCK_DISCARD;
    }
    void* bits = nullptr;
    if (D3D8::Failed(myIndexBuffer->Lock(start * 2, static_cast<uint32_t>(count * 2), bits, flags)))
        return false;
    holder->OnDrawIndices(static_cast<uint16_t*>(bits), static_cast<uint32_t>(count), item.myInfo.myTime);
    myIndexBuffer->Unlock();
    myNextFreeIndex = start + static_cast<uint32_t>(count);
    draw.myStartIndex = start;
    return true;
}

bool HwRenderer::StreamVertices(const HwContext& context, HwMesh& mesh, const Item& item, uint32_t& baseVertex)
{
    MeshCallbackHolder* const holder = mesh.GetCallback();
    DynamicVertices* const stream = FindDynamicVertices(context, mesh.GetVertexFormat());
    const uint32_t count = mesh.GetVertexCount();
    if (!holder || count == 0 || !stream || !stream->myBuffer || count > stream->myCapacity)
        return false;
    const uint32_t stride = mesh.GetStride();
    uint32_t start = stream->myNextFree;
    uint32_t flags = D3D8::LOCK_NOOVERWRITE;
    if (uint64_t{count} + stream->myNextFree >= stream->myCapacity) {
        start = 0;
        flags = D3D8::LOCK_DISCARD;
    }
    void* bits = nullptr;
    if (D3D8::Failed(stream->myBuffer->Lock(start * stride, count * stride, bits, flags)))
        return false;
    holder->OnDrawMesh(bits, mesh.GetVertexFormat(), count, item.myInfo.myTime);
    stream->myBuffer->Unlock();
    stream->myNextFree = start + count;
    baseVertex = start;
    return true;
}

HwRenderer::DynamicVertices* HwRenderer::FindDynamicVertices(const HwContext& context, uint32_t format)
{
    for (DynamicVertices& stream : myDynamicVertices)
        if (stream.myFormat == format)
            return &stream;
    DynamicVertices& made = myDynamicVertices.emplace_back();
    made.myFormat = format;
    const uint32_t stride = VertexStride(format);
    const uint64_t bytes = uint64_t{stride} * static_cast<uint64_t>(std::max(myVertexBatchLimit, 0));
    if (bytes == 0 || bytes > UINT32_MAX ||
        D3D8::Failed(context.myDevice->CreateVertexBuffer(static_cast<uint32_t>(bytes),
                                                          D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY,
                                                          PlatformVertexFormat(format), D3D8::POOL_DEFAULT, made.myBuffer)))
        made.myBuffer.reset();
    made.myCapacity = made.myBuffer ? static_cast<uint32_t>(myVertexBatchLimit) : 0;
    return &made;
}

} // namespace Vandrel
