// The land-type keywords, the physics constants' block, the frame rate and the physics clock.
#include "Code/Preferences/Preferences.h"
#include "Code/World/LandTypes.h"
#include "Code/World/PhysicsConsts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

// Checks the land-type keyword lookup against a written-out table, then the link-style codes, the
// frame rate's limits, the layout of the physics sizes block and the physics clock. The frame
// rate, the no-ground height and the clock are state shared by the whole program, so a test that
// changes one puts back the earlier value, or zero for the clock, before it ends.
TEST(LandTypes, EveryKeywordNamesItsCode)
{
    const std::pair<const char*, int32_t> table[] = {
        { "SPRINGBOARD", 1 }, { "MUDDY", 2 }, { "SAFE", 3 }, { "SPINNER", 4 }, { "MAGNET", 5 }, { "PIT", 6 },
        { "CONVEYER", 7 }, { "FAN", 8 }, { "BUMPER", 9 }, { "SPEEDUP", 10 }, { "WALL_AREA", 11 },
        { "GUB_SPAWN", 12 }, { "GHOST_SPAWN", 13 }, { "ICE", 14 }, { "UPDRAFT", 15 }, { "ANIMATED_SCENERY", 16 },
        { "TELEPORTER1", 17 }, { "TELEPORTER2", 18 }, { "TELEPORTER3", 19 }, { "GLUE", 20 }, { "LIFT", 21 },
        { "DRONE_GHOST_PATH", 22 }, { "SNOW", 23 }, { "NO_CONTROL", 24 }, { "NO_CONTROL_BELOW_ME", 25 },
        { "WARP1", 26 }, { "WARP2", 27 }, { "WARP3", 28 }, { "DEAD_ZONE", 29 }, { "RESPAWN_ZONE", 30 },
        { "WATER", 31 }, { "NON_PHYSICAL", 100 }, { "INVISIBLE", 101 }, { "AI_NON_TRAVERSABLE", 102 },
        { "LINK", 103 }, { "SCENERY", 104 }, { "BOX", 105 }, { "AI_TRAVERSABLE", 106 }, { "NO_LINK", 107 },
        { "TWO_WAY_LINK", 108 }, { "NO_TWO_WAY_LINK", 109 }, { "PRETEND_TO_BE_REGION", 110 },
        { "NOT_LIGHTMAPPED", 200 },
    };
    // Ties the table to the keyword count, so a keyword added to LandTypes without a row here
    // stops the build.
    static_assert(std::size(table) == LandTypes::KEYWORD_COUNT);
    for (const auto& [keyword, code] : table)
        EXPECT_EQ(LandTypes::FromName(keyword), code) << keyword;
}

TEST(LandTypes, OnlyExactUpperCaseKeywordsMatch)
{
    // Near misses in case, spacing and length: "WARP" lacks its digit and "SPRINGBOARD2" has one
    // too many, so neither a prefix nor a longer word may match.
    for (const char* other : { "warp2", "WARP", "Warp2", "", " ICE", "ICE ", "SPRINGBOARD2" })
        EXPECT_EQ(LandTypes::FromName(other), LAND_NONE) << other;
}

TEST(LandTypes, LinkStyleCodes)
{
    // The range takes in both sides of each link-style run: 104 to 106 lie between 103 and 107 and
    // must answer false.
    for (int32_t code = -1; code <= 200; ++code) {
        const bool linkStyle = code == 103 || (code >= 107 && code <= 110);
        EXPECT_EQ(LandTypes::IsLinkStyle(code), linkStyle) << code;
    }
}

TEST(PhysicsConsts, FrameRateIsClampedToFiveToTwoHundred)
{
    const float before = GetFrameRate();
    // NaN fails every ordered comparison, so it reaches 5 only if the clamp falls to its lower
    // limit when a comparison fails.
    const std::pair<float, float> cases[] = {
        { 250.0f, 200.0f }, { 200.0f, 200.0f }, { 4.0f, 5.0f }, { 5.0f, 5.0f }, { 60.0f, 60.0f }, { -3.0f, 5.0f },
        { std::numeric_limits<float>::quiet_NaN(), 5.0f }, { std::numeric_limits<float>::infinity(), 200.0f },
        { -std::numeric_limits<float>::infinity(), 5.0f },
    };
    for (const auto& [given, stored] : cases) {
        SetFrameRate(given);
        EXPECT_EQ(GetFrameRate(), stored) << given;
    }
    SetFrameRate(before);
}

TEST(PhysicsConsts, SizesBlockHoldsFourteenOptionsInOrder)
{
    const Preferences& registry = Preferences::Instance();
    const int first = registry.FindBlock("PhysicsConsts_Sizes");
    // The checks below count from this index, so a missing block has to end the test here.
    ASSERT_GE(first, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(registry.Get(first + i)->GetType(), Option::FLOAT) << i;
    EXPECT_EQ(registry.Get(first + 12)->GetType(), Option::INT);
    EXPECT_EQ(registry.Get(first + 13)->GetType(), Option::BOOL);

    const float noGround = PhysicsSizes::NoGroundHeight();
    PhysicsSizes::SetNoGroundHeight(240.0f);
    EXPECT_EQ(PhysicsSizes::NoGroundHeight(), 240.0f);
    PhysicsSizes::SetNoGroundHeight(noGround);
}

TEST(PhysicsConsts, PhysicsClockKeepsTheTickTime)
{
    SetPhysicsClock(12.5);
    EXPECT_EQ(GetPhysicsClock(), 12.5);
    SetPhysicsClock(0.0);
}

} // namespace
