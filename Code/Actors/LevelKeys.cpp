// The level keys' registration, the level-type predicates and the loading of a level's keys.
#include "Code/Actors/LevelKeys.h"

#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Os/FileServices.h"

namespace {

// Registers one single-option preference block for each level key during static initialisation,
// answers questions about the level type and fills the keys from files. Key opens a block and runs
// the option's registration, whose pointer is kept in theKeys. The predicates read through that
// pointer at each call, so their answers change as soon as LoadLevelKeys or Set writes a new type.
// Loading depends on its order: defaults, the level's own file, the restored type, then the
// clear-the-maze adjustment.
template <class Register>
auto Key(const char* name, Register registerOption)
{
    // The option registrations take no block name, so the block has to be registered first for the
    // option to belong to it.
    GetPreferences().RegisterBlock(__FILE__, name);
    return registerOption();
}

Vector* VectorKey(const char* name)
{
    return Key(name, [] { return RegisterVector(); });
}
int* IntKey(const char* name)
{
    return Key(name, [] { return RegisterInt(0); });
}
float* FloatKey(const char* name)
{
    return Key(name, [] { return RegisterFloat(0.0f); });
}

// Braced initialisers run in order: the blocks are registered in the order of the members.
const LevelKeys theKeys {
    VectorKey("FRUIT_POSITION"),
    IntKey("FRUIT_TYPE"),
    { VectorKey("POWERUP_POSITION0"), VectorKey("POWERUP_POSITION1"), VectorKey("POWERUP_POSITION2"),
        VectorKey("POWERUP_POSITION3") },
    { IntKey("POWERUP_SPEED_AVAIL"), IntKey("POWERUP_STUN_AVAIL"), IntKey("POWERUP_MAGNETIC_AVAIL"),
        IntKey("POWERUP_STRONG_AVAIL"), IntKey("POWERUP_MULTI_AVAIL"), IntKey("POWERUP_THIEF_AVAIL"),
        IntKey("POWERUP_POWERPILL_AVAIL") },
    VectorKey("ZANWICKHAT_POSITION"),
    IntKey("ZANWICKHAT_TYPE"),
    IntKey("WHICH_STAR_GHOST"),
    IntKey("LEVEL_TYPE"),
    FloatKey("LEVEL_TIME"),
    IntKey("LEVEL_POINTS"),
    IntKey("LEVEL_NUMBER_OF_WAVES"),
    FloatKey("LEVEL_GHOST_GANG_TIME_LIMIT"),
};

bool Either(const int type, const int a, const int b)
{
    return type == a || type == b;
}

bool LevelFileExists(const std::string& name)
{
    const FileServices& files = FileServices::Instance();
    return files.Exists(name + ".txt") || files.Exists(name + ".dat");
}

} // namespace

const LevelKeys& GetLevelKeys()
{
    return theKeys;
}

namespace LevelType {

int Get()
{
    return *theKeys.LEVEL_TYPE;
}

void Set(const int type)
{
    *theKeys.LEVEL_TYPE = type;
}

bool HasPointsGoal()
{
    return Either(Get(), POINTS_TOTAL, GRAB_A_HAT);
}

bool HasTimeLimit()
{
    const int type = Get();
    return type == TIMED || type == GHOST_GANG || type == WIZARD || type == PAINT_A_PELLET;
}

// GHOST_GANG and WIZARD also answer true in HasTimeLimit: they have both a clock and waves.
bool HasPelletWaves()
{
    const int type = Get();
    return type == PELLET_WAVES || type == GHOST_GANG || type == WIZARD;
}

bool IsHeadToHeadSpecial()
{
    return Either(Get(), GRAB_A_HAT, PAINT_A_PELLET);
}

// NONE counts as competitive, so LoadLevelKeys lets the files replace it.
bool IsCompetitive()
{
    const int type = Get();
    return type == TIMED || type == POINTS_TOTAL || type == PELLET_WAVES || type == NONE;
}

bool IsClearTheMaze()
{
    return Either(Get(), GHOST_GANG, WIZARD);
}

bool HasPellets()
{
    return Get() != GRAB_A_HAT;
}

} // namespace LevelType

namespace LevelManager {

float ClearTheMazeTimeFactor(const int difficulty)
{
    switch (difficulty) {
    case 0:
        return 1.25f;
    case 2:
        return 0.75f;
    default:
        return 1.0f;
    }
}

void LoadLevelKeys(const std::string& levelFolder, const int difficulty)
{
    // Both values are taken before any loading, because the files write to the same LEVEL_TYPE
    // that these calls read.
    const int typeBefore = LevelType::Get();
    const bool keepType = !LevelType::IsCompetitive();
    PreferenceLoader& loader = PreferenceLoader::Instance();
    loader.LoadFile(DEFAULTS_FILE);
    const std::string levelFile = levelFolder + "/" + LEVEL_FILE;
    if (LevelFileExists(levelFile))
        loader.LoadFile(levelFile);
    if (keepType)
        LevelType::Set(typeBefore);
    // Runs after the restore so that it judges the final type: a kept WIZARD gets its single wave
    // even if the level's file says TIMED.
    ApplyDifficultyToLevelTime(difficulty);
}

// The time is computed from the limit and not from its own old value, so repeated calls do not
// compound: a limit of 80 gives 60 at difficulty 2 each time.
void ApplyDifficultyToLevelTime(const int difficulty)
{
    if (!LevelType::IsClearTheMaze())
        return;
    *theKeys.LEVEL_NUMBER_OF_WAVES = 1;
    *theKeys.LEVEL_TIME = *theKeys.LEVEL_GHOST_GANG_TIME_LIMIT * ClearTheMazeTimeFactor(difficulty);
}

} // namespace LevelManager
