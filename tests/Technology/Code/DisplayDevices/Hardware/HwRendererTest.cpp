// The hardware renderer on the recording layer: the calls and states of sprite batches and
// mesh passes, fog rules, depth bias, lights, dynamic meshes, the debug options and the limits.
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwRig.h"

namespace {

using namespace HwRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text the recording layer logs for an indexed draw: 4 is a triangle list and 0 the lowest
// vertex index, then come the vertex count, the first index and the triangle count. Three quads
// therefore read as "DrawIndexedPrimitive 4 0 12 0 6".
std::string Draw(uint32_t vertices, uint32_t startIndex, uint32_t triangles)
{
    return "DrawIndexedPrimitive 4 0 " + std::to_string(vertices) + " " + std::to_string(startIndex) + " " +
           std::to_string(triangles);
}

// Makes an opaque white texture through the resource table. The texels are a local vector, so the
// description's pointer is good only until CreateTexture returns.
TextureHandle MakeTexture(Parts& parts, uint32_t width = 4, uint32_t height = 4)
{
    std::vector<uint32_t> texels(width * height, 0xFFFFFFFF);
    TextureDesc desc;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myPixels = texels.data();
    return parts.myTable.CreateTexture(desc);
}

// Lays out 4 x 4 sprites in a row at a step of 10 pixels, so sprite 2 covers x from 20 to 24 and
// no two touch. The count is set first because the rectangles are addressed by sprite index.
DrawObjectHandle MakeSprites(Parts& parts, TextureHandle texture, int32_t count)
{
    const DrawObjectHandle sprites = parts.myTable.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
    parts.myTable.SetSpriteTexture(sprites, texture);
    parts.myTable.SetSpriteCount(sprites, count);
    for (int32_t i = 0; i < count; ++i) {
        parts.myTable.SetSpriteSourceRect(sprites, i, 0, 0, 4, 4);
        parts.myTable.SetSpriteDestRect(sprites, i, 10 * i, 0, 10 * i + 4, 4);
    }
    return sprites;
}

TEST(HwRendererTest, ASpriteSetIsOneIndexedListOfQuadsWithTheSpriteState)
{
    Recording rig;
    const TextureHandle texture = MakeTexture(*rig);
    rig->Submit(MakeSprites(*rig, texture, 3));
    // Three quads of two triangles each. RenderView adds up the renderer's counter after each
    // item, so the sum relies on that counter holding one item's triangles and not a running
    // total.
    EXPECT_EQ(rig->RenderView(), 6);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(12, 0, 6)));
    // The vertex format bits are a transformed position (0x004), a diffuse colour (0x040) and one
    // texture coordinate set (0x100).
    EXPECT_THAT(rig.Calls("SetVertexShader"), ElementsAre("SetVertexShader 324")); // 0x144
    EXPECT_EQ(rig.State(D3D8::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_SRCBLEND), D3D8::BLEND_SRCALPHA);
    EXPECT_EQ(rig.State(D3D8::RS_DESTBLEND), D3D8::BLEND_INVSRCALPHA);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(rig.State(D3D8::RS_CULLMODE), D3D8::CULL_NONE);
    // A comparison that always passes lets sprites cover whatever is already in the depth buffer.
    EXPECT_EQ(rig.State(D3D8::RS_ZFUNC), D3D8::CMP_ALWAYS);
    EXPECT_EQ(rig.State(D3D8::RS_COLORVERTEX), 1u);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLOROP), D3D8::TOP_MODULATE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_ADDRESSU), D3D8::TADDRESS_CLAMP);
    EXPECT_EQ(rig.StageState(1, D3D8::TSS_COLOROP), D3D8::TOP_DISABLE);
    EXPECT_EQ(rig.Calls("LightEnable").size(), 8u);
    EXPECT_EQ(rig.myTables->myMaterial.myEmissive.myRed, 1.0f);

    // A colour key makes the sprites test alpha; without a texture nothing is drawn.
    const uint32_t key = 0;
    // The key goes onto a texture that has already been drawn without alpha testing, so the change
    // seen below can come only from the key.
    rig->myTable.SetTextureColourKey(texture, &key);
    const DrawObjectHandle keyed = MakeSprites(*rig, texture, 1);
    rig->Submit(keyed);
    rig->RenderView();
    EXPECT_EQ(rig.State(D3D8::RS_ALPHATESTENABLE), 1u);
    rig->myTable.SetSpriteTexture(keyed, TextureHandle());
    // The log is emptied so that the draws made above can't be mistaken for one of the sprite set
    // without a texture. The recorded states are kept apart from the log and survive this.
    rig.myTables->myCalls.clear();
    rig->Submit(keyed);
    EXPECT_EQ(rig->RenderView(), 0);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), IsEmpty());
}

