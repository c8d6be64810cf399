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

private:
    Land* myLand = nullptr;
};
