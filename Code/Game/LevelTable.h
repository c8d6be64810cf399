// The name tables: display names to level folders, characters and game types; the levels in
// index order; the characters in choice order; the worlds by the names the world choice shows.
#pragma once
#include <cstdint>
#include <string>

class LevelTable {
public:
    // The last entry of every table; never a match.
    static constexpr const char* END_OF_TABLE = "EndOfTable";
    static constexpr int LEVEL_COUNT = 24;
    static constexpr int LEVELS_PER_WORLD = 4;
    // The computer player and the five characters.
    static constexpr int CHARACTER_COUNT = 6;

    // The value paired with the first display name equal to name (case counting); name itself
    // when none is.
    static std::string FindPath(const std::string& name);
    // The position of name among the level display names; -1 when it is none of them.
    static int FindIndex(const std::string& name);
    // Display name of level index (0 to 23); END_OF_TABLE past them.
    static const char* GetLevelName(int index);
    // 0 the computer player, 1 to 5 the characters; END_OF_TABLE past them.
    static const char* GetCharacterName(int index);
    // The display name of the first level of the world shown as world ("Graveyard" gives
    // "Garden - L1"); the forest's first level for any other text.
    static std::string FirstLevelOfWorld(const std::string& world);
};

class CharacterTable {
public:
    // The position of name among the characters, the slot markers "RANDOM" and "EMPTY" counting
    // as the computer player; -1 when it is none of them.
    static int16_t FindIndex(const std::string& name);
};