// The alpha comparison bits a device reports, and the function and reference value the sprite
// state must choose from them.
struct AlphaCase {
    uint32_t myCaps;
    uint32_t myFunction;
    uint32_t myReference;
};

class HwSpriteAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(HwSpriteAlphaTest, PassesOnlyAlphaAboveZeroWithTheComparisonsTheDeviceHas)
{
    // A copy of the default capabilities with one field changed. It reaches only the renderer's
    // side through Recording; the tables behind the recording device keep their defaults.
    D3D8::Caps caps = D3D8::RecordingTables::Default().myAdapters[0].myDevices[0].myCaps;
    caps.myAlphaCmpCaps = GetParam().myCaps;
    Recording rig(&caps);
    rig->Submit(MakeSprites(*rig, MakeTexture(*rig), 1));
    rig->RenderView();
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAFUNC), GetParam().myFunction);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAREF), GetParam().myReference);
}

// 0x50 holds the bits for GREATEREQUAL (0x40) and GREATER (0x10), and the first is preferred. 0x10
// leaves GREATER alone, and 0x01 has neither, which falls back to NOTEQUAL against 0.
INSTANTIATE_TEST_SUITE_P(Caps, HwSpriteAlphaTest,
                         ::testing::Values(AlphaCase{0x50, D3D8::CMP_GREATEREQUAL, 1}, AlphaCase{0x10, D3D8::CMP_GREATER, 1},
                                           AlphaCase{0x01, D3D8::CMP_NOTEQUAL, 0}));

TEST(HwRendererTest, AMeshPassSetsItsStatesAndDrawsItsTriangles)
{
    Recording rig;
    // These settings carry the engine's own numbers, which the renderer translates. Alpha function
    // 6 becomes GREATEREQUAL, which is 7 in Direct3D, and stencil pass 3 becomes INCRSAT, which is
    // 4. Passing the settings through untranslated would therefore fail the checks below.
    PassSettings settings;
    settings.mySrcBlend = 4; // SRCALPHA
    settings.myDestBlend = 5;
    settings.myAlphaTestEnabled = true;
    settings.myAlphaFunc = 6;
    settings.myAlphaRef = 0.5f;
    settings.myCullMode = 1;
    settings.myFillMode = 1;
    settings.myDepthTest = 7;
    settings.myDepthWrite = false;
    settings.myStencilEnabled = 1;
    settings.myStencilFunc = 2;
    settings.myStencilPass = 3;
    settings.myStencilRef = 5;
    settings.myTextureAddressingU = 2;
    settings.myMinFilter = 2;
    settings.myMipmapFilter = 2;
    settings.myTextureCoordSource = 2;
    // The coordinate index shares one stage state with the generation mode: the mode sits in the
    // high bits and the index is combined into the low ones, as the TEXCOORDINDEX check shows.
    settings.myTextureCoordIndex = 1;
    settings.myTextureTransformFlags = 2;
    const TextureHandle texture = MakeTexture(*rig);
    const DrawObjectHandle object = rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings, MaterialDesc(), texture));
    rig->Submit(object);
    EXPECT_EQ(rig->RenderView(), 2);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(4, 0, 2)));
    // The vertex format bits are an untransformed position (0x002), a normal (0x010) and one
    // texture coordinate set (0x100), so the device does the transforming and lighting.
    EXPECT_THAT(rig.Calls("SetVertexShader"), ElementsAre("SetVertexShader 274")); // 0x112
    EXPECT_EQ(rig.State(D3D8::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_SRCBLEND), D3D8::BLEND_SRCALPHA);
    EXPECT_EQ(rig.State(D3D8::RS_DESTBLEND), D3D8::BLEND_INVSRCALPHA);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAFUNC), D3D8::CMP_GREATEREQUAL);
    // The reference is scaled to a byte and truncated: 0.5 x 255 = 127.5 gives 127, not 128.
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAREF), 127u);
    EXPECT_EQ(rig.State(D3D8::RS_CULLMODE), D3D8::CULL_CCW);
    EXPECT_EQ(rig.State(D3D8::RS_FILLMODE), D3D8::FILL_WIREFRAME);
    EXPECT_EQ(rig.State(D3D8::RS_ZFUNC), D3D8::CMP_ALWAYS);
    EXPECT_EQ(rig.State(D3D8::RS_ZWRITEENABLE), 0u);
    EXPECT_EQ(rig.State(D3D8::RS_LIGHTING), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILFUNC), D3D8::CMP_EQUAL);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILPASS), D3D8::STENCILOP_INCRSAT);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILREF), 5u);
    // The item was submitted without a RenderInfo of its own, and its ambient is then full white.
    EXPECT_EQ(rig.State(D3D8::RS_AMBIENT), 0xFFFFFFFFu);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLOROP), D3D8::TOP_MODULATE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLORARG1), D3D8::TA_TEXTURE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLORARG2), D3D8::TA_CURRENT);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_ADDRESSU), D3D8::TADDRESS_CLAMP);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_MINFILTER), D3D8::TEXF_LINEAR);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_MIPFILTER), D3D8::TEXF_LINEAR);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_TEXCOORDINDEX), D3D8::TSS_TCI_CAMERASPACEPOSITION | 1);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_TEXTURETRANSFORMFLAGS), D3D8::TTFF_COUNT2);
    // A pass with a single texture must end the stage chain here, or settings left in stage 1 by
    // an earlier draw would still take part.
    EXPECT_EQ(rig.StageState(1, D3D8::TSS_COLOROP), D3D8::TOP_DISABLE);
    EXPECT_NE(rig.myTables->myTextures[0], nullptr);
    // The default material's colours.
    EXPECT_FLOAT_EQ(rig.myTables->myMaterial.myDiffuse.myRed, MaterialDesc().myDiffuse.r);
    EXPECT_EQ(rig.State(D3D8::RS_SPECULARENABLE), 0u);
}

