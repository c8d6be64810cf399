// Fairy dust by its numbers: which position events burst, where a star is born and with what
// tint and spin, how it falls, which sheet cell it shows, and when it dies; the queen's by her
// differences.
#include "Code/Effects/DustEffects.h"
#include "tests/Code/Effects/EffectFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace EffectsTests;

// The base fixture restarts the shared random sequence before each test, so a new ReferenceRandom
// can replay an effect's draws from the first one on.
class DustTest : public EffectTest {};

// The fairy emits on its 1st, 5th and 9th burst events and the queen on her 1st, 3rd and 5th.
TEST_F(DustTest, TheFirstBurstEventEmitsThreeStarsAndThenEveryFourth)
{
    FairyDustEffect fairy;
    const Vector at(1.0f, 2.0f, 3.0f);
    std::vector<int32_t> counts;
    for (int i = 0; i < 9; ++i) {
        fairy.HandleEvent(EFFECT_FAIRY_DUST, &at);
        counts.push_back(fairy.GetParticles().GetCount());
    }
    EXPECT_EQ(counts, (std::vector<int32_t> { 3, 3, 3, 3, 6, 6, 6, 6, 9 }));
    // Nine stars at four vertices and six indices each: 9 x 4 = 36 and 9 x 6 = 54.
    EXPECT_EQ(fairy.GetVertexCount(), 36);
    EXPECT_EQ(fairy.GetIndexCount(), 54);
    FairyQueenDustEffect queen;
    counts.clear();
    for (int i = 0; i < 5; ++i) {
        queen.HandleEvent(EFFECT_QUEEN_DUST, &at);
        counts.push_back(queen.GetParticles().GetCount());
    }
    EXPECT_EQ(counts, (std::vector<int32_t> { 3, 3, 6, 6, 9 }));
    // The queen's event is not the fairy's burst: to the fairy it is a frame.
    const int32_t before = fairy.GetParticles().GetCount();
    fairy.HandleEvent(EFFECT_QUEEN_DUST, &at);
    EXPECT_EQ(fairy.GetParticles().GetCount(), before);
}

TEST_F(DustTest, AStarIsBornWithItsDrawsInOrder)
{
    struct Case {
        bool myQueen;
        float myCentreZ;
        Vector mySpread;
    };
    // The centre lies above the event's point and the spread is a full width: the queen's stars
    // land within 1.5 of her centre in x and y and within 2.5 in z, the fairy's within 1 on each
    // axis.
    for (const Case& c : { Case { false, 3.0f, Vector(2.0f, 2.0f, 2.0f) }, Case { true, 4.25f, Vector(3.0f, 3.0f, 5.0f) } }) {
        // Both cases must start at the sequence's first draw, as the new reference does.
        ResetEffectState();
        ReferenceRandom reference;
        std::unique_ptr<FairyDustEffect> dust = c.myQueen ? std::make_unique<FairyQueenDustEffect>() : std::make_unique<FairyDustEffect>();
        const Vector at(10.0f, -4.0f, 2.0f);
        dust->HandleEvent(c.myQueen ? EFFECT_QUEEN_DUST : EFFECT_FAIRY_DUST, &at);
        ASSERT_EQ(dust->GetParticles().GetCount(), 3);
        for (int32_t k = 0; k < 3; ++k) {
            // Each draw has a declarator of its own, which fixes the order; as arguments of one
            // Vector call they could be drawn in any order. The effect fills z first and x last,
            // so d1 and e1 go to z.
            const float d1 = reference.Next(), d2 = reference.Next(), d3 = reference.Next();
            const float e1 = reference.Next(), e2 = reference.Next(), e3 = reference.Next();
            const float angle = reference.Next() * 6.2831855f;
            // The size of the spin is between 0.0785 and 0.157; a second draw then picks its sign.
            float spin = (reference.Next() * 0.5f + 0.5f) * 0.15707964f;
            if (reference.Next() > 0.5f)
                spin = -spin;
            // The three shares add up to 3 before each is capped at 1. Draws of 0.5 and 0.5 give
            // 1.5, 0.75 and 0.75, so the channels are 255, 191 and 191.
            const float t1 = reference.Next() * 3.0f;
            const float t2 = reference.Next() * (3.0f - t1);
            const float t3 = 3.0f - t1 - t2;
            const auto channel = [](const float t) { return static_cast<uint32_t>(255.0f * std::min(t, 1.0f)); };
            const DustParticle& star = dust->GetParticles()[k];
            const Vector centre = at + Vector(0.0f, 0.0f, c.myCentreZ);
            ExpectVector(star.myPosition,
                centre + Vector((e3 - 0.5f) * c.mySpread.x, (e2 - 0.5f) * c.mySpread.y, (e1 - 0.5f) * c.mySpread.z), "position");
            ExpectVector(star.myVelocity, Vector((d3 - 0.5f) * 0.05f, (d2 - 0.5f) * 0.05f, d1 * -0.025f), "velocity");
            EXPECT_FLOAT_EQ(star.myAngle, angle);
            EXPECT_FLOAT_EQ(star.mySpin, spin);
            EXPECT_EQ(star.myLife, 50);
            EXPECT_EQ(star.myColour, 0xFF000000u | channel(t1) << 16 | channel(t2) << 8 | channel(t3)) << k;
        }
        // A star takes 11 draws, so the burst must have used 33; one draw more or fewer would make
        // the next values differ.
        EXPECT_EQ(EffectDraw(), reference.Next());
    }
}

