// The flower sparkles: the emitters' shared rhythm and their lives, the exact-place wilt, and the
// sparkles' spring towards their birth point and their fade.
#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/FlowerEffect.h"
#include "tests/Code/Effects/EffectFixture.h"

#include <cmath>

namespace {

using namespace EffectsTests;

class FlowerTest : public EffectTest {};

TEST_F(FlowerTest, EmittersShareOneRhythmOfEveryFourthFrame)
{
    FlowerAddedEffect sparkles;
    const FlowerEventRecord a { Vector(1.0f, 1.0f, 1.0f) };
    const FlowerEventRecord b { Vector(9.0f, 1.0f, 1.0f) };
    sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &a);
    EXPECT_EQ(sparkles.GetEmitters().GetCount(), 1);
    EXPECT_EQ(sparkles.GetVertexCount(), 0);
    std::vector<int32_t> counts;
    for (int frame = 1; frame <= 9; ++frame) {
        if (frame == 2)
            sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &b);
        sparkles.HandleEvent(EFFECT_FRAME, nullptr);
        counts.push_back(sparkles.GetParticles().GetCount());
    }
    // The first emitter at once; the second joins on frames 5 and 9.
    EXPECT_EQ(counts, (std::vector<int32_t> { 1, 1, 1, 1, 3, 3, 3, 3, 5 }));
    EXPECT_EQ(sparkles.GetVertexCount(), 20);
}

TEST_F(FlowerTest, AnEmitterLivesFiftyFramesAndSendsThirteenSparkles)
{
    FlowerAddedEffect sparkles;
    const FlowerEventRecord flower { Vector(0.0f, 0.0f, 5.0f) };
    sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &flower);
    int32_t born = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        const int32_t before = sparkles.GetParticles().GetCount();
        sparkles.HandleEvent(EFFECT_FRAME, nullptr);
        born += sparkles.GetParticles().GetCount() - before;
        EXPECT_EQ(sparkles.GetEmitters().GetCount(), frame < 50 ? 1 : 0) << frame;
    }
    // Frames 1, 5, ..., 49: the emitter's frames reach 0 on the 50th pass.
    EXPECT_EQ(born, 13);
}

TEST_F(FlowerTest, ASparkleIsBornBelowTheEmitterAndSwingsAboutItsBirthPointAsItRises)
{
    FlowerAddedEffect sparkles;
    const FlowerEventRecord flower { Vector(2.0f, 3.0f, 5.0f) };
    sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &flower);
    sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    ASSERT_EQ(sparkles.GetParticles().GetCount(), 1);
    const float a = myReference.Next(), b = myReference.Next();
    const float angle = myReference.Next() * 6.2831855f;
    // An emitter of 49 frames left: (1 - (1 - 0.98)^1.5) x 0.8 below it, and 0.1 below the flower.
    const Vector birth = flower.myPosition + Vector(0.0f, 0.0f, 0.1f) +
        Vector(0.0f, 0.0f, (1.0f - std::pow(1.0f - 0.02f * 49.0f, 1.5f)) * 0.8f);
    Vector velocity((b - 0.5f) * 0.1f, (a - 0.5f) * 0.1f, 0.0f);
    // Its first step in the same frame: no pull yet at the anchor, the lift only.
    velocity.z -= 0.003f;
    const FlowerParticle& sparkle = sparkles.GetParticles()[0];
    ExpectVector(sparkle.myAnchor, birth, "anchor");
    ExpectVector(sparkle.myVelocity, velocity, "velocity");
    ExpectVector(sparkle.myPosition, birth + velocity, "position");
    const float turned = angle + 0.12566371f;
    EXPECT_FLOAT_EQ(sparkle.myAngle, turned > 6.2831855f ? turned - 6.2831855f : turned);
    EXPECT_EQ(sparkle.myLife, 99);
    // The second step pulls back by 0.005 of the distance from the anchor.
    const Vector at = sparkle.myPosition;
    sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    const Vector pulled(velocity.x - (at.x - birth.x) * 0.005f, velocity.y - (at.y - birth.y) * 0.005f, velocity.z - 0.003f);
    ExpectVector(sparkles.GetParticles()[0].myVelocity, pulled, "pulled");
}

TEST_F(FlowerTest, AWiltStopsOnlyTheEmittersAtExactlyItsPlaceAndKeepsTheSparkles)
{
    FlowerAddedEffect sparkles;
    const FlowerEventRecord flower { Vector(2.0f, 3.0f, 5.0f) };
    sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &flower);
    sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    const FlowerEventRecord offByOneBit { Vector(std::nextafter(2.0f, 3.0f), 3.0f, 5.0f) };
    sparkles.HandleEvent(EFFECT_FLOWER_WILTS, &offByOneBit);
    EXPECT_EQ(sparkles.GetEmitters().GetCount(), 1);
    sparkles.HandleEvent(EFFECT_FLOWER_WILTS, &flower);
    EXPECT_EQ(sparkles.GetEmitters().GetCount(), 0);
    EXPECT_EQ(sparkles.GetParticles().GetCount(), 1);
    EXPECT_EQ(sparkles.GetVertexCount(), 4);
}

TEST_F(FlowerTest, ASparkleFadesFromGrey190ToOne)
{
    FlowerAddedEffect sparkles;
    const FlowerEventRecord flower { Vector() };
    sparkles.HandleEvent(EFFECT_FLOWER_SHOWN, &flower);
    sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    sparkles.HandleEvent(EFFECT_FLOWER_WILTS, &flower);
    // Life 99 after its first step: trunc(190 x 99 / 100) = 188.
    EXPECT_EQ(DrawnVertices(sparkles)[0].myColour, 0xFFBCBCBCu);
    for (int i = 0; i < 98; ++i)
        sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    ASSERT_EQ(sparkles.GetParticles()[0].myLife, 1);
    EXPECT_EQ(DrawnVertices(sparkles)[0].myColour, 0xFF010101u);
    sparkles.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(sparkles.GetParticles().GetCount(), 0);
}

} // namespace