// Each of the two items lacks one thing: the first has a material but a mesh of no vertices and no
// indices, the second a complete square but an empty material handle. Either one drawn by mistake
// would show in the triangle sum and in the log.
TEST(HwRendererTest, NothingIsDrawnWithoutMaterialVerticesOrIndices)
{
    Recording rig;
    const MaterialHandle material = rig->MakeMaterial(PassSettings());
    MeshDesc desc;
    desc.myFrameCount = 1;
    const MeshHandle empty = rig->myTable.CreateMesh(desc);
    rig->Submit(rig->MakeInstance(empty, material));
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), MaterialHandle()));
    EXPECT_EQ(rig->RenderView(), 0);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), IsEmpty());
}

// A red fog from 10 to 20 on the item; the pass's blend and the material's fog options.
struct FogCase {
    // The source and destination blend of the pass in the engine's numbers, from which the
    // renderer derives the fog colour.
    int32_t mySource;
    int32_t myDestination;
    // Goes into the material's myFogEnabled, where a value of 1 turns the fog off for this
    // material, as the last case shows.
    int32_t myNoFog;
    // Multiplies both fog distances: a scale of 2 turns 10 to 20 into 20 to 40.
    float myScale;
    // What the render states must hold afterwards. When the fog is expected to be off, the colour
    // and distances that follow are not looked at.
    bool myEnabled;
    uint32_t myColour;
    float myStart;
    float myEnd;
};

class HwFogTest : public ::testing::TestWithParam<FogCase> {};

