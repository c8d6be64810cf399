// The round's rules: the arena's tick, the clock of a timed round, when a round is over, the
// level's timed appearances, the ranking and the evaluation of a round's end by play mode.
#include "Code/Actors/Arena.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/ArenaOptions.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/Camera.h"
#include "Code/World/Land.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the arena's tick and settles its rounds. Simulate first lets a server-side arena step the
// clock, test for the end and send the level's events, then moves players, ghosts, land and pills.
// Decisions taken during the tick leave as opcodes in the message. At a round's end
// EvaluateRoundEnd either judges the story's human or pays the ranked places. Both rest on
// RankPlayers, which writes the finish order into the shared game fields, so the ranking has to
// run before anything reads that order.
constexpr int32_t POWER_UP_MULTIPLIER = 4;
constexpr int32_t SPELL_SCORE_BOOSTER = 7;
constexpr double MULTIPLIER_KEPT_SECONDS = 0.5;
// The game's per-level flags; the wizard reads and writes the first and the third by his names.
constexpr int32_t HAT_SHOWN = Ghost::SUMMONED_FLAG;
constexpr int32_t FRUIT_SHOWN = 1;
constexpr int32_t SPELL_PENDING = Ghost::SPELL_PENDING_FLAG;
constexpr int32_t POWER_PELLET = 6;
constexpr int32_t FAIRY_VARIANTS = 4;
constexpr int32_t CONTINUE_FROM_POINTS = 5000;
constexpr int32_t LAST_LEVEL = 23;
constexpr int32_t LAST_LEVEL_WINNER_BONUS = 20000;
constexpr int32_t PLACE_BONUS[4] = { 5000, 2500, 0, -2500 };
constexpr int32_t WINNER_CAMERA_MODE = 1;
constexpr float ONE_THIRD = 1.0f / 3.0f;
constexpr float TWO_THIRDS = 2.0f / 3.0f;
constexpr float ONE_HALF = 0.5f;

int16_t State(const ArenaGameFields& game) { return *game.myState; }

} // namespace

void Arena::Simulate(const int32_t messageId, GameMessage& message)
{
    Simulate(static_cast<uint8_t>(messageId), message);
}

void Arena::Simulate(const uint8_t messageId, GameMessage& message)
{
    Thing::Simulate(messageId, message);
    // Pellets taken since the last tick are forgotten before the players move again.
    myTakenPellets.clear();
    // The arena that writes the round's state is the one whose land the physics steps over.
    if (messageId == MSG_STATE || messageId == MSG_STATE_SINGLE)
        SetArenaLand(myLand.get());
    const int16_t state = State(Game());
    if (IsServerSide() && (state == ArenaStates::PLAYING || state == ArenaStates::LIFE_LOST))
        SimulateRound(message);
    // The flag goes down before the cursor is written, so a pending change is sent once.
    if (myStateChangePending) {
        myStateChangePending = false;
        message.WriteOpcode(MSG_MENU_CURSOR);
        message.GetWriter().WriteInt16(static_cast<int16_t>(myPendingCursor));
    }
    SendHatAward(messageId, message);
    const double now = myHost.GetGameTime();
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        Gub* player = myPlayers[slot].get();
        if (player == nullptr || !player->IsVisible())
            continue;
        // For half a second after a pellet the multiplier is left alone. Then it falls back to its
        // base: 4 with the power-up, otherwise 2 under the spell, otherwise 1. The two do not add
        // up, and the power-up wins.
        if (now - player->myLastPelletTime > MULTIPLIER_KEPT_SECONDS)
            player->myMultiplier = player->myPowerUp == POWER_UP_MULTIPLIER ? 4
                : mySpells.GetActiveSpell() == SPELL_SCORE_BOOSTER     ? 2
                                                                       : 1;
        // A server-side arena moves all visible players, a client just those with its own id; the
        // remaining ones still get their visual update.
        if (IsServerSide() || player->myOwner == myLocalId)
            SimulatePlayer(slot, messageId, message);
        player->UpdateVisual();
    }
    if (IsServerSide())
        for (size_t i = 0; i < myGhosts.size(); ++i) {
            message.WriteOpcode(messageId);
            // Ghost ids carry on after the player slots, so ghost 0 is written as PLAYER_SLOTS and
            // cannot be mistaken for a player.
            message.GetWriter().WriteUInt8(static_cast<uint8_t>(PLAYER_SLOTS + i));
            myGhosts[i]->Simulate(messageId, message);
        }
    if (myLand) {
        myLand->Simulate(messageId, message);
        myLand->UpdateVisual();
    }
    myPills.Tick();
}

