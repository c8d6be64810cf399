// The name tables, built at static initialisation.
#include "Code/Game/LevelTable.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::string, std::string>;

// The level rows run world by world, L1 to L4.
constexpr size_t WORLD_COUNT = 6;
// Each row pairs the name shown with the folder, and the two can differ: "Garden" lies in
// "Graveyard". A world's position times four is the index of its first level, so the order must
// match WORLD_CHOICES.
const std::array<std::pair<const char*, const char*>, WORLD_COUNT> WORLDS = {{
    {"Forest", "SwampForest"},
    {"Mine", "Mine"},
    {"Snow", "SnowyMountain"},
    {"Garden", "Graveyard"},
    {"Lab", "ZanwicksLab"},
    {"Castle", "Castle"},
}};

const std::vector<Pair>& NameValues()
{
    // Built on the first call and never changed afterwards, so references and character pointers
    // into it stay valid.
    static const std::vector<Pair> theTable = [] {
        std::vector<Pair> table;
        // World 1 at level 2 becomes "Mine - L2" with "Mine/Level2", at index 1 * 4 + 1 = 5.
        for (const auto& [name, folder] : WORLDS)
            for (int level = 1; level <= 4; ++level)
                table.emplace_back(std::string(name) + " - L" + std::to_string(level),
                                   std::string(folder) + "/Level" + std::to_string(level));
        // These rows must stay behind the 24 levels, since FindIndex and GetLevelName take a
        // position in the table as the level index.
        const Pair others[] = {
            {"RANDOM", "RANDOM"}, {"EMPTY", "EMPTY"}, {"CPU", "CPU"},
            {"Gubbo", "Gubbo"}, {"Gubbina", "Gubbina"}, {"Gub Junior", "Gub_Jnr"},
            {"Professor Gub", "ProfessorGub"}, {"Baby Gub", "BabyGub"},
            {"Normal", "0"}, {"Paint-a-Pellet", "6"}, {"Grab-a-Hat", "5"},
        };
        table.insert(table.end(), std::begin(others), std::end(others));
        table.emplace_back(LevelTable::END_OF_TABLE, LevelTable::END_OF_TABLE);
        return table;
    }();
    return theTable;
}

// The position is the character index that CharacterTable::FindIndex returns, so reordering the
// names changes what stored indices mean.
const std::array<const char*, LevelTable::CHARACTER_COUNT + 1> CHARACTERS = {
    "CPU", "Gubbo", "Gubbina", "Gub Junior", "Professor Gub", "Baby Gub", LevelTable::END_OF_TABLE};

// The world choice names the graveyard's world apart from its levels.
const std::array<const char*, WORLD_COUNT> WORLD_CHOICES = {"Forest", "Mine", "Snow", "Graveyard", "Lab", "Castle"};

// Built with the name-value table, so that both exist before anything asks.
[[maybe_unused]] const bool theBuilt = (NameValues(), true);

} // namespace

std::string LevelTable::FindPath(const std::string& name)
{
    const std::vector<Pair>& table = NameValues();
    // The bound stops one short of the end marker. Levels, characters and game types share this
    // search, so "Mine - L2" gives a folder and "Normal" gives "0".
    for (size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i].first == name)
            return table[i].second;
    return name;
}

int LevelTable::FindIndex(const std::string& name)
{
    // Only the level rows are searched, so "CPU" gives -1 although the table holds it.
    for (int i = 0; i < LEVEL_COUNT; ++i)
        if (NameValues()[static_cast<size_t>(i)].first == name)
            return i;
    return -1;
}

const char* LevelTable::GetLevelName(const int index)
{
    if (index < 0 || index >= LEVEL_COUNT)
        return END_OF_TABLE;
    return NameValues()[static_cast<size_t>(index)].first.c_str();
}

const char* LevelTable::GetCharacterName(const int index)
{
    if (index < 0 || index >= CHARACTER_COUNT)
        return END_OF_TABLE;
    return CHARACTERS[static_cast<size_t>(index)];
}

std::string LevelTable::FirstLevelOfWorld(const std::string& world)
{
    // "Lab" is choice 4, so level 4 * 4 = 16 is returned, "Lab - L1".
    for (size_t i = 0; i < WORLD_COUNT; ++i)
        if (world == WORLD_CHOICES[i])
            return GetLevelName(static_cast<int>(i) * LEVELS_PER_WORLD);
    return GetLevelName(0);
}

int16_t CharacterTable::FindIndex(const std::string& name)
{
    // Both markers are turned into "CPU" before the search and so give 0.
    const std::string wanted = name == "RANDOM" || name == "EMPTY" ? std::string("CPU") : name;
    for (int16_t i = 0; i < LevelTable::CHARACTER_COUNT; ++i)
        if (wanted == CHARACTERS[static_cast<size_t>(i)])
            return i;
    return -1;
}
