// The hat's smoke: a puff's size and life from its strength, each particle's birth and drift, and
// the brightness that rises, holds and fades against the particle's own life.
#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/HatSmokeEffect.h"
#include "tests/Code/Effects/EffectFixture.h"

#include <cmath>
#include <limits>

namespace {

using namespace EffectsTests;

class HatSmokeTest : public EffectTest {};

TEST_F(HatSmokeTest, APuffsStrengthGivesItsParticlesAndTheirLife)
{
    struct Case {
        float myStrength;
        int32_t myParticles;
        int32_t myLife;
    };
    // A puff has trunc(20 x strength) particles of life 100 x strength: 0.5 gives 10 and 50, while
    // 0.04 gives 0.8 and so none. Zero, negative and NaN strengths make nothing, and a huge one
    // stops at 200 particles of life 1000.
    const Case cases[] = { { 0.5f, 10, 50 }, { 1.0f, 20, 100 }, { 0.04f, 0, 0 }, { 0.0f, 0, 0 }, { -1.0f, 0, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0, 0 }, { 1e9f, 200, 1000 } };
    for (const Case& c : cases) {
        // A new effect for each case, since puffs add up within one effect.
        ZanwickHatEffect smoke;
        const HatRecord hat { Vector(1.0f, 2.0f, 3.0f), c.myStrength };
        smoke.HandleEvent(EFFECT_HAT, &hat);
        ASSERT_EQ(smoke.GetParticles().GetCount(), c.myParticles) << c.myStrength;
        for (int32_t i = 0; i < c.myParticles; ++i) {
            EXPECT_EQ(smoke.GetParticles()[i].myLife, c.myLife);
            EXPECT_EQ(smoke.GetParticles()[i].myInitialLife, c.myLife);
        }
    }
}

TEST_F(HatSmokeTest, AMoveLeavesASmallPuffBehindAndABigOneWhereTheHatLands)
{
    ZanwickHatEffect smoke;
    const HatRecord before { Vector(0.0f, 0.0f, 0.0f), 0.5f };
    const HatRecord after { Vector(10.0f, 0.0f, 0.0f), 1.0f };
    smoke.HandleEvent(EFFECT_HAT, &before);
    smoke.HandleEvent(EFFECT_HAT, &after);
    ASSERT_EQ(smoke.GetParticles().GetCount(), 30);
    // Both puffs, 10 and 20 particles, fit in the first growth step of 50 records; at four
    // vertices each they make 120.
    EXPECT_EQ(smoke.GetParticles().GetCapacity(), 50u);
    EXPECT_EQ(smoke.GetVertexCount(), 120);
    int32_t shortLived = 0;
    for (int32_t i = 0; i < 30; ++i)
        shortLived += smoke.GetParticles()[i].myLife == 50 ? 1 : 0;
    EXPECT_EQ(shortLived, 10);
    // After 49 frames the small puff's particles have life 1 and are still held. The 50th frame
    // removes those ten and leaves the big puff's twenty, then at life 50.
    for (int i = 0; i < 49; ++i)
        smoke.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(smoke.GetParticles().GetCount(), 30);
    smoke.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(smoke.GetParticles().GetCount(), 20);
}

TEST_F(HatSmokeTest, AParticleIsBornAboutTheHatAndDriftsSpinningWithoutGravity)
{
    ZanwickHatEffect smoke;
    // Strength 0.05 gives exactly one particle, with life 5, so the random draws below belong to
    // it alone.
    const HatRecord hat { Vector(4.0f, 5.0f, 6.0f), 0.05f };
    smoke.HandleEvent(EFFECT_HAT, &hat);
    ASSERT_EQ(smoke.GetParticles().GetCount(), 1);
    // The order of the draws is part of what is tested: velocity z, y, x, then position z, y, x,
    // then the angle, the spin's size and its sign. They are taken into named values first because
    // the order in which function arguments are evaluated is not fixed.
    const float f = myReference.Next(), g = myReference.Next(), h = myReference.Next();
    const float e1 = myReference.Next(), e2 = myReference.Next(), e3 = myReference.Next();
    const float angle = myReference.Next() * 6.2831855f;
    // The size runs from half of 0.015707964 for a draw of 0 to the whole for a draw of 1, so a
    // particle never stands without spin.
    float spin = (myReference.Next() * 0.5f + 0.5f) * 0.015707964f;
    if (myReference.Next() > 0.5f)
        spin = -spin;
    // A copy, because the frame event below changes the record in place and the birth values are
    // still needed for comparison.
    const SmokeParticle born = smoke.GetParticles()[0];
    ExpectVector(born.myPosition, hat.myPosition + Vector((e3 - 0.5f) * 3.0f, (e2 - 0.5f) * 3.0f, (e1 - 0.5f) * 3.0f), "position");
    ExpectVector(born.myVelocity, Vector((h - 0.5f) * 0.025f, (g - 0.5f) * 0.025f, (f - 0.5f) * 0.025f), "velocity");
    EXPECT_FLOAT_EQ(born.myAngle, angle);
    EXPECT_FLOAT_EQ(born.mySpin, spin);
    EXPECT_EQ(born.myLife, 5);
    smoke.HandleEvent(EFFECT_FRAME, nullptr);
    ExpectVector(smoke.GetParticles()[0].myPosition, born.myPosition + born.myVelocity, "drifted");
    // The spin may have either sign, so the angle is wrapped at both ends of the turn: 6.28 +
    // 0.0157 passes 6.2832 and comes back as about 0.0125.
    float turned = born.myAngle + born.mySpin;
    if (turned > 6.2831855f)
        turned -= 6.2831855f;
    if (turned < 0.0f)
        turned += 6.2831855f;
    EXPECT_FLOAT_EQ(smoke.GetParticles()[0].myAngle, turned);
    // Drawn whole, pulled 1.5 towards the camera.
    const std::vector<DrawnVertex> drawn = DrawnVertices(smoke);
    ExpectVector(QuadCentre(drawn, 0), smoke.GetParticles()[0].myPosition - Vector(0.0f, 0.0f, 1.5f), "drawn centre");
}

TEST_F(HatSmokeTest, TheBrightnessRisesOverTheFirstTwentiethHoldsAt70AndFadesOverTheLastFifth)
{
    // The ratio to the particle's own first life decides, not the frames left: 10 of 100 and 5 of
    // 50 both give 35. For 63 of 64, (1 - t) x 20 is 0.3125, and 70 times that is 21.875, cut to
    // 21. A newborn particle has t = 1 and is black.
    struct Case {
        int32_t myLife;
        int32_t myInitialLife;
        int32_t myBrightness;
    };
    // t = life / initial: (1 - t) x 20 above 0.95, 1 from 0.2, 5 t below; c = trunc(70 b).
    const Case cases[] = { { 100, 100, 0 }, { 63, 64, 21 }, { 95, 100, 70 }, { 20, 100, 70 }, { 10, 100, 35 },
        { 5, 50, 35 }, { 49, 50, 27 }, { 1, 100, 3 } };
    for (const Case& c : cases)
        EXPECT_EQ(ZanwickHatEffect::Brightness(c.myLife, c.myInitialLife), c.myBrightness) << c.myLife << "/" << c.myInitialLife;
}

} // namespace
