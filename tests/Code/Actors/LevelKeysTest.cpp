// The level keys: their blocks in order, the level-type predicates, and the loading of a level's
// keys over the defaults with the kept special types and the clear-the-maze time.
#include "Code/Actors/LevelKeys.h"
#include "Code/Preferences/Preferences.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the level keys from three sides: where their option blocks sit in the Preferences
// registry, what LevelType's predicates answer for types 0 to 7, and what
// LevelManager::LoadLevelKeys leaves in the keys. The keys and the level type are shared by the
// whole process, so the fixtures that write them build on LevelKeysScope, which saves values on
// construction and restores them on destruction. A loading test sets LevelType to the state before
// the load, calls LoadLevelKeys and reads the keys back; most of them first write their own
// preference files into a temporary current folder.
TEST(LevelKeys, TwentyOneBlocksOfOneOptionInOrder)
{
    const char* const names[] = { "FRUIT_POSITION", "FRUIT_TYPE", "POWERUP_POSITION0", "POWERUP_POSITION1",
        "POWERUP_POSITION2", "POWERUP_POSITION3", "POWERUP_SPEED_AVAIL", "POWERUP_STUN_AVAIL",
        "POWERUP_MAGNETIC_AVAIL", "POWERUP_STRONG_AVAIL", "POWERUP_MULTI_AVAIL", "POWERUP_THIEF_AVAIL",
        "POWERUP_POWERPILL_AVAIL", "ZANWICKHAT_POSITION", "ZANWICKHAT_TYPE", "WHICH_STAR_GHOST", "LEVEL_TYPE",
        "LEVEL_TIME", "LEVEL_POINTS", "LEVEL_NUMBER_OF_WAVES", "LEVEL_GHOST_GANG_TIME_LIMIT" };
    static_assert(std::size(names) == LevelKeys::KEY_COUNT);
    const Preferences& registry = Preferences::Instance();
    const std::vector<Preferences::Block>& blocks = registry.GetBlocks();
    const int first = registry.FindBlock(names[0]);
    ASSERT_GE(first, 0);
    size_t b = 0;
    // FindBlock gives the number of a first option, not a place in the block list, so the block is
    // found by walking until both option and name match.
    while (blocks[b].myFirstOption != first || blocks[b].myName != names[0])
        ++b;
    int expectedFirst = first;
    for (const char* name : names) {
        ASSERT_LT(b, blocks.size());
        EXPECT_EQ(blocks[b].myName, name);
        EXPECT_EQ(blocks[b].myFirstOption, expectedFirst) << name;
        const std::string key = name;
        const bool isVector = key.find("POSITION") != std::string::npos;
        const bool isFloat = key == "LEVEL_TIME" || key == "LEVEL_GHOST_GANG_TIME_LIMIT";
        EXPECT_EQ(registry.Get(expectedFirst)->GetType(), isVector || isFloat ? Option::FLOAT : Option::INT) << name;
        // A position takes three options and any other key one: with FRUIT_POSITION at first,
        // FRUIT_TYPE is at first + 3 and POWERUP_POSITION0 at first + 4.
        expectedFirst += isVector ? 3 : 1;
        ++b;
    }
}

// Keeps LEVEL_TYPE and the other keys a test writes, and puts them back.
class LevelKeysScope : public ::testing::Test {
protected:
    // The values restored come from the member initialisers below, which run before a derived
    // fixture's members and the test body.
    ~LevelKeysScope() override
    {
        LevelType::Set(myType);
        *keys.LEVEL_TIME = myTime;
        *keys.LEVEL_NUMBER_OF_WAVES = myWaves;
        *keys.LEVEL_GHOST_GANG_TIME_LIMIT = myLimit;
        *keys.LEVEL_POINTS = myPoints;
    }
    // Declared ahead of the saved values because their initialisers read through it.
    const LevelKeys& keys = GetLevelKeys();
    int myType = LevelType::Get();
    float myTime = *keys.LEVEL_TIME;
    int myWaves = *keys.LEVEL_NUMBER_OF_WAVES;
    float myLimit = *keys.LEVEL_GHOST_GANG_TIME_LIMIT;
    int myPoints = *keys.LEVEL_POINTS;
};

