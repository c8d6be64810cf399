// The spells' operations as far as the arena needs them now.
#include "Code/Actors/ZanwickSpells.h"

void ZanwickSpells::Create(Land*) {}
void ZanwickSpells::Reset() { myActiveSpell = NO_SPELL; }
void ZanwickSpells::LevelReset() { myActiveSpell = NO_SPELL; }
void ZanwickSpells::Update(GameMessage&, bool) {}
void ZanwickSpells::MoveHatTo(const Vector&) {}
void ZanwickSpells::SetAnimationsPaused(bool) {}
void ZanwickSpells::AddDirtyRects() {}