TEST_P(HwFogTest, FogsTowardsWhatThePassDoesToTheFrame)
{
    const FogCase& c = GetParam();
    Recording rig;
    PassSettings settings;
    settings.mySrcBlend = c.mySource;
    settings.myDestBlend = c.myDestination;
    MaterialDesc desc;
    desc.myFogEnabled = c.myNoFog;
    desc.myFogFactor = c.myScale;
    // The lambda is called on the spot by the parentheses after its body, so Submit receives the
    // finished RenderInfo and not a function.
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings, desc)), [] {
        RenderInfo info;
        info.myFog.myEnabled = true;
        info.myFog.myColour = Colour(1.0f, 0.0f, 0.0f, 1.0f);
        info.myFog.myStart = 10.0f;
        info.myFog.myEnd = 20.0f;
        return info;
    }());
    rig->RenderView();
    EXPECT_EQ(rig.State(D3D8::RS_FOGENABLE), c.myEnabled);
    // With fog off, the remaining fog states have no effect on the picture, so they are left
    // unchecked.
    if (!c.myEnabled)
        return;
    EXPECT_EQ(rig.State(D3D8::RS_FOGCOLOR), c.myColour);
    // Direct3D render states are 32-bit integers, and the fog distances travel in them as the bits
    // of a float. FloatOf turns the bits back without converting the number.
    EXPECT_FLOAT_EQ(FloatOf(rig.State(D3D8::RS_FOGSTART)), c.myStart);
    EXPECT_FLOAT_EQ(FloatOf(rig.State(D3D8::RS_FOGEND)), c.myEnd);
    // Range fog is asked for because the default capabilities include it; Parts reads that bit and
    // tells the renderer.
    EXPECT_EQ(rig.State(D3D8::RS_RANGEFOGENABLE), 1u);
}

// The pair 1, 0 keeps the item's red. The pairs 1, 1 and 1, 2 and 6, 1 fog to black, which adds
// nothing to the frame, and 0, 2 and 6, 2 and 6, 0 fog to white, which leaves a frame unchanged
// when multiplied. Fogging such passes to red would tint the distance once more for every pass.
// The last two cases cover the scale and the material that refuses fog.
INSTANTIATE_TEST_SUITE_P(Passes, HwFogTest,
                         ::testing::Values(FogCase{1, 0, 0, 1.0f, true, 0xFFFF0000, 10, 20},
                                           FogCase{1, 1, 0, 1.0f, true, 0x00000000, 10, 20},
                                           FogCase{1, 2, 0, 1.0f, true, 0x00000000, 10, 20},
                                           FogCase{6, 1, 0, 1.0f, true, 0x00000000, 10, 20},
                                           FogCase{0, 2, 0, 1.0f, true, 0xFFFFFFFF, 10, 20},
                                           FogCase{6, 2, 0, 1.0f, true, 0xFFFFFFFF, 10, 20},
                                           FogCase{6, 0, 0, 1.0f, true, 0xFFFFFFFF, 10, 20},
                                           FogCase{1, 0, 0, 2.0f, true, 0xFFFF0000, 20, 40},
                                           FogCase{1, 1, 1, 1.0f, false, 0, 0, 0}));

// Pushing the near plane away lowers the depth of every point, so a biased pass wins over an
// unbiased one on the same surface. At distance 6 with the far plane at 12, a near plane of 1
// gives a depth of 60 / 66 = 0.909, and one of 1.1 gives 58.8 / 65.4 = 0.899.
TEST(HwRendererTest, ADepthBiasMovesTheNearPlaneOut)
{
    Recording rig;
    PassSettings settings;
    settings.myZBias = 1.0f;
    RenderInfo info;
    info.myCamera.myNearDistance = 1.0f;
    info.myCamera.myFarDistance = 12.0f;
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings)), info);
    rig->RenderView();
    const D3D8::Matrix& projection = rig.myTables->myTransforms[D3D8::TS_PROJECTION];
    // A bias of 1 moves the near plane from 1 to 1.1, while the far plane stays at 12.
    const float n = 1.1f;
    EXPECT_FLOAT_EQ(projection.myM[2][2], 12.0f / (12.0f - n));
    EXPECT_FLOAT_EQ(projection.myM[3][2], -n * 12.0f / (12.0f - n));
    EXPECT_FLOAT_EQ(projection.myM[2][3], 1.0f);
    // The horizontal scale depends on the viewing angle alone, so the bias must leave it as it was
    // and the image keeps its size.
    EXPECT_FLOAT_EQ(projection.myM[0][0], 1.0f / std::tan(1.0f));
}

