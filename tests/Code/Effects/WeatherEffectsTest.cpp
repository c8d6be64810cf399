// Rain and snow by their numbers: where a drop or flake is born, how it falls under gravity and the
// wind, when it dies, and how many random draws each event takes.
#include "Code/Effects/EffectWind.h"
#include "Code/Effects/WeatherEffects.h"
#include "tests/Code/Effects/ReferenceRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using EffectsTests::ReferenceRandom;

// Sends frame events to the rain and snow effects and works out each drop or flake again from a
// reference generator, taking the draws in the effects' own order. The effects' generator and the
// wind are shared state, so they are reset around each test and the wind is set before the event
// that should feel it. Where a test ends by comparing EffectDraw with the reference, it proves
// that the event took exactly the expected number of draws. Height grows downwards: births are at
// z = -50 and gravity adds to z.
constexpr float TWO_PI = 6.2831855f;

void ExpectVector(const Vector& got, const Vector& expected, const char* what)
{
    EXPECT_FLOAT_EQ(got.x, expected.x) << what;
    EXPECT_FLOAT_EQ(got.y, expected.y) << what;
    EXPECT_FLOAT_EQ(got.z, expected.z) << what;
}

// The first seed from 2 on whose first draw is at least odds.
int32_t SeedDrawingAtLeast(const float odds)
{
    // Each seed gets a fresh generator, of which only the first draw counts. Odds above 1 would
    // never be met and the search would not end.
    for (int32_t seed = 2;; ++seed)
        if (ReferenceRandom(seed).Next() >= odds)
            return seed;
}

class WeatherTest : public ::testing::Test {
protected:
    WeatherTest() { ResetEffectState(); }
    ~WeatherTest() override
    {
        // The manager outlives the test, so effects made through the factories have to be removed
        // here.
        GetEffectManager().Clear();
        ResetEffectState();
    }
    // Starts from the default seed 1 and matches the effects only as long as both have taken the
    // same number of draws.
    ReferenceRandom myReference;
};

TEST_F(WeatherTest, ADropIsBornHighOverTheSquareAndTakesItsFirstStepAtOnce)
{
    const Vector wind(0.4f, -0.2f, 0.1f);
    EffectWind() = wind;
    RainEffect rain(0.0f);
    rain.HandleEvent(EFFECT_FRAME, nullptr);
    // The first draw decides whether a drop is born; the check also uses it up, so the draws below
    // start with the position.
    ASSERT_LT(myReference.Next(), 0.8f);
    const float a = myReference.Next();
    const float b = myReference.Next();
    const float g1 = myReference.Next();
    const float g2 = myReference.Next();
    const float g3 = myReference.Next();
    // The first position draw is for y and the second for x, each spreading over 25 units either
    // side of the origin.
    const Vector born((b - 0.5f) * 50.0f, (a - 0.5f) * 50.0f, -50.0f);
    // A drop starts at 1.4 to 2 downwards plus an eighth of the wind, here (0.05, -0.025, 0.0125).
    Vector velocity = Vector((g3 - 0.5f) * 0.0325f, (g2 - 0.5f) * 0.0325f, g1 * 0.6f + 1.4f) + wind * 0.125f;
    // The birth event also makes the first step: gravity, then the wind's smaller push, then the
    // move by the resulting speed.
    velocity.z += 0.0003f;
    velocity += wind * 0.005f;
    ASSERT_EQ(rain.GetDrops().GetCount(), 1);
    ExpectVector(rain.GetDrops()[0].myVelocity, velocity, "velocity");
    ExpectVector(rain.GetDrops()[0].myPosition, born + velocity, "position");
    EXPECT_EQ(rain.GetVertexCount(), 4);
    EXPECT_EQ(rain.GetIndexCount(), 6);
    EXPECT_EQ(EffectDraw(), myReference.Next());
}

TEST_F(WeatherTest, ADrawOfTheOddsOrMoreSpawnsNoDropAndTakesOneDraw)
{
    const int32_t seed = SeedDrawingAtLeast(0.8f);
    EffectRandom() = Maths::MinStandard_Random(seed);
    ReferenceRandom reference(seed);
    RainEffect rain(0.0f);
    rain.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(rain.GetDrops().GetCount(), 0);
    EXPECT_EQ(rain.GetVertexCount(), 0);
    reference.Next();
    EXPECT_EQ(EffectDraw(), reference.Next());
}