void Arena::SimulateRound(GameMessage& message)
{
    bool over = false;
    if (LevelType::HasTimeLimit()) {
        // The time goes out when the displayed second drops, not on every tick. The step must come
        // before IsRoundOver, which reads the time left.
        if (StepCountdown()) {
            ShowTime(static_cast<int32_t>(myTimeLeft));
            message.WriteOpcode(ArenaOpcodes::MSG_TIME_LEFT);
            message.GetWriter().WriteInt32(myShownSeconds);
        }
        over = IsRoundOver();
    } else if (LevelType::HasPointsGoal() || LevelType::HasPelletWaves()) {
        over = IsRoundOver();
    }
    // The end is written as a message and the state field is not changed here, so SendRoundEvents
    // below still sees the state this tick began with.
    if (over) {
        message.WriteOpcode(ArenaOpcodes::MSG_ROUND_STATE);
        message.GetWriter().WriteInt16(ArenaStates::ROUND_OVER);
    }
    SendRoundEvents(message);
}

void Arena::SendHatAward(const uint8_t messageId, GameMessage& message)
{
    const bool stateItems = messageId == MSG_STATE || messageId == MSG_STATE_SINGLE;
    // GetPlayer gives null for a holder out of range, so this test also guards the index into
    // myCharacterIndex further down.
    if (!stateItems || GetPlayer(myHatHolder) == nullptr || State(Game()) != ArenaStates::PLAYING)
        return;
    const double now = myHost.GetGameTime();
    const float step = *GetArenaOptions().myHatAwardSeconds;
    // Without a positive step the clock could never catch up.
    if (!(step > 0.0f))
        return;
    int16_t count = 0;
    // Counts the awards that have fallen due. With a step of 0.5, the next award at 10.0 and the
    // time 11.2, the count is 3 and the next award moves to 11.5. The bound keeps the count within
    // the 16 bits sent; what is left over is still due on the next call.
    while (now >= myNextHatAward && count < INT16_MAX) {
        myNextHatAward += step;
        ++count;
    }
    if (count == 0)
        return;
    message.WriteOpcode(MSG_AWARD_POINTS);
    message.GetWriter().WriteUInt8(MessageTarget::Encode(myHatHolder, Game().myCharacterIndex[myHatHolder]));
    message.GetWriter().WriteInt16(count);
}

bool Arena::StepCountdown()
{
    const float now = static_cast<float>(myHost.GetGameTime());
    // Takes off the time since the previous step, so myLastClock must be current when a round's
    // clock starts; a stale value would remove the whole gap at once.
    myTimeLeft -= now - myLastClock;
    myLastClock = now;
    if (myTimeLeft < 0.0f)
        myTimeLeft = 0.0f;
    // Compares whole seconds: with 60 shown, 59.9 left gives 59 and true. Once 0 is shown the
    // answer stays false, so no more times are sent.
    return static_cast<int32_t>(myTimeLeft) < myShownSeconds;
}

void Arena::ShowTime(const int32_t seconds)
{
    myShownSeconds = seconds;
    if (myDisplay)
        myDisplay->SetTime(seconds);
}

int32_t Arena::FirstGhostPhase() const { return myGhosts.empty() ? 0 : myGhosts[0]->GetPhase(); }

