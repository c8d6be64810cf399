// The power-up manager: the level's items, the kind and place of each delivery, the items' ride
// and fall, and the held power-ups' and stuns' ends.
#include "Code/Actors/PowerUpManager.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaHost.h"
#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PowerUpOptions.h"
#include "Code/World/CarPickups.h"
#include "Code/World/Entity.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <algorithm>

namespace {

// Keeps one item per kind and drives it from delivery to expiry. ChooseKind and SetDropPoint
// settle what comes and where, ShowAt reveals the item at its carrier, and Update moves it by the
// fairy's state: hung below, falling, or lying and spinning. For a player who holds a kind, Update
// shows the icon and clears the power-up when its time is over; the same pass ends stuns and
// recoveries and, on the server side, writes thefts, stuns and squashes into the message. SetLand
// must come first, since it creates the items.
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 2.0f * PI;
// The item hangs this far below the fairy that carries it.
constexpr float CARRY_DROP = 80.0f;
constexpr int32_t SPAWN_PLACES = 4;
constexpr int32_t OFFERED_OUTSIDE_COMPETITION = 2;

// Combines a half turn about x with the spin about z. Rotations do not commute, so swapping the
// two factors would change the axis the item appears to spin about.
Quaternion SpinOrientation(const float spin)
{
    Quaternion flip;
    flip.FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), PI);
    Quaternion turn;
    turn.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), spin);
    Quaternion orientation;
    orientation.Multiply(flip, turn);
    return orientation;
}

bool AnyKindOffered()
{
    for (const int* offered : GetLevelKeys().POWERUP_AVAIL)
        if (*offered != 0)
            return true;
    return false;
}

// Starts an item with its opcode and the player's byte; a caller with more payload, such as the
// victim of a theft, must write it straight afterwards.
void WritePlayerItem(GameMessage& message, const uint8_t opcode, const Gub& player)
{
    message.WriteOpcode(opcode);
    message.GetWriter().WriteUInt8(player.GetPlayerIndex());
}

} // namespace

PowerUpManager::PowerUpManager() = default;
PowerUpManager::~PowerUpManager() = default;

void PowerUpManager::SetLand(Land* land, const Arena* arena)
{
    // A null land only detaches the ground: the items stay, but they settle without a region and
    // drop points count from height 0.
    myLand = land;
    if (land == nullptr)
        return;
    Clear();
    // Clear has just reset myLand, so it is set a second time.
    myLand = land;
    // Items are added in kind order, which makes myItems[kind] the item of that kind;
    // UpdateHeldPowerUp indexes the list that way.
    for (int16_t kind = 0; kind < PowerUpKind::COUNT; ++kind) {
        auto item = std::make_unique<PowerUp>(kind);
        item->myArena = arena;
        if (arena != nullptr && arena->AreVisualsEnabled())
            item->Load();
        item->SetPosition(myDropPoint);
        item->ForceVisible(false);
        item->myRegion = RegionKey {};
        item->UpdateVisual();
        myItems.push_back(std::move(item));
    }
}

// Outside competition the draw is 0 or 1, so SPEED_UP or STUN, whatever the level's availability
// keys say. In competition the result can be NONE, which callers must expect.
int16_t PowerUpManager::ChooseKind()
{
    if (!LevelType::IsCompetitive())
        return static_cast<int16_t>(RandomBelow(OFFERED_OUTSIDE_COMPETITION));
    // A level that offers nothing would draw for ever.
    if (!AnyKindOffered())
        return PowerUpKind::NONE;
    // Draws again until an offered kind comes up: with kinds 2 and 5 offered, a draw of 4 is
    // thrown away and a draw of 5 is returned.
    for (;;) {
        const int k = RandomBelow(PowerUpKind::COUNT);
        if (*GetLevelKeys().POWERUP_AVAIL[k] != 0)
            return static_cast<int16_t>(k);
    }
}

