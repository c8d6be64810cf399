// A player's physics body and the step that moves it over the server-side arena's land.
#pragma once
#include "Code/World/SphereSweep.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <string>

// One per player, made and owned by its car. The step reads and writes it; the car, the player's
// control, the arena and the power-ups read and write the rest of its fields.
struct PhysicsBody {
    // Values of myAnimState.
    enum AnimState : int32_t {
        ANIM_MOVING = 0,
        ANIM_RISING = 1,
        ANIM_JUMP_TOP = 2,
        ANIM_FALLING = 3,
        ANIM_LANDING = 4,
        ANIM_FLATTENED = 5,
        ANIM_STUNNED = 6,
        ANIM_IDLE = 10,
        ANIM_IDLE_OTHER = 11,
        ANIM_CAUGHT = 12,
    };
    // One of the states above; a peer's byte outside them must not reach the animations.
    static bool IsAnimState(int32_t state);

    static constexpr float UNPLACED = -999.0f;
    static constexpr double NOT_IN_PIT = -999.0;

    // myLastStepTime starts at the physics clock.
    PhysicsBody();

    int32_t myDisplacementCount = 0;
    Vector myDisplacement;
    uint8_t myHuman = 1;
    // 0 direct, 1 rotational.
    uint8_t mySteeringMode = 0;
    // Direct: the wanted direction of travel. Rotational: x turns and y drives.
    Vector myInput;
    Vector myPreviousInput;
    Vector myWarpDirection;
    uint8_t myNoControl = 0;
    Vector myPreviousPosition { UNPLACED, UNPLACED, UNPLACED };
    // The centre of the body's sphere, game space.
    Vector myPosition { UNPLACED, UNPLACED, UNPLACED };
    Vector myFacing { 1.0f, 0.0f, 0.0f };
    Quaternion myOrientation;
    // They point into the land: the arena clears both before the land goes.
    TouchedSurfaces myTouchedSurfaces;
    const LandTriangle* myFloorTriangle = nullptr;
    double myLastStepTime;
    int32_t myAnimState = ANIM_MOVING;
    uint8_t myHasHat = 0;
    uint8_t myWasInMud = 0;
    uint8_t myWasInWater = 0;
    int32_t mySpringboardObject = -1;
    Vector myVelocity;
    int32_t myOnFloor = 0;
    uint8_t myInUpdraft = 0;
    Vector myDriveAcceleration;
    // Degrees in [0, 360) of rotational steering, from +y towards +x.
    float myHeading = 0.0f;
    int32_t myPlayerIndex = -1;
    uint8_t myStunned = 0;
    uint8_t myStunAnnounced = 1;
    double myStunEnd = -1.0;
    uint8_t myCaught = 0;
    uint8_t myRecovering = 0;
    double myRecoverStart = -1.0;
    uint8_t myFlattened = 0;
    uint8_t mySquashAnnounced = 1;
    uint8_t myFallSoundPlayed = 0;
    double myFallStart = 0.0;
    int32_t myPowerUpKind = -1;
    uint8_t myStole = 0;
    uint8_t mySquashed = 0;
    int32_t myVictim = -1;
    double myLastTheft = -1.0;
    // Below 0 when the body is not in a pit.
    double myPitTime = NOT_IN_PIT;
    double myLandingEnd = -999.0;
    uint8_t myWarped = 0;
    uint8_t myFaceFront = 0;
    float myAnimSpeed = 1.0f;
    float myImpactSpeed = 0.0f;
};

namespace Physics {

// Power-up kinds and spells the step acts on.
constexpr int32_t POWER_UP_SPEED = 0;
constexpr int32_t POWER_UP_STRONG = 3;
constexpr int32_t POWER_UP_THIEF = 5;
constexpr int32_t SPELL_BOUNCY = 0;
constexpr int32_t SPELL_NO_FRICTION = 1;
constexpr int32_t SPELL_SLOW = 2;
constexpr int32_t SPELL_GRIP = 3;
constexpr int32_t SPELL_HEAVY = 5;

// One step of the body up to the physics clock over the server-side arena's land. sound is
// the id of the one sound the step chose (the last choice wins), 0 for none.
void Step(PhysicsBody& body, uint8_t& sound);

// The sound tag list's index of a tag, or -1 when the list lacks it. Without a source every tag
// is missing and the step sends no sound.
using SoundIdSource = int (*)(const std::string& tag);
void SetSoundIdSource(SoundIdSource source);

} // namespace Physics
