// The hardware renderer's sprite batches: a set's quads in one indexed draw.
#include "Technology/Code/DisplayDevices/Common/FixedStates.h"
#include "Technology/Code/DisplayDevices/Common/SpriteGeometry.h"
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// Draws one sprite set in a single indexed call: finds its texture, puts the device into the
// sprite state, has the resource table bring the set's buffers up to date, then draws and counts
// the triangles. Render states and the texture go through myCache, while lights, material and
// buffers go straight to the device. A missing texture returns before any state is touched; an
// empty set or failed buffers return only after the states are set.
void HwRenderer::DrawSprites(const HwContext& context, const Item&, HwSpriteSet& sprites,
                             const HwResourceTable& resources)
{
    const HwTexture* const texture = resources.FindTexture(sprites.GetTexture());
    if (!texture)
        return;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    const auto state = [this](D3D8::RenderState name, uint32_t value) { myCache.SetRenderState(name, value); };
    myCache.SetTexture(0, texture->GetPlatformTexture());
    FixedStates::ScreenQuads(myCache, D3D8::CULL_NONE);
    state(D3D8::RS_INDEXEDVERTEXBLENDENABLE, 0);
    // The test follows the texture's colour-key flag; while it is off, the comparison chosen below
    // has no effect.
    state(D3D8::RS_ALPHATESTENABLE, texture->HasAlphaTest() ? 1 : 0);
    state(D3D8::RS_DIFFUSEMATERIALSOURCE, D3D8::MCS_COLOR1);
    state(D3D8::RS_SPECULARMATERIALSOURCE, D3D8::MCS_COLOR1);
    state(D3D8::RS_AMBIENTMATERIALSOURCE, D3D8::MCS_COLOR1);
    state(D3D8::RS_EMISSIVEMATERIALSOURCE, D3D8::MCS_COLOR1);
    // Only alpha above 0 passes, with the best comparison the device has.
    const uint32_t compare = context.myCaps.myAlphaCmpCaps;
    if (compare & D3D8::PCMPCAPS_GREATEREQUAL) {
        state(D3D8::RS_ALPHAFUNC, D3D8::CMP_GREATEREQUAL);
        state(D3D8::RS_ALPHAREF, 1);
    } else if (compare & D3D8::PCMPCAPS_GREATER) {
        state(D3D8::RS_ALPHAFUNC, D3D8::CMP_GREATER);
        state(D3D8::RS_ALPHAREF, 1);
    } else {
        // Alpha is never negative, so differing from 0 means being above it: 0 is dropped, 1
        // passes.
        state(D3D8::RS_ALPHAFUNC, D3D8::CMP_NOTEQUAL);
        state(D3D8::RS_ALPHAREF, 0);
    }
    state(D3D8::RS_COLORVERTEX, 1);
    // The vertex alpha is the colour table's: a faded text draws faded (white elsewhere).
    FixedStates::TexturedStage(myCache, D3D8::TOP_MODULATE, D3D8::TEXF_POINT, D3D8::TEXF_POINT);
    for (uint32_t light = 0; light < MAX_LIGHTS; ++light)
        device.LightEnable(light, false);
    device.SetMaterial(WhiteMaterial());
    state(D3D8::RS_SPECULARENABLE, 0);
    if (myForceWireframe)
        ForceWireframe();

    // Must come before the draw, since this call refills buffers that are out of date.
    if (sprites.GetCount() == 0 || !resources.PrepareSpriteSet(sprites, context.myViewport))
        return;
    const auto count = static_cast<uint32_t>(sprites.GetCount());
    const auto draw = [&] {
        device.SetIndices(sprites.GetIndexBuffer(), 0);
        device.SetVertexShader(SPRITE_VERTEX_FORMAT);
        device.SetStreamSource(0, sprites.GetVertexBuffer(), sizeof(SpriteVertex));
        // Three sprites give 12 vertices and 6 triangles, which read 18 indices from the start of
        // the buffer.
        device.DrawIndexedPrimitive(D3D8::PT_TRIANGLELIST, 0, SPRITE_VERTICES * count, 0, 2 * count);
    };
    draw();
    myCounters.myTriangles += static_cast<int32_t>(2 * count);
    // The overlay draws the same buffers a second time and is not added to the triangle count.
    if (myWireframeOverlay) {
        ApplyOverlayState(context);
        draw();
    }
}

} // namespace Vandrel
