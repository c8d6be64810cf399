// What a player character asks of its arena about the ghosts and the other players.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>

class Gub;
struct AiSituation;

// One ghost as a player's contact test sees it.
struct GhostContact {
    // The ghost exists and is present in the level.
    bool myPresent = false;
    int32_t myPhase = 0;
    int32_t myKind = 0;
    Vector myPosition;
    float myRadius = 0.0f;
};

class IPlayerArena {
public:
    static constexpr int32_t GHOST_ACTIVE = 2;
    static constexpr int32_t GHOST_EATEN_BY_WIZARD_LEVEL = 3;
    static constexpr int32_t GHOST_EATEN = 4;
    static constexpr int32_t KIND_DRONE = 0;
    static constexpr int32_t KIND_WIZARD = 11;

    virtual int32_t GetGhostCount() const = 0;
    // False when the list has no ghost at index.
    virtual bool GetGhost(int32_t index, GhostContact& ghost) const = 0;
    virtual void SetGhostPhase(int32_t index, int32_t phase) = 0;
    // The first entry of the arena's players; null when there is none.
    virtual Gub* GetFirstPlayer() = 0;
    // The slot's score panel and its lead indicator hidden, when the slot has a panel.
    virtual void HideScorePanel(int32_t /*slot*/) {}
    // What a computer player's plan reads: the game, the clock and the land, cheaply each tick;
    // false when the arena has nothing to offer, and the player stands still.
    virtual bool DescribeForComputer(AiSituation& /*situation*/) const { return false; }
    // The goals the player may want, and the ghosts it keeps away from, for one plan.
    virtual void CollectComputerGoals(const Gub& /*player*/, AiSituation& /*situation*/) const {}

protected:
    ~IPlayerArena() = default;
};
