// The game messages by opcode: players asked for and created, the client's identifier, the
// display refresh, the menu cursor, and the input and state records handed to their targets.
// Every field read from a peer is checked before it is used; a failed read drops the rest of
// the message.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PillMessages.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/GameMaths.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <cmath>

using ArenaOpcodes::FREE_LOCK;
using ArenaOpcodes::ReadAll;

namespace {

constexpr int16_t JOIN_AS_HUMAN = 1;

} // namespace

void Arena::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    ApplyMessage(static_cast<uint8_t>(messageId), message);
}

void Arena::ApplyMessage(const uint8_t opcode, GameMessage& message)
{
    Thing::ApplyMessage(opcode, message);
    NetMemoryReader* source = message.GetSource();
    const ArenaGameFields& game = Game();
    switch (opcode) {
    case MSG_JOIN_WITH_CHARACTER:
        ApplyPlayerJoin(message);
        break;
    case MSG_REQUEST_SLOT:
        ApplyAddPlayer(message);
        break;
    case MSG_REQUEST_STATE:
        ApplyRequestState(message);
        break;
    case ArenaOpcodes::MSG_PLAYER_CREATED:
        message.WriteOpcode(ArenaOpcodes::MSG_REFRESH_DISPLAY);
        break;
    case ArenaOpcodes::MSG_LEAVE:
        ApplyLeave(message);
        break;
    case ArenaOpcodes::MSG_ASK_TO_JOIN:
        ApplyAskToJoin(message);
        break;
    case ArenaOpcodes::MSG_CLIENT_COUNT:
        ++*game.myExpectedClients;
        break;
    case ArenaOpcodes::MSG_EXPECTED_JOINS: {
        int16_t joins = 0;
        if (!ReadAll(source, joins)) {
            message.SkipToEnd();
            break;
        }
        if (myHost.HasServerArena() && joins >= 0 && joins <= PLAYER_SLOTS)
            *game.myJoinsExpected = joins;
        break;
    }
    case ArenaOpcodes::MSG_CREATE_PLAYER:
        ApplyCreatePlayer(message);
        break;
    case ArenaOpcodes::MSG_SERVER_FULL:
        if (!myHost.HasServerArena())
            *game.myState = ArenaStates::SERVER_FULL;
        break;
    case MSG_YOUR_ID: {
        uint8_t id = 0;
        if (!ReadAll(source, id))
            message.SkipToEnd();
        else
            SetLocalPlayer(id);
        break;
    }
    case ArenaOpcodes::MSG_ROUND_STATE:
        ApplyRoundState(message);
        break;
    case MSG_MENU_CURSOR: {
        int16_t cursor = 0;
        if (!ReadAll(source, cursor)) {
            message.SkipToEnd();
            break;
        }
        *game.myCursor = cursor;
        if (HasLocalPlayer() && myDisplay)
            myDisplay->SetState(*game.myState);
        break;
    }
    case ArenaOpcodes::MSG_REFRESH_DISPLAY:
        if (HasLocalPlayer() && myDisplay)
            myDisplay->SetState(*game.myState);
        break;
    case ArenaOpcodes::MSG_GAME_SETUP:
        ApplyGameSetup(message);
        break;
    case ArenaOpcodes::MSG_JOIN_STATUS:
        ApplyJoinStatus(message);
        break;
    case MSG_INPUT_SINGLE:
    case MSG_INPUT:
    case MSG_STATE_SINGLE:
    case MSG_STATE:
        ApplyTargetItem(opcode, message);
        break;
    case MSG_AWARD_POINTS:
    case ArenaOpcodes::MSG_SCORE:
    case MSG_GOT_HAT:
    case MSG_GOT_POWER_UP:
    case ArenaOpcodes::MSG_THIEF:
    case MSG_STUNNED:
    case ArenaOpcodes::MSG_SQUASHED:
        ApplyPlayerEvent(opcode, message);
        break;
    case ArenaOpcodes::MSG_TIME_LEFT:
        ApplyTimeLeft(message);
        break;
    case MSG_SOUND: {
        uint8_t id = 0;
        if (!ReadAll(source, id)) {
            message.SkipToEnd();
            break;
        }
        // 255 is no sound; the host plays only the ids it knows.
        if (HasLocalPlayer() && id != Gub::NO_OWNER)
            myHost.PlaySoundById(id);
        break;
    }
    case ArenaOpcodes::MSG_FAIRY:
        ApplyFairy(message);
        break;
    case ArenaOpcodes::MSG_HAT_APPEARS:
        mySpells.ShowHat();
        if (EffectsOn()) {
            const HatRecord record { GameToScene(mySpells.GetHatPosition()), 0.5f };
            GetEffectManager().SendEvent(EFFECT_HAT, &record);
        }
        break;
    case ArenaOpcodes::MSG_HAT_MOVED:
        ApplyHatMoved(message);
        break;
    case MSG_OBJECT_HIT:
        ApplyObjectHit(message);
        break;
    case MSG_HELLO:
    case MSG_GOODBYE:
    case MSG_CLIENT_IDLE:
    case MSG_SERVER_IDLE:
        break;
    case MSG_PELLET_EATEN:
    case MSG_NEW_WAVE:
    case MSG_FRUIT_EATEN:
    case MSG_MAGNET:
    case ArenaOpcodes::MSG_FRUIT_APPEARS:
        ApplyPillMessage(*this, opcode, message);
        break;
    default:
        // Nothing here knows the item's length, so nothing after it can be read.
        message.SkipToEnd();
        break;
    }
}