TEST(HwRendererTest, AnOrthographicMaterialProjectsByItsOwnBlock)
{
    Recording rig;
    MaterialDesc desc;
    // A block 4 wide and 2 high, from depth 1 to 11. The scales are 2 / 4 = 0.5 and 2 / 2 = 1, the
    // depth scale 1 / (11 - 1) = 0.1 and the depth offset -1 x 0.1 = -0.1.
    desc.myOrthographic = OrthographicBlock{true, 4.0f, 2.0f, 1.0f, 11.0f};
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(PassSettings(), desc)));
    rig->RenderView();
    const D3D8::Matrix& projection = rig.myTables->myTransforms[D3D8::TS_PROJECTION];
    EXPECT_FLOAT_EQ(projection.myM[0][0], 0.5f);
    EXPECT_FLOAT_EQ(projection.myM[1][1], 1.0f);
    EXPECT_FLOAT_EQ(projection.myM[2][2], 0.1f);
    EXPECT_FLOAT_EQ(projection.myM[3][2], -0.1f);
    // With 1 here and 0 in row 2, w stays 1 for every point, so nothing shrinks with distance.
    EXPECT_FLOAT_EQ(projection.myM[3][3], 1.0f);
    EXPECT_FLOAT_EQ(projection.myM[2][3], 0.0f);
}

TEST(HwRendererTest, TheItemsLightsAreSetAndTheRestDisabled)
{
    Recording rig;
    LightDesc desc;
    desc.myKind = LIGHT_KIND_SPOT;
    desc.myPosition = Vector(1.0f, 2.0f, 3.0f);
    const LightHandle light = rig->myTable.CreateLight(desc);
    RenderInfo info;
    // The same light fills slots 0 and 2 with an empty slot between them. Slots keep their numbers
    // and aren't packed together, so slot 1 has to be disabled explicitly.
    info.myLightSet.myLights[0] = light;
    info.myLightSet.myLights[2] = light;
    info.myLightSet.myLightCount = 40; // taken as 8
    info.myLightSet.myAmbient = Colour(1.0f, 0.5f, 0.0f, 1.0f);
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(PassSettings())), info);
    rig->RenderView();
    // The second number is the platform's light type, where 2 is a spot light. Empty slots get no
    // SetLight at all.
    EXPECT_THAT(rig.Calls("SetLight"), ElementsAre("SetLight 0 2", "SetLight 2 2"));
    // Each of the eight slots is switched once, on or off, so a light left by an earlier item
    // can't shine on this one.
    EXPECT_THAT(rig.Calls("LightEnable"), ElementsAre("LightEnable 0 1", "LightEnable 1 0", "LightEnable 2 1",
                                                      "LightEnable 3 0", "LightEnable 4 0", "LightEnable 5 0",
                                                      "LightEnable 6 0", "LightEnable 7 0"));
    // The z coordinate changes sign on its way to the platform: 3 becomes -3.
    EXPECT_FLOAT_EQ(rig.myTables->myLights[2].myPosition.myZ, -3.0f);
    // Channels truncate when packed, so 0.5 x 255 = 127.5 becomes 0x7F.
    EXPECT_EQ(rig.State(D3D8::RS_AMBIENT), 0xFFFF7F00u);
}

