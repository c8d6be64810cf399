// The leader's glow, which follows the one leader and goes while the lead is shared, and the
// leader's streak trail with its speed limit, stretch and fade.
#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/LeaderEffects.h"
#include "tests/Code/Effects/EffectFixture.h"

#include <cmath>

namespace {

using namespace EffectsTests;

class LeaderTest : public EffectTest {};

LeaderRecord Leading(const Vector& position, const bool alone)
{
    LeaderRecord record;
    record.myPosition = position;
    record.myAlone = alone;
    return record;
}

TEST_F(LeaderTest, TheGlowSitsOnTheOneLeaderAndGoesWhileTheLeadIsShared)
{
    LeaderGlowEffect glow;
    const LeaderRecord first = Leading(Vector(1.0f, 2.0f, 3.0f), true);
    glow.HandleEvent(EFFECT_LEADER, &first);
    ASSERT_EQ(glow.GetGlows().GetCount(), 1);
    ExpectVector(glow.GetGlows()[0], Vector(1.0f, 2.0f, 2.875f), "on the leader");
    EXPECT_EQ(glow.GetVertexCount(), 4);
    const LeaderRecord moved = Leading(Vector(5.0f, 2.0f, 3.0f), true);
    glow.HandleEvent(EFFECT_LEADER, &moved);
    EXPECT_EQ(glow.GetGlows().GetCount(), 1);
    ExpectVector(glow.GetGlows()[0], Vector(5.0f, 2.0f, 2.875f), "moved");
    glow.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(glow.GetGlows().GetCount(), 1);
    // Drawn 6 x 6, pulled 1.5 towards the camera, in grey 102.
    const std::vector<DrawnVertex> drawn = DrawnVertices(glow);
    ExpectVector(QuadCentre(drawn, 0), Vector(5.0f, 2.0f, 1.375f), "drawn centre");
    EXPECT_NEAR(std::abs(drawn[3].myPosition.x - drawn[0].myPosition.x), 6.0f, 1e-3f);
    EXPECT_EQ(drawn[0].myColour, 0xFF666666u);
    EXPECT_EQ(drawn[3].myU, 1.0f);
    const LeaderRecord tied = Leading(Vector(5.0f, 2.0f, 3.0f), false);
    glow.HandleEvent(EFFECT_LEADER, &tied);
    EXPECT_EQ(glow.GetGlows().GetCount(), 0);
    EXPECT_EQ(glow.GetVertexCount(), 0);
    const LeaderRecord ahead = Leading(Vector(-3.0f, 0.0f, 0.0f), true);
    glow.HandleEvent(EFFECT_LEADER, &ahead);
    ExpectVector(glow.GetGlows()[0], Vector(-3.0f, 0.0f, -0.125f), "the new leader");
}

TEST_F(LeaderTest, TheTrailLeavesAStreakEachEventAtMostSixHundredthsFast)
{
    LeaderEffect trail;
    // The last position starts at the origin: the first streak's motion points from it, cut to 0.06.
    const LeaderRecord far = Leading(Vector(30.0f, 40.0f, 0.25f), true);
    trail.HandleEvent(EFFECT_LEADER, &far);
    ASSERT_EQ(trail.GetStreaks().GetCount(), 1);
    const StreakParticle first = trail.GetStreaks()[0];
    EXPECT_NEAR(first.myVelocity.x, 0.036f, 1e-4f);
    EXPECT_NEAR(first.myVelocity.y, 0.048f, 1e-4f);
    EXPECT_EQ(first.myVelocity.z, 0.0f);
    const float d1 = myReference.Next(), d2 = myReference.Next(), d3 = myReference.Next();
    ExpectVector(first.myPosition, Vector(30.0f + d1 - 0.5f, 40.0f + d2 - 0.5f, d3 - 0.5f), "jittered");
    EXPECT_EQ(first.myLife, 20);
    // A slow step is kept as it is: a tenth of the move.
    const LeaderRecord near = Leading(Vector(30.2f, 40.0f, 0.25f), true);
    trail.HandleEvent(EFFECT_LEADER, &near);
    ASSERT_EQ(trail.GetStreaks().GetCount(), 2);
    EXPECT_NEAR(trail.GetStreaks()[1].myVelocity.x, 0.02f, 1e-5f);
    trail.HandleEvent(EFFECT_FRAME, nullptr);
    ExpectVector(trail.GetStreaks()[0].myPosition, first.myPosition + first.myVelocity, "moved");
    for (int i = 0; i < 18; ++i)
        trail.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(trail.GetStreaks().GetCount(), 2);
    trail.HandleEvent(EFFECT_FRAME, nullptr);
    EXPECT_EQ(trail.GetStreaks().GetCount(), 0);
}

TEST_F(LeaderTest, AStreakStretchesOverItsFirstFifthAndFadesAsItGoes)
{
    struct Case {
        int32_t myLife;
        float myScale;
        int32_t myBrightness;
    };
    // f = life / 20; s = 15 - max(f - 0.8, 0) x 70; b = (1 - f) x 5 above 0.8, else
    // 1 - (1 - 1.25 f)^3.
    const Case cases[] = { { 20, 1.0f, 0 }, { 18, 8.0f, 127 }, { 16, 15.0f, 254 }, { 10, 15.0f, 240 }, { 1, 15.0f, 44 } };
    for (const Case& c : cases) {
        EXPECT_NEAR(LeaderEffect::StreakScale(c.myLife), c.myScale, 1e-4f) << c.myLife;
        EXPECT_EQ(LeaderEffect::Brightness(c.myLife), c.myBrightness) << c.myLife;
    }
}

TEST_F(LeaderTest, AStandingLeadersStreaksKeepTheFallbackWidth)
{
    LeaderEffect trail;
    const LeaderRecord still = Leading(Vector(0.0f, 0.0f, 0.25f), true);
    trail.HandleEvent(EFFECT_LEADER, &still);
    ASSERT_EQ(trail.GetStreaks()[0].myVelocity, Vector::ZERO);
    const std::vector<DrawnVertex> drawn = DrawnVertices(trail);
    ASSERT_EQ(drawn.size(), 4u);
    // W = (0, 0.45, 0), and N = W x H lies across both.
    const Vector w = (drawn[0].myPosition - drawn[1].myPosition) * 0.5f;
    EXPECT_NEAR(w.y, 0.45f, 1e-4f);
    EXPECT_NEAR(w.x, 0.0f, 1e-4f);
}

} // namespace