int16_t PowerUpManager::ChooseSpawnIndex() { return static_cast<int16_t>(RandomBelow(SPAWN_PLACES)); }

void PowerUpManager::SetDropPoint(const int32_t index)
{
    // An index outside the four places keeps the previous x and y; the height below is still
    // worked out afresh.
    if (index >= 0 && index < SPAWN_PLACES)
        myDropPoint = *GetLevelKeys().POWERUP_POSITION[index];
    const float ground = myLand != nullptr ? myLand->GroundHeight(myDropPoint, GROUND_LIMIT) : 0.0f;
    myDropPoint.z = ground + PhysicsSizes::ItemSize() * Thing::FloatFactor();
}

// An item already shown is left where it is, so a repeated call cannot pull it back to the
// carrier.
void PowerUpManager::ShowAt(const int16_t kind, const Thing& carrier)
{
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->myKind == kind && !item->IsShowAllowed()) {
            item->SetPosition(carrier.GetPosition());
            item->ForceVisible(true);
            item->mySpin = PowerUp::START_SPIN;
        }
}

// STUN is the one kind that acts on pick-up, and it hits the others: slot 2 taking it stuns the
// players in slots 0, 1 and 3. A player already stunned gets the new end time in place of the old
// one.
void PowerUpManager::ApplyPickUp(const int16_t kind, const int32_t slot, const Arena& arena, const double now)
{
    if (kind != PowerUpKind::STUN)
        return;
    for (int32_t other = 0; other < Arena::PLAYER_SLOTS; ++other) {
        Gub* player = arena.GetPlayer(other);
        if (other == slot || player == nullptr)
            continue;
        PhysicsBody& body = player->GetBody();
        body.myStunned = 1;
        body.myStunEnd = now + *GetPowerUpOptions().myStunSeconds;
    }
}

float PowerUpManager::FairySeconds() { return *GetPowerUpOptions().myNextFairySeconds; }

float PowerUpManager::StunSeconds(const bool squashed)
{
    return squashed ? *GetPowerUpOptions().mySquashSeconds : *GetPowerUpOptions().myStrongHitSeconds;
}

// The region is reset with the item because UpdateItem's fallback settles an item only while it
// has none; a stale region would block that at the next drop.
void PowerUpManager::HideKind(const int16_t kind)
{
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->myKind == kind && item->IsShowAllowed()) {
            item->ForceVisible(false);
            item->myRegion = RegionKey {};
        }
}

void PowerUpManager::HideItems()
{
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->IsShowAllowed()) {
            item->ForceVisible(false);
            item->myRegion = RegionKey {};
        }
}

// HideItems leaves the icons alone, since a held power-up's icon shows while its item is hidden;
// here both go.
void PowerUpManager::HideAll()
{
    HideItems();
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->GetIcon().IsShowAllowed())
            item->GetIcon().ForceVisible(false);
}

void PowerUpManager::Update(Arena& arena, IArenaHost& host, GameMessage& message)
{
    const double now = host.GetGameTime();
    Fairy* carrier = Fairy::ClientFairy();
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->IsShowAllowed())
            UpdateItem(*item, carrier, now);
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        if (Gub* player = arena.GetPlayer(slot))
            UpdatePlayer(*player, arena, host, message, now);
}

