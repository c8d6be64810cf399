// The "PhysicsConsts_Sizes" block, the physics clock and the frame rate.
#include "Code/World/PhysicsConsts.h"

#include "Code/Preferences/Preferences.h"

namespace {

// Registers the shared sizes as options and keeps the physics clock and the frame rate for the
// whole program. Registration happens during static initialisation, in the order of the
// definitions, so inserting or moving a line shifts the positions of the values after it. The
// getters read through the returned pointers at call time and therefore see later changes, and the
// two setters write into the same option storage. The clock and the frame rate are plain globals
// without locking.
[[maybe_unused]] const int theSizesBlock = GetPreferences().RegisterBlock(__FILE__, "PhysicsConsts_Sizes");
float* const theItemSize = RegisterFloat(0.0f);
float* const theBodyRadius = RegisterFloat(0.0f);
float* const thePelletDistance = RegisterFloat(0.0f);
float* const theCageDistance = RegisterFloat(0.0f);
float* const theFruitDistance = RegisterFloat(0.0f);
float* const thePowerUpDistance = RegisterFloat(0.0f);
float* const theHatDistance = RegisterFloat(0.0f);
float* const theGhostRadius = RegisterFloat(0.0f);
float* const theFairySize = RegisterFloat(0.0f);
float* const theGravity = RegisterFloat(0.0f);
float* const theNoGroundHeight = RegisterFloat(0.0f);
// Registered and not read: they keep the positions of the values that follow in the file.
[[maybe_unused]] float* const theUnusedFloat = RegisterFloat(0.0f);
[[maybe_unused]] int* const theUnusedInt = RegisterInt(0);
bool* const theRotationalSteering = RegisterBool(false);

double thePhysicsClock = 0.0;
float theFrameRate = INITIAL_FRAME_RATE;

} // namespace

namespace PhysicsSizes {

float ItemSize() { return *theItemSize; }
float BodyRadius() { return *theBodyRadius; }
float PelletPickupDistance() { return *thePelletDistance; }
float CagePickupDistance() { return *theCageDistance; }
float FruitPickupDistance() { return *theFruitDistance; }
float PowerUpPickupDistance() { return *thePowerUpDistance; }
float HatPickupDistance() { return *theHatDistance; }
float GhostRadius() { return *theGhostRadius; }
float FairySize() { return *theFairySize; }
float Gravity() { return *theGravity; }
float NoGroundHeight() { return *theNoGroundHeight; }
// Overwrites the registered option itself, so the value it held before is not kept anywhere here.
void SetNoGroundHeight(const float height) { *theNoGroundHeight = height; }
bool RotationalSteering() { return *theRotationalSteering; }
void SetRotationalSteering(const bool on) { *theRotationalSteering = on; }

} // namespace PhysicsSizes

// The value is stored unchecked and may go backwards; a body already past the new time gets no
// sub-steps until the clock overtakes it.
void SetPhysicsClock(const double time)
{
    thePhysicsClock = time;
}

double GetPhysicsClock()
{
    return thePhysicsClock;
}

void SetFrameRate(const float framesPerSecond)
{
    // A value that is not a number fails both comparisons and ends in the last branch. So 300
    // stores 200, 60 stays 60 and 3 stores 5, and dividing by the rate is possible at any time.
    if (framesPerSecond > MAX_FRAME_RATE)
        theFrameRate = MAX_FRAME_RATE;
    else if (framesPerSecond >= MIN_FRAME_RATE)
        theFrameRate = framesPerSecond;
    else
        theFrameRate = MIN_FRAME_RATE;
}

float GetFrameRate()
{
    return theFrameRate;
}
