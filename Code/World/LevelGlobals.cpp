// The level globals' storage: nothing is loaded yet.
#include "Code/World/LevelGlobals.h"

Geometry::AABox LevelBounds;
Vector LevelSize(LEVEL_SIZE_UNSET, LEVEL_SIZE_UNSET, LEVEL_SIZE_UNSET);
Geometry::AABox RoamBounds;
float LevelTop = 0.0f;
