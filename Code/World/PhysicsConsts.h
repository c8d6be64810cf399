// The sizes that the physics, the pickups and the actors share, and the physics clock and frame rate.
#pragma once

// The options of the "PhysicsConsts_Sizes" block, read at every use.
namespace PhysicsSizes {

// Added to every pickup distance; times the Thing block's float factor, the height items float at.
float ItemSize();
// The radius of every physics body's sphere.
float BodyRadius();
float PelletPickupDistance();
float CagePickupDistance();
float FruitPickupDistance();
float PowerUpPickupDistance();
float HatPickupDistance();
float GhostRadius();
float FairySize();
// Added to a body's vertical velocity once per physics step.
float Gravity();
// The ground height where no land lies below a point; the land loader overrides it.
float NoGroundHeight();
void SetNoGroundHeight(float height);
// Rotational steering for human players, written by the camera.
bool RotationalSteering();
void SetRotationalSteering(bool on);

} // namespace PhysicsSizes

// The game time (seconds) at which the physics should stand after this tick.
void SetPhysicsClock(double time);
double GetPhysicsClock();

constexpr float MIN_FRAME_RATE = 5.0f;
constexpr float MAX_FRAME_RATE = 200.0f;
constexpr float INITIAL_FRAME_RATE = 10.0f;
// Stores framesPerSecond clamped to [5, 200]; a value that is not a number stores 5.
void SetFrameRate(float framesPerSecond);
// INITIAL_FRAME_RATE until the first frame is rendered.
float GetFrameRate();
