// The level's power-up items as an arena drives them: one item per kind, the drop point, the
// items riding the fairy and falling, the held power-ups' expiry and the stun, squash and theft
// items of the players.
#pragma once
#include "Code/Actors/PowerUp.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class Arena;
class Fairy;
class GameMessage;
class Gub;
class IArenaHost;
class Land;
struct CarPickups;

class PowerUpManager {
public:
    static constexpr float GROUND_LIMIT = 999999.0f;

    PowerUpManager();
    ~PowerUpManager();
    PowerUpManager(const PowerUpManager&) = delete;
    PowerUpManager& operator=(const PowerUpManager&) = delete;

    // Seven hidden items of the level, kind k at place k, loaded when the arena shows visuals;
    // null only forgets the land.
    void SetLand(Land* land, const Arena* arena = nullptr);
    const Land* GetLand() const { return myLand; }

    // The kind the fairy brings: speed-up or stun outside competitive levels, else one the level
    // offers; NONE when a competitive level offers none, and then no fairy is sent.
    static int16_t ChooseKind();
    static int16_t ChooseSpawnIndex();
    // Index 0 to 3 takes that place's level key, on the ground at the height items float at;
    // another index keeps the previous place (set on the ground again).
    void SetDropPoint(int32_t index);
    const Vector& GetDropPoint() const { return myDropPoint; }
    // Every hidden item of kind appears at the carrier.
    void ShowAt(int16_t kind, const Thing& carrier);
    // A stun pickup stuns every other present player until now + the stun seconds.
    void ApplyPickUp(int16_t kind, int32_t slot, const Arena& arena, double now);
    void HideKind(int16_t kind);
    // Every shown item hidden and off the ground.
    void HideItems();
    // The items and every shown icon.
    void HideAll();
    // The items riding the client-side fairy or spinning, then each player's power-up expiry,
    // stun and recovery ends, and its theft, stun and squash items into message.
    void Update(Arena& arena, IArenaHost& host, GameMessage& message);
    // The first shown item, or null.
    PowerUp* FindShown() const;
    // An item of the kind is shown.
    bool IsShown(int16_t kind) const;
    // The fairy's drop: the spin's time base of every item.
    void SetDropTimes(double now);
    const std::vector<std::unique_ptr<PowerUp>>& GetItems() const { return myItems; }
    void AddDirtyRects();
    // Deletes the items with their icons.
    void Clear();
    // The current item's position: false when there is none or it is hidden.
    bool CurrentItemPosition(Vector& position) const;
    // The items and the magnet's values as the cars' pickup checks see them.
    void FillPickups(CarPickups& pickups) const;

    static constexpr int KINDS = PowerUpKind::COUNT;
    // Seconds after the level start, or after the last held power-up ended, before the next fairy.
    static float FairySeconds();
    // Seconds a strong holder's hit (or, squashed, a squash) keeps a body stunned.
    static float StunSeconds(bool squashed);

private:
    void UpdateItem(PowerUp& item, Fairy* carrier, double now);
    // The landed item at the drop height, with its region on this arena's land for the computer
    // players.
    void Settle(PowerUp& item) const;
    void UpdatePlayer(Gub& player, Arena& arena, IArenaHost& host, GameMessage& message, double now);
    void UpdateHeldPowerUp(Gub& player, Arena& arena, IArenaHost& host, double now);
    // The thefts, stuns and squashes not yet told, as the server writes them.
    static void AnnounceStatus(Gub& player, GameMessage& message);

    std::vector<std::unique_ptr<PowerUp>> myItems;
    Vector myDropPoint = Vector::ZERO;
    Land* myLand = nullptr;
};
