// A thing that moves under physics: its body, its start corner, the state record that keeps
// the clients' copies in step, and the pickups the body touches.
#pragma once
#include "Code/World/CarPickups.h"
#include "Code/World/SurfaceProperties.h"
#include "Code/World/Thing.h"

#include <cstdint>
#include <vector>

struct PhysicsBody;
class NetMemoryReader;
class Score;

// Made by its owner (through the player character), given its score panel, placed with
// PlaceAtStart, then simulated on the server-side arena and applied on both.
class Car : public Thing {
public:
    // Velocity, animation state, animation speed, in-updraft flag and floor region.
    static constexpr int32_t STATE_RECORD_SIZE = 3 * int32_t(sizeof(float)) + 1 + int32_t(sizeof(float)) + 1 + 2;
    // Whoever gives the car its score panel says how the car destroys it.
    using ScorePanelDeleter = void (*)(Score*);

    Car();
    ~Car() override;

    // The model's scale and offset: flattened, shrunk by the spell, or normal.
    void UpdateVisual() override;
    // On the server side (ids 16 and 126) while a round runs: the physics step, the pose, the
    // records, the springboard and sound items, then the pickups.
    void Simulate(int32_t messageId, GameMessage& message) override;
    // Reads the state record; a record cut short, or one whose values are out of range, leaves
    // the body as it was.
    void ApplyMessage(int32_t messageId, GameMessage& message) override;
    // Takes the slot (its low byte), then moves to the slot's start corner.
    virtual void PlaceAtStart(int32_t playerIndex);

    // Slots 0 to 3 go to the corners of the level box, each above the highest scenery; a slot
    // of 4 or more (as a byte) starts where slot 3 does.
    void MoveToStartCorner(int32_t playerIndex);
    // The low byte of the body's player index.
    uint8_t GetPlayerIndex() const;

    PhysicsBody& GetBody() { return *myBody; }
    const PhysicsBody& GetBody() const { return *myBody; }
    const RegionKey& GetFloorRegion() const { return myFloorRegion; }
    // The panel is owned from here on; a panel given before goes through its own deleter.
    void SetScorePanel(Score* panel, ScorePanelDeleter deleter);
    Score* GetScorePanel() const { return myScorePanel; }

protected:
    // The pickup checks' items for this tick; true when one was touched (and the step ends).
    bool CheckPickups(GameMessage& message, const CarPickups& pickups, double dt);

private:
    void RunPhysics(uint8_t& sound);
    // The model stands upright in the game's axes, turned as the body is.
    void StandAsTheBodyFaces();
    void WriteStateRecord(GameMessage& message) const;
    // False (the rest of the message dropped) when the record is short or unusable.
    bool ReadStateRecord(GameMessage& message);
    bool CheckPellets(GameMessage& message, const CarPickups& pickups, double dt);

    RegionKey myFloorRegion;
    PhysicsBody* myBody;
    Score* myScorePanel = nullptr;
    ScorePanelDeleter myScorePanelDeleter = nullptr;
    double myLastPickupTime = 0.0;
    // The pellets' list of the last tick's pickups, kept for its room: a level holds thousands.
    std::vector<CarPickups::Pellet> myPelletRoom;
};
