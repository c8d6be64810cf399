// The game messages of a game's setup between machines: joins with a character, round-state
// requests and answers, leaves, admission and the game's setup. Every field a peer sends is
// checked; a failed read drops the rest of the message.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/Physics.h"

#include <algorithm>

using ArenaOpcodes::FREE_LOCK;
using ArenaOpcodes::ReadAll;

namespace {

// Together with NO_CHARACTER this bounds what a peer may send: -1 to 5, both ends included.
constexpr int16_t LAST_CHARACTER = 5;
// "EMPTY" and "CPU": places no machine's player holds.
constexpr int16_t NO_CHARACTER = -1;
constexpr int16_t COMPUTER_CHARACTER = 0;
// A head-to-head setup carries this many levels whatever its round count, so the writer and the
// reader must both use it.
constexpr int16_t ROUND_LEVELS = 5;
constexpr int16_t MAX_ROUNDS = 5;
// The state a client falls back to when a game setup is not one it can take.
constexpr int16_t ASKING_ADMISSION = 1;

bool IsKnownState(const int32_t state) { return state >= ArenaStates::FIRST && state <= ArenaStates::LAST; }
bool IsKnownCharacter(const int32_t character) { return character >= NO_CHARACTER && character <= LAST_CHARACTER; }

// A state, and its parameter when it is the quit question.
bool ReadState(NetMemoryReader* source, int16_t& state, int16_t& parameter)
{
    // The parameter is read for the quit question alone and is otherwise left as the caller set
    // it, so callers start it at zero. WriteRoundState must keep the same layout.
    return ReadAll(source, state) && (state != ArenaStates::QUIT_QUESTION || ReadAll(source, parameter));
}

// The item's state and parameter; false when there is nothing to act on. A failed read drops
// the rest of the message.
bool TakeState(GameMessage& message, int16_t& state, int16_t& parameter)
{
    if (!ReadState(message.GetSource(), state, parameter)) {
        message.SkipToEnd();
        return false;
    }
    // An unknown state is refused without skipping, since its field has been read and the next
    // item can follow.
    return IsKnownState(state);
}

} // namespace

// The server's answer to a join. It picks the first empty slot and records the character, but
// makes no player: that happens when the written item reaches ApplyCreatePlayer.
void Arena::ApplyPlayerJoin(GameMessage& message)
{
    int16_t human = 0;
    int16_t character = 0;
    if (!ReadAll(message.GetSource(), human, character)) {
        message.SkipToEnd();
        return;
    }
    // Both fields are read before this refusal, so the items behind a refused join can still be
    // read.
    if (!IsServerSide() || !IsKnownCharacter(character))
        return;
    int32_t slot = 0;
    while (slot < PLAYER_SLOTS && myPlayers[slot] != nullptr)
        ++slot;
    if (slot == PLAYER_SLOTS) {
        message.WriteOpcode(ArenaOpcodes::MSG_SERVER_FULL);
        return;
    }
    const ArenaGameFields& game = Game();
    game.myCharacterIndex[slot] = character;
    game.myCharacterNames[slot] = myHost.CharacterName(character);
    message.WriteOpcode(ArenaOpcodes::MSG_CREATE_PLAYER);
    NetMemoryPack& writer = message.GetWriter();
    writer.WriteUInt8(MessageTarget::Encode(slot, character));
    // The sender becomes the player's owner, and MaySteer later compares steering records with it.
    writer.WriteUInt8(message.GetSender());
    writer.WriteInt16(human);
}

void Arena::WriteRoundState(const int16_t state, const int16_t parameter, GameMessage& message) const
{
    message.WriteOpcode(ArenaOpcodes::MSG_ROUND_STATE);
    message.GetWriter().WriteInt16(state);
    if (state == ArenaStates::QUIT_QUESTION)
        message.GetWriter().WriteInt16(parameter);
}

// The server repeats the requested state as a round-state item. A request for the last waiting
// state also brings the whole game setup.
void Arena::ApplyRequestState(GameMessage& message)
{
    int16_t state = 0;
    int16_t parameter = 0;
    if (!TakeState(message, state, parameter))
        return;
    if (!IsServerSide())
        return;
    WriteRoundState(state, parameter, message);
    if (state != ArenaStates::LAST_WAITING)
        return;
    const ArenaGameFields& game = Game();
    message.WriteOpcode(ArenaOpcodes::MSG_GAME_SETUP);
    NetMemoryPack& writer = message.GetWriter();
    // The setup names the client it answers. ApplyGameSetup compares this with its own id.
    writer.WriteInt16(message.GetSender());
    writer.WriteInt16(*game.myHeadToHead);
    // ApplyGameSetup reads these fields in the same order, and the flag tells it whether this
    // block is there. With four slots the setup is 14 numbers in a head-to-head game and 7
    // otherwise.
    if (*game.myHeadToHead != 0) {
        writer.WriteInt16(static_cast<int16_t>(LevelType::Get()));
        writer.WriteInt16(static_cast<int16_t>(*game.myRoundCount));
        for (int32_t i = 0; i < ROUND_LEVELS; ++i)
            writer.WriteInt16(game.myRoundLevels[i]);
    }
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        writer.WriteInt16(game.myCharacterIndex[slot]);
    // The receiver reads this count as its first local player and drops the setup if it is not
    // below PLAYER_SLOTS.
    writer.WriteInt16(static_cast<int16_t>(*game.myJoinedPlayers));
}

