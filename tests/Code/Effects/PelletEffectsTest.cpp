// The pellet effects by their numbers: the sparks of a placed pellet, the multiplier's helix per
// player slot, and the wave rings that follow, hold and fade.
#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/PelletEffects.h"
#include "tests/Code/Effects/EffectFixture.h"

#include <cmath>

namespace {

using namespace EffectsTests;

// Feeds hand-made event records to the three pellet effects and compares their stored particles,
// rings and drawn vertices with numbers worked out in the tests. The fixture's myReference repeats
// the random sequence, so its draws must be taken in the same order and number as the effect takes
// them. Lifetimes are measured by counting frame events up to the last one that keeps a particle
// and the one after it. Each test builds its own effect, so no trail or ring carries over.
class PelletTest : public EffectTest {};

TEST_F(PelletTest, APlacedPelletThrowsThreeSparksThatFadeOverFiftyFrames)
{
    PillAddedEffect sparks;
    const PillPlacedRecord placed { Vector(4.0f, 5.0f, 6.0f) };
    sparks.HandleEvent(EFFECT_PILL_PLACED, &placed);
    ASSERT_EQ(sparks.GetSparks().GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        // The draws fill the velocity backwards: b1 goes to z, b2 to y and b3 to x. Since b1 is
        // scaled by -0.025, a spark never starts with a positive z speed.
        const float b1 = myReference.Next(), b2 = myReference.Next(), b3 = myReference.Next();
        const SparkParticle& spark = sparks.GetSparks()[k];
        ExpectVector(spark.myPosition, placed.myPosition, "position");
        ExpectVector(spark.myVelocity, Vector((b3 - 0.5f) * 0.05f, (b2 - 0.5f) * 0.05f, b1 * -0.025f), "velocity");
        // This is the spark's fourth draw, taken inside the check itself; without it the next
        // spark's numbers would be out of step.
        EXPECT_FLOAT_EQ(spark.myAngle, myReference.Next() * 6.2831855f);
        EXPECT_EQ(spark.myLife, 50);
    }
    EXPECT_EQ(DrawnVertices(sparks)[0].myColour, 0xFFFEFEFEu);
    // A copy, because the frame event changes the stored spark in place.
    const SparkParticle born = sparks.GetSparks()[0];
    sparks.HandleEvent(EFFECT_FRAME, nullptr);
    const SparkParticle& moved = sparks.GetSparks()[0];
    // The speed changes first and the position then moves by the new speed, so the order of the
    // two steps shows in the result.
    const Vector velocity = born.myVelocity + Vector(0.0f, 0.0f, 0.0001f);
    ExpectVector(moved.myVelocity, velocity, "velocity after a frame");
    ExpectVector(moved.myPosition, born.myPosition + velocity, "position after a frame");
    // A frame turns the spark by a fortieth of pi, 80 frames to a full turn, and an angle past two
    // pi is wrapped back once.
    const float turned = born.myAngle + 0.078539819f;
    EXPECT_FLOAT_EQ(moved.myAngle, turned > 6.2831855f ? turned - 6.2831855f : turned);
    // trunc(254 x 49 / 50) = 248.
    EXPECT_EQ(DrawnVertices(sparks)[0].myColour, 0xFFF8F8F8u);
    // With the frame above this makes 49, which brings the life from 50 to 1; the fiftieth frame
    // removes all three sparks together.
    for (int i = 0; i < 48; ++i)
        sparks.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(sparks.GetSparks().GetCount(), 3);
    sparks.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(sparks.GetSparks().GetCount(), 0);
    EXPECT_EQ(sparks.GetVertexCount(), 0);
}

TEST_F(PelletTest, TheFirstMultiplierEventOfASlotGrowsTheTrailsAndEmitsTwoOppositeSparks)
{
    PillMultiplierEffect helix;
    // The direction has length 2, so the offsets below only fit if it is normalised. Slot 3 needs
    // four trails, 0 to 3, although only one player has sent an event.
    const MultiplierRecord player { Vector(2.0f, 3.0f, 4.0f), Vector(2.0f, 0.0f, 0.0f), 3 };
    helix.HandleEvent(EFFECT_MULTIPLIER, &player);
    ASSERT_EQ(helix.GetTrails().size(), 4u);
    ASSERT_EQ(helix.GetSparks().GetCount(), 2);
    // Phase 0: the side term is 0 and the up term d x side = (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
    const Vector centre = player.myPosition - Vector(0.0f, 0.0f, 0.25f);
    const Vector up(0.0f, 0.0f, -1.25f);
    // Each spark's velocity draws run z, y, x. The lone draw between the two sets is not compared,
    // but has to be taken to keep the second spark in step.
    const float e1 = myReference.Next(), e2 = myReference.Next(), e3 = myReference.Next();
    myReference.Next();
    const float e4 = myReference.Next(), e5 = myReference.Next(), e6 = myReference.Next();
    // The direction is made unit length with the table square root.
    ExpectClose(helix.GetSparks()[0].myPosition, centre + up, 1e-3f, "first");
    ExpectClose(helix.GetSparks()[1].myPosition, centre - up, 1e-3f, "second");
    ExpectVector(helix.GetSparks()[0].myVelocity, Vector((e3 - 0.5f) * 0.1f, (e2 - 0.5f) * 0.1f, (e1 - 0.5f) * 0.1f), "first");
    ExpectVector(helix.GetSparks()[1].myVelocity, Vector((e6 - 0.5f) * 0.1f, (e5 - 0.5f) * 0.1f, (e4 - 0.5f) * 0.1f), "second");
    // Full life: b = 1, a blue of (127, 127, 252).
    EXPECT_EQ(DrawnVertices(helix)[0].myColour, 0xFF7F7FFCu);
    // Every event 8 of the slot emits; every other event turns every trail's phase.
    helix.HandleEvent(EFFECT_MULTIPLIER, &player);
    EXPECT_EQ(helix.GetSparks().GetCount(), 4);
    helix.HandleEvent(EFFECT_FRAME, nullptr);
    // One frame adds a tenth of pi, also to the trails of slots 0 to 2, which have had no event.
    // The two multiplier events added nothing.
    for (const MultiplierTrail& trail : helix.GetTrails())
        EXPECT_FLOAT_EQ(trail.myPhase, 0.31415927f);
    // Fourteen frames in all keep the sparks and the fifteenth removes them. Both pairs go
    // together, so the second multiplier event did not age the first pair.
    for (int i = 0; i < 13; ++i)
        helix.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(helix.GetSparks().GetCount(), 4);
    helix.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(helix.GetSparks().GetCount(), 0);
}

TEST_F(PelletTest, ATravelAlongZPutsBothSparksAtTheCentreAndAForeignSlotIsRefused)
{
    PillMultiplierEffect helix;
    // A direction along z has no sideways part to build the helix from, so both offsets are zero
    // and only the 0.25 shift in z remains: 1 - 0.25 = 0.75.
    const MultiplierRecord upright { Vector(1.0f, 1.0f, 1.0f), Vector(0.0f, 0.0f, 1.0f), 0 };
    helix.HandleEvent(EFFECT_MULTIPLIER, &upright);
    ASSERT_EQ(helix.GetSparks().GetCount(), 2);
    for (int32_t k = 0; k < 2; ++k)
        ExpectVector(helix.GetSparks()[k].myPosition, Vector(1.0f, 1.0f, 0.75f), "centre");
    // These are the nearest slots outside the valid range of 0 to MAX_SLOTS - 1. A refused event
    // must neither grow the trails nor emit a spark.
    for (const int32_t slot : { -1, PillMultiplierEffect::MAX_SLOTS }) {
        const MultiplierRecord stray { Vector(), Vector(1.0f, 0.0f, 0.0f), slot };
        helix.HandleEvent(EFFECT_MULTIPLIER, &stray);
    }
    EXPECT_EQ(helix.GetTrails().size(), 1u);
    EXPECT_EQ(helix.GetSparks().GetCount(), 2);
}

// A life of 20 means the ring is held; anything lower means its fade has begun.
int32_t Life(const PillWaveEffect& waves, const int32_t ring) { return waves.GetRings()[ring].myLife; }

TEST_F(PelletTest, ARingFollowsItsWaveWithinAHundredthAndANewerWaveFadesTheOlder)
{
    PillWaveEffect waves;
    const WaveRingRecord first { Vector(1.0f, 2.0f, 3.0f), 4.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &first);
    ASSERT_EQ(waves.GetRings().GetCount(), 1);
    // A ring has 31 pairs of vertices, the last closing the circle, and 30 segments of two
    // triangles: 31 x 2 = 62 and 30 x 6 = 180.
    EXPECT_EQ(waves.GetVertexCount(), 62);
    EXPECT_EQ(waves.GetIndexCount(), 180);
    // Off by 0.005 in x and in z, about 0.007 in all, this still counts as the same wave, so the
    // ring takes the new radius instead of a second ring appearing.
    const WaveRingRecord near { Vector(1.005f, 2.0f, 3.005f), 6.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &near);
    ASSERT_EQ(waves.GetRings().GetCount(), 1);
    EXPECT_EQ(waves.GetRings()[0].myRadius, 6.0f);
    EXPECT_EQ(Life(waves, 0), 20);
    // At 0.02 from the first centre this is a new wave. Its ring is added behind the old one,
    // which loses its first step of life.
    const WaveRingRecord apart { Vector(1.02f, 2.0f, 3.0f), 1.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &apart);
    ASSERT_EQ(waves.GetRings().GetCount(), 2);
    EXPECT_EQ(Life(waves, 0), 19);
    EXPECT_EQ(Life(waves, 1), 20);
    EXPECT_EQ(waves.GetVertexCount(), 124);
    // Done on a ring that already fades changes nothing; on a held one it starts the fade.
    const WaveRingRecord firstDone { first.myCentre, 7.0f, true };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &firstDone);
    EXPECT_EQ(Life(waves, 0), 19);
    EXPECT_EQ(Life(waves, 1), 20);
    const WaveRingRecord apartDone { apart.myCentre, 2.0f, true };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &apartDone);
    EXPECT_EQ(Life(waves, 1), 19);
}

