// The game's factories by name and events, the effects' random sequence and the wind's bounded
// walk, which goes on whether or not any effect listens.
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/EffectWind.h"
#include "tests/Code/Effects/ReferenceRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What a factory must report. Lists are compared whole, so the order of the events counts too.
struct FactoryRow {
    const char* myName;
    std::vector<int32_t> myEvents;
    std::vector<int32_t> mySecondEvents;
};

const FactoryRow FACTORIES[] = {
    { "Fairy", { 0, 6 }, {} },
    { "FairyQueen", { 0, 7 }, {} },
    { "Rain", { 0 }, { 1 } },
    { "Snow", { 0 }, { 1 } },
    { "PillAdded", { 0, 1 }, {} },
    { "PillMultiplier", { 0, 8 }, {} },
    { "PillWave", { 0, 1, 2, 10 }, {} },
    { "Leader", { 0, 5 }, {} },
    { "LeaderGlow", { 0, 5 }, {} },
    { "FlowerAdded", { 0, 3, 4 }, {} },
    { "ZanwickHat", { 0, 9 }, {} },
};

TEST(EffectFactories, EachNameIsRegisteredOnceWithItsEvents)
{
    // With equal counts and each name below found exactly once, no factory outside the table can
    // be registered.
    ASSERT_EQ(GetEffectFactories().size(), std::size(FACTORIES));
    for (const FactoryRow& row : FACTORIES) {
        const EffectFactory* found = nullptr;
        for (const EffectFactory* factory : GetEffectFactories())
            if (factory->GetName() == row.myName) {
                // A second factory of the same name finds this already set and fails here.
                EXPECT_EQ(found, nullptr) << row.myName;
                found = factory;
            }
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(found, nullptr) << row.myName;
        EXPECT_EQ(found->GetEvents(), row.myEvents) << row.myName;
        EXPECT_EQ(found->GetSecondEvents(), row.mySecondEvents) << row.myName;
        EXPECT_TRUE(found->AlwaysTrue());
    }
}

// The random sequence and the wind are shared by the whole program, so they are reset on both
// sides of each test.
class EffectWindTest : public ::testing::Test {
protected:
    EffectWindTest() { ResetEffectState(); }
    ~EffectWindTest() override { ResetEffectState(); }
};

TEST_F(EffectWindTest, TheSequenceIsTheMaskedMinimalStandardFromSeedOne)
{
    EffectsTests::ReferenceRandom reference;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(EffectDraw(), reference.Next()) << i;
}

TEST_F(EffectWindTest, TheFirstFrameNudgesTheWindByThreeDrawsZThenYThenX)
{
    EffectsTests::ReferenceRandom reference;
    const float z = (reference.Next() - 0.5f) * 0.002f;
    const float y = (reference.Next() - 0.5f) * 0.002f;
    const float x = (reference.Next() - 0.5f) * 0.002f;
    EffectManager manager;
    manager.SendEvent(EFFECT_FRAME, nullptr);
    // Wind and velocity start at zero and the wind moves by the new velocity, so after one frame
    // they are equal. Each nudge is at most 0.001 on an axis, too small for the velocity's cap of
    // 0.01 to alter it.
    for (const Vector& v : { EffectWindVelocity(), EffectWind() }) {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, z);
    }
    // A fixed number, so that the reference and the effects cannot drift together: the first draw
    // is about 0.2426, and (0.2426 - 0.5) x 0.002 is about -0.000515.
    EXPECT_NEAR(z, -0.00051483f, 1e-8f);
    // Only the frame event moves the wind.
    manager.SendEvent(EFFECT_PILL_PLACED, nullptr);
    EXPECT_EQ(EffectWind().x, x);
}

TEST_F(EffectWindTest, VelocityAndWindStayWithinTheirBoundsWithZCountedTwice)
{
    EffectManager manager;
    manager.Create("Rain", {});
    // The manager now holds no effect, yet the next frame must still move the wind.
    manager.Clear();
    manager.SendEvent(EFFECT_FRAME, nullptr);
    EXPECT_NE(EffectWind().x, 0.0f);
    // Doubling z before squaring gives the 4, so a wind along z alone may reach only 0.625 where
    // one along x may reach 1.25.
    const auto length = [](const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + 4.0f * v.z * v.z); };
    float largestWind = 0.0f;
    // At the top speed of 0.01 the wind needs at least 125 frames to go from rest to 1.25, so the
    // walk has ample time to meet its cap. The factor 1.0001 leaves room for rounding.
    for (int i = 0; i < 100000; ++i) {
        manager.SendEvent(EFFECT_FRAME, nullptr);
        ASSERT_LE(length(EffectWindVelocity()), 0.01f * 1.0001f) << i;
        ASSERT_LE(length(EffectWind()), 1.25f * 1.0001f) << i;
        largestWind = std::max(largestWind, length(EffectWind()));
    }
    // The walk reaches its bound: the cap is what holds it.
    EXPECT_GT(largestWind, 1.2f);
}

} // namespace