TEST_F(WeatherTest, ADropAtTheGroundStillFallsAndDiesOnlyBelowIt)
{
    // The ground at exactly the height of the first drop after its first step.
    RainEffect probe(0.0f);
    probe.HandleEvent(EFFECT_FRAME, nullptr);
    const RainDrop first = probe.GetDrops()[0];
    // Going back to the start of the random sequence makes the second effect repeat the probe's
    // drop exactly, so its height can serve as the ground.
    ResetEffectState();
    RainEffect rain(first.myPosition.z);
    rain.HandleEvent(EFFECT_FRAME, nullptr);
    ASSERT_EQ(rain.GetDrops()[0].myPosition.z, first.myPosition.z);
    // The second event's drop is born after the first, so the first stays in slot 0.
    rain.HandleEvent(EFFECT_FRAME, nullptr);
    // Whether the second event adds a drop depends on its draw, so only the first drop is certain.
    ASSERT_GE(rain.GetDrops().GetCount(), 1);
    // The ground is tested before the step and only a drop below it dies, so one exactly on it
    // falls once more.
    EXPECT_FLOAT_EQ(rain.GetDrops()[0].myPosition.z, first.myPosition.z + first.myVelocity.z + 0.0003f);
    const RainDrop stepped = rain.GetDrops()[0];
    rain.HandleEvent(EFFECT_FRAME, nullptr);
    // Now below the ground, the first drop goes in the next pass, without another step.
    for (int32_t i = 0; i < rain.GetDrops().GetCount(); ++i)
        EXPECT_NE(rain.GetDrops()[i].myVelocity.z, stepped.myVelocity.z) << i;
    EXPECT_EQ(rain.GetVertexCount(), 4 * rain.GetDrops().GetCount());
}

TEST_F(WeatherTest, AFlakeIsBornStillAndFallsStraightWithoutWind)
{
    SnowEffect snow(0.0f);
    snow.HandleEvent(EFFECT_FRAME, nullptr);
    ASSERT_LT(myReference.Next(), 0.6f);
    const float a = myReference.Next();
    const float b = myReference.Next();
    const float e = myReference.Next();
    const float f = myReference.Next();
    const float phase = myReference.Next() * TWO_PI;
    const float angle = myReference.Next() * TWO_PI;
    const float sway = myReference.Next() * 0.05f;
    ASSERT_EQ(snow.GetFlakes().GetCount(), 1);
    const SnowFlake& flake = snow.GetFlakes()[0];
    // A flake is born with no downward speed, so z holds just one step of gravity.
    const Vector velocity((f - 0.5f) * 0.0325f, (e - 0.5f) * 0.0325f, 0.0003f);
    ExpectVector(flake.myVelocity, velocity, "velocity");
    ExpectVector(flake.myPosition, Vector((b - 0.5f) * 40.0f, (a - 0.5f) * 40.0f, -50.0f) + velocity, "position");
    EXPECT_FLOAT_EQ(flake.myPhase, phase + sway);
    // A flake turns backwards by a twentieth of pi an event, and an angle below zero is brought up
    // by a full turn.
    const float turned = angle - 0.15707964f;
    EXPECT_FLOAT_EQ(flake.myAngle, turned < 0.0f ? turned + TWO_PI : turned);
    EXPECT_EQ(snow.GetVertexCount(), 4);
}

