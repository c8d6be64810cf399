// The game messages of a round in play: points, the hat, power-ups, thefts and stuns, the clock,
// the fairy, the hat's moves and scenery hits. Every index a peer sends is
// checked against what this arena holds; a failed read drops the rest of the message.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/ArenaOptions.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/Object.h"
#include "Code/World/Physics.h"

#include <climits>
#include <cmath>

using ArenaOpcodes::ReadAll;

namespace {

// A hat message may carry -1 to 8. The value -1 gets past the range check in ApplyGotHat but adds
// no spell sound.
constexpr int32_t LAST_SPELL = 8;
constexpr int32_t NO_SPELL = -1;
constexpr int32_t FAIRY_CORNERS = 4;
constexpr int32_t POWERUP_PLACES = 4;
// In these two fairy states a further fairy message still moves the drop point but does not start
// the fairy again.
constexpr int32_t FAIRY_RELEASING = 3;
constexpr int32_t FAIRY_RELEASED = 5;
// The reason handed to DropPellets with every drop made here: a stun, a squash or a theft.
constexpr int32_t DROP_STUNNED = 0;
constexpr int32_t DROP_SQUASHED = 1;
constexpr int32_t DROP_ROBBED = 2;


// Points kept within the panel's integers.
int32_t Sum(const int32_t points, const int64_t delta)
{
    // The sum is taken in 64 bits, so it cannot overflow before the clamp: 2147483647 plus 10
    // becomes 2147483657 and is cut back to 2147483647.
    const int64_t sum = static_cast<int64_t>(points) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

void Arena::ApplyTimeLeft(GameMessage& message)
{
    int32_t seconds = 0;
    if (!ReadAll(message.GetSource(), seconds)) {
        message.SkipToEnd();
        return;
    }
    // A negative time is shown as zero, so -5 reads as 0.
    ShowTime(std::max(seconds, 0));
    if (HasLocalPlayer() && myDisplay)
        myDisplay->SetState(*Game().myState);
}

void Arena::ApplyFairy(GameMessage& message)
{
    int16_t kind = 0;
    int16_t spawn = 0;
    int16_t variant = 0;
    if (!ReadAll(message.GetSource(), kind, spawn, variant)) {
        message.SkipToEnd();
        return;
    }
    // All three fields have been read by now, so a value out of range costs this item alone and
    // the reader stands at the next one.
    if (kind < 0 || kind >= PowerUpManager::KINDS || spawn < 0 || spawn >= POWERUP_PLACES || variant < 0 ||
        variant >= FAIRY_CORNERS)
        return;
    // The drop point is set before the fairy is looked at, so it changes even when no fairy can
    // start.
    myPowerUps.SetDropPoint(spawn);
    if (!myFairy || myFairy->GetState() == FAIRY_RELEASING || myFairy->GetState() == FAIRY_RELEASED)
        return;
    myFairy->Start(variant);
    myPowerUps.ShowAt(kind, *myFairy);
    if (HasLocalPlayer())
        PlaySound("SFX_FAIRY_APPEAR");
}

void Arena::ApplyHatMoved(GameMessage& message)
{
    int16_t x = 0;
    int16_t y = 0;
    if (!ReadAll(message.GetSource(), x, y)) {
        message.SkipToEnd();
        return;
    }
    // Decided once, so the two hat events are sent as a pair or not at all.
    const bool effects = HasLocalPlayer() && EffectsOn();
    if (effects) {
        // This record must be built before MoveHat, while the spells still give the old position.
        const HatRecord before { GameToScene(mySpells.GetHatPosition()), 0.5f };
        GetEffectManager().SendEvent(EFFECT_HAT, &before);
    }
    mySpells.MoveHat(static_cast<float>(x), static_cast<float>(y));
    if (effects) {
        const HatRecord after { GameToScene(mySpells.GetHatPosition()), 1.0f };
        GetEffectManager().SendEvent(EFFECT_HAT, &after);
    }
}

void Arena::ApplyObjectHit(GameMessage& message)
{
    uint8_t index = 0;
    if (!ReadAll(message.GetSource(), index)) {
        message.SkipToEnd();
        return;
    }
    // The index is unsigned, so the upper bound is enough. An arena without land ignores the hit.
    if (myLand && index < myLand->GetObjectCount())
        myLand->GetObject(index)->StartPulse();
}

// Handles the items that open with a player's target byte. The arena takes its part first, through
// the helpers below, and then the player gets the same opcode. The helpers index myPlayers without
// a null check and rely on the one made here.
void Arena::ApplyPlayerEvent(const uint8_t opcode, GameMessage& message)
{
    uint8_t byte = 0;
    if (!ReadAll(message.GetSource(), byte)) {
        message.SkipToEnd();
        return;
    }
    const MessageTarget target = MessageTarget::Decode(byte);
    // The target is tested before the lookup, so one that names no player never indexes the table.
    Gub* player = target.IsPlayer() && target.HasKnownCharacter() ? myPlayers[target.mySlot].get() : nullptr;
    // The item's own fields are still unread here. Returning without skipping would let them be
    // taken for the next item.
    if (player == nullptr) {
        message.SkipToEnd();
        return;
    }
    const int32_t slot = target.mySlot;
    NetMemoryReader* source = message.GetSource();
    switch (opcode) {
    case MSG_AWARD_POINTS: {
        int16_t count = 0;
        if (!ReadAll(source, count)) {
            message.SkipToEnd();
            return;
        }
        ApplyAward(slot, count, message);
        break;
    }
    case ArenaOpcodes::MSG_SCORE: {
        int32_t score = 0;
        int32_t total = 0;
        if (!ReadAll(source, score, total)) {
            message.SkipToEnd();
            return;
        }
        // The item carries finished scores, not differences, so applying it twice leaves the same
        // numbers on the panel.
        if (HasLocalPlayer() && myPanels[slot]) {
            myPanels[slot]->SetPoints(score, total);
            // A negative leader is raised to slot 0 before the mark is set.
            if (!LevelType::IsClearTheMaze())
                SetLeaderMark(std::max(GetLeader(), 0));
        }
        break;
    }
    case MSG_GOT_HAT:
        ApplyGotHat(slot, message);
        break;
    case MSG_GOT_POWER_UP:
        ApplyPowerUp(slot, message);
        break;
    case ArenaOpcodes::MSG_THIEF:
        ApplyThief(slot, message);
        break;
    case MSG_STUNNED:
    case ArenaOpcodes::MSG_SQUASHED:
        ApplyStun(slot, opcode == ArenaOpcodes::MSG_SQUASHED, message);
        break;
    default:
        break;
    }
    // The arena's part has already read its fields, so the player's handler gets the reader past
    // them.
    player->ApplyMessage(opcode, message);
    player->UpdateVisual();
}

void Arena::AddPoints(const int32_t slot, const int32_t delta, GameMessage& message)
{
    IScorePanel* panel = myPanels[slot].get();
    if (panel == nullptr)
        return;
    // Both sums are worked out before the call, so the new score cannot disturb the total. The
    // panel is then read back below, and the message carries the clamped values.
    panel->SetPoints(Sum(panel->GetScore(), delta), Sum(panel->GetTotal(), delta));
    message.WriteOpcode(ArenaOpcodes::MSG_SCORE);
    NetMemoryPack& writer = message.GetWriter();
    writer.WriteUInt8(MessageTarget::Encode(slot, Game().myCharacterIndex[slot]));
    writer.WriteInt32(panel->GetScore());
    writer.WriteInt32(panel->GetTotal());
}

// Clients change nothing here and learn the result from the score item that AddPoints writes. A
// count of 10 with a multiplier of 2 adds 20.
void Arena::ApplyAward(const int32_t slot, const int16_t count, GameMessage& message)
{
    if (IsServerSide())
        AddPoints(slot, static_cast<int32_t>(count) * myPlayers[slot]->myMultiplier, message);
}

void Arena::ApplyThief(const int32_t thief, GameMessage& message)
{
    int32_t victim = 0;
    if (!ReadAll(message.GetSource(), victim)) {
        message.SkipToEnd();
        return;
    }
    if (GetPlayer(victim) == nullptr)
        return;
    // Pellets are dropped on clients as well as on the server; just the points wait for the
    // server's score items.
    const int32_t taken = myPills.DropPellets(victim, thief, myLand.get(), DROP_ROBBED);
    if (!IsServerSide())
        return;
    // The theft moves points rather than making them: with 12 taken, the thief gains 12, the
    // victim loses 12, and a score item is written for either one that has a panel.
    AddPoints(thief, taken, message);
    AddPoints(victim, -taken, message);
}

void Arena::ApplyStun(const int32_t slot, const bool squashed, GameMessage& message)
{
    PhysicsBody& body = myPlayers[slot]->GetBody();
    body.myStunned = 1;
    // The end is a moment in game time, not a countdown. A second stun replaces it rather than
    // adding to it.
    body.myStunEnd = myHost.GetGameTime() + myPowerUps.StunSeconds(squashed);
    if (squashed)
        body.mySquashed = 1;
    const int32_t dropped = myPills.DropPellets(slot, slot, myLand.get(), squashed ? DROP_SQUASHED : DROP_STUNNED);
    if (IsServerSide() && LevelType::HasPellets())
        AddPoints(slot, -dropped, message);
    if (HasLocalPlayer())
        PlaySound(squashed ? "SFX_GUB_SQUASHED" : "SFX_HEAD_SHAKE");
}

void Arena::ApplyGotHat(const int32_t slot, GameMessage& message)
{
    int16_t spell = 0;
    if (!ReadAll(message.GetSource(), spell)) {
        message.SkipToEnd();
        return;
    }
    if (spell < NO_SPELL || spell > LAST_SPELL)
        return;
    const double now = myHost.GetGameTime();
    if (LevelType::Get() == LevelType::GRAB_A_HAT) {
        // The holder cannot take the hat again, and nobody can until the lock has run out. Taken
        // at 20.0 with a lock of 2 seconds, it can change hands from 22.0 on.
        if (slot == myHatHolder || now < myHatTakenAt + *GetArenaOptions().myHatLockSeconds)
            return;
        // The old holder's flag has to be cleared before myHatHolder is overwritten, or two
        // players would carry it.
        SetHatFlag(myHatHolder, false);
        myHatHolder = slot;
        SetHatFlag(slot, true);
        myHatTakenAt = now;
        myNextHatAward = now;
    } else {
        mySpells.HideHat();
        mySpells.Cast(spell);
    }
    if (!HasLocalPlayer())
        return;
    PlaySound("SFX_GOT_ZANWICKS_HAT");
    if (spell != NO_SPELL)
        PlaySound("SFX_ZANWICK_SPELL_" + std::to_string(spell));
}

void Arena::ApplyPowerUp(const int32_t slot, GameMessage& message)
{
    int16_t kind = 0;
    if (!ReadAll(message.GetSource(), kind)) {
        message.SkipToEnd();
        return;
    }
    // A taken item is hidden: a second player on it in the same tick takes nothing.
    if (kind < 0 || kind >= PowerUpManager::KINDS || !myPowerUps.IsShown(kind))
        return;
    Gub& player = *myPlayers[slot];
    // The kind is kept on both the player and its body, and both are set before ApplyPickUp is
    // given the arena.
    player.myPowerUp = kind;
    player.GetBody().myPowerUpKind = kind;
    player.myPowerUpStart = myHost.GetGameTime();
    myPowerUps.ApplyPickUp(kind, slot, *this, myHost.GetGameTime());
    // Hiding the item is what makes the check above refuse the next player who claims it.
    myPowerUps.HideKind(kind);
    if (!HasLocalPlayer())
        return;
    PlaySound("SFX_POWER_UP_GET");
    PlaySound("SFX_GUB_GOT_POWERUP");
    PlaySound("SFX_GUB_GOT_POWERUP_" + std::to_string(kind));
}