void Arena::ApplyAddPlayer(GameMessage& message)
{
    int32_t slot = 0;
    while (slot < PLAYER_SLOTS && myPlayers[slot] != nullptr)
        ++slot;
    if (slot == PLAYER_SLOTS) {
        message.WriteOpcode(ArenaOpcodes::MSG_SERVER_FULL);
        return;
    }
    const ArenaGameFields& game = Game();
    const int32_t places = CommandLine::HasLaunchArguments() ? *game.myLaunchPlayers : PLAYER_SLOTS;
    const bool human = places - *game.myPlayerCount < *game.myLocalHumans;
    message.WriteOpcode(ArenaOpcodes::MSG_CREATE_PLAYER);
    NetMemoryPack& writer = message.GetWriter();
    writer.WriteUInt8(MessageTarget::Encode(slot, -1));
    writer.WriteUInt8(message.GetSender());
    writer.WriteInt16(human ? 1 : 0);
}

void Arena::ApplyCreatePlayer(GameMessage& message)
{
    NetMemoryReader* source = message.GetSource();
    uint8_t byte = 0;
    uint8_t owner = 0;
    int16_t human = 0;
    if (source == nullptr || !source->ReadUInt8(byte) || !source->ReadUInt8(owner) || !source->ReadInt16(human)) {
        message.SkipToEnd();
        return;
    }
    const MessageTarget target = MessageTarget::Decode(byte);
    // Only four players exist: a slot past them names nothing this message could make.
    if (!target.IsPlayer() || !target.HasKnownCharacter()) {
        message.SkipToEnd();
        return;
    }
    if (myPlayers[target.mySlot] != nullptr) {
        myPlayers[target.mySlot]->myOwner = owner;
        return;
    }
    CreateMessagedPlayer(target, owner, human != 0, message);
}