// A dynamic mesh filled at every draw.
struct Filler : MeshCallbackHolder {
    int myVertexFills = 0;
    int myIndexFills = 0;
    // Only counts the call and leaves the vertices unwritten, which is enough here because the
    // test looks at calls and not at pixels.
    void OnDrawMesh(void*, uint32_t, uint32_t, uint32_t) override { ++myVertexFills; }
    void OnDrawIndices(uint16_t* destination, uint32_t count, uint32_t) override
    {
        ++myIndexFills;
        // Repeats 0, 1, 2, so every index stays below the mesh's vertex count and each group of
        // three names three different vertices.
        for (uint32_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint16_t>(i % 3);
    }
};

TEST(HwRendererTest, DynamicMeshesStreamThroughRingBuffersThatWrapWithADiscard)
{
    Recording rig;
    Filler filler;
    MeshDesc desc;
    desc.myFrameCount = 1;
    desc.myVertexUsage = desc.myIndexUsage = MESH_USAGE_DYNAMIC;
    desc.myCallbackHolder = &filler;
    const MeshHandle mesh = rig->myTable.CreateMesh(desc);
    // The counts are given after creation, as a dynamic mesh may change them between draws; the
    // end of this test does so.
    rig->myTable.SetMeshVertexCount(mesh, 3000);
    rig->myTable.SetMeshIndexCount(mesh, 9000);
    const DrawObjectHandle object = rig->MakeInstance(mesh, rig->MakeMaterial(PassSettings()));
    // Three draws of one object in a single view, each of which takes its own stretch of both
    // buffers.
    for (int i = 0; i < 3; ++i)
        rig->Submit(object);
    EXPECT_EQ(rig->RenderView(), 9000);
    // 30000 indices hold the three; 8000 vertices hold two, so the third starts again at 0 with a
    // discard.
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(3000, 0, 3000), Draw(3000, 9000, 3000),
                                                               Draw(3000, 18000, 3000)));
    // The last number is the base vertex. The place in the vertex ring is passed here, so the
    // indices can count from 0 in each draw, while the place in the index ring is passed as the
    // draw's first index.
    EXPECT_THAT(rig.Calls("SetIndices"), ElementsAre(::testing::EndsWith(" 0"), ::testing::EndsWith(" 3000"),
                                                     ::testing::EndsWith(" 0")));
    const std::vector<std::string> locks = rig.Calls("VertexBuffer.Lock");
    ASSERT_EQ(locks.size(), 3u);
    // Offset, size and flags: 3000 vertices of 32 bytes are 96000 bytes. Flag 4096 is NOOVERWRITE,
    // a promise to leave alone what earlier draws may still be reading.
    EXPECT_THAT(locks[0], ::testing::EndsWith(" 0 96000 4096"));
    EXPECT_THAT(locks[1], ::testing::EndsWith(" 96000 96000 4096"));
    // Flag 8192 is DISCARD. The third mesh would end at vertex 9000, past the 8000 the buffer
    // holds, so it goes back to offset 0, and the discard hands out new memory in place of what
    // the first draw may still be using.
    EXPECT_THAT(locks[2], ::testing::EndsWith(" 0 96000 8192"));
    EXPECT_EQ(filler.myVertexFills, 3);

    // More vertices than the buffer holds are not drawn.
    rig->myTable.SetMeshVertexCount(mesh, 9000);
    rig.myTables->myCalls.clear();
    rig->Submit(object);
    EXPECT_EQ(rig->RenderView(), 0);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), IsEmpty());
}

TEST(HwRendererTest, TheUntexturedOptionDisablesBothStages)
{
    Recording rig;
    PassSettings settings;
    // The pass has a texture and a colour blend, so without the option stage 0 would be in use and
    // the checks below would fail.
    settings.myColourBlend = 1;
    const DrawObjectHandle object =
        rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings, MaterialDesc(), MakeTexture(*rig)));
    rig->myRenderer.SetRenderOption(RENDER_OPTION_UNTEXTURED, true);
    EXPECT_TRUE(rig->myRenderer.GetRenderOption(RENDER_OPTION_UNTEXTURED));
    rig->Submit(object);
    rig->RenderView();
    // Colour and alpha are separate operations of a stage, and both have to be disabled. The
    // texture is unbound as well, yet the geometry is still drawn.
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLOROP), D3D8::TOP_DISABLE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_ALPHAOP), D3D8::TOP_DISABLE);
    EXPECT_EQ(rig.StageState(1, D3D8::TSS_COLOROP), D3D8::TOP_DISABLE);
    EXPECT_EQ(rig.myTables->myTextures[0], nullptr);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(4, 0, 2)));
}

