// The game messages the arena applies: players asked for and created, the client's
// identifier, the display refresh, the menu cursor, and the input and state records handed to
// their targets.
#include "Code/Actors/Arena.h"

#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PillMessages.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Os/CommandLine.h"

namespace {

constexpr uint8_t OPCODE_PLAYER_CREATED = 107;
constexpr int16_t JOIN_AS_HUMAN = 1;
constexpr uint8_t OPCODE_CREATE_PLAYER = 118;
constexpr uint8_t OPCODE_SERVER_FULL = 119;
constexpr uint8_t OPCODE_REFRESH_DISPLAY = 123;
constexpr int16_t LAST_WAITING_STATE = 2;
constexpr int32_t ALL_SLOTS = 4;
constexpr uint8_t NO_OWNER = 255;

} // namespace

void Arena::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    ApplyMessage(static_cast<uint8_t>(messageId), message);
}

void Arena::ApplyMessage(const uint8_t opcode, GameMessage& message)
{
    Thing::ApplyMessage(opcode, message);
    NetMemoryReader* source = message.GetSource();
    switch (opcode) {
    case OPCODE_ADD_PLAYER:
        ApplyAddPlayer(message);
        break;
    case OPCODE_PLAYER_CREATED:
        message.WriteOpcode(OPCODE_REFRESH_DISPLAY);
        break;
    case OPCODE_CREATE_PLAYER:
        ApplyCreatePlayer(message);
        break;
    case OPCODE_PLAYER_SLOT: {
        uint8_t id = 0;
        if (source == nullptr || !source->ReadUInt8(id))
            message.SkipToEnd();
        else
            SetLocalPlayer(id);
        break;
    }
    case OPCODE_MENU_CURSOR: {
        int16_t cursor = 0;
        if (source == nullptr || !source->ReadInt16(cursor)) {
            message.SkipToEnd();
            break;
        }
        *Game().myCursor = cursor;
        if (HasLocalPlayer() && myDisplay)
            myDisplay->SetState(*Game().myState);
        break;
    }
    case OPCODE_REFRESH_DISPLAY:
        if (HasLocalPlayer() && myDisplay)
            myDisplay->SetState(*Game().myState);
        break;
    case OPCODE_INPUT_UNRELIABLE:
    case OPCODE_INPUT:
    case OPCODE_STATE_UNRELIABLE:
    case OPCODE_STATE:
        ApplyTargetItem(opcode, message);
        break;
    case OPCODE_KEEP_ALIVE:
    case OPCODE_NOTHING:
        break;
    case PillMessages::PELLET_EATEN:
    case PillMessages::NEW_WAVE:
    case PillMessages::FRUIT_EATEN:
    case PillMessages::MAGNET:
    case PillMessages::FRUIT_APPEARS:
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
        message.WriteOpcode(OPCODE_SERVER_FULL);
        return;
    }
    const ArenaGameFields& game = Game();
    const int32_t places = CommandLine::HasLaunchArguments() ? *game.myLaunchPlayers : ALL_SLOTS;
    const bool human = places - *game.myPlayerCount < *game.myLocalHumans;
    message.WriteOpcode(OPCODE_CREATE_PLAYER);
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
    message.WriteOpcode(OPCODE_PLAYER_CREATED);
    --*game.myPlayerCount;
}

void Arena::ApplyTargetItem(const uint8_t opcode, GameMessage& message)
{
    NetMemoryReader* source = message.GetSource();
    uint8_t byte = 0;
    if (source == nullptr || !source->ReadUInt8(byte)) {
        message.SkipToEnd();
        return;
    }
    const MessageTarget target = MessageTarget::Decode(byte);
    const bool state = opcode == OPCODE_STATE || opcode == OPCODE_STATE_UNRELIABLE;
    Thing* thing = nullptr;
    if (!target.IsPlayer()) {
        if (state && target.GhostIndex() < GetGhostCount())
            thing = myGhosts[target.GhostIndex()].get();
    } else if (target.HasKnownCharacter()) {
        // A character past the table names no player this arena could make: none is taken.
        if (state && myPlayers[target.mySlot] == nullptr) {
            // A client still waiting for the game cannot take players yet.
            if (!myHost.HasServerArena() && *Game().myState <= LAST_WAITING_STATE) {
                message.SkipToEnd();
                return;
            }
            CreateMessagedPlayer(target, NO_OWNER, true, message);
        }
        thing = myPlayers[target.mySlot].get();
    }
    // The record's length is the target's to know: without it the rest cannot be read.
    if (thing == nullptr) {
        message.SkipToEnd();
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
        join.WriteOpcode(OPCODE_PLAYER_JOIN);
        join.GetWriter().WriteInt16(JOIN_AS_HUMAN);
        join.GetWriter().WriteInt16(game.myCharacterIndex[slot]);
    }
    if (join.HasWrittenData())
        myHost.SendToServer(join);
}