void Arena::CreateMessagedPlayer(const MessageTarget& target, const uint8_t owner, const bool human, GameMessage& message)
{
    const ArenaGameFields& game = Game();
    if (target.myCharacter >= 0) {
        game.myCharacterIndex[target.mySlot] = static_cast<int16_t>(target.myCharacter);
        game.myCharacterNames[target.mySlot] = myHost.CharacterName(static_cast<int16_t>(target.myCharacter));
    }
    CreatePlayer(target.mySlot, owner, human);
    if (!HasLocalPlayer())
        return;
    message.WriteOpcode(ArenaOpcodes::MSG_PLAYER_CREATED);
    --*game.myPlayerCount;
    // The host's server offers the places still free: a join is refused once none are.
    if (myHost.HasServerArena())
        myHost.SetServerPlayerCount(PLAYER_SLOTS - *game.myPlayerCount);
    // The host admits the next client once the joins it expects are in.
    if (myHost.HasServerArena() && *game.myJoinsExpected > 0 && --*game.myJoinsExpected == 0)
        *game.myJoinLock = FREE_LOCK;
}

bool Arena::MaySteer(const Gub& player, const GameMessage& message) const
{
    const uint8_t sender = message.GetSender();
    return !IsServerSide() || sender == GameMessage::NO_SENDER || player.myOwner == sender;
}

void Arena::ApplySteering(Gub& player, const uint8_t opcode, GameMessage& message)
{
    uint8_t mode = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!ReadAll(message.GetSource(), mode, x, y, z)) {
        message.SkipToEnd();
        return;
    }
    // A peer's record is used only as an honest client writes it: one of the eight directions
    // or none, from a player it steers.
    if (!MaySteer(player, message) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    const Vector direction = Gub::QuantiseDirection(x, y);
    GameMessage written;
    NetMemoryPack& writer = written.GetWriter();
    writer.WriteUInt8(mode != 0 ? 1 : 0);
    writer.WriteFloat(direction.x);
    writer.WriteFloat(direction.y);
    writer.WriteFloat(direction.z);
    GameMessage record;
    record.ReadFrom(written);
    player.ApplyMessage(opcode, record);
    player.UpdateVisual();
}

void Arena::ApplyTargetItem(const uint8_t opcode, GameMessage& message)
{
    NetMemoryReader* source = message.GetSource();
    uint8_t byte = 0;
    if (!ReadAll(source, byte)) {
        message.SkipToEnd();
        return;
    }
    const MessageTarget target = MessageTarget::Decode(byte);
    const bool state = opcode == MSG_STATE || opcode == MSG_STATE_SINGLE;
    Thing* thing = nullptr;
    if (!target.IsPlayer()) {
        if (state && target.GhostIndex() < GetGhostCount())
            thing = myGhosts[target.GhostIndex()].get();
    } else if (target.HasKnownCharacter()) {
        // A character past the table names no player this arena could make: none is taken.
        if (state && myPlayers[target.mySlot] == nullptr) {
            // A client still waiting for the game cannot take players yet.
            if (!myHost.HasServerArena() && *Game().myState <= ArenaStates::LAST_WAITING) {
                message.SkipToEnd();
                return;
            }
            CreateMessagedPlayer(target, Gub::NO_OWNER, true, message);
        }
        thing = myPlayers[target.mySlot].get();
    }
    // The record's length is the target's to know: without it the rest cannot be read.
    if (thing == nullptr) {
        message.SkipToEnd();
        return;
    }
    if (!state) {
        ApplySteering(*myPlayers[target.mySlot], opcode, message);
        return;
    }
    thing->ApplyMessage(opcode, message);
    thing->UpdateVisual();
}

void Arena::SendPlayerJoinMessages()
{
    const ArenaGameFields& game = Game();
    GameMessage join;
    for (int32_t i = 0; i < *game.myLocalHumans; ++i) {
        // Only slots of the table have a character to ask for.
        const int32_t slot = *game.myRegisteredLocals + i;
        if (slot < 0 || slot >= PLAYER_SLOTS)
            continue;
        join.WriteOpcode(MSG_JOIN_WITH_CHARACTER);
        join.GetWriter().WriteInt16(JOIN_AS_HUMAN);
        join.GetWriter().WriteInt16(game.myCharacterIndex[slot]);
    }
    if (join.HasWrittenData())
        myHost.SendToServer(join);
}
