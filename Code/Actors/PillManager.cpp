// The pellet manager's operations as far as the arena needs them now.
#include "Code/Actors/PillManager.h"

void PillManager::LoadLayout(const std::string& folder) { myLayoutFolder = folder; }
void PillManager::BuildWaves(Land&) {}
void PillManager::StartWave(int) {}
void PillManager::HideAll() {}
void PillManager::Clear() {}
void PillManager::Update() {}
void PillManager::SetAnimationsPaused(bool) {}
void PillManager::AddDirtyRects() {}
void PillManager::AddWaveDirtyRect(int) {}
std::vector<Vector> PillManager::VisibleFlowerPositions() const { return {}; }
std::vector<Vector> PillManager::VisiblePelletPositions() const { return {}; }