void PowerUpManager::UpdateItem(PowerUp& item, Fairy* carrier, const double now)
{
    const int16_t state = carrier != nullptr ? carrier->GetState() : Fairy::INACTIVE;
    if (state == 0) {
        item.SetPosition(carrier->GetPosition() - Vector(0.0f, 0.0f, CARRY_DROP));
    } else if (state == 1) {
        const Vector& fairy = carrier->GetPosition();
        // The fall runs in a straight line from the carrying height to the drop point. With the
        // fairy at 500 and the drop point at 20, top is 420, and halfway through the fall the item
        // is at 420 + 0.5 * (20 - 420) = 220.
        const float top = fairy.z - CARRY_DROP;
        // The first frame of hovering still holds the whole flight's time: no lower than the drop point.
        const float fall = std::min(1.0f, static_cast<float>(carrier->myStateTime / Fairy::DROP_SECONDS));
        item.SetPosition(Vector(fairy.x, fairy.y, top + fall * (myDropPoint.z - top)));
        // The fall is over: the fairy leaves and the item lies on its surface.
        if (carrier->myStateTime == Fairy::DROP_SECONDS) {
            // The test above is for equality because a first frame that still holds a longer
            // flight time would pass a greater-or-equal test and end the fall at once.
            carrier->myState = 2;
            Settle(item);
        }
    } else {
        // Both arenas follow the one fairy, and whichever updates first sends it on: the other
        // finds its item a frame short of the ground, and lays it down with its region then.
        if (item.myRegion.IsNone())
            Settle(item);
        // myDropTime holds the previous frame's time once the item lies, so this adds half a turn
        // per second. From START_SPIN, a quarter turn below zero, the first wrap comes after 2.5
        // seconds.
        item.mySpin += PI * static_cast<float>(now - item.myDropTime);
        if (item.mySpin >= TWO_PI)
            item.mySpin = 0.0f;
        item.myDropTime = now;
    }
    item.SetOrientation(SpinOrientation(item.mySpin));
    item.UpdateVisual();
}

// Snaps the height to the drop point before looking up the region, so an item a frame short of the
// ground ends level with one that finished its fall. Without a land the region stays none.
void PowerUpManager::Settle(PowerUp& item) const
{
    Vector landed = item.GetPosition();
    landed.z = myDropPoint.z;
    item.SetPosition(landed);
    if (myLand != nullptr)
        item.myRegion = myLand->RegionBelow(landed);
}

void PowerUpManager::UpdatePlayer(Gub& player, Arena& arena, IArenaHost& host, GameMessage& message, const double now)
{
    PhysicsBody& body = player.GetBody();
    // The range test passes over NONE, and also any kind while the item list is empty.
    if (player.myPowerUp >= 0 && player.myPowerUp < static_cast<int32_t>(myItems.size()))
        UpdateHeldPowerUp(player, arena, host, now);
    // The stun flags are cleared together and recovery begins in the same step; the test below
    // ends it after myRecoverSeconds.
    if (body.myStunned && now - body.myStunEnd >= 0.0) {
        body.myStunned = 0;
        body.myStunEnd = -1.0;
        body.myFlattened = 0;
        // Without this a body could be squashed only once a session. The announcement stays as it
        // is: the physics clears it with the next squash.
        body.mySquashed = 0;
        player.SetRecovering(true);
    }
    if (body.myRecovering && now - body.myRecoverStart >= *GetPowerUpOptions().myRecoverSeconds)
        player.SetRecovering(false);
    // Thefts, stuns and squashes are the server's to tell: a client arena's bodies carry what its
    // messages set, and a copy sent back would be applied a second time.
    if (arena.IsServerSide())
        AnnounceStatus(player, message);
}

void PowerUpManager::AnnounceStatus(Gub& player, GameMessage& message)
{
    PhysicsBody& body = player.GetBody();
    // A theft is a single event, so its flag is cleared once written. Stuns and squashes last over
    // many frames, so they keep their flag and use a second one to be written once.
    if (body.myStole) {
        WritePlayerItem(message, ArenaOpcodes::MSG_THIEF, player);
        message.GetWriter().WriteInt32(body.myVictim);
        body.myStole = 0;
    }
    if (body.myStunned && !body.myStunAnnounced) {
        WritePlayerItem(message, MSG_STUNNED, player);
        body.myStunAnnounced = 1;
    }
    if (body.mySquashed && !body.mySquashAnnounced) {
        WritePlayerItem(message, ArenaOpcodes::MSG_SQUASHED, player);
        body.mySquashAnnounced = 1;
    }
}

