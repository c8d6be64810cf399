// The power-up manager's operations as far as the arena needs them now.
#include "Code/Actors/PowerUpManager.h"

void PowerUpManager::HideAll() {}
void PowerUpManager::Clear() { myLand = nullptr; }
void PowerUpManager::Update(GameMessage&) {}
void PowerUpManager::AddDirtyRects() {}
bool PowerUpManager::CurrentItemPosition(Vector&) const { return false; }
