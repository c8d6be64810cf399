// The level's power-up items as the arena drives them; the items come in a later step, so
// each operation has no effect yet.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

class GameMessage;
class Land;

class PowerUpManager {
public:
    void SetLand(Land* land) { myLand = land; }
    const Land* GetLand() const { return myLand; }
    void HideAll();
    void Clear();
    void Update(GameMessage& message);
    void AddDirtyRects();
    // The current item's position: false when there is none or it is hidden.
    bool CurrentItemPosition(Vector& position) const;

    // What the round's rules and messages ask; no effect until the items are built.
    static constexpr int KINDS = 7;
    // -1 when no kind is offered.
    int ChooseKind() const { return 0; }
    // Seconds into a round before the fairy comes.
    float FairySeconds() const { return 0.0f; }
    // Seconds a hit (or, squashed, a squash) keeps a body stunned.
    float StunSeconds(bool /*squashed*/) const { return 0.0f; }
    int ChooseSpawnIndex() const { return 0; }
    void SetDropPoint(int /*index*/) {}
    void ShowAt(int /*kind*/) {}
    void ApplyPickUp(int /*kind*/, int /*slot*/) {}
    void HideKind(int /*kind*/) {}

private:
    Land* myLand = nullptr;
};
