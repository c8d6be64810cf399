// The tunings of the physics step: the "PhysicsConsts_Gub" and "PhysicsConsts_LandTypes" blocks,
// read at every use.
#pragma once

namespace GubPhysics {

// Of player-to-player contacts; tripled under ContactsAlwaysTriple or the bouncy spell.
float ContactBounce();
float Thrust();
float BaseFriction();
// Added per touched surface property while the body brakes (not with AnalogThrust).
float BrakeFriction();
// Fractions of the velocity removed per sub-step.
float FloorDrag();
float AirDrag();
float FloorGrip();
float AirGrip();
float TopSpeed();
float AirThrust();
float UpdraftThrust();
float TurnRate();
float TurnDamping();
// Of the vertical part of the drive direction on a slope.
float SlopeDriveFactor();
// Rotational steering drives by -input.y and never brakes.
bool AnalogThrust();
float StunnedTurnFactor();
bool PushOutAfterSweep();
// Seconds of one sub-step, and the most the physics catches up in one step.
float SubStepLength();
float MostCatchUp();
// Displacement of a sub-step per unit of velocity.
float SubStepDisplacement();
float FallSoundDelay();
// Squared horizontal speeds: above the first before the sweep and below the second after it, a wall hit sounds.
float WallHitSpeed();
float WallStopSpeed();
bool DebugDrawing();
float PruneMargin();
bool PruneCandidates();
// A triangle whose normal's z reaches this is a floor.
float FloorThreshold();
float JumpTopAnimSpeed();
bool ContactsAlwaysTriple();

} // namespace GubPhysics

namespace LandTypePhysics {

float Ice();
float Glue();
float Mud();
float Snow();
float Springboard();
// The push of SPEEDUP by angle, CONVEYER and the warps.
float Push();
float SpeedScale();
float PitDelay();
// Vertical speed that separates rising and falling from the top of a jump.
float JumpTopSpeed();
// The slerp factor of the model's turn per sub-step.
float ModelTurn();
float LandingHold();
float LandingAnimSpeed();
float AfterLandingAnimSpeed();
float UpdraftLift();
float UpdraftVertical();
float UpdraftHorizontal();
bool UpdraftByHeight();
float LiftRise();
float WarpTrigger();

} // namespace LandTypePhysics
