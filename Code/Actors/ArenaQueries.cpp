// What the world's objects, the physics and the camera ask of the arena: the players' bodies
// and positions, this machine's player, the pickups, the ghosts and the camera targets.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOptions.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/World/CarPickups.h"
#include "Code/World/Physics.h"

namespace {

// Answers outside callers mostly with copies taken at the moment of asking, while the player
// bodies are handed out as pointers to objects the arena still owns. Slots and ghost indices out
// of range are refused with false or ignored. The pickup list is put together from pills, fruit,
// spells, fireball and power-ups, and the camera list from options and level type. A few calls
// also change state, such as hiding the fireball or setting a ghost's phase.
constexpr int32_t POWER_UP_POWER_PELLET = 6;

} // namespace

std::vector<PhysicsBody*> Arena::GetPlayerBodies() const
{
    // Empty slots are left out, so a position in the list is not a slot: with slots 0 and 2
    // filled, entry 1 is the body of slot 2.
    std::vector<PhysicsBody*> bodies;
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player)
            bodies.push_back(&player->GetBody());
    return bodies;
}

int32_t Arena::GetActiveSpell() const { return mySpells.GetActiveSpell(); }

void Arena::GetCarPickups(CarPickups& pickups) const
{
    pickups.myLevelType = LevelType::Get();
    pickups.myHatType = static_cast<int16_t>(*GetLevelKeys().ZANWICKHAT_TYPE);
    myPills.FillPickups(pickups);
    // Must follow FillPickups, whose entries it edits. The taken pellets stay hidden here until
    // the next Simulate empties their list.
    for (const int32_t taken : myTakenPellets)
        if (taken >= 0 && static_cast<size_t>(taken) < pickups.myPellets.size())
            pickups.myPellets[static_cast<size_t>(taken)].myShown = false;
    if (myFruit) {
        pickups.myFruit.myPosition = myFruit->GetPosition();
        pickups.myFruit.myShown = myFruit->IsShowAllowed();
    }
    mySpells.FillPickups(pickups);
    pickups.myFireball.myShown = Ghost::FlyingFireball(*this, pickups.myFireball.myPosition);
    myPowerUps.FillPickups(pickups);
}

void Arena::HideFireball() const { Ghost::HideFlyingFireball(*this); }

int32_t Arena::GetLocalPlayerSlot() const
{
    if (!HasLocalPlayer())
        return -1;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        const Gub* player = myPlayers[slot].get();
        // CreatePlayer sets the owner and the human mark independently, so both are tested; a
        // computer player with this machine's id is not the local player.
        if (player != nullptr && player->myOwner == myLocalId && player->GetBody().myHuman != 0)
            return slot;
    }
    return -1;
}

bool Arena::GetPlayerPosition(const int32_t slot, Vector& position) const
{
    const Gub* player = GetPlayer(slot);
    if (player == nullptr)
        return false;
    position = player->GetPosition();
    return true;
}

std::vector<Vector> Arena::GetCameraTargets() const
{
    const ArenaOptions& options = GetArenaOptions();
    const bool clearTheMaze = LevelType::IsClearTheMaze();
    std::vector<Vector> targets;
    // An empty list means there is nothing to aim at, not even the players.
    if (clearTheMaze && !*options.myCameraClearTheMaze)
        return targets;
    bool complete = true;
    for (const std::unique_ptr<Gub>& player : myPlayers) {
        if (player == nullptr)
            complete = false;
        else if (*options.myCameraPlayers)
            targets.push_back(player->GetPosition());
    }
    // Outside clear-the-maze levels a single empty slot discards the players gathered so far; in
    // those levels a lone player is enough.
    if (!complete && !clearTheMaze)
        return {};
    // Clear-the-maze levels add the ghosts whatever the ghost option says.
    if (*options.myCameraGhosts || clearTheMaze)
        for (const std::unique_ptr<Ghost>& ghost : myGhosts)
            targets.push_back(ghost->GetPosition());
    if (*options.myCameraFruit && myFruit && myFruit->IsVisible())
        targets.push_back(myFruit->GetPosition());
    if (*options.myCameraFlowers)
        for (const Vector& flower : myPills.VisibleFlowerPositions())
            targets.push_back(flower);
    Vector item;
    if (*options.myCameraPowerUp && myPowerUps.CurrentItemPosition(item))
        targets.push_back(item);
    if (*options.myCameraClearTheMaze && clearTheMaze)
        for (const Vector& pellet : myPills.VisiblePelletPositions())
            targets.push_back(pellet);
    return targets;
}

bool Arena::AnyPlayerHasPowerPill() const
{
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player != nullptr && player->myPowerUp == POWER_UP_POWER_PELLET)
            return true;
    return false;
}

void Arena::MarkGhosts()
{
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        ghost->myReleased = true;
}

// On false the caller's struct is left as it was, so the result must be tested before reading it.
bool Arena::GetGhost(const int32_t index, GhostContact& ghost) const
{
    if (index < 0 || index >= GetGhostCount())
        return false;
    const Ghost& found = *myGhosts[index];
    // Present is shown: a ghost waiting below the floor or sunk as eyes is not in play.
    ghost.myPresent = found.IsShowAllowed() && found.GetPosition().x != NOT_PLACED;
    ghost.myPhase = found.GetPhase();
    ghost.myKind = found.GetKind();
    ghost.myPosition = found.GetPosition();
    // The ghost's own radius, grown by the level's factor as its model is.
    ghost.myRadius = found.GetRadius();
    return true;
}

void Arena::SetGhostPhase(const int32_t index, const int32_t phase)
{
    if (index >= 0 && index < GetGhostCount())
        myGhosts[index]->SetPhase(phase);
}