bool Arena::IsRoundOver()
{
    const ArenaGameFields& game = Game();
    // Reading the flag uses it up, so a second call in the same tick could answer differently. It
    // ends the round ahead of any goal.
    if (*game.myLifeLostOver) {
        *game.myLifeLostOver = 0;
        return true;
    }
    const LevelKeys& keys = GetLevelKeys();
    if (LevelType::HasPointsGoal()) {
        // One player at the goal is enough; slots without a score are passed over.
        const SlotPoints points = RoundPoints();
        for (const std::optional<int32_t>& score : points)
            if (score && *score >= *keys.LEVEL_POINTS)
                return true;
    }
    if (LevelType::HasPelletWaves() && *game.myWavesToGo <= 0 && myPills.CountRemaining() == 0) {
        if (LevelType::Get() != LevelType::WIZARD)
            return true;
        // An emptied maze does not by itself end the wizard's level: either time has run out with
        // him undefeated, or myQueenFlag is set.
        if (myTimeLeft <= 0.0f && FirstGhostPhase() != Ghost::DEFEATED)
            return true;
        if (*game.myQueenFlag) {
            *game.myQueenFlag = 0;
            return true;
        }
        // With the wizard defeated and the time at 0, the round waits for myQueenFlag; returning
        // here keeps the time test below from ending it.
        return false;
    }
    return LevelType::HasTimeLimit() && myTimeLeft <= 0.0f;
}

void Arena::SendAppearance(const int32_t flag, const uint8_t opcode, GameMessage& message)
{
    // Held by reference, so the mark lands in the shared flags. Callers may ask on every tick
    // while their condition holds, and the opcode is written the first time until the flag is
    // cleared.
    uint8_t& shown = Game().myGhostFlags[flag];
    if (shown)
        return;
    shown = 1;
    message.WriteOpcode(opcode);
}

void Arena::SendFairy(GameMessage& message)
{
    const ArenaGameFields& game = Game();
    const int type = LevelType::Get();
    if (type == LevelType::GHOST_GANG || *game.myLevelFlag)
        return;
    // The wait is counted from myLevelFlagTime, which has to be set anew for the fairy's delay to
    // start again.
    if (myHost.GetGameTime() - *game.myLevelFlagTime < myPowerUps.FairySeconds())
        return;
    // In the wizard's level the fairy waits for an empty maze and an active first ghost, and then
    // brings a power pellet instead of a chosen kind.
    if (type == LevelType::WIZARD && (myPills.CountRemaining() != 0 || FirstGhostPhase() != Ghost::ACTIVE))
        return;
    const int kind = type == LevelType::WIZARD ? POWER_PELLET : myPowerUps.ChooseKind();
    // No kind offered: no fairy (choosing would never end).
    if (kind < 0)
        return;
    *game.myLevelFlag = 1;
    // The choices are made here and sent as three 16-bit values, in the order kind, spawn index,
    // variant; a reader must take them in that order.
    message.WriteOpcode(ArenaOpcodes::MSG_FAIRY);
    NetMemoryPack& writer = message.GetWriter();
    writer.WriteInt16(static_cast<int16_t>(kind));
    writer.WriteInt16(static_cast<int16_t>(myPowerUps.ChooseSpawnIndex()));
    writer.WriteInt16(static_cast<int16_t>(Maths::CRand() % FAIRY_VARIANTS));
}

