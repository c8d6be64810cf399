// What the pellets, flowers and fruit ask of the arena that holds them.
#pragma once
#include <cstdint>
#include <string>

class Gub;
class IScorePanel;

class IPillArena {
public:
    // Seconds of the game clock.
    virtual double GetGameTime() const = 0;
    // The game's effects are not switched off.
    virtual bool EffectsOn() const = 0;
    virtual bool AreVisualsEnabled() const = 0;
    virtual int16_t GetRoundState() const = 0;
    // Pellet-waves levels: the waves still to start.
    virtual int32_t GetWavesToGo() const = 0;
    // A round sound; only an arena with a local player plays it.
    virtual void PlaySound(const std::string& tag) const = 0;
    // Null for an empty slot or one outside 0 to 3.
    virtual Gub* GetPlayer(int32_t slot) const = 0;
    virtual IScorePanel* GetScorePanel(int32_t slot) const = 0;
    // The players, ghosts and scenery moved behind entities made since the level began, so that
    // those are drawn before the scenery as the level's own pellets are.
    virtual void ReaddEntities() {}

protected:
    ~IPillArena() = default;
};
