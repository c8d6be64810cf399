// The arena's players: creating them with their score panels, deleting them, their resets,
// start corners, lives, poses and showing them with their panels.
#include "Code/Actors/Arena.h"

#include "Code/Actors/Gub.h"
#include "Code/World/Physics.h"

// Keeps players and their score panels in two arrays under one slot index, so that a slot is
// filled, shown and emptied as a pair. Creation finishes both objects before it touches either
// array, and the methods that walk the slots pass over empty ones. Lives and poses are kept in the
// player, points in the panel, which is why some methods need both to be there.
void Arena::CreatePlayer(const int32_t slot, const uint8_t ownerId, const bool isHuman)
{
    if (slot < 0 || slot >= PLAYER_SLOTS)
        return;
    auto player = std::make_unique<Gub>();
    player->myArena = this;
    player->myOwner = ownerId;
    player->SetPlayerArena(this);
    player->ChooseCharacter(slot, HasLocalPlayer());
    // Panels are numbered from 1, so slot 0 asks for panel 1. The host must return one, since its
    // score is read on the next statement.
    std::unique_ptr<IScorePanel> panel = myHost.MakeScorePanel(slot + 1, HasLocalPlayer());
    // The arena keeps the panel; the car only reads it.
    player->SetScorePanel(panel->GetGameScore(), nullptr);
    player->GetBody().myHuman = isHuman ? 1 : 0;
    if (myVisualsEnabled)
        player->Load();
    // Filling an occupied slot destroys the old player before the old panel, so the player does
    // not outlive the score it reads.
    myPlayers[slot] = std::move(player);
    myPanels[slot] = std::move(panel);
    const ArenaGameFields& game = Game();
    // With a server arena in the process, a human is counted just by the arena that has the local
    // player.
    if (isHuman && (!myHost.HasServerArena() || HasLocalPlayer()))
        ++*game.myJoinedPlayers;
}

void Arena::DeletePlayers()
{
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        myPlayers[slot].reset();
        myPanels[slot].reset();
    }
}

Gub* Arena::GetPlayer(const int32_t slot) const
{
    return slot >= 0 && slot < PLAYER_SLOTS ? myPlayers[slot].get() : nullptr;
}

IScorePanel* Arena::GetScorePanel(const int32_t slot) const
{
    return slot >= 0 && slot < PLAYER_SLOTS ? myPanels[slot].get() : nullptr;
}

void Arena::ResetPlayers()
{
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player != nullptr)
            player->ResetState();
    PlacePlayersAtCorners();
}

void Arena::PlacePlayersAtCorners()
{
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr)
            myPlayers[slot]->MoveToStartCorner(slot);
}

void Arena::ClearRoundPoints()
{
    // The setter takes both numbers, so the total is handed back unchanged while the round's
    // points go to 0.
    for (const std::unique_ptr<IScorePanel>& panel : myPanels)
        if (panel)
            panel->SetPoints(0, panel->GetTotal());
}

// The slot is not range-checked here or in IsPlayerVisible; callers must pass 0 to PLAYER_SLOTS -
// 1.
void Arena::ShowPlayer(const int32_t slot, const bool visible)
{
    if (myPlayers[slot] == nullptr)
        return;
    myPlayers[slot]->ForceVisible(visible);
    if (myPanels[slot])
        myPanels[slot]->SetVisible(visible);
}

bool Arena::IsPlayerVisible(const int32_t slot) const
{
    return myPlayers[slot] != nullptr && myPlayers[slot]->IsVisible();
}

void Arena::ShowPlayers(const int32_t player)
{
    // Slot 0 stands for the whole group. The test has to come before the loop, which changes the
    // visibility it asks about.
    if (!IsPlayerVisible(0))
        PlacePlayersAtCorners();
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (myPlayers[slot] == nullptr)
            continue;
        // -1 shows every player; 2 shows slot 2 and hides the others.
        const bool shown = player == -1 || player == slot;
        if (shown != IsPlayerVisible(slot))
            ShowPlayer(slot, shown);
        myPlayers[slot]->myForcedPose = 0;
    }
}

void Arena::SetPlayersVisible(const bool visible)
{
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        ShowPlayer(slot, visible);
    if (visible)
        PlacePlayersAtCorners();
}

void Arena::SetPlayersSpecialAnim(const bool flag)
{
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player != nullptr)
            player->myForcedPose = flag ? 1 : 0;
}

void Arena::SetPlayerOneLives(const int32_t lives)
{
    if (myPlayers[0] != nullptr)
        myPlayers[0]->myLives = lives;
}

void Arena::UpdateScorePanels()
{
    if (!HasLocalPlayer())
        return;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr && myPanels[slot])
            myPanels[slot]->Update(myPlayers[slot]->myLives);
}

void Arena::ReaddPlayerEntities()
{
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player != nullptr)
            Readd(player->GetModelEntity());
}

void Arena::SetHatFlag(const int32_t slot, const bool hasHat)
{
    if (Gub* player = GetPlayer(slot))
        player->GetBody().myHasHat = hasHat ? 1 : 0;
}

void Arena::ReleaseLandFromBodies()
{
    for (const std::unique_ptr<Gub>& player : myPlayers) {
        if (!player)
            continue;
        PhysicsBody& body = player->GetBody();
        // What a body remembers of the ground is dropped, so that it holds no pointer into a land
        // that is about to go.
        body.myTouchedSurfaces.clear();
        body.myFloorTriangle = nullptr;
    }
}
