// The level's caged fairy, which brings the power-ups and is set free at an adventure round's
// end, and the fairy queen of the wizard's level, each with its own cage.
#pragma once
#include "Code/World/Thing.h"

#include <cstdint>
#include <memory>

class Land;
class PowerUpManager;

// Animation 0 is the closed cage, 1 its breaking.
class FairyCage : public Thing {
public:
    FairyCage();

    void Load() override;
    void SetAnim(int32_t animation);
    void AddDirtyRects(bool wide) const;

    int32_t myCurrentAnim = 0;
    int16_t myAnimId = -1;
    double myAnimStart = -1.0;
};

// What the fairy and the queen share: their state clock, route, animation and cage.
class FairyBase : public Thing {
public:
    static constexpr int16_t INACTIVE = -1;

    FairyBase(Land* land, const char* modelPath);
    ~FairyBase() override;

    void SetAnim(int32_t animation);
    FairyCage& GetCage() { return *myCage; }
    const FairyCage& GetCageConst() const { return *myCage; }
    Land* GetLevelLand() const { return myLand; }
    int16_t GetState() const { return myState; }
    // Moves the character into state, its clocks starting now.
    void EnterState(int16_t state);

    int16_t myState = INACTIVE;
    double myStateStart = 0.0;
    double myPhaseStart = 0.0;
    double myStateTime = 0.0;
    Vector myRouteStart;
    Vector myRouteEnd;
    int32_t myCurrentAnim = 0;

protected:
    // One bob a second, -1 to 1.
    double Bob(double now) const;
    // The level's bounds' centre as the routes use it (half the size, in x and y).
    static Vector MiddleOfLevel(float z);
    float GroundBelow(const Vector& position) const;
    static bool EffectsOff();
    static void PlaySound(const char* tag);
    void SendDust(int32_t event) const;

    Land* myLand;
    std::unique_ptr<FairyCage> myCage;
};

class Fairy : public FairyBase {
public:
    static constexpr double FLIGHT_SECONDS = 3.0;
    static constexpr double DROP_SECONDS = 0.7;
    static constexpr float FLIGHT_HEIGHT = 400.0f;

    explicit Fairy(Land* land);
    ~Fairy() override;

    void Load() override;
    void Reset();
    // A delivery from corner 0 to 3.
    void Start(int32_t corner);
    // The release from the cage over the middle of the level; the drop list is hidden first.
    void Release(PowerUpManager& drop);
    void Update(PowerUpManager& drop);
    // Ends a flight at once.
    void Finish();
    void SetRoute(int32_t route);
    void AddDirtyRects() const;

    // The fairy of this machine's client-side arena, which every arena's items ride; null when
    // there is none.
    static Fairy* ClientFairy();

private:
    void Face(const Vector& target);
    void UpdateDelivery(PowerUpManager& drop, double now, double t);
    void UpdateRelease(double now, double t);
};

class FairyQueen : public FairyBase {
public:
    // Seconds of waving before the game flow is told the sequence is over.
    static constexpr double WAVE_SECONDS = 7.0;

    explicit FairyQueen(Land* land);

    void Load() override;
    void Reset();
    void Start();
    void Update();
    void Finish();
    void SetRoute(int32_t route);
    void AddDirtyRects() const;

private:
    void Face(const Vector& target);
};