TEST_F(PelletTest, TheRoundsEndFadesAHeldRingOverNineteenStepsAndPelletsAgeItToo)
{
    PillWaveEffect waves;
    waves.HandleEvent(EFFECT_ROUND_OVER, nullptr);
    EXPECT_EQ(waves.GetRings().GetCount(), 0);
    const WaveRingRecord wave { Vector(), 3.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &wave);
    // Frames do not age a held ring; only a started fade counts down.
    for (int i = 0; i < 5; ++i)
        waves.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(Life(waves, 0), 20);
    waves.HandleEvent(EFFECT_ROUND_OVER, nullptr);
    EXPECT_EQ(Life(waves, 0), 19);
    // Five pellets placed and one frame: six steps.
    for (int i = 0; i < 5; ++i)
        waves.HandleEvent(EFFECT_PILL_PLACED, nullptr);
    waves.HandleEvent(EFFECT_FRAME, nullptr);
    // 19 - 6 = 13. Twelve more frames leave 1 and the next removes the ring, 19 steps after the
    // round's end.
    EXPECT_EQ(Life(waves, 0), 13);
    for (int i = 0; i < 12; ++i)
        waves.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(Life(waves, 0), 1);
    waves.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(waves.GetRings().GetCount(), 0);
    EXPECT_EQ(waves.GetVertexCount(), 0);
    EXPECT_EQ(waves.GetIndexCount(), 0);
}