void Arena::ApplyLeave(GameMessage& message)
{
    int16_t client = 0;
    if (!ReadAll(message.GetSource(), client)) {
        message.SkipToEnd();
        return;
    }
    // Only a client itself may hand its players to the computer.
    if (!myHost.HasServerArena() || client != message.GetSender() || client == Gub::NO_OWNER)
        return;
    // The value equals the sender's byte by now, so the narrowing loses nothing.
    HandOverClient(static_cast<uint8_t>(client));
}

void Arena::HandOverClient(const uint8_t client)
{
    // The players go to the id of the client-side arena where there is one, otherwise to this
    // arena's own id.
    const Arena* local = myHost.GetClientSideArena();
    const uint8_t owner = local != nullptr ? local->GetLocalId() : myLocalId;
    for (Gub* player : PlayersOfBothArenas())
        if (player->myOwner == client) {
            // Both arenas' copies change together. With the owner replaced, the server no longer
            // accepts steering from the client that left.
            player->GetBody().myHuman = 0;
            player->myOwner = owner;
        }
}

// The order matters: the players are handed over first, then the goodbye is sent, and the
// connection is left last because both messages need it.
void Arena::LeaveNetworkGame()
{
    GameMessage handOver;
    handOver.WriteOpcode(ArenaOpcodes::MSG_LEAVE);
    handOver.GetWriter().WriteInt16(myLocalId);
    myHost.SendToServer(handOver);
    GameMessage goodbye;
    goodbye.WriteOpcode(MSG_GOODBYE);
    myHost.SendToServer(goodbye);
    myHost.LeaveServer();
}

void Arena::ApplyAskToJoin(GameMessage& message)
{
    if (!IsServerSide())
        return;
    const ArenaGameFields& game = Game();
    const uint8_t sender = message.GetSender();
    // Status 0 admits, 1 means full and 2 means already started, which is tested first. While
    // another client holds the join lock nothing is answered. The holder may ask again and is
    // admitted again; CreateMessagedPlayer frees the lock once the expected joins are in.
    int16_t status = 0;
    if (*game.myHostStarted)
        status = 2;
    else if (*game.myJoinedPlayers >= PLAYER_SLOTS)
        status = 1;
    else if (*game.myJoinLock != FREE_LOCK && *game.myJoinLock != sender)
        return;
    else
        *game.myJoinLock = sender;
    message.WriteOpcode(ArenaOpcodes::MSG_JOIN_STATUS);
    message.GetWriter().WriteInt16(status);
    // The id lets the other clients ignore an answer that is not theirs.
    message.GetWriter().WriteInt16(sender);
}

void Arena::ApplyRoundState(GameMessage& message)
{
    int16_t state = 0;
    int16_t parameter = 0;
    if (!TakeState(message, state, parameter))
        return;
    const ArenaGameFields& game = Game();
    const bool host = myHost.HasServerArena();
    const double now = myHost.GetFrameTime();
    // This must come before the state is overwritten. A client paused at 50.0 and resumed at 58.0
    // shifts its time by 8.0. If the new state is the quit question again, the pause starts afresh
    // below, so no time is counted twice.
    if (!host && *game.myState == ArenaStates::QUIT_QUESTION) {
        SetAnimationsPaused(false);
        myHost.AddTimeOffset(now - *game.myPausedAt);
    }
    *game.myState = state;
    *game.myStateStart = now;
    if (state == ArenaStates::QUIT_QUESTION) {
        *game.myCursor = parameter;
        // A machine with the server arena neither pauses its animations nor notes the time here,
        // matching the test above.
        if (!host) {
            SetAnimationsPaused(true);
            *game.myPausedAt = now;
        }
    }
    if (state != ArenaStates::ROUND_OVER || !HasLocalPlayer())
        return;
    // The result picks both sounds, the level's and the player's.
    const bool won = EvaluateRoundEnd(message, false);
    PlaySound(won ? "SFX_LEVEL_WIN" : "SFX_LEVEL_LOSE");
    PlaySound(won ? "SFX_GUB_CHEER" : "SFX_GUB_DISTRESS");
    if (EffectsOn())
        GetEffectManager().SendEvent(EFFECT_ROUND_OVER, nullptr);
}