void PowerUpManager::UpdateHeldPowerUp(Gub& player, Arena& arena, IArenaHost& host, const double now)
{
    Thing& icon = myItems[player.myPowerUp]->GetIcon();
    // A player without a model entity gets no icon, but the power-up still runs out below.
    if (Entity* entity = player.GetModelEntity()) {
        icon.ForceVisible(true);
        const float scale = 0.7f * 0.05f;
        icon.SetScale(Vector(scale, scale, scale));
        if (Entity* iconEntity = icon.GetModelEntity()) {
            Vector above;
            entity->GetPosition(above, 0);
            above.z -= 5.0f;
            iconEntity->SetPosition(above);
        }
    }
    const PowerUpOptions& options = GetPowerUpOptions();
    // STUN uses the option that also times the other players' stun, so the holder's icon lasts as
    // long as the effect.
    const double duration = player.myPowerUp == PowerUpKind::STUN ? *options.myStunSeconds : *options.myHeldSeconds;
    if (now - player.myPowerUpStart < duration)
        return;
    icon.ForceVisible(false);
    // Every kind's end frees the ghosts. The server-side arena marks its own at its own copy's
    // end, in the same frame as the client side's.
    if (host.HasServerArena() && arena.IsServerSide())
        arena.MarkGhosts();
    // Player and body each carry the kind and must be reset together. With NONE set, UpdatePlayer
    // no longer calls this method for the player.
    player.myPowerUp = PowerUpKind::NONE;
    player.GetBody().myPowerUpKind = PowerUpKind::NONE;
    player.myPowerUpStart = -1.0;
    const ArenaGameFields& fields = host.Fields();
    if (fields.myLevelFlag != nullptr)
        *fields.myLevelFlag = 0;
    if (fields.myLevelFlagTime != nullptr)
        *fields.myLevelFlagTime = now;
}

// With several items shown, the lowest kind wins; null means none is shown.
PowerUp* PowerUpManager::FindShown() const
{
    for (const std::unique_ptr<PowerUp>& item : myItems)
        if (item->IsShowAllowed())
            return item.get();
    return nullptr;
}

bool PowerUpManager::IsShown(const int16_t kind) const
{
    return std::any_of(myItems.begin(), myItems.end(),
        [kind](const std::unique_ptr<PowerUp>& item) { return item->myKind == kind && item->IsShowAllowed(); });
}

// Gives the spin a fresh time base; an old one would make the first step jump by the whole time
// since.
void PowerUpManager::SetDropTimes(const double now)
{
    for (const std::unique_ptr<PowerUp>& item : myItems)
        item->myDropTime = now;
}

void PowerUpManager::AddDirtyRects()
{
    for (const std::unique_ptr<PowerUp>& item : myItems) {
        if (item->IsShowAllowed())
            item->AddDirtyRects();
        // Asked for hidden items too, because an icon is shown while its item is held and no
        // longer lies in the level.
        item->AddIconDirtyRect();
    }
}

void PowerUpManager::Clear()
{
    myItems.clear();
    myLand = nullptr;
}

// When no item is shown, position keeps the caller's value.
bool PowerUpManager::CurrentItemPosition(Vector& position) const
{
    const PowerUp* item = FindShown();
    if (item == nullptr)
        return false;
    position = item->GetPosition();
    return true;
}

void PowerUpManager::FillPickups(CarPickups& pickups) const
{
    pickups.myPowerUps.clear();
    // Hidden items are listed too, with their shown flag, so an entry's place in the list still
    // equals its kind.
    for (const std::unique_ptr<PowerUp>& item : myItems)
        pickups.myPowerUps.push_back({ item->GetPosition(), item->IsShowAllowed(), item->myKind });
    pickups.myMagnetReach = *GetPowerUpOptions().myMagnetReach;
    pickups.myMagnetPull = *GetPowerUpOptions().myMagnetPull;
}
