// The level globals: the level box, its size, the box the ghosts roam and the scenery's top.
#pragma once
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Vector.h"

// The size's components read LEVEL_SIZE_UNSET while a level is loading (and before the first).
constexpr float LEVEL_SIZE_UNSET = -99999.0f;

// The level box in game space, x and y from 0 to 900 once a level is loaded.
extern Geometry::AABox LevelBounds;
// LevelBounds' maximum less its minimum.
extern Vector LevelSize;
extern Geometry::AABox RoamBounds;
// The highest game-space height of the scenery, at least 0.
extern float LevelTop;