TEST_F(DustTest, AHighRedDrawHoldsRedToFullAndGreenAndBlueShareTheRest)
{
    // A seed whose first tint draw (the tenth of a burst) is above 0.9.
    int32_t seed = 2;
    for (;; ++seed) {
        ReferenceRandom search(seed);
        // The nine skipped draws are three for velocity, three for position, one for angle and two
        // for spin.
        for (int i = 0; i < 9; ++i)
            search.Next();
        if (search.Next() > 0.9f)
            break;
    }
    EffectRandom() = Maths::MinStandard_Random(seed);
    FairyDustEffect fairy;
    const Vector at;
    fairy.HandleEvent(EFFECT_FAIRY_DUST, &at);
    const uint32_t colour = fairy.GetParticles()[0].myColour;
    // A first draw above 0.9 makes the red share more than 2.7, far over the cap of 1.
    EXPECT_EQ(colour >> 16 & 0xFF, 255u);
    // Green and blue share less than 0.3 of the whole, so neither reaches 77.
    EXPECT_LE((colour >> 8 & 0xFF) + (colour & 0xFF), 77u);
}

TEST_F(DustTest, AStarShowsFiftyFramesMovesFortyNineTimesAndPlaysTheSheetOnce)
{
    FairyDustEffect fairy;
    const Vector at;
    fairy.HandleEvent(EFFECT_FAIRY_DUST, &at);
    // A copy, since the updates below change the star in place.
    const DustParticle born = fairy.GetParticles()[0];
    // Burst events that emit nothing do not move the stars.
    fairy.HandleEvent(EFFECT_FAIRY_DUST, &at);
    ExpectVector(fairy.GetParticles()[0].myPosition, born.myPosition, "after a burst event");
    std::vector<DrawnVertex> drawn = DrawnVertices(fairy);
    // Corner 0 holds the cell's low u and v and corner 3 the high ones, so a new star shows the
    // first cell of a sheet four cells wide and four high.
    EXPECT_EQ(drawn[0].myU, 0.0f);
    EXPECT_EQ(drawn[3].myU, 0.25f);
    EXPECT_EQ(drawn[3].myV, 0.25f);
    EXPECT_EQ(drawn[0].myColour, born.myColour);
    Vector position = born.myPosition;
    Vector velocity = born.myVelocity;
    // Both start outside 0 to 2 pi, so the first angle read replaces them.
    float lowestAngle = 10.0f, highestAngle = -10.0f;
    for (int step = 1; step <= 49; ++step) {
        fairy.Update();
        ASSERT_EQ(fairy.GetParticles().GetCount(), 3) << step;
        // Velocity changes before position. Over 49 steps this adds 0.0025 x 1225 = 3.0625 to z;
        // moving first would add 0.0025 x 1176 = 2.94, well outside the tolerance below.
        velocity.z += 0.0025f;
        position += velocity;
        for (int32_t k = 0; k < 3; ++k) {
            lowestAngle = std::min(lowestAngle, fairy.GetParticles()[k].myAngle);
            highestAngle = std::max(highestAngle, fairy.GetParticles()[k].myAngle);
        }
    }
    EXPECT_NEAR(fairy.GetParticles()[0].myPosition.z, position.z, 1e-4f);
    EXPECT_EQ(fairy.GetParticles()[0].myLife, 1);
    EXPECT_GE(lowestAngle, 0.0f);
    EXPECT_LE(highestAngle, 6.2831855f);
    drawn = DrawnVertices(fairy);
    // Cell 15, the sheet's last.
    EXPECT_EQ(drawn[0].myU, 0.75f);
    EXPECT_EQ(drawn[0].myV, 0.75f);
    // The 50th update uses up the last unit of life and removes the star, so it is seen once as
    // born and once after each of 49 updates.
    fairy.Update();
    EXPECT_EQ(fairy.GetParticles().GetCount(), 0);
    EXPECT_EQ(fairy.GetVertexCount(), 0);
    // The emptied array keeps its room for 50 stars, while an effect that has never burst holds
    // none.
    EXPECT_EQ(fairy.GetParticles().GetCapacity(), 50u);
    FairyQueenDustEffect queen;
    EXPECT_EQ(queen.GetParticles().GetCapacity(), 0u);
}

TEST_F(DustTest, ABurstIsACameraFacingQuadOfSizeTwoAboutTheStar)
{
    FairyDustEffect fairy;
    const Vector at;
    fairy.HandleEvent(EFFECT_FAIRY_DUST, &at);
    const std::vector<DrawnVertex> drawn = DrawnVertices(fairy);
    for (size_t k = 0; k < 3; ++k) {
        const Vector centre = QuadCentre(drawn, k);
        ExpectVector(centre, fairy.GetParticles()[static_cast<int32_t>(k)].myPosition, "centre");
        // Facing the camera along z: the corners share the star's z and lie sqrt(2) from it.
        for (size_t i = 0; i < 4; ++i) {
            const Vector off = drawn[4 * k + i].myPosition - centre;
            EXPECT_NEAR(off.z, 0.0f, 1e-4f);
            // A quad of side 2 has its corners at sqrt(1 + 1) from the centre. The distance is the
            // same whatever the star's drawn angle, which the corners' own x and y are not.
            EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), std::sqrt(2.0f), 1e-3f);
        }
    }
}

} // namespace
