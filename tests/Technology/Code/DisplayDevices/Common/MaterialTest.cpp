// Device materials: what a description gives, passes and their stages, second-stage passes
// on each device, the blended query and texture animation.
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Technology/Code/DisplayDevices/Common/TextureAnimation.h"

namespace {

using namespace Vandrel;

// A default PassRules keeps a second-stage pass as a pass of its own, as the software device
// needs. The first flag set on the next two lets such a pass join the pass before it, and the
// second turns the doubled modulation of an alpha-tested joined stage into plain modulation.
const PassRules SOFTWARE;
const PassRules HARDWARE{true, false};
const PassRules SMALL_HARDWARE{true, true};

TEST(MaterialTest, ADescriptionGivesColoursSortAndProjection)
{
    MaterialDesc desc;
    desc.myUseVertexColours = true;
    desc.myAmbient = Colour(0.1f, 0.2f, 0.3f, 0.4f);
    desc.mySharpness = 7.0f;
    desc.myDrawInOrder = 5;
    desc.myDepthOffset = 2.5f;
    desc.myOrthographic.myEnabled = true;
    desc.myOrthographic.myWidth = 3.0f;
    desc.myFogEnabled = 1;
    desc.myFogFactor = 0.5f;
    desc.myBillboard.myAxisLocked = true;
    // The material copies its colours, sorting, projection, fog and billboard settings from the
    // description, but gets no passes from it. Those come later through AddPass, so the pass list
    // is empty here.
    const DeviceMaterial material(desc);
    EXPECT_TRUE(material.myColours.myColourVertex);
    EXPECT_EQ(material.myColours.myAmbient, Colour(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(material.myColours.myPower, 7.0f);
    EXPECT_TRUE(material.IsSubmissionOrdered()); // 5 counts as set
    EXPECT_EQ(material.GetSortBias(), 2.5f);
    EXPECT_EQ(material.myOrthographic.myWidth, 3.0f);
    EXPECT_EQ(material.myFog.myNoFog, 1);
    EXPECT_EQ(material.myFog.myFogScale, 0.5f);
    EXPECT_TRUE(material.myBillboard.myAxisLocked);
    EXPECT_TRUE(material.myPasses.empty());
    EXPECT_EQ(material.GetSortKey(), 0);

    // A material made without a description has the device's own defaults.
    const DeviceMaterial plain;
    EXPECT_EQ(plain.myColours.myDiffuse, Colour(0.2f, 0.9f, 0.2f, 0.2f));
    EXPECT_TRUE(plain.myColours.mySpecularEnable);
    EXPECT_FALSE(plain.IsBlended());
}

TEST(MaterialTest, APassTakesItsSettingsAndOneActiveStage)
{
    // One flat DevicePass is spread over the raster, depth, stencil, blend and stage groups of a
    // PassRecord. The fields set here are looked up in their groups below.
    DevicePass pass;
    pass.myTexture = TextureHandle(9);
    pass.myTextureCoordIndex = 1;
    pass.myFillMode = 1;
    pass.myCullMode = 0;
    pass.myDepthWrite = false;
    pass.myZBias = 1.0f;
    pass.myStencilEnabled = 1;
    pass.myStencilPass = 2;
    pass.myMipmapFilter = 2;
    pass.myTextureAddressingU = 2;
    pass.myWrapCoordinates = true;
    pass.myTextureMatrix.m[3][0] = 0.5f;
    DeviceMaterial material;
    material.AddPass(pass, HARDWARE);
    ASSERT_EQ(material.myPasses.size(), 1u);
    // This reference points into myPasses, so adding a pass could leave it dangling. Its last use
    // comes before the SetPass calls further down, which read the record afresh.
    const PassRecord& record = material.myPasses[0];
    EXPECT_EQ(record.myRaster.myFill, 1);
    EXPECT_EQ(record.myRaster.myCull, 0);
    EXPECT_EQ(record.myRaster.myNormaliseNormals, 0);
    EXPECT_EQ(record.myDepth.myWrite, 0);
    EXPECT_EQ(record.myDepth.myBias, 1.0f);
    EXPECT_EQ(record.myStencil.myEnabled, 1);
    EXPECT_EQ(record.myStencil.myPass, 2);
    EXPECT_EQ(record.myBlend.myBlending, 0); // ONE, ZERO, no alpha test
    // The list holds the textured stage and then an inactive one that closes it, so one texture
    // gives two entries and a joined second texture gives three.
    ASSERT_EQ(record.myStages.size(), 2u);
    const StageRecord& stage = record.myStages[0];
    EXPECT_EQ(stage.myTexture, TextureHandle(9));
    EXPECT_EQ(stage.myCoordIndex, 1);
    EXPECT_EQ(stage.myColourOp, 3); // texture mode 2 modulates
    EXPECT_EQ(stage.myAlphaOp, 3);
    EXPECT_EQ(stage.myColourArg1, 2);
    EXPECT_EQ(stage.myColourArg2, 0);
    EXPECT_EQ(stage.myMipFilter, 2);
    EXPECT_EQ(stage.myAddressU, 2);
    EXPECT_TRUE(stage.myWrap);
    EXPECT_EQ(stage.myTextureMatrix.m[3][0], 0.5f);
    // The pass's matrix is stored twice, as the stage's current matrix and as its source, and both
    // start out equal.
    EXPECT_EQ(stage.mySourceMatrix.m[3][0], 0.5f);
    EXPECT_FALSE(record.myStages[1].IsActive());
    EXPECT_FALSE(material.IsBlended());

    // Texture modes 0 and 1 select the colour and the texture; environment passes transform
    // two coordinates.
    for (const auto& [mode, op] : {std::pair{0, 2}, {1, 1}, {7, 3}}) {
        // The same pass is changed and set again, so each round replaces record 0 in place. Mode 7
        // gets operation 3, the same as mode 2 above.
        pass.myColourBlend = mode;
        pass.myPassType = PASS_TYPE_ENVIRONMENT;
        material.SetPass(0, pass, HARDWARE);
        EXPECT_EQ(material.myPasses[0].myStages[0].myColourOp, op) << mode;
        EXPECT_EQ(material.myPasses[0].myStages[0].myTransformFlags, 2) << mode;
    }
    // For an ordinary pass an index past the end is ignored: nothing is appended and the count
    // stays at 1. A second-stage pass treats its index differently, as a later test shows.
    material.SetPass(3, pass, HARDWARE); // no such pass
    EXPECT_EQ(material.myPasses.size(), 1u);
}

TEST(MaterialTest, AMaterialIsBlendedByItsFirstPass)
{
    const struct {
        // Source ONE with destination ZERO simply overwrites the target, so that pair without an
        // alpha test is the one opaque row. ZERO with ZERO counts as blended although it adds no
        // colour, and the alpha test alone is enough to make ONE with ZERO blended.
        int32_t mySource, myDestination;
        bool myAlphaTest;
        bool myBlended;
    } cases[] = {
        {BLEND_ONE, BLEND_ZERO, false, false}, {BLEND_ONE, BLEND_ONE, false, true}, {4, 5, false, true},
        {BLEND_ZERO, BLEND_ZERO, false, true}, {BLEND_ONE, BLEND_ZERO, true, true},
    };
    for (const auto& c : cases) {
        DevicePass pass;
        pass.mySrcBlend = c.mySource;
        pass.myDestBlend = c.myDestination;
        pass.myAlphaTestEnabled = c.myAlphaTest;
        DeviceMaterial material;
        material.AddPass(pass, SOFTWARE);
        EXPECT_EQ(material.IsBlended(), c.myBlended) << c.mySource << " " << c.myDestination << " " << c.myAlphaTest;
        EXPECT_EQ(material.myPasses[0].myBlend.myBlending, c.myBlended);
        // A later pass does not count.
        DeviceMaterial second;
        // A default pass is opaque. With it in front, the material stays unblended even when the
        // pass added after it is blended.
        second.AddPass(DevicePass(), SOFTWARE);
        second.AddPass(pass, SOFTWARE);
        EXPECT_FALSE(second.IsBlended());
    }
}

TEST(MaterialTest, ASecondStagePassJoinsTheLastPassOnTheHardwareDevice)
{
    // The base has to be added first, because a second-stage pass joins whichever pass is last at
    // that moment.
    DevicePass base;
    base.myTexture = TextureHandle(1);
    DevicePass detail;
    detail.myPassType = PASS_TYPE_SECOND_STAGE;
    detail.myTexture = TextureHandle(2);
    detail.myTextureCoordIndex = 1;
    detail.myTextureAddressingV = 1;
    // The alpha test makes no difference to the stage under HARDWARE, which still doubles, but
    // under SMALL_HARDWARE it selects plain modulation. One detail pass therefore covers both
    // results.
    detail.myAlphaTestEnabled = true;

    DeviceMaterial hardware;
    hardware.AddPass(base, HARDWARE);
    hardware.AddPass(detail, HARDWARE);
    ASSERT_EQ(hardware.myPasses.size(), 1u);
    const auto& stages = hardware.myPasses[0].myStages;
    // Two textured stages and the inactive closing one. The join pushes the closing stage from
    // index 1 to index 2.
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].myTexture, TextureHandle(1));
    EXPECT_EQ(stages[1].myTexture, TextureHandle(2));
    EXPECT_EQ(stages[1].myCoordIndex, 1);
    EXPECT_EQ(stages[1].myAddressV, 1);
    EXPECT_EQ(stages[1].myColourOp, 4); // doubled modulation
    EXPECT_EQ(stages[1].myAlphaOp, 2);
    EXPECT_FALSE(stages[2].IsActive());

    // Setting the joining pass again refills the same stage.
    DevicePass again = detail;
    again.myTexture = TextureHandle(5);
    // Index 7 names no pass, yet the call takes effect because a second-stage pass goes to the
    // last pass instead of the one at its index. The stage count stays at 3, so the texture is
    // replaced and not added again.
    hardware.SetPass(7, again, HARDWARE);
    ASSERT_EQ(hardware.myPasses.size(), 1u);
    EXPECT_EQ(hardware.myPasses[0].myStages.size(), 3u);
    EXPECT_EQ(hardware.myPasses[0].myStages[1].myTexture, TextureHandle(5));

    // Where textures are at most 256 wide an alpha-tested stage modulates plainly.
    DeviceMaterial small;
    small.AddPass(base, SMALL_HARDWARE);
    small.AddPass(detail, SMALL_HARDWARE);
    EXPECT_EQ(small.myPasses[0].myStages[1].myColourOp, 3);

    // The software device, and any material without a pass, make a pass of type 2.
    DeviceMaterial software;
    software.AddPass(base, SOFTWARE);
    software.AddPass(detail, SOFTWARE);
    ASSERT_EQ(software.myPasses.size(), 2u);
    EXPECT_EQ(software.myPasses[1].myType, PASS_TYPE_SECOND_STAGE);
    // Standing alone, the detail pass has its own texture stage and closing stage, just like an
    // ordinary pass.
    EXPECT_EQ(software.myPasses[1].myStages.size(), 2u);
    DeviceMaterial empty;
    // With no earlier pass to join, even the joining rules have to make a new one, and the detail
    // texture lands in stage 0 instead of stage 1.
    empty.AddPass(detail, HARDWARE);
    ASSERT_EQ(empty.myPasses.size(), 1u);
    EXPECT_EQ(empty.myPasses[0].myType, PASS_TYPE_SECOND_STAGE);
    EXPECT_EQ(empty.myPasses[0].myStages[0].myTexture, TextureHandle(2));
}

// Every frame slot is filled whatever the frame count, so frame n always has texture 100 + n and a
// count above the capacity still meets valid handles. Kind, pass and enabled flag keep their
// defaults, which the last test relies on to drive pass 0.
ModifierDesc Animation(int32_t style, float frequency, int32_t frames)
{
    ModifierDesc animation;
    animation.myStyle = style;
    animation.myFrequency = frequency;
    animation.myFrameCount = frames;
    for (int i = 0; i < MAX_ANIMATION_FRAMES; ++i)
        animation.myFrames[i] = TextureHandle(100 + i);
    return animation;
}

TEST(MaterialTest, AnimationFramesFollowTheStyle)
{
    // Four frames at 2 cycles a second: a 500 ms period.
    const struct {
        // Cyclic frames last 500 / 4 = 125 ms: 1380 ms is 380 ms into a cycle, giving frame 3.
        // One-time runs the same way but holds frame 3 from 500 ms on. Ping-pong fits four frames
        // into each 250 ms half, 62.5 ms apiece, and counts the second half back from the end: 375
        // ms is 125 ms before it, and 125 / 62.5 is frame 2. At exactly 250 ms the quotient is 4,
        // held to 3.
        int32_t myStyle;
        uint32_t myElapsed;
        int32_t myFrame;
    } cases[] = {
        {ANIMATION_CYCLIC, 0, 0},       {ANIMATION_CYCLIC, 124, 0},     {ANIMATION_CYCLIC, 125, 1},
        {ANIMATION_CYCLIC, 499, 3},     {ANIMATION_CYCLIC, 500, 0},     {ANIMATION_CYCLIC, 1380, 3},
        {ANIMATION_ONE_TIME, 125, 1},   {ANIMATION_ONE_TIME, 499, 3},   {ANIMATION_ONE_TIME, 500, 3},
        {ANIMATION_ONE_TIME, 90000, 3}, {ANIMATION_PING_PONG, 0, 0},    {ANIMATION_PING_PONG, 62, 0},
        {ANIMATION_PING_PONG, 63, 1},   {ANIMATION_PING_PONG, 250, 3},  {ANIMATION_PING_PONG, 251, 3},
        {ANIMATION_PING_PONG, 375, 2},  {ANIMATION_PING_PONG, 450, 0},  {ANIMATION_PING_PONG, 600, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimationFrame(Animation(c.myStyle, 2.0f, 4), c.myElapsed), c.myFrame)
            << c.myStyle << " at " << c.myElapsed;
}

TEST(MaterialTest, AnimationsWithoutFramesOrRateAreSafe)
{
    // A count of zero or less gives -1, which is no frame index, so a caller has to test for it
    // before indexing the frames.
    EXPECT_EQ(AnimationFrame(Animation(ANIMATION_ONE_TIME, 1.0f, 0), 500), -1);
    EXPECT_EQ(AnimationFrame(Animation(ANIMATION_PING_PONG, 1.0f, -3), 500), -1);
    // More frames than a modifier holds run through the ones it holds.
    EXPECT_EQ(AnimationFrame(Animation(ANIMATION_ONE_TIME, 1.0f, 40), 999), MAX_ANIMATION_FRAMES - 1);
    // Halfway through the cycle 40 frames would give 20. The answer 16 shows that the count is cut
    // to the capacity before the time is scaled, not afterwards.
    EXPECT_EQ(AnimationFrame(Animation(ANIMATION_CYCLIC, 1.0f, 40), 500), 16);
    // None of these rates gives a usable period, so the animation rests on its first frame. NaN
    // needs care because every ordered comparison with it is false, so a check for rates of zero
    // or less does not catch it.
    for (const float rate : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(AnimationFrame(Animation(ANIMATION_CYCLIC, rate, 4), 1234), 0) << rate;
}

TEST(MaterialTest, EnabledAnimationsSetTheirPassesTexture)
{
    DeviceMaterial material;
    material.AddPass(DevicePass(), SOFTWARE);
    ModifierDesc animation = Animation(ANIMATION_CYCLIC, 1.0f, 4);
    material.AddModifier(animation);
    ModifierDesc other = animation;
    other.myKind = 3;
    material.AddModifier(other); // not a texture animation: not kept
    ModifierDesc stray = animation;
    stray.myPass = 5; // no such pass: ignored
    material.AddModifier(stray);
    // The first animation and the stray one are kept. A modifier's kind is checked when it is
    // added, but its pass number only matters when the animation is applied.
    EXPECT_EQ(material.myModifiers.size(), 2u);

    material.ApplyTextureAnimation(600);
    EXPECT_FALSE(material.myPasses[0].myStages[0].myTexture); // animation off
    material.myAnimationEnabled = true;
    material.myAnimationStart = 100;
    material.ApplyTextureAnimation(600); // 500 ms into a one-second cycle: frame 2
    EXPECT_EQ(material.myPasses[0].myStages[0].myTexture, TextureHandle(102));
    // Before the start the elapsed time wraps: 4294967246 ms, 246 ms into a cycle, frame 0.
    material.ApplyTextureAnimation(50);
    EXPECT_EQ(material.myPasses[0].myStages[0].myTexture, TextureHandle(100));

    material.myModifiers[0].myEnabled = false;
    // The elapsed time is 250 ms, which would select frame 1 and texture 101. The texture staying
    // at 100 shows that a disabled modifier writes nothing.
    material.ApplyTextureAnimation(350);
    EXPECT_EQ(material.myPasses[0].myStages[0].myTexture, TextureHandle(100));
    material.SetPassTexture(TextureHandle(7), 0);
    // The material has only pass 0, so this call is ignored and the texture set just before it
    // stays.
    material.SetPassTexture(TextureHandle(8), 1);
    EXPECT_EQ(material.myPasses[0].myStages[0].myTexture, TextureHandle(7));
}

} // namespace