TEST(HwRendererTest, WireframeOptionsForceWireAndRepeatTheDrawInWhite)
{
    Recording rig;
    PassSettings settings;
    // Asks for blending, so that the disabled blend state below can be put down to the wireframe
    // option.
    settings.mySrcBlend = 4;
    const DrawObjectHandle object = rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings));
    rig->myRenderer.SetRenderOption(RENDER_OPTION_WIREFRAME, true);
    rig->Submit(object);
    rig->RenderView();
    EXPECT_EQ(rig.State(D3D8::RS_FILLMODE), D3D8::FILL_WIREFRAME);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHABLENDENABLE), 0u);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(4, 0, 2)));

    // The first option is switched off so that the overlay is seen alone: a normal draw, followed
    // by the repeat in wire.
    rig->myRenderer.SetRenderOption(RENDER_OPTION_WIREFRAME, false);
    rig->myRenderer.SetRenderOption(RENDER_OPTION_WIREFRAME_OVERLAY, true);
    rig.myTables->myCalls.clear();
    rig->Submit(object);
    // The repeated draw isn't counted: two draws of two triangles still report 2.
    EXPECT_EQ(rig->RenderView(), 2);
    EXPECT_THAT(rig.Calls("DrawIndexedPrimitive"), ElementsAre(Draw(4, 0, 2), Draw(4, 0, 2)));
    // The states are those of the last draw, which is the wire repeat: no fog, and full emission
    // to keep the lines white whatever the lights do.
    EXPECT_EQ(rig.State(D3D8::RS_FILLMODE), D3D8::FILL_WIREFRAME);
    EXPECT_EQ(rig.State(D3D8::RS_FOGENABLE), 0u);
    EXPECT_EQ(rig.myTables->myMaterial.myEmissive.myGreen, 1.0f);
    EXPECT_FALSE(rig->myRenderer.GetRenderOption(3));
}

TEST(HwRendererTest, TheOverdrawViewCountsEveryPassAndShadesEightLevels)
{
    Recording rig;
    rig->myRenderer.SetRenderOption(RENDER_OPTION_OVERDRAW, true);
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(PassSettings())));
    rig->RenderView();
    // The option overrides the pass's own stencil settings: each drawn pixel adds one to the
    // stencil, and the count saturates instead of wrapping back to 0.
    EXPECT_EQ(rig.State(D3D8::RS_STENCILENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILFUNC), D3D8::CMP_ALWAYS);
    EXPECT_EQ(rig.State(D3D8::RS_STENCILPASS), D3D8::STENCILOP_INCRSAT);
    rig.myTables->myCalls.clear();
    rig->myRenderer.DrawOverdrawOverlay(rig->myContext);
    // Each also holds for an empty list, so the count on the following line is what proves that
    // anything was drawn.
    EXPECT_THAT(rig.Calls("DrawPrimitive"), ::testing::Each("DrawPrimitive 4 0 2"));
    EXPECT_EQ(rig.Calls("DrawPrimitive").size(), 8u);
    std::vector<std::string> references;
    // Picks the stencil reference changes out of the log. The space at the end of the prefix keeps
    // a longer state number with the same first digits from matching, and the value is what
    // follows the last space.
    for (const std::string& call : rig.Calls("SetRenderState"))
        if (call.rfind("SetRenderState " + std::to_string(D3D8::RS_STENCILREF) + " ", 0) == 0)
            references.push_back(call.substr(call.rfind(' ') + 1));
    // Eight quads need only seven changes, because a state that already holds the wanted value
    // isn't sent to the device again.
    EXPECT_THAT(references, ElementsAre("1", "2", "3", "4", "5", "6", "7")); // 0 was the pass's
    EXPECT_EQ(rig.State(D3D8::RS_STENCILFUNC), D3D8::CMP_EQUAL);
}

TEST(HwRendererTest, BatchLimitsAnswerTheIndexLimitAndRemakeTheBuffers)
{
    Recording rig;
    HwRenderer& renderer = rig->myRenderer;
    EXPECT_EQ(renderer.GetIndexBatchLimit(), 30000);
    EXPECT_EQ(renderer.GetVertexBatchLimit(), 8000);
    // Setting the limit already in force must not remake the buffer. The creations made while the
    // rig was built don't show, since Recording clears the log at the end of its constructor.
    renderer.SetIndexBatchLimit(30000);
    EXPECT_THAT(rig.Calls("CreateIndexBuffer"), IsEmpty());
    renderer.SetIndexBatchLimit(100);
    // Indices take 16 bits each, so a limit of 100 makes a buffer of 200 bytes.
    EXPECT_THAT(rig.Calls("CreateIndexBuffer"), ElementsAre(::testing::StartsWith("CreateIndexBuffer 200 ")));
    EXPECT_EQ(renderer.GetIndexBatchLimit(), 100);
}

