// The physics step's two option blocks.
#include "Code/World/PhysicsOptions.h"

#include "Code/Preferences/Preferences.h"

namespace {

// Registers the tuning values of the physics step in two blocks and hands them out through small
// getters. Static initialisation runs the definitions from top to bottom, which makes their order
// the order of registration; a block's own line has to stay ahead of its values. The getters
// dereference at call time, so a changed option takes effect at the next read, even between two
// sub-steps. The defaults are 0 or false, with which bodies do not move until values are supplied.
[[maybe_unused]] const int theGubBlock = GetPreferences().RegisterBlock(__FILE__, "PhysicsConsts_Gub");
float* const theContactBounce = RegisterFloat(0.0f);
float* const theThrust = RegisterFloat(0.0f);
float* const theBaseFriction = RegisterFloat(0.0f);
float* const theBrakeFriction = RegisterFloat(0.0f);
float* const theFloorDrag = RegisterFloat(0.0f);
float* const theAirDrag = RegisterFloat(0.0f);
float* const theFloorGrip = RegisterFloat(0.0f);
float* const theAirGrip = RegisterFloat(0.0f);
float* const theTopSpeed = RegisterFloat(0.0f);
float* const theAirThrust = RegisterFloat(0.0f);
float* const theUpdraftThrust = RegisterFloat(0.0f);
float* const theTurnRate = RegisterFloat(0.0f);
float* const theTurnDamping = RegisterFloat(0.0f);
float* const theSlopeDrive = RegisterFloat(0.0f);
bool* const theAnalogThrust = RegisterBool(false);
float* const theStunnedTurn = RegisterFloat(0.0f);
bool* const thePushOut = RegisterBool(false);
float* const theSubStep = RegisterFloat(0.0f);
float* const theMostCatchUp = RegisterFloat(0.0f);
float* const theSubStepDisplacement = RegisterFloat(0.0f);
float* const theFallSoundDelay = RegisterFloat(0.0f);
float* const theWallHitSpeed = RegisterFloat(0.0f);
float* const theWallStopSpeed = RegisterFloat(0.0f);
bool* const theDebugDrawing = RegisterBool(false);
float* const thePruneMargin = RegisterFloat(0.0f);
bool* const thePrune = RegisterBool(false);
float* const theFloorThreshold = RegisterFloat(0.0f);
float* const theJumpTopAnimSpeed = RegisterFloat(0.0f);
bool* const theAlwaysTriple = RegisterBool(false);

// Starts the second block; the registrations below it follow this call, so a value moved across
// this line would be registered after a different block.
[[maybe_unused]] const int theLandTypesBlock = GetPreferences().RegisterBlock(__FILE__, "PhysicsConsts_LandTypes");
float* const theIce = RegisterFloat(0.0f);
float* const theGlue = RegisterFloat(0.0f);
float* const theMud = RegisterFloat(0.0f);
float* const theSnow = RegisterFloat(0.0f);
float* const theSpringboard = RegisterFloat(0.0f);
float* const thePush = RegisterFloat(0.0f);
float* const theSpeedScale = RegisterFloat(0.0f);
float* const thePitDelay = RegisterFloat(0.0f);
float* const theJumpTopSpeed = RegisterFloat(0.0f);
float* const theModelTurn = RegisterFloat(0.0f);
float* const theLandingHold = RegisterFloat(0.0f);
float* const theLandingAnimSpeed = RegisterFloat(0.0f);
float* const theAfterLandingAnimSpeed = RegisterFloat(0.0f);
float* const theUpdraftLift = RegisterFloat(0.0f);
float* const theUpdraftVertical = RegisterFloat(0.0f);
float* const theUpdraftHorizontal = RegisterFloat(0.0f);
bool* const theUpdraftByHeight = RegisterBool(false);
float* const theLiftRise = RegisterFloat(0.0f);
float* const theWarpTrigger = RegisterFloat(0.0f);

} // namespace

