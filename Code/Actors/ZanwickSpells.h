// The wizard's hat and the running spell as the arena drives them; the hat and the spells come
// in a later step, so no spell is ever active yet.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

class GameMessage;
class Land;

class ZanwickSpells {
public:
    static constexpr int NO_SPELL = -1;

    // The hat of the level, placed on land.
    void Create(Land* land);
    // Between rounds: the running spell ended.
    void Reset();
    // Between levels.
    void LevelReset();
    void Update(GameMessage& message, bool serverSide);
    void MoveHatTo(const Vector& position);
    void SetAnimationsPaused(bool paused);
    void AddDirtyRects();
    int GetActiveSpell() const { return myActiveSpell; }

    // What the round's messages ask; no effect until the hat and spells are built.
    static constexpr int LAST_SPELL = 8;
    void ShowHat() {}
    void HideHat() {}
    void Cast(int /*spell*/) {}
    void MoveHat(float /*x*/, float /*y*/) {}
    Vector GetHatPosition() const { return Vector::ZERO; }

private:
    int myActiveSpell = NO_SPELL;
};