TEST_F(WeatherTest, TheWindPushesEachFlakeTurnedByItsPhase)
{
    SnowEffect snow(0.0f);
    snow.HandleEvent(EFFECT_FRAME, nullptr);
    ASSERT_EQ(snow.GetFlakes().GetCount(), 1);
    const SnowFlake before = snow.GetFlakes()[0];
    // The first event: the spawn's seven draws and the new flake's phase draw.
    for (int i = 0; i < 8; ++i)
        myReference.Next();
    const Vector wind(0.8f, 0.3f, -0.1f);
    EffectWind() = wind;
    // The second event decides on its spawn before it moves the flakes, so a birth puts six more
    // draws ahead of the old flake's phase draw.
    const bool spawns = myReference.Next() < 0.6f;
    for (int i = 0; spawns && i < 6; ++i)
        myReference.Next();
    snow.HandleEvent(EFFECT_FRAME, nullptr);
    const float phase = before.myPhase + myReference.Next() * 0.05f;
    const Vector w = wind * 0.0015f;
    // The push is turned in the x-y plane only; its z part just shrinks with the cosine. At a
    // quarter turn (0.0012, 0.00045) becomes (0.00045, -0.0012) and z gets nothing.
    const Vector velocity = before.myVelocity + Vector(0.0f, 0.0f, 0.0003f) + w * std::cos(phase) +
        Vector(w.y, -w.x, 0.0f) * std::sin(phase);
    const SnowFlake& after = snow.GetFlakes()[0];
    EXPECT_FLOAT_EQ(after.myPhase, phase);
    ExpectVector(after.myVelocity, velocity, "velocity");
    ExpectVector(after.myPosition, before.myPosition + velocity, "position");
    EXPECT_EQ(snow.GetFlakes().GetCount(), spawns ? 2 : 1);
}

TEST_F(WeatherTest, EachLiveFlakeTakesOneDrawAnEvent)
{
    SnowEffect snow(0.0f);
    ReferenceRandom reference;
    for (int event = 0; event < 200; ++event) {
        const int32_t live = snow.GetFlakes().GetCount();
        const bool spawns = reference.Next() < 0.6f;
        // A birth costs six draws after the decision, and the new flake already takes its phase
        // draw in the same event.
        const int32_t draws = (spawns ? 6 : 0) + live + (spawns ? 1 : 0);
        for (int32_t i = 0; i < draws; ++i)
            reference.Next();
        snow.HandleEvent(EFFECT_FRAME, nullptr);
        // No flake can die in this run: 200 steps of gravity add up to about 6 units, far short of
        // the 50 to the ground.
        ASSERT_EQ(snow.GetFlakes().GetCount(), live + (spawns ? 1 : 0)) << event;
    }
    EXPECT_GT(snow.GetFlakes().GetCount(), 90);
    EXPECT_EQ(EffectDraw(), reference.Next());
}

TEST_F(WeatherTest, AFlakePastTheGroundGoesAndTheRestMoveUp)
{
    // Just under the birth height: a flake dies on the event after its birth.
    SnowEffect snow(-50.0f + 0.0001f);
    for (int event = 0; event < 20; ++event) {
        snow.HandleEvent(EFFECT_FRAME, nullptr);
        ASSERT_LE(snow.GetFlakes().GetCount(), 1) << event;
        // A flake left here was born in this event and its first step of 0.0003 has already taken
        // it past the ground 0.0001 below; it goes only in the next pass.
        for (int32_t i = 0; i < snow.GetFlakes().GetCount(); ++i)
            EXPECT_GT(snow.GetFlakes()[i].myPosition.z, snow.GetGround());
    }
    EXPECT_EQ(snow.GetVertexCount(), 4 * snow.GetFlakes().GetCount());
}

TEST_F(WeatherTest, TheFactoriesTakeTheGroundFromTheFirstParameter)
{
    EffectManager& manager = GetEffectManager();
    // The second parameter differs from the first, so reading the wrong one would show as 9.
    manager.Create("Rain", { EffectParam { 1, 3.5f, "" }, EffectParam { 1, 9.0f, "" } });
    manager.Create("Snow", {});
    manager.Create("Snow", { EffectParam { 1, -2.0f, "" } });
    ASSERT_EQ(manager.GetEffectCount(), 3u);
    const auto* rain = dynamic_cast<const RainEffect*>(manager.GetEffect(0));
    const auto* snow = dynamic_cast<const SnowEffect*>(manager.GetEffect(1));
    const auto* snowAbove = dynamic_cast<const SnowEffect*>(manager.GetEffect(2));
    ASSERT_TRUE(rain && snow && snowAbove);
    EXPECT_EQ(rain->GetGround(), 3.5f);
    EXPECT_EQ(snow->GetGround(), 0.0f);
    EXPECT_EQ(snowAbove->GetGround(), -2.0f);
}

} // namespace