// A camera-space normal runs from -1 to 1 and texture coordinates from 0 to 1, so the stage matrix
// is the pass's matrix times a bias of scale 0.5, -0.5 and offset 0.5, 0.5. Without the pass's own
// scale, an x of -1 lands on 0 and an x of 1 on 1; y is flipped because texture rows run
// downwards.
TEST(HwRendererTest, AnEnvironmentPassBiasesItsStageMatrixAndNormalises)
{
    Recording rig;
    PassSettings settings;
    settings.myPassType = PASS_TYPE_ENVIRONMENT;
    settings.myTextureCoordSource = 1;
    settings.myTextureMatrix.m[0][0] = 2.0f;
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings)));
    rig->RenderView();
    const D3D8::Matrix& matrix = rig.myTables->myTransforms[D3D8::TS_TEXTURE0];
    EXPECT_FLOAT_EQ(matrix.myM[0][0], 1.0f);  // 2 x 0.5
    EXPECT_FLOAT_EQ(matrix.myM[1][1], -0.5f);
    EXPECT_FLOAT_EQ(matrix.myM[2][2], 0.0f);
    EXPECT_FLOAT_EQ(matrix.myM[3][0], 0.5f);
    EXPECT_FLOAT_EQ(matrix.myM[3][1], 0.5f);
    // The bias expects normals of unit length. A scaled object would otherwise reach outside the 0
    // to 1 range.
    EXPECT_EQ(rig.State(D3D8::RS_NORMALIZENORMALS), 1u);
    // The pass sets no transform flags itself, but without a count of two the device would ignore
    // the stage matrix.
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_TEXTURETRANSFORMFLAGS), D3D8::TTFF_COUNT2);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_TEXCOORDINDEX), D3D8::TSS_TCI_CAMERASPACENORMAL);
}

TEST(HwRendererTest, AnEnvironmentPassOfGenerationFourTurnsTheMatrixByTheCamera)
{
    Recording rig;
    PassSettings settings;
    settings.myPassType = PASS_TYPE_ENVIRONMENT;
    settings.myTextureCoordSource = 4;
    RenderInfo info;
    // Right and forward are turned together so that the camera's axes stay at right angles; up
    // keeps its default.
    info.myCamera.myRight = Vector(0.0f, 0.0f, 1.0f); // a camera looking along -x
    info.myCamera.myForward = Vector(-1.0f, 0.0f, 0.0f);
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings)), info);
    rig->RenderView();
    // C x B with C's rows (-r.x, -r.y, r.z), (u.x, u.y, -u.z), (f.x, f.y, -f.z).
    const D3D8::Matrix& matrix = rig.myTables->myTransforms[D3D8::TS_TEXTURE0];
    EXPECT_FLOAT_EQ(matrix.myM[0][0], 0.0f);
    EXPECT_FLOAT_EQ(matrix.myM[2][0], -0.5f); // row 2 = f = (-1, 0, 0), times the bias's 0.5
    // The up row is (0, 1, 0), so its y of 1 meets only the bias's -0.5.
    EXPECT_FLOAT_EQ(matrix.myM[1][1], -0.5f);
}

TEST(HwRendererTest, TextureAnimationSetsTheFrameOfTheItemsTime)
{
    Recording rig;
    const TextureHandle first = MakeTexture(*rig);
    const TextureHandle second = MakeTexture(*rig);
    PassSettings settings;
    settings.myColourBlend = 1;
    // The material starts with the first texture, so finding the second one bound can be due only
    // to the animation.
    const MaterialHandle material = rig->MakeMaterial(settings, MaterialDesc(), first);
    ModifierDesc animation;
    animation.myFrameCount = 2;
    animation.myFrames[0] = first;
    animation.myFrames[1] = second;
    rig->myTable.AddMaterialModifier(material, animation);
    rig->myTable.SetMaterialAnimation(material, true, 0);
    RenderInfo info;
    // 750 of 1000 milliseconds is 0.75 of the cycle, and 0.75 x 2 frames = 1.5 truncates to frame
    // 1.
    info.myTime = 750; // three quarters of a one-second cycle of two frames
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), material), info);
    rig->RenderView();
    // Both textures have the same white pixels, so they are told apart by the platform object that
    // is bound.
    EXPECT_EQ(rig.myTables->myTextures[0], rig->myTable.FindTexture(second)->GetPlatformTexture());
}

} // namespace