TEST_F(PelletTest, ARingIsAFlatBandRepeatingItsTextureFiveTimesRound)
{
    PillWaveEffect waves;
    const WaveRingRecord wave { Vector(1.0f, 2.0f, 3.0f), 10.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &wave);
    // Sending the same wave again must not add a ring, or the vertex count below would be 186.
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &wave);
    const WaveRingRecord second { Vector(-5.0f, 0.0f, 3.0f), 2.0f, false };
    waves.HandleEvent(EFFECT_WAVE_PROGRESS, &second);
    const std::vector<DrawnVertex> drawn = DrawnVertices(waves);
    ASSERT_EQ(drawn.size(), 124u);
    // j = 0: a = 0, so outer (cx, cy + 12, cz) and inner (cx, cy + 2.5, cz); the first ring fades (19 of 20).
    ExpectVector(drawn[0].myPosition, Vector(1.0f, 14.0f, 3.0f), "outer");
    ExpectVector(drawn[1].myPosition, Vector(1.0f, 4.5f, 3.0f), "inner");
    const float f = 19.0f / 20.0f;
    // The fade scales each colour channel before it is cut to a whole number: 242, 169 and 48 at
    // 19 of 20.
    EXPECT_EQ(drawn[0].myColour, 0xFF000000u | uint32_t(255.0f * f) << 16 | uint32_t(255.0f * 0.7f * f) << 8 | uint32_t(255.0f * 0.2f * f));
    EXPECT_EQ(drawn[62].myColour, 0xFFFFB233u);
    EXPECT_EQ(drawn[1].myV, 1.0f);
    // j = 15: half way round, u = 2.5, at (cx + sin(pi) r 1.2, cy + cos(pi) r 1.2).
    EXPECT_FLOAT_EQ(drawn[30].myU, 2.5f);
    EXPECT_NEAR(drawn[30].myPosition.y, 2.0f - 12.0f, 1e-4f);
    // The last pair lies where the first does but needs its own vertices, as its u is 5 and not 0.
    EXPECT_FLOAT_EQ(drawn[60].myU, 5.0f);
    for (const DrawnVertex& vertex : drawn)
        EXPECT_EQ(vertex.myPosition.z, 3.0f);
    std::vector<uint16_t> indices(360);
    waves.OnDrawIndices(indices.data(), 360, 0);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12), (std::vector<uint16_t> { 0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5 }));
    EXPECT_EQ(indices[174], 58);
    EXPECT_EQ(indices[179], 61);
    // The second ring's indices start 62 higher, past the first ring's vertices, so no triangle
    // joins the two rings.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 180, indices.begin() + 186), (std::vector<uint16_t> { 62, 63, 64, 64, 63, 65 }));
}

} // namespace
