// The per-level keys (what kind of level it is, its goals, where its pickups stand) and the
// level-type questions the rules ask.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <string>

// Each key is a preference block of one option, named after the key; a level's values come from
// the defaults file and then the level's own file.
struct LevelKeys {
    static constexpr int KEY_COUNT = 21;
    static constexpr int POWERUP_PLACES = 4;
    static constexpr int POWERUP_KINDS = 7;

    Vector* FRUIT_POSITION;
    int* FRUIT_TYPE;
    Vector* POWERUP_POSITION[POWERUP_PLACES];
    // Speed-up, stun, magnetic, strong, multiplier, thief and power pellet: offered when non-zero.
    int* POWERUP_AVAIL[POWERUP_KINDS];
    Vector* ZANWICKHAT_POSITION;
    int* ZANWICKHAT_TYPE;
    int* WHICH_STAR_GHOST;
    int* LEVEL_TYPE;
    float* LEVEL_TIME;
    int* LEVEL_POINTS;
    int* LEVEL_NUMBER_OF_WAVES;
    float* LEVEL_GHOST_GANG_TIME_LIMIT;
};

// The keys, registered in their order during static initialisation.
const LevelKeys& GetLevelKeys();

// The values of LEVEL_TYPE.
namespace LevelType {

enum Value : int {
    TIMED = 0,
    POINTS_TOTAL = 1,
    PELLET_WAVES = 2,
    GHOST_GANG = 3,
    WIZARD = 4,
    GRAB_A_HAT = 5,
    PAINT_A_PELLET = 6,
    NONE = 7,
};

int Get();
void Set(int type);

// Each reads LEVEL_TYPE.
bool HasPointsGoal();
bool HasTimeLimit();
bool HasPelletWaves();
bool IsHeadToHeadSpecial();
bool IsCompetitive();
bool IsClearTheMaze();
bool HasPellets();

} // namespace LevelType

namespace LevelManager {

constexpr const char* DEFAULTS_FILE = "Config/LevelPrefsDefaults";
constexpr const char* LEVEL_FILE = "LevelPrefs";

// Reads the defaults file and then levelFolder's own file (when it exists, as ".txt" or ".dat")
// into the keys. A level type that was not competitive before is put back afterwards, so that
// the level's files cannot undo a bonus or special level. Clear-the-maze levels then get one
// wave and their time from the ghost-gang limit, scaled by difficulty (0 easy, 1, 2 hard):
// ApplyDifficultyToLevelTime.
void LoadLevelKeys(const std::string& levelFolder, int difficulty);
// Clear-the-maze levels: one wave, and the ghost-gang limit scaled by difficulty as their time.
void ApplyDifficultyToLevelTime(int difficulty);
// The clear-the-maze time factor of difficulty: 1.25, 1.0 or 0.75; 1.0 outside 0 to 2.
float ClearTheMazeTimeFactor(int difficulty);

} // namespace LevelManager
