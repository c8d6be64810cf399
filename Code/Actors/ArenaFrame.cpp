// The arena's per-tick and per-frame work: the players' and ghosts' steps into the message,
// the frame update with its ambience and effect events, the camera targets, the leader and the
// software-rendering dirty rectangles.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/ArenaOptions.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"

namespace {

// UpdateFrame drives the frame: whenever a land exists it advances the land, the hat and the
// fruit, but the pills, power-ups, fairies and spells move on only while the game state lies in 7
// to 12. SimulatePlayer writes a player's step as an opcode, a target byte built by MessageTarget
// and the player's own record. The leader search works from the score panels, and both the frame's
// effect events and GetLeader rest on it. A state change goes straight into the game's fields, or
// to the server as a request in network play.
constexpr int32_t MULTIPLIER_EVENT_FROM = 5;
constexpr int16_t FIRST_ROUND_STATE = 7;
constexpr int16_t LAST_ROUND_STATE = 12;
constexpr int16_t FIRST_DIRTY_STATE = 1;
constexpr int16_t LAST_DIRTY_STATE = 16;
// Compared with the play mode, not with the game state.
constexpr int16_t STATE_NETWORK_PLAY = 2;

// The model offset is added after the conversion, so it counts in scene axes.
Vector ScenePosition(const Thing& thing) { return GameToScene(thing.GetPosition()) + thing.myModelOffset; }

Vector TurnedUp(const Thing& thing)
{
    Vector up(0.0f, 0.0f, 1.0f);
    up.RotateByQuaternion(thing.GetOrientation());
    return up;
}

} // namespace

// Undoes Encode: 66 gives slot 66 % 16 = 2 and character 66 / 16 - 1 = 3, while a bare 5 is ghost
// 1 with no character.
MessageTarget MessageTarget::Decode(const uint8_t byte)
{
    if (byte < 16)
        return MessageTarget { byte, -1 };
    return MessageTarget { byte % 16, byte / 16 - 1 };
}

uint8_t MessageTarget::Encode(const int32_t slot, const int32_t character)
{
    // Character 14 is the highest that fits: 15 + 16 * 15 = 255. A 15 would wrap round to the bare
    // slot.
    return static_cast<uint8_t>(slot + 16 * (character + 1));
}

void Arena::SimulatePlayer(const int32_t slot, const uint8_t messageId, GameMessage& message)
{
    // The slot must hold a player; callers check that first.
    Gub& player = *myPlayers[slot];
    const uint8_t target = MessageTarget::Encode(slot, Game().myCharacterIndex[slot]);
    const bool input = messageId == MSG_INPUT || messageId == MSG_INPUT_SINGLE;
    // Other items need no look at the record first, so the player writes directly behind the
    // opcode and target byte.
    if (!input) {
        message.WriteOpcode(messageId);
        message.GetWriter().WriteUInt8(target);
        player.Simulate(messageId, message);
        return;
    }
    // A player whose controls give nothing this tick writes no record, and an item without
    // one would make the receiver read the next item as its record.
    GameMessage record;
    player.Simulate(messageId, record);
    if (!record.HasWrittenData())
        return;
    const std::unique_ptr<NetMemoryPack> bytes = record.TakeBuffer();
    message.WriteOpcode(messageId);
    message.GetWriter().WriteUInt8(target);
    message.GetWriter().Write(bytes->GetData(), bytes->GetLength());
}

void Arena::UpdateFrame(GameMessage& message)
{
    ++myFrameCount;
    if (!myLand)
        return;
    myLand->UpdateVisual();
    // The holder is -1 while nobody wears the hat, and a holder's slot can be empty, so both are
    // tested before the hat follows.
    if (myHatHolder >= 0 && myHatHolder < PLAYER_SLOTS && myPlayers[myHatHolder] != nullptr)
        mySpells.MoveHatTo(myPlayers[myHatHolder]->GetPosition());
    if (HasLocalPlayer()) {
        // A draw only when there are odds: below 1 there is no ambience at all.
        const int odds = *GetArenaOptions().myAmbienceOdds;
        // The larger the odds, the rarer the sound: at 500 it plays on about one frame in 500.
        if (odds > 0 && RandomBelow(odds) == 0)
            PlaySound("SFX_AMBIENT_WORLD_" + std::to_string(myHost.CurrentWorld()));
        if (!myAnimationsPaused && EffectsOn())
            SendFrameEvents();
    }
    myLand->UpdateVisual();
    if (myFruit)
        myFruit->Update();
    // From here on things belong to a running round. What stands above this test also runs before
    // and after one.
    const int16_t state = *Game().myState;
    if (state < FIRST_ROUND_STATE || state > LAST_ROUND_STATE)
        return;
    myPills.Update();
    myPowerUps.Update(*this, myHost, message);
    if (HasLocalPlayer()) {
        // The fairies exist on the server side too, but are moved here only for an arena with a
        // local player.
        if (myFairy)
            myFairy->Update(myPowerUps);
        if (myFairyQueen)
            myFairyQueen->Update();
    }
    mySpells.Update(message, IsServerSide());
}