using LevelTypes = LevelKeysScope;

// The row's index is the type's number. Types 3 to 6 are the ones that are not competitive, the
// same four that a load leaves in place in ABonusOrSpecialTypeSurvivesTheLoad.
TEST_F(LevelTypes, PredicatesOfEveryType)
{
    // Points goal, time limit, waves, head-to-head special, competitive, clear the maze, pellets.
    const bool table[8][7] = {
        { false, true, false, false, true, false, true },
        { true, false, false, false, true, false, true },
        { false, false, true, false, true, false, true },
        { false, true, true, false, false, true, true },
        { false, true, true, false, false, true, true },
        { true, false, false, true, false, false, false },
        { false, true, false, true, false, false, true },
        { false, false, false, false, true, false, true },
    };
    for (int type = 0; type < 8; ++type) {
        LevelType::Set(type);
        const bool* row = table[type];
        EXPECT_EQ(LevelType::HasPointsGoal(), row[0]) << type;
        EXPECT_EQ(LevelType::HasTimeLimit(), row[1]) << type;
        EXPECT_EQ(LevelType::HasPelletWaves(), row[2]) << type;
        EXPECT_EQ(LevelType::IsHeadToHeadSpecial(), row[3]) << type;
        EXPECT_EQ(LevelType::IsCompetitive(), row[4]) << type;
        EXPECT_EQ(LevelType::IsClearTheMaze(), row[5]) << type;
        EXPECT_EQ(LevelType::HasPellets(), row[6]) << type;
    }
}

// Difficulties outside 0 to 2 take the factor 1 of difficulty 1. The factors are exact in binary,
// so they can be compared with EXPECT_EQ.
TEST(LevelManager, ClearTheMazeTimeFactorByDifficulty)
{
    EXPECT_EQ(LevelManager::ClearTheMazeTimeFactor(0), 1.25f);
    EXPECT_EQ(LevelManager::ClearTheMazeTimeFactor(1), 1.0f);
    EXPECT_EQ(LevelManager::ClearTheMazeTimeFactor(2), 0.75f);
    EXPECT_EQ(LevelManager::ClearTheMazeTimeFactor(5), 1.0f);
    EXPECT_EQ(LevelManager::ClearTheMazeTimeFactor(-1), 1.0f);
}

// A level folder beside a defaults file, in a fresh current folder.
class LevelFiles : public LevelKeysScope {
protected:
    // The time of 90 and the gang limit of 100 differ on purpose of the checks: a loaded
    // LEVEL_TIME tells which of the two it came from.
    void WriteDefaults(const int type, const int points)
    {
        myDir.Write("Config/LevelPrefsDefaults.txt",
            "PREFERENCES LEVEL_TYPE\nint LEVEL_TYPE min 0 max 7 is " + std::to_string(type)
                + "\nPREFERENCES LEVEL_TIME\nfloat LEVEL_TIME is 90\n"
                  "PREFERENCES LEVEL_POINTS\nint LEVEL_POINTS min 0 max 99999 is "
                + std::to_string(points)
                + "\nPREFERENCES LEVEL_NUMBER_OF_WAVES\nint LEVEL_NUMBER_OF_WAVES is 4\n"
                  "PREFERENCES LEVEL_GHOST_GANG_TIME_LIMIT\nfloat LEVEL_GHOST_GANG_TIME_LIMIT is 100\n");
    }
    // Holds the type alone, so the other keys have to come from the defaults.
    void WriteLevel(const int type)
    {
        myDir.Write("Level1/LevelPrefs.txt", "PREFERENCES LEVEL_TYPE\nint LEVEL_TYPE min 0 max 7 is " + std::to_string(type) + "\n");
    }

