// The name tables: display names to folders and game types, level indices, the characters.
#include "Code/Game/LevelTable.h"

#include <gtest/gtest.h>

namespace {

// Level names, character names and game types share this one lookup, and a miss is not reported: a
// caller that gets its own text back can't tell an unknown name from one paired with itself.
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

// The index is four times the world's place plus the level number less one, so "Lab - L3" in the
// fifth world gives 4 * 4 + 2 = 18. Names that are no level give -1, which must be tested for
// before the result is used as an index.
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
    // Going from index to name and back must give the same index, which also proves that no two
    // levels share a name.
    for (int i = 0; i < LevelTable::LEVEL_COUNT; ++i)
        EXPECT_EQ(LevelTable::FindIndex(LevelTable::GetLevelName(i)), i);
    // Index 24 is the first after "Castle - L4" at 23. Indices out of range on either side give
    // the end marker, so a caller can print the result without a null check.
    EXPECT_STREQ(LevelTable::GetLevelName(24), "EndOfTable");
    EXPECT_STREQ(LevelTable::GetLevelName(-1), "EndOfTable");
}

TEST(LevelTable, TheCharactersFollowTheComputerPlayer)
{
    const char* const expected[] = {"CPU", "Gubbo", "Gubbina", "Gub Junior", "Professor Gub", "Baby Gub", "EndOfTable"};
    // The bound is inclusive so that the end marker right after the last character is checked too.
    for (int i = 0; i <= LevelTable::CHARACTER_COUNT; ++i)
        EXPECT_STREQ(LevelTable::GetCharacterName(i), expected[i]) << i;
    EXPECT_STREQ(LevelTable::GetCharacterName(-1), "EndOfTable");
}

// Three names share index 0, so an index can't be turned back into the slot's own marker; a caller
// that must tell "RANDOM" or "EMPTY" from "CPU" has to keep the name.
TEST(LevelTable, CharacterIndicesCountTheSlotMarkersAsTheComputer)
{
    const struct {
        const char* myName;
        int16_t myExpected;
    } cases[] = {
        {"CPU", 0}, {"RANDOM", 0}, {"EMPTY", 0}, {"Gubbo", 1}, {"Gubbina", 2}, {"Gub Junior", 3},
        {"Professor Gub", 4}, {"Baby Gub", 5},
        // Folders, other letter cases and the end marker are no characters.
        {"Gub_Jnr", -1}, {"gubbo", -1}, {"cpu", -1}, {"EndOfTable", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharacterTable::FindIndex(c.myName), c.myExpected) << c.myName;
}

// An unknown world falls back to the first Forest level and gives no error, so the result alone
// doesn't show whether "Forest" was really asked for.
TEST(LevelTable, EachWorldChoiceStartsAtItsFirstLevel)
{
    const struct {
        const char* myWorld;
        const char* myExpected;
    } cases[] = {
        {"Forest", "Forest - L1"}, {"Mine", "Mine - L1"}, {"Snow", "Snow - L1"},
        {"Graveyard", "Garden - L1"}, {"Lab", "Lab - L1"}, {"Castle", "Castle - L1"},
        // The level names' world word and other letter cases are no world choices.
        {"Garden", "Forest - L1"}, {"castle", "Forest - L1"}, {"", "Forest - L1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelTable::FirstLevelOfWorld(c.myWorld), c.myExpected) << c.myWorld;
}

} // namespace