void Arena::SendFrameEvents()
{
    EffectManager& effects = GetEffectManager();
    // The effect records below live on this stack, so a receiver must copy what it wants to keep
    // beyond the call.
    effects.SendEvent(EFFECT_FRAME, nullptr);
    LeaderRecord leader;
    // The tie result goes straight into the record. With no leader the event is still sent, the
    // record keeping its default position.
    const int32_t slot = FindLeader(RoundPoints(), leader.myAlone);
    if (slot >= 0) {
        leader.myPosition = ScenePosition(*myPlayers[slot]);
        leader.myUp = TurnedUp(*myPlayers[slot]);
        leader.myDisplacement = myPlayers[slot]->GetBody().myDisplacement;
    }
    effects.SendEvent(EFFECT_LEADER, &leader);
    // Each qualifying player gets a separate event, with the slot in the record to tell them
    // apart.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i) {
        const Gub* player = myPlayers[i].get();
        if (player == nullptr || player->myMultiplier < MULTIPLIER_EVENT_FROM)
            continue;
        const MultiplierRecord record { ScenePosition(*player), TurnedUp(*player), i };
        effects.SendEvent(EFFECT_MULTIPLIER, &record);
    }
}

// An empty entry means no player or no panel, which differs from a score of 0: a player with 0
// points can still lead.
Arena::SlotPoints Arena::RoundPoints() const
{
    SlotPoints points;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr && myPanels[slot])
            points[slot] = myPanels[slot]->GetScore();
    return points;
}

// One pass in slot order. Points of 30, 50, 50 and 40 give leader 1 with alone false, as slot 2
// equals the best; a 60 in slot 3 instead would take the lead and set alone to true again.
int32_t Arena::FindLeader(const SlotPoints& scores, bool& alone)
{
    int32_t leader = -1;
    int32_t best = -999999;
    alone = false;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (!scores[slot])
            continue;
        if (*scores[slot] > best) {
            best = *scores[slot];
            leader = slot;
            alone = true;
        } else if (*scores[slot] == best) {
            alone = false;
        }
    }
    return leader;
}

int32_t Arena::GetLeader() const
{
    bool alone = false;
    return FindLeader(RoundPoints(), alone);
}

// Only notes the change. The value is kept unsigned, so -1 is stored as 65535.
void Arena::QueueStateChange(const int16_t value)
{
    myStateChangePending = true;
    myPendingCursor = static_cast<uint16_t>(value);
}

void Arena::SetGameState(const int16_t state)
{
    const ArenaGameFields& game = Game();
    // In network play the local state and its start time stay untouched here; the server is asked
    // instead.
    if (*game.myPlayMode == STATE_NETWORK_PLAY) {
        GameMessage request;
        request.WriteOpcode(MSG_REQUEST_STATE);
        request.GetWriter().WriteInt16(state);
        myHost.SendToServer(request);
        return;
    }
    *game.myState = state;
    *game.myStateStart = myHost.GetFrameTime();
    // The debug end of a round: the places and poses at once, and nothing sent.
    if (state == ArenaStates::ROUND_OVER && *game.myDebugEndSent) {
        GameMessage dropped;
        EvaluateRoundEnd(dropped, true);
    }
}

// The stored flag also stops the effect events that UpdateFrame sends.
void Arena::SetAnimationsPaused(const bool paused)
{
    myAnimationsPaused = paused;
    for (const std::unique_ptr<Gub>& player : myPlayers)
        if (player != nullptr)
            player->SetAnimationPaused(paused);
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        ghost->SetAnimationPaused(paused);
    if (myFairy)
        myFairy->SetAnimationPaused(paused);
    if (myFairyQueen)
        myFairyQueen->SetAnimationPaused(paused);
    myPills.SetAnimationsPaused(paused);
    mySpells.SetAnimationsPaused(paused);
}

void Arena::HideActors()
{
    // The scenery went into the last capture and has been hidden since: a capture taken anew
    // (after a full-screen toggle or a return to the window) must draw it again.
    if (myLand)
        myLand->ShowObjects(true);
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        ShowPlayer(slot, false);
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        ghost->ForceVisible(false);
    if (myDisplay)
        myDisplay->HideTexts();
}

// Undoes HideActors, except that the overlay's texts stay hidden and the players return only on
// request.
void Arena::ShowActors(const bool withPlayers)
{
    if (myLand)
        myLand->ShowObjects(false);
    if (withPlayers)
        for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
            ShowPlayer(slot, true);
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        ghost->ForceVisible(true);
}

void Arena::ShowLevelObjects(const bool visible)
{
    if (myLand)
        myLand->ShowObjects(visible);
}

void Arena::AddDirtyRects()
{
    const int16_t state = *Game().myState;
    // Dirty rectangles matter to software rendering alone, and only in states 1 to 16.
    if (!myHost.IsSoftwareRendering() || state < FIRST_DIRTY_STATE || state > LAST_DIRTY_STATE)
        return;
    myPills.AddDirtyRects();
    myPowerUps.AddDirtyRects();
    if (myFairy && myFairy->IsVisible())
        myFairy->AddDirtyRects();
    if (myFairyQueen && myFairyQueen->IsVisible())
        myFairyQueen->AddDirtyRects();
    if (myFruit && myFruit->IsVisible())
        myFruit->AddDirtyRects();
    mySpells.AddDirtyRects();
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (myPlayers[slot] == nullptr)
            continue;
        if (myPlayers[slot]->IsVisible())
            myPlayers[slot]->AddDirtyRects();
        // A panel stays on screen while its player is away (caught, or between lives), and its
        // texts are drawn every frame and may change meanwhile.
        if (myPanels[slot] && myPanels[slot]->IsVisible())
            myPanels[slot]->AddDirtyRects();
    }
    // A ghost can have its body hidden while its eyes still show, and the eyes need redrawing as
    // well.
    for (const std::unique_ptr<Ghost>& ghost : myGhosts)
        if (ghost->IsVisible() || ghost->GetEyes().IsVisible())
            ghost->AddDirtyRects();
    if (myDisplay)
        myDisplay->AddDirtyRects();
}