void Arena::SendRoundEvents(GameMessage& message)
{
    const ArenaGameFields& game = Game();
    if (!IsServerSide() || State(game) != ArenaStates::PLAYING)
        return;
    const int type = LevelType::Get();
    if (type == LevelType::GRAB_A_HAT)
        SendAppearance(HAT_SHOWN, ArenaOpcodes::MSG_HAT_APPEARS, message);
    else
        SendFairy(message);
    // Clearing the flag after the write gives one message for each pending spell.
    if (type == LevelType::WIZARD && game.myGhostFlags[SPELL_PENDING]) {
        message.WriteOpcode(MSG_GOT_HAT);
        message.GetWriter().WriteUInt8(0);
        message.GetWriter().WriteInt16(static_cast<int16_t>(*game.myWizardPick));
        game.myGhostFlags[SPELL_PENDING] = 0;
    }
    const LevelKeys& keys = GetLevelKeys();
    bool hat = false;
    bool fruit = false;
    if (type == LevelType::TIMED) {
        // With a level time of 90 the fruit comes below 45 seconds left and the hat below 30.
        hat = myTimeLeft < *keys.LEVEL_TIME * ONE_THIRD;
        fruit = myTimeLeft < *keys.LEVEL_TIME * ONE_HALF;
    } else if (type == LevelType::POINTS_TOTAL) {
        // A negative leader falls back to slot 0, and a slot without a score counts as 0, so
        // neither event fires before someone has points. With a goal of 3000 the fruit needs more
        // than 1500, the hat more than 2000.
        const std::optional<int32_t> leader = RoundPoints()[std::max(GetLeader(), 0)];
        const float points = static_cast<float>(leader.value_or(0));
        hat = points > static_cast<float>(*keys.LEVEL_POINTS) * TWO_THIRDS;
        fruit = points > static_cast<float>(*keys.LEVEL_POINTS) * ONE_HALF;
    } else if (type == LevelType::PELLET_WAVES) {
        // Whole-number division rounds down: of 7 waves, the fruit comes with 3 to go and the hat
        // with 2.
        hat = *game.myWavesToGo <= *keys.LEVEL_NUMBER_OF_WAVES / 3;
        fruit = *game.myWavesToGo <= *keys.LEVEL_NUMBER_OF_WAVES / 2;
    }
    if (hat)
        SendAppearance(HAT_SHOWN, ArenaOpcodes::MSG_HAT_APPEARS, message);
    if (fruit)
        SendAppearance(FRUIT_SHOWN, ArenaOpcodes::MSG_FRUIT_APPEARS, message);
}

Arena::FinishOrder Arena::RankPoints(const SlotPoints& points)
{
    // Entry 0 is the leader and entry 3 the last, with the middle players between; -1 marks an
    // unfilled entry. Two players therefore fill 0 and 3, not 0 and 1.
    FinishOrder order { -1, -1, -1, -1 };
    int32_t best = -999999;
    int32_t worst = 999999;
    int32_t first = -1;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (!points[slot])
            continue;
        if (first < 0)
            first = slot;
        // The strict test here and the loose one for the worst send ties to opposite ends: the
        // lowest tied slot leads and the highest is last. Otherwise equal players would all point
        // at one slot.
        if (*points[slot] > best) {
            best = *points[slot];
            order[0] = slot;
        }
        if (*points[slot] <= worst) {
            worst = *points[slot];
            order[3] = slot;
        }
    }
    // Needed when no score beats the starting value of best. With no scores at all, first is -1
    // too and the order stays empty.
    if (order[0] < 0)
        order[0] = first;
    // A lone player leads and is not last as well.
    if (order[3] == order[0])
        order[3] = -1;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (!points[slot] || slot == order[0] || slot == order[3])
            continue;
        int32_t& into = order[1] < 0 ? order[1] : order[2];
        into = slot;
    }
    // Scores of 300, 500, 500 and 100 put slot 1 first and slot 3 last; slots 0 and 2 fill the
    // middle and are swapped here, giving 1, 2, 0, 3.
    if (order[1] >= 0 && order[2] >= 0 && *points[order[1]] < *points[order[2]])
        std::swap(order[1], order[2]);
    return order;
}

std::array<int32_t, Arena::PLAYER_SLOTS> Arena::PlacesOf(const FinishOrder& order, const SlotPoints& points)
{
    std::array<int32_t, PLAYER_SLOTS> places {};
    int32_t previous = -1;
    int32_t place = 0;
    for (const int32_t slot : order) {
        if (slot < 0)
            continue;
        ++place;
        // Equal scores share a place while the count runs on: 500, 500, 300, 100 gives places 1,
        // 1, 3, 4. Slots not in the order keep place 0, which callers read as unranked.
        places[slot] = previous >= 0 && *points[slot] == *points[previous] ? places[previous] : place;
        previous = slot;
    }
    return places;
}

Arena* Arena::OtherArena() const
{
    // Null means there is no second arena to keep in step, either because this is the server's own
    // or because the host has none.
    Arena* server = myHost.GetServerSideArena();
    return server == this ? nullptr : server;
}

