// The name tables: display names to folders and game types, level indices, the characters.
#include "Code/Game/LevelTable.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelTable, FindPathGivesThePairedValueOrTheNameItself)
{
    const struct {
        const char* myName;
        const char* myExpected;
    } cases[] = {
        {"Castle - L2", "Castle/Level2"},
        {"Forest - L1", "SwampForest/Level1"},
        {"Snow - L4", "SnowyMountain/Level4"},
        {"Garden - L3", "Graveyard/Level3"},
        {"Lab - L1", "ZanwicksLab/Level1"},
        {"Gub Junior", "Gub_Jnr"},
        {"Professor Gub", "ProfessorGub"},
        {"Baby Gub", "BabyGub"},
        {"Normal", "0"},
        {"Paint-a-Pellet", "6"},
        {"Grab-a-Hat", "5"},
        {"RANDOM", "RANDOM"},
        // Not in the table, or only in another letter case: the name comes back.
        {"castle - L2", "castle - L2"},
        {"Nowhere", "Nowhere"},
        {"", ""},
        {"EndOfTable", "EndOfTable"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelTable::FindPath(c.myName), c.myExpected) << c.myName;
}

TEST(LevelTable, FindIndexCountsLevelsWorldByWorld)
{
    const struct {
        const char* myName;
        int myExpected;
    } cases[] = {
        {"Forest - L1", 0}, {"Forest - L4", 3}, {"Mine - L1", 4}, {"Snow - L1", 8},
        {"Garden - L2", 13}, {"Lab - L3", 18}, {"Castle - L4", 23},
        {"RANDOM", -1}, {"Gubbo", -1}, {"EndOfTable", -1}, {"snow - L1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelTable::FindIndex(c.myName), c.myExpected) << c.myName;
    for (int i = 0; i < LevelTable::LEVEL_COUNT; ++i)
        EXPECT_EQ(LevelTable::FindIndex(LevelTable::GetLevelName(i)), i);
    EXPECT_STREQ(LevelTable::GetLevelName(24), "EndOfTable");
    EXPECT_STREQ(LevelTable::GetLevelName(-1), "EndOfTable");
}

TEST(LevelTable, TheCharactersFollowTheComputerPlayer)
{
    const char* const expected[] = {"CPU", "Gubbo", "Gubbina", "Gub Junior", "Professor Gub", "Baby Gub", "EndOfTable"};
    for (int i = 0; i <= LevelTable::CHARACTER_COUNT; ++i)
        EXPECT_STREQ(LevelTable::GetCharacterName(i), expected[i]) << i;
    EXPECT_STREQ(LevelTable::GetCharacterName(-1), "EndOfTable");
}

} // namespace
