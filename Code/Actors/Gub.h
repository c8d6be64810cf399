// The player character: a car with a character model, its controls, its multiplier
// billboards, its state and input records and its contacts with the ghosts.
#pragma once
#include "Code/World/Car.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IPlayerArena;

// The options of the "Gub" block, in registration order; each read at every use.
struct GubPreferences {
    int* myForcedAnimation; // below 0 the normal choice
    float* myRunAnimationFactor;
    bool* myUnused3;
    int* myUnused4;
    int* myHighestMultiplier; // also the number of multiplier billboards
    bool* myShowDebugTarget;
    int* myLaunchCharacter; // below 0 the player index
    float* myBlendFactor;
    float* myGhostHitVelocityFactor;
    bool* myComputerControl;
    float* myStuckSeconds;
    float* myStuckDistance;
    bool* myComputerForHumans;
    bool* myModelsDrawn;
    bool* myAimStraight;
    int* myLives;
    int* myDronePoints;
    int* myWizardPoints;
    int* myGhostPoints;
    bool* myPlayersShown;
    float* myFlowerWeight;
    float* myPelletWeight;
    bool* myAllComputer;
    float* myWaypointDistanceSquared;
    bool* myRouteTargetChoice;
    float* myScaredGhostWeight;
    float* myPowerUpWeight;
    float* myFruitWeight;
    float* myGhostAvoidDistance;
    bool* myGhostAvoidance;
};
const GubPreferences& GetGubPreferences();

class Gub : public Car {
public:
    static constexpr int32_t CHARACTERS = 5;
    // Steering mode byte, then the input vector.
    static constexpr int32_t INPUT_RECORD_SIZE = 1 + 3 * int32_t(sizeof(float));
    // The multiplier byte, the thing's record, then the car's.
    static constexpr int32_t STATE_RECORD_SIZE = 1 + Thing::STATE_RECORD_SIZE + Car::STATE_RECORD_SIZE;
    // The billboards' textures go up to this multiplier.
    static constexpr int32_t MAX_BILLBOARD = 10;
    static constexpr uint8_t NO_OWNER = 255;
    static constexpr const char* CHARACTER_FOLDER = "assets/Characters/";
    static constexpr const char* DEBUG_TARGET_TEXTURE = "assets/Billboards/debugTarget.tga";

    Gub();
    ~Gub() override;

    // Only while models are drawn: the character's model, then its animation.
    void Load() override;
    // Every frame on the client side: scale, animation, flicker and billboards.
    void UpdateVisual() override;
    // Input ids (13, 111): the controls into the input record. State ids (16, 126): the
    // multiplier byte, the car's step and records, then the ghost contacts.
    void Simulate(int32_t messageId, GameMessage& message) override;
    void ApplyMessage(int32_t messageId, GameMessage& message) override;
    // Places the player and picks its character and model folder; loadVisuals: the arena has
    // a local player.
    virtual void ChooseCharacter(int32_t playerIndex, bool loadVisuals);

    // Back to the start of a level or a life; the lives stay.
    void ResetState();
    // Present in the level and neither stunned nor recovering.
    bool CanBeCaught() const;
    void SetRecovering(bool on);
    // The arena whose ghosts and players the contact test reads; not owned, null for none.
    void SetPlayerArena(IPlayerArena* arena) { myPlayerArena = arena; }
    // The multiplier billboard texture of value (2 to MAX_BILLBOARD).
    static std::string BillboardTexture(int32_t value);
    // One of the eight directions 45 degrees apart nearest to (x, y), or zero for zero.
    static Vector QuantiseDirection(float x, float y);
    Thing* GetMultiplierBillboard(int32_t value) const;
    // Software rendering, while models are drawn: the model's, the shown multiplier's and the
    // shadow's areas.
    void AddDirtyRects() const;
    // The computer control's level progress and rates for the game its arena plays (GubComputer.cpp).
    float AiProgress() const;
    float AiSteerRate() const;
    float AiReplanRate() const;
    Thing& GetDebugTarget() { return myDebugTarget; }

    uint8_t myOwner = NO_OWNER;
    int32_t myMultiplier = 1;
    int32_t myPelletCount = 0;
    double myLastPelletTime = -1.0;
    int32_t myAnimation = 0;
    RegionKey myAiTargetRegion;
    RegionKey myAiLastRegion;
    uint8_t myRoundEndPose = 0;
    uint8_t myRoundEndWon = 0;
    uint8_t myAiNearWaypoint = 0;
    uint8_t myAiOnRoute = 1;
    int32_t myPowerUp = -1;
    double myPowerUpStart = -1.0;
    double myAiStuckSince = -999.0;
    Vector myAiStuckPos = Vector::ZERO;
    int32_t myLives = 0;
    int32_t myPlace = 1;
    Vector myInputDir = Vector::ZERO;
    float myAiSteerClock = 0.0f;
    float myAiReplanClock = 0.0f;
    uint8_t myForcedPose = 0;

protected:
    // The computer's choice of direction (GubComputer.cpp); coasting: the direction is zero this
    // tick and the last one stays for the ticks that keep it.
    virtual Vector DecideComputerDirection(bool& coasting);

private:
    void CreateBillboards();
    void HideBillboards();
    void SimulateInput(GameMessage& message);
    // The controls' direction before quantising; zero when the slot has no controls here.
    Vector ReadControls(bool rotational) const;
    void CheckGhostContacts(GameMessage& message);
    void WriteSound(GameMessage& message, const char* tag) const;
    int32_t ChooseAnimation() const;
    void PlayAnimation(int32_t animation);
    void UpdateBillboards();
    std::string DrawCharacter(int32_t slot) const;

    std::vector<std::unique_ptr<Thing>> myMultiplierBillboards;
    Thing myDebugTarget;
    IPlayerArena* myPlayerArena = nullptr;
};