std::vector<Gub*> Arena::PlayersOfBothArenas() const
{
    std::vector<Gub*> players;
    // The cast gives both list elements one type. A slot filled in both arenas yields two separate
    // players, so a mark set through this list reaches both.
    for (const Arena* arena : { this, static_cast<const Arena*>(OtherArena()) }) {
        if (arena == nullptr)
            continue;
        for (const std::unique_ptr<Gub>& player : arena->myPlayers)
            if (player != nullptr)
                players.push_back(player.get());
    }
    return players;
}

void Arena::RankPlayers()
{
    const SlotPoints points = RoundPoints();
    // The ranking uses this arena's points alone and the places go to both arenas, so the two
    // cannot disagree on a slot.
    const FinishOrder order = RankPoints(points);
    std::copy(order.begin(), order.end(), Game().myFinishOrder);
    const std::array<int32_t, PLAYER_SLOTS> places = PlacesOf(order, points);
    Arena* other = OtherArena();
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (myPlayers[slot] != nullptr)
            myPlayers[slot]->myPlace = places[slot];
        if (other != nullptr && other->myPlayers[slot] != nullptr)
            other->myPlayers[slot]->myPlace = places[slot];
    }
}

int32_t Arena::MostRoundsWon() const
{
    // Slot 0 is the answer when nobody has won a round, and the lowest slot wins a tie.
    int32_t best = 0;
    int32_t most = 0;
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPanels[slot] && myPanels[slot]->GetRoundsWon() > most) {
            most = myPanels[slot]->GetRoundsWon();
            best = slot;
        }
    return best;
}

int32_t Arena::MostTotalPoints() const
{
    int32_t best = 0;
    int32_t most = 0;
    // Totals of 0 or less do not count, so slot 0 can come back even when it is empty; the caller
    // has to test for a player.
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr && myPanels[slot] && myPanels[slot]->GetTotal() > most) {
            most = myPanels[slot]->GetTotal();
            best = slot;
        }
    return best;
}

void Arena::SetLeaderMark(const int32_t slot)
{
    if (!HasLocalPlayer())
        return;
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (myPanels[i])
            myPanels[i]->SetLeadMark(i == slot);
}

bool Arena::EvaluateRoundEnd(GameMessage& message, const bool skip)
{
    const ArenaGameFields& game = Game();
    for (Gub* player : PlayersOfBothArenas())
        player->myRoundEndPose = 1;
    if (*game.myHeadToHead == 0 && !skip && myFairy)
        myFairy->Release(myPowerUps);
    // Ranked play reports true whatever the places; a story round alone can come back as not won.
    bool won = true;
    if (*game.myPlayMode == 0)
        won = EvaluateStory(message, skip);
    else
        EvaluateRanked();
    if (myDisplay)
        myDisplay->SetState(*game.myState);
    return won;
}

bool Arena::EvaluateStory(GameMessage& message, const bool skip)
{
    // The story's human sits in slot 0, and a round without one is not won.
    Gub* human = myPlayers[0].get();
    if (human == nullptr)
        return false;
    const ArenaGameFields& game = Game();
    if (LevelType::IsClearTheMaze()) {
        const int32_t phase = FirstGhostPhase();
        // The wizard still at large, or gloating over a life he took, keeps the maze unwon.
        const bool wizardDone = LevelType::Get() != LevelType::WIZARD || (phase != Ghost::ACTIVE && phase != Ghost::GLOATING);
        if (myPills.CountRemaining() == 0 && wizardDone) {
            human->myRoundEndWon = 1;
            *game.myRetryLevel = 0;
            return true;
        }
        *game.myRetryLevel = 1;
        LoseStoryLife(message, skip);
        return false;
    }
    RankPlayers();
    const SlotPoints points = RoundPoints();
    // Opponents are marked as winners for beating slot 0, not for their place, so several can be.
    // This happens before the skip test and so holds for a skipped round too.
    for (int32_t slot = 1; slot < PLAYER_SLOTS; ++slot)
        if (myPlayers[slot] != nullptr)
            myPlayers[slot]->myRoundEndWon = points[slot].value_or(0) > points[0].value_or(0) ? 1 : 0;
    if (skip)
        return false;
    const int32_t* order = game.myFinishOrder;
    const int16_t difficulty = *game.myDifficulty;
    // Difficulty 0 asks the human not to be last, 1 rules out third as well, and 2 or more demands
    // the lead. With the order 2, 0, 1, 3 slot 0 is second: that wins at 0 and 1 and loses at 2.
    const bool won = order[3] != 0 && (difficulty < 1 || order[2] != 0) && (difficulty < 2 || order[1] != 0);
    if (won) {
        human->myRoundEndWon = 1;
        if (myFairy)
            myFairy->Release(myPowerUps);
        return true;
    }
    if (myPanels[0])
        myPanels[0]->SetPoints(myPanels[0]->GetScore(), myPanels[0]->GetTotal());
    LoseStoryLife(message, skip);
    // Without a life left the game is over or offers to continue: there is no level to retry.
    if (human->myLives > 0) {
        *game.myRetryLevel = 1;
        if (myFairy)
            myFairy->Release(myPowerUps);
    }
    return false;
}