// Takes the host's setup in stages: whether it is meant for this machine, whether the game type
// agrees, whether all values are in range, and then the table and the local places. A failure at
// an early stage leaves the character table untouched.
void Arena::ApplyGameSetup(GameMessage& message)
{
    NetMemoryReader* source = message.GetSource();
    const ArenaGameFields& game = Game();
    const bool host = myHost.HasServerArena();
    int16_t id = 0;
    int16_t headToHead = 0;
    if (!ReadAll(source, id, headToHead) || !HasLocalPlayer()) {
        message.SkipToEnd();
        return;
    }
    if (*game.myNetFlag || id != myLocalId) {
        message.SkipToEnd();
        *game.myState = host ? ArenaStates::LOBBY : ASKING_ADMISSION;
        return;
    }
    // This is compared before the optional block is read, because the flag decides whether that
    // block exists.
    if (headToHead != *game.myHeadToHead) {
        message.SkipToEnd();
        LeaveNetworkGame();
        *game.myState = ArenaStates::WRONG_GAME_TYPE;
        return;
    }
    // Everything is read and checked before anything is taken.
    int16_t type = 0;
    int16_t rounds = 0;
    int16_t levels[ROUND_LEVELS] = {};
    bool good = true;
    if (headToHead != 0) {
        // Once one test fails, the short circuits stop all further reading, and the check below
        // drops the rest of the message.
        good = ReadAll(source, type, rounds) && type >= LevelType::TIMED && type <= LevelType::NONE && rounds >= 1 &&
            rounds <= MAX_ROUNDS;
        for (int16_t& level : levels)
            good = good && ReadAll(source, level) && level >= 0 && level < myHost.LevelCount();
    }
    int16_t characters[PLAYER_SLOTS] = {};
    int16_t first = 0;
    for (int16_t& character : characters)
        good = good && ReadAll(source, character) && IsKnownCharacter(character);
    if (!good || !ReadAll(source, first) || first < 0 || first >= PLAYER_SLOTS) {
        message.SkipToEnd();
        return;
    }
    if (headToHead != 0) {
        LevelType::Set(type);
        *game.myRoundCount = rounds;
        // The count and the levels are stored before StartRounds is called.
        std::copy(std::begin(levels), std::end(levels), game.myRoundLevels);
        myHost.StartRounds();
    }
    const int32_t locals = std::clamp(*game.myLocalHumans, 0, PLAYER_SLOTS);
    int16_t kept[PLAYER_SLOTS] = {};
    // This machine's own choices are saved here because the loop below overwrites the whole table
    // with the host's.
    std::copy(game.myCharacterIndex, game.myCharacterIndex + PLAYER_SLOTS, kept);
    *game.myRegisteredLocals = 0;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        game.myCharacterIndex[slot] = characters[slot];
        game.myCharacterNames[slot] = myHost.CharacterName(characters[slot]);
        // Empty and computer places do not count as registered: characters 3, 5, 0 and -1 give 2.
        const bool taken = characters[slot] != NO_CHARACTER && characters[slot] != COMPUTER_CHARACTER;
        *game.myRegisteredLocals += taken ? 1 : 0;
    }
    *game.myFirstLocalPlayer = first;
    if (host) {
        *game.myState = ArenaStates::LOBBY;
        return;
    }
    // This machine's players take the places after those already registered, with their own characters.
    const int32_t registered = *game.myRegisteredLocals;
    // With 2 registered and 1 local player, slot 2 gets kept[0]. The bound on the slot keeps the
    // writes inside the table even when the players do not all fit.
    for (int32_t j = 0; j < locals && registered + j < PLAYER_SLOTS; ++j) {
        const int32_t slot = registered + j;
        game.myCharacterIndex[slot] = kept[j];
        game.myCharacterNames[slot] = myHost.CharacterName(kept[j]);
        if (game.myLocalSlots != nullptr)
            game.myLocalSlots[j] = static_cast<int16_t>(slot);
    }
    // With 3 registered and 2 local players, 5 places would be needed, so the whole machine leaves
    // rather than joining with some of its players.
    if (registered + locals > PLAYER_SLOTS) {
        LeaveNetworkGame();
        *game.myState = ArenaStates::SERVER_FULL;
        return;
    }
    *game.myState = ArenaStates::LEVEL_START;
    *game.myNetFlag = 1;
}

void Arena::ApplyJoinStatus(GameMessage& message)
{
    int16_t status = 0;
    int16_t id = 0;
    if (!ReadAll(message.GetSource(), status, id)) {
        message.SkipToEnd();
        return;
    }
    const ArenaGameFields& game = Game();
    const int16_t state = *game.myState;
    // A client already refused ignores further answers, so it does not leave twice or change the
    // reason shown.
    if (myHost.HasServerArena() || !HasLocalPlayer() || id != myLocalId || state == ArenaStates::SERVER_FULL ||
        state == ArenaStates::IN_PROGRESS)
        return;
    // Admission just ends the search; the state is left as it was.
    if (status == 0) {
        *game.mySearching = 0;
        return;
    }
    if (status != 1 && status != 2)
        return;
    // Leaving comes first, then the state records which refusal it was, using the status numbers
    // of ApplyAskToJoin.
    LeaveNetworkGame();
    *game.myState = status == 1 ? ArenaStates::SERVER_FULL : ArenaStates::IN_PROGRESS;
}
