// What the wizard reaches beyond the arena that shows him: the session's other arena.
#pragma once
#include "Code/Actors/Ghost.h"

class Arena;

// Over the session's arenas as they are at each call, so it is safe before, between and after
// games; every operation does nothing where the arena or its first ghost is absent.
class GameWizardSession : public IWizardSession {
public:
    void SetServerWizardPhase(int32_t phase) override;
    void StartFairyQueen() override;
    void RemovePowerUps() override;
    Fireball* ClientFireball() override;

    // The game's one session, installed for the wizard while the game has arenas.
    static void Install();
    static void Uninstall();

private:
    static Arena* ServerArena();
    static Arena* ClientArena();
    static Ghost* FirstGhost(Arena* arena);
};