void Arena::LoseStoryLife(GameMessage& message, const bool skip)
{
    const ArenaGameFields& game = Game();
    // Slot 0 must be filled; EvaluateStory has tested it before calling.
    Gub& human = *myPlayers[0];
    human.myRoundEndWon = 0;
    --human.myLives;
    // A skipped round that gets here still costs the life, but requests no new state.
    if (human.myLives > 0 || skip)
        return;
    const int32_t total = myPanels[0] ? myPanels[0]->GetTotal() : 0;
    // A total of 5000 earns the offer to continue and 4999 ends the game; a missing panel counts
    // as 0.
    const bool offer = total >= CONTINUE_FROM_POINTS;
    if (offer)
        *game.myCursor = 0;
    message.WriteOpcode(MSG_REQUEST_STATE);
    message.GetWriter().WriteInt16(offer ? ArenaStates::CONTINUE_OFFER : ArenaStates::GAME_OVER);
}

void Arena::EvaluateRanked()
{
    const ArenaGameFields& game = Game();
    RankPlayers();
    Arena* other = OtherArena();
    // Each arena holds its own players and panels, so the result is applied to both.
    for (Arena* arena : { this, other }) {
        if (arena == nullptr)
            continue;
        for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
            Gub* player = arena->myPlayers[slot].get();
            if (player == nullptr)
                continue;
            player->myRoundEndWon = player->myPlace == 1 ? 1 : 0;
            IScorePanel* panel = arena->myPanels[slot].get();
            // Place 0 is an unranked player; the range test also guards the index into
            // PLACE_BONUS.
            if (panel == nullptr || player->myPlace < 1 || player->myPlace > PLAYER_SLOTS)
                continue;
            if (*game.myHeadToHead == 0) {
                const bool lastWin = *game.myLevel == LAST_LEVEL && player->myPlace == 1;
                // Places count from 1 and the table from 0, so second place takes entry 1, 2500.
                // Players who share a place get the same bonus.
                const int32_t bonus = lastWin ? LAST_LEVEL_WINNER_BONUS : PLACE_BONUS[player->myPlace - 1];
                panel->SetPoints(panel->GetScore(), panel->GetTotal() + bonus);
            } else if (player->myPlace == 1) {
                panel->SetRoundsWon(panel->GetRoundsWon() + 1);
            }
        }
    }
    if (*game.myHeadToHead != 0) {
        // Runs after the rounds above were counted, and puts the match's leader where the round's
        // leader stood.
        game.myFinishOrder[0] = MostRoundsWon();
        return;
    }
    if (*game.myLevel != LAST_LEVEL)
        return;
    *game.myWinner = MostTotalPoints();
    // The overall winner replaces the round's winners, and the bonuses are already in the totals.
    // A leader raised from 10000 to 30000 still loses to a second place raised from 33000 to
    // 35500.
    for (Gub* player : PlayersOfBothArenas())
        player->myRoundEndWon = 0;
    for (Arena* arena : { this, other })
        if (arena != nullptr && arena->myPlayers[*game.myWinner] != nullptr)
            arena->myPlayers[*game.myWinner]->myRoundEndWon = 1;
    if (!myHost.IsSoftwareRendering()) {
        *game.myCameraTarget = *game.myWinner;
        SetCameraMode(WINNER_CAMERA_MODE);
    }
}