namespace GubPhysics {

float ContactBounce() { return *theContactBounce; }
float Thrust() { return *theThrust; }
float BaseFriction() { return *theBaseFriction; }
float BrakeFriction() { return *theBrakeFriction; }
float FloorDrag() { return *theFloorDrag; }
float AirDrag() { return *theAirDrag; }
float FloorGrip() { return *theFloorGrip; }
float AirGrip() { return *theAirGrip; }
float TopSpeed() { return *theTopSpeed; }
// Multiplies the drive of a body off the floor; the updraft value takes its place while the body
// is in an updraft, and on the floor the factor is 1.
float AirThrust() { return *theAirThrust; }
float UpdraftThrust() { return *theUpdraftThrust; }
float TurnRate() { return *theTurnRate; }
float TurnDamping() { return *theTurnDamping; }
float SlopeDriveFactor() { return *theSlopeDrive; }
bool AnalogThrust() { return *theAnalogThrust; }
// Multiplies the model turn of a stunned body: 0.5 with a model turn of 0.2 covers a tenth of the
// remaining rotation per sub-step.
float StunnedTurnFactor() { return *theStunnedTurn; }
bool PushOutAfterSweep() { return *thePushOut; }
// In seconds of the physics clock. A value of 0 or less stops the sub-steps and reports an error
// once.
float SubStepLength() { return *theSubStep; }
// In seconds, and it bounds the work of one step: 0.5 with sub-steps of 0.02 allows about 25 of
// them.
float MostCatchUp() { return *theMostCatchUp; }
// Distance moved per unit of velocity in one sub-step. It is separate from the sub-step length, so
// changing the length alone changes how fast bodies travel.
float SubStepDisplacement() { return *theSubStepDisplacement; }
float FallSoundDelay() { return *theFallSoundDelay; }
float WallHitSpeed() { return *theWallHitSpeed; }
float WallStopSpeed() { return *theWallStopSpeed; }
bool DebugDrawing() { return *theDebugDrawing; }
// Added to the query's half side before pruning; a larger margin keeps more triangles for the
// sweep.
float PruneMargin() { return *thePruneMargin; }
bool PruneCandidates() { return *thePrune; }
float FloorThreshold() { return *theFloorThreshold; }
float JumpTopAnimSpeed() { return *theJumpTopAnimSpeed; }
// Gives contacts three times the bounce even when the bouncy spell is not active.
bool ContactsAlwaysTriple() { return *theAlwaysTriple; }

} // namespace GubPhysics

namespace LandTypePhysics {

float Ice() { return *theIce; }
float Glue() { return *theGlue; }
float Mud() { return *theMud; }
float Snow() { return *theSnow; }
float Springboard() { return *theSpringboard; }
float Push() { return *thePush; }
float SpeedScale() { return *theSpeedScale; }
float PitDelay() { return *thePitDelay; }
// Used with both signs: vertical speeds strictly between minus and plus this value count as
// neither rising nor falling.
float JumpTopSpeed() { return *theJumpTopSpeed; }
// The fraction of the way the orientation turns towards the facing per sub-step: 0 leaves it where
// it is and 1 reaches the facing at once.
float ModelTurn() { return *theModelTurn; }
// Seconds of world game time, not of the physics clock, because the end of a landing is compared
// with the former.
float LandingHold() { return *theLandingHold; }
float LandingAnimSpeed() { return *theLandingAnimSpeed; }
float AfterLandingAnimSpeed() { return *theAfterLandingAnimSpeed; }
float UpdraftLift() { return *theUpdraftLift; }
float UpdraftVertical() { return *theUpdraftVertical; }
float UpdraftHorizontal() { return *theUpdraftHorizontal; }
bool UpdraftByHeight() { return *theUpdraftByHeight; }
float LiftRise() { return *theLiftRise; }
float WarpTrigger() { return *theWarpTrigger; }

} // namespace LandTypePhysics