    // Declared before myCurrent, which is built from its path; destruction in reverse order ends
    // myCurrent while the folder still exists.
    Support::TempDir myDir;
    Support::CurrentDir myCurrent { myDir.Path() };
    Support::BoxCapture myBoxes;
};

TEST_F(LevelFiles, TheLevelsFileOverridesTheDefaultsAndKeysItLeavesOutKeepThem)
{
    WriteDefaults(0, 3000);
    WriteLevel(1);
    LevelType::Set(LevelType::NONE);
    LevelManager::LoadLevelKeys("Level1", 1);
    EXPECT_EQ(LevelType::Get(), 1);
    EXPECT_EQ(*keys.LEVEL_POINTS, 3000);
    EXPECT_EQ(*keys.LEVEL_TIME, 90.0f);
    EXPECT_EQ(*keys.LEVEL_NUMBER_OF_WAVES, 4);
    EXPECT_TRUE(myBoxes.Boxes().empty());
}

TEST_F(LevelFiles, ALevelWithoutItsOwnFileTakesTheDefaults)
{
    WriteDefaults(2, 1500);
    // TIMED is not one of the kept types, so the 2 of the defaults replaces it.
    LevelType::Set(LevelType::TIMED);
    LevelManager::LoadLevelKeys("Level1", 1);
    EXPECT_EQ(LevelType::Get(), 2);
    EXPECT_EQ(*keys.LEVEL_POINTS, 1500);
}

TEST_F(LevelFiles, ABonusOrSpecialTypeSurvivesTheLoad)
{
    WriteDefaults(0, 3000);
    WriteLevel(1);
    // The type set before the load wins over both the 0 of the defaults and the 1 of the level's
    // file.
    for (const int special : { 3, 4, 5, 6 }) {
        LevelType::Set(special);
        LevelManager::LoadLevelKeys("Level1", 1);
        EXPECT_EQ(LevelType::Get(), special);
    }
}

TEST_F(LevelFiles, ClearTheMazeLevelsHaveOneWaveAndTheScaledGangTime)
{
    WriteDefaults(0, 3000);
    WriteLevel(3);
    // The time is the gang limit of 100 times the difficulty's factor, not the default 90:
    // difficulty 0 gives 100 x 1.25 = 125 and difficulty 2 gives 75.
    const std::pair<int, float> cases[] = { { 0, 125.0f }, { 1, 100.0f }, { 2, 75.0f }, { 5, 100.0f } };
    for (const auto& [difficulty, time] : cases) {
        // Type 3 would survive the next load by itself, so without this reset the later passes
        // would not show that it is read from the file.
        LevelType::Set(LevelType::NONE);
        LevelManager::LoadLevelKeys("Level1", difficulty);
        EXPECT_EQ(LevelType::Get(), 3);
        EXPECT_EQ(*keys.LEVEL_NUMBER_OF_WAVES, 1);
        EXPECT_EQ(*keys.LEVEL_TIME, time) << difficulty;
    }
}

TEST_F(LevelKeysScope, TheInstallationsDefaultsSetEveryKeyAndOfferAPowerUp)
{
    const Support::CurrentDir install(SORVANTO_INSTALL);
    const Support::BoxCapture boxes;
    LevelType::Set(LevelType::NONE);
    LevelManager::LoadLevelKeys("assets/Levels/None", 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(LevelType::Get(), LevelType::TIMED);
    EXPECT_GT(*keys.LEVEL_TIME, 0.0f);
    EXPECT_GT(*keys.LEVEL_POINTS, 0);
    EXPECT_GE(*keys.LEVEL_NUMBER_OF_WAVES, 1);
    EXPECT_LE(*keys.LEVEL_NUMBER_OF_WAVES, 6);
    int offered = 0;
    for (const int* available : keys.POWERUP_AVAIL)
        offered += *available != 0 ? 1 : 0;
    // Which power-ups are on is left open; at least one must be.
    EXPECT_GE(offered, 1);
    EXPECT_EQ(*keys.FRUIT_POSITION, Vector(450, 450, 0));
}

} // namespace
