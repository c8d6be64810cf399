// The wizard's reach into the session's server and client arenas.
#include "Code/Game/GameWizardSession.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/Fairy.h"
#include "Code/Session/NetSession.h"

namespace {

// Carries the wizard's effects into the session's arenas: phases go to the server arena's first
// ghost, while the fairy queen, power-ups and fireball are reached through the client arena.
// Arenas are looked up at each call and not kept, and a failed lookup or cast gives null, which
// ends in no action.
GameWizardSession theSession;

} // namespace

Arena* GameWizardSession::ServerArena() { return dynamic_cast<Arena*>(GetNetSession().GetServerArena()); }

Arena* GameWizardSession::ClientArena() { return dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange()); }

Ghost* GameWizardSession::FirstGhost(Arena* arena)
{
    return arena && !arena->GetGhosts().empty() ? arena->GetGhosts().front().get() : nullptr;
}

void GameWizardSession::SetServerWizardPhase(const int32_t phase)
{
    if (Ghost* wizard = FirstGhost(ServerArena()))
        wizard->SetPhase(phase);
}

void GameWizardSession::StartFairyQueen()
{
    Arena* client = ClientArena();
    if (FairyQueen* queen = client ? client->GetFairyQueen() : nullptr)
        queen->Start();
}

void GameWizardSession::RemovePowerUps()
{
    if (Arena* client = ClientArena())
        client->GetPowerUps().HideAll();
}

Fireball* GameWizardSession::ClientFireball()
{
    const Ghost* wizard = FirstGhost(ClientArena());
    return wizard ? wizard->GetFireball() : nullptr;
}

void GameWizardSession::Install() { Ghost::SetWizardSession(&theSession); }

// Clears the hook only while it still points to this session, so another one installed since then
// stays in place.
void GameWizardSession::Uninstall()
{
    if (Ghost::GetWizardSession() == &theSession)
        Ghost::SetWizardSession(nullptr);
}
