// The power-up manager: the kind and place of a delivery, the items' ride on the fairy and their
// spin, pickups, held power-ups' and stuns' ends and the players' status items.
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PowerUpManager.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Code/Actors/ArenaOpcodes.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/FairyClock.h"

#include <set>

namespace ActorsTests {
namespace {

// The spin's rate in radians a second: half a second turns an item by half of this, and a whole
// turn takes two seconds.
constexpr float PI = 3.1415927f;

// One item read back from a message: its opcode and its bytes as numbers.
struct ReadItem {
    // Bytes and i32 values are widened into one list, so items of different shapes can be compared
    // as a whole.
    uint8_t myOpcode = 0;
    std::vector<int32_t> myValues;
    // Lets a test compare a whole list of items at once, which checks their order and number as
    // well as their contents.
    friend bool operator==(const ReadItem&, const ReadItem&) = default;
};

// The status items 135 to 137 of written: 135 carries a byte and an i32, the others a byte.
std::vector<ReadItem> ReadStatusItems(GameMessage& written)
{
    // The items are read through a second message, because a caller may go on to apply written
    // itself to its arenas.
    GameMessage applied;
    applied.ReadFrom(written);
    std::vector<ReadItem> items;
    // The callback must consume exactly the bytes its item carries, or the next opcode is read
    // from the wrong place. It therefore suits only messages made of these status items.
    applied.ApplyItems([&](const uint8_t opcode) {
        ReadItem item { opcode, {} };
        uint8_t slot = 0;
        applied.GetSource()->ReadUInt8(slot);
        item.myValues.push_back(slot);
        if (opcode == ArenaOpcodes::MSG_THIEF) {
            int32_t victim = 0;
            applied.GetSource()->ReadInt32(victim);
            item.myValues.push_back(victim);
        }
        items.push_back(item);
    });
    return items;
}

class PowerUpTest : public ArenaTest {
protected:
    // The times and heights the tests expect follow from these options: a power-up is held 10 s, a
    // pickup's stun lasts 3 s, recovering takes 1.5 s, and items float 4 x 1.5 = 6 above the
    // floor. Changing one means changing the expected numbers.
    PowerUpTest()
        : myClock(myHost)
    {
        myOptions.SetFloat("PowerUps", 1, 10.0f);
        myOptions.SetFloat("PowerUps", 2, 3.0f);
        myOptions.SetFloat("PowerUps", 7, 1.5f);
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, 4.0f);
        myOptions.SetFloat("Thing", 1, 1.5f);
        myHost.myState = 10;
        // The level keys outlive the fixture, so the offered flags are saved here, in kind order,
        // and put back by the destructor. Otherwise one test's Offer would carry over into the
        // next.
        for (int* offered : GetLevelKeys().POWERUP_AVAIL)
            myOffered.push_back(*offered);
    }
    ~PowerUpTest() override
    {
        for (size_t k = 0; k < myOffered.size(); ++k)
            *GetLevelKeys().POWERUP_AVAIL[k] = myOffered[k];
    }

    // The arena's host and the world keep separate clocks. Tests move both together, since an end
    // computed on one could otherwise be compared with the other.
    void SetTime(const double now)
    {
        myHost.myGameTime = now;
        WorldClockScope::theNow = now;
    }

    // A server-side arena with its level and players in slots 0 to count - 1.
    void MakeServer(Arena& arena, const int32_t count)
    {
        // No local player is set, which leaves the arena on the server side. A count of 0 gives a
        // level without players, enough for tests that look only at items.
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        for (int32_t slot = 0; slot < count; ++slot)
            arena.CreatePlayer(slot, 0, false);
    }

    // A client-side arena with its level, whose fairy is the one every item follows.
    static void MakeClient(Arena& arena)
    {
        arena.SetLocalPlayer(0);
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_EQ(Fairy::ClientFairy(), arena.GetFairy());
    }

    // Takes the kinds as indices into the flags. Everything is cleared first, so an earlier call's
    // kinds do not remain offered.
    static void Offer(const std::vector<int>& kinds)
    {
        for (int* offered : GetLevelKeys().POWERUP_AVAIL)
            *offered = 0;
        for (const int kind : kinds)
            *GetLevelKeys().POWERUP_AVAIL[kind] = 1;
    }

    WorldClockScope myClock;
    std::vector<int> myOffered;
};

TEST_F(PowerUpTest, TheKindIsSpeedUpOrStunOutsideCompetitionAndAnOfferedOneInIt)
{
    struct Case {
        int myLevelType;
        std::vector<int> myOffered;
        std::set<int16_t> myKinds;
    };
    // The first three types draw from kinds 0 and 1 whatever is offered: kind 6 offered in
    // GRAB_A_HAT never turns up. The other three draw from exactly what is offered, be it one kind
    // or all seven.
    const Case cases[] = {
        { LevelType::GHOST_GANG, {}, { 0, 1 } },
        { LevelType::GRAB_A_HAT, { 6 }, { 0, 1 } },
        { LevelType::PAINT_A_PELLET, { 2, 3 }, { 0, 1 } },
        { LevelType::TIMED, { 5 }, { 5 } },
        { LevelType::PELLET_WAVES, { 2, 4 }, { 2, 4 } },
        { LevelType::POINTS_TOTAL, { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1, 2, 3, 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        LevelType::Set(c.myLevelType);
        Offer(c.myOffered);
        std::set<int16_t> kinds;
        // Enough draws to make a missing kind practically impossible: with seven equally likely
        // kinds, the chance of not seeing a given one in 400 draws is about 10 to the power of
        // -27. The set comparison then catches both missing and unwanted kinds.
        for (int i = 0; i < 400; ++i)
            kinds.insert(PowerUpManager::ChooseKind());
        EXPECT_EQ(kinds, c.myKinds) << "level type " << c.myLevelType;
    }
}

TEST_F(PowerUpTest, AKindDrawnOutsideCompetitionIsTheGeneratorsNextValueModuloTwo)
{
    LevelType::Set(LevelType::GHOST_GANG);
    Maths::CSRand(7);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(Maths::CRand() % 2);
    // The same seed replays the same values. The sequences agree only if a choice takes exactly
    // one value from the generator; an extra draw would shift those that follow.
    Maths::CSRand(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PowerUpManager::ChooseKind(), expected[i]) << "draw " << i;
}

TEST_F(PowerUpTest, ACompetitiveLevelThatOffersNothingSendsNoKind)
{
    LevelType::Set(LevelType::TIMED);
    // An empty offer must be caught before a draw, as there is no kind to pick from.
    Offer({});
    EXPECT_EQ(PowerUpManager::ChooseKind(), PowerUpKind::NONE);
}

TEST_F(PowerUpTest, TheDropPointIsThePlaceOnTheFloorAtTheItemsFloatHeight)
{
    Arena server(myHost);
    MakeServer(server, 0);
    PowerUpManager& powerUps = server.GetPowerUps();
    *GetLevelKeys().POWERUP_POSITION[2] = Vector(25.0f, 25.0f, 0.0f);
    *GetLevelKeys().POWERUP_POSITION[3] = Vector(125.0f, 25.0f, 0.0f);
    // The first floor stands at height 10; items float at 4 x 1.5 above it.
    powerUps.SetDropPoint(2);
    // The place's own z of 0 does not count: 10 for the floor and 6 for the float height give 16.
    EXPECT_EQ(powerUps.GetDropPoint(), Vector(25.0f, 25.0f, 16.0f));
    // After asking for place 4 the point is still the one made from place 2.
    powerUps.SetDropPoint(4);
    EXPECT_EQ(powerUps.GetDropPoint(), Vector(25.0f, 25.0f, 16.0f));
    powerUps.SetDropPoint(3);
    EXPECT_EQ(powerUps.GetDropPoint(), Vector(125.0f, 25.0f, 16.0f));
    server.Teardown();
}

TEST_F(PowerUpTest, AShownItemIsNotMovedBySecondDeliveryOfItsKind)
{
    Arena server(myHost);
    MakeServer(server, 0);
    PowerUpManager& powerUps = server.GetPowerUps();
    // One item per kind, and the kind is the index, so the subscript below relies on this size.
    ASSERT_EQ(powerUps.GetItems().size(), 7u);
    // A plain Thing can stand in for the fairy here, as ShowAt needs only something to place the
    // item by.
    Thing carrier;
    carrier.SetPosition(Vector(1.0f, 2.0f, 3.0f));
    powerUps.ShowAt(PowerUpKind::THIEF, carrier);
    PowerUp& item = *powerUps.GetItems()[PowerUpKind::THIEF];
    // A spin that a fresh delivery would not have. If the second ShowAt started the item over, the
    // position or this value would give it away.
    item.mySpin = 1.0f;
    carrier.SetPosition(Vector(9.0f, 9.0f, 9.0f));
    powerUps.ShowAt(PowerUpKind::THIEF, carrier);
    EXPECT_EQ(item.GetPosition(), Vector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(item.mySpin, 1.0f);
    EXPECT_EQ(powerUps.FindShown(), &item);
    powerUps.HideKind(PowerUpKind::THIEF);
    EXPECT_EQ(powerUps.FindShown(), nullptr);
    server.Teardown();
}

TEST_F(PowerUpTest, AStunPickupStunsTheOthersWithoutStunnedItems)
{
    Arena server(myHost);
    MakeServer(server, 3);
    Thing carrier;
    // The item has to be shown before the pickup is applied: the same message is refused further
    // down, once the item has gone.
    server.GetPowerUps().ShowAt(PowerUpKind::STUN, carrier);
    SetTime(20.0);
    GameMessage pickup;
    pickup.WriteOpcode(MSG_GOT_POWER_UP);
    // A pickup carries the taker's slot in one byte and the kind as an i16.
    pickup.GetWriter().WriteUInt8(1);
    pickup.GetWriter().WriteInt16(PowerUpKind::STUN);
    Apply(server, pickup);
    const Gub& holder = *server.GetPlayer(1);
    EXPECT_EQ(holder.myPowerUp, PowerUpKind::STUN);
    // The kind is held twice, by the player and by its body, and the two must agree.
    EXPECT_EQ(holder.GetBody().myPowerUpKind, PowerUpKind::STUN);
    EXPECT_EQ(holder.myPowerUpStart, 20.0);
    EXPECT_EQ(holder.GetBody().myStunned, 0);
    // The holder in slot 1 is spared; the others are stunned until 20 + 3 = 23.
    for (const int32_t slot : { 0, 2 }) {
        EXPECT_EQ(server.GetPlayer(slot)->GetBody().myStunned, 1) << slot;
        EXPECT_EQ(server.GetPlayer(slot)->GetBody().myStunEnd, 23.0) << slot;
    }
    EXPECT_EQ(server.GetPowerUps().FindShown(), nullptr);
    // Applying the pickup has already stunned the others, so the frame must not announce those
    // stuns as items of their own.
    GameMessage status;
    server.UpdateFrame(status);
    EXPECT_TRUE(ReadStatusItems(status).empty());
    // The item is gone: a second player on it, or the item twice, takes nothing.
    SetTime(21.0);
    // One second later, so that a pickup wrongly taken twice would move the holder's start from 20
    // to 21.
    Apply(server, pickup);
    EXPECT_EQ(holder.myPowerUpStart, 20.0);
    GameMessage late;
    late.WriteOpcode(MSG_GOT_POWER_UP);
    late.GetWriter().WriteUInt8(0);
    late.GetWriter().WriteInt16(PowerUpKind::STUN);
    Apply(server, late);
    EXPECT_EQ(server.GetPlayer(0)->myPowerUp, -1);
    EXPECT_EQ(holder.GetBody().myStunned, 0);
    server.Teardown();
}

TEST_F(PowerUpTest, APickupOfAKindOutOfRangeOrAMissingPlayerIsDropped)
{
    Arena server(myHost);
    MakeServer(server, 1);
    struct Case {
        uint8_t myTarget;
        int16_t myKind;
    };
    // Kind 7 is one past the last, -1 is below the first, and slot 2 has no player in an arena
    // made with one.
    for (const Case c : { Case { 0, 7 }, Case { 0, -1 }, Case { 2, 0 } }) {
        GameMessage pickup;
        pickup.WriteOpcode(MSG_GOT_POWER_UP);
        pickup.GetWriter().WriteUInt8(c.myTarget);
        pickup.GetWriter().WriteInt16(c.myKind);
        Apply(server, pickup);
        EXPECT_EQ(server.GetPlayer(0)->myPowerUp, -1) << int(c.myTarget) << " " << c.myKind;
    }
    server.Teardown();
}

TEST_F(PowerUpTest, EveryKindsEndMarksTheServerArenasGhostsAndStartsTheFairyClock)
{
    struct Case {
        int16_t myKind;
        double myEnd;
    };
    // Held 10 s; a stun's icon 3 s.
    const Case cases[] = { { 0, 10.0 }, { 1, 3.0 }, { 2, 10.0 }, { 3, 10.0 }, { 4, 10.0 }, { 5, 10.0 }, { 6, 10.0 } };
    for (const Case c : cases) {
        Arena server(myHost);
        MakeServer(server, 1);
        // Guards the access to the first ghost below and keeps the loops over the ghosts from
        // passing on an empty list.
        ASSERT_FALSE(server.GetGhosts().empty());
        for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts())
            ghost->myReleased = false;
        Gub& holder = *server.GetPlayer(0);
        // The held state is set directly instead of by a pickup, on the player and on its body
        // alike, together with the start time from which the end is reckoned.
        holder.myPowerUp = c.myKind;
        holder.GetBody().myPowerUpKind = c.myKind;
        holder.myPowerUpStart = 100.0;
        GameMessage message;
        // A hundredth of a second early nothing may change; at the exact end the power-up goes.
        // For a stun these are 102.99 and 103, for the other kinds 109.99 and 110.
        SetTime(100.0 + c.myEnd - 0.01);
        server.UpdateFrame(message);
        EXPECT_EQ(holder.myPowerUp, c.myKind);
        EXPECT_FALSE(server.GetGhosts()[0]->myReleased);
        SetTime(100.0 + c.myEnd);
        server.UpdateFrame(message);
        EXPECT_EQ(holder.myPowerUp, -1) << c.myKind;
        EXPECT_EQ(holder.GetBody().myPowerUpKind, -1);
        // -1 stands for no start time, just as -1 stands for no kind.
        EXPECT_EQ(holder.myPowerUpStart, -1.0);
        EXPECT_EQ(myHost.myLevelFlagTime, 100.0 + c.myEnd);
        for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts())
            EXPECT_TRUE(ghost->myReleased) << c.myKind;
        server.Teardown();
    }
}

TEST_F(PowerUpTest, AStunEndsIntoRecoveringAndASquashedBodyCanBeSquashedAgain)
{
    Arena server(myHost);
    MakeServer(server, 1);
    PhysicsBody& body = server.GetPlayer(0)->GetBody();
    body.myStunned = 1;
    // Both announced flags start at 1, as if the stun and the squash had been told already, so the
    // frames below should write no status item.
    body.myStunAnnounced = 1;
    body.myStunEnd = 5.0;
    body.myFlattened = 1;
    body.mySquashed = 1;
    body.mySquashAnnounced = 1;
    GameMessage message;
    SetTime(5.0);
    // The time equals myStunEnd, and the stun is already over: the end itself counts as past. The
    // same update starts the recovery at the current time.
    server.UpdateFrame(message);
    EXPECT_EQ(body.myStunned, 0);
    EXPECT_EQ(body.myStunEnd, -1.0);
    EXPECT_EQ(body.myFlattened, 0);
    EXPECT_EQ(body.mySquashed, 0);
    // Left as it was: the physics clears it when it squashes the body again.
    EXPECT_EQ(body.mySquashAnnounced, 1);
    EXPECT_EQ(body.myRecovering, 1);
    EXPECT_EQ(body.myRecoverStart, 5.0);
    // Recovering runs from 5.0 for 1.5 s, so it still holds at 6.49 and is over at 6.5.
    SetTime(6.49);
    server.UpdateFrame(message);
    EXPECT_EQ(body.myRecovering, 1);
    SetTime(6.5);
    server.UpdateFrame(message);
    EXPECT_EQ(body.myRecovering, 0);
    EXPECT_TRUE(ReadStatusItems(message).empty());
    server.Teardown();
}

TEST_F(PowerUpTest, TheftStunAndSquashAreEachAnnouncedOnce)
{
    Arena server(myHost);
    MakeServer(server, 3);
    SetTime(1.0);
    PhysicsBody& thief = server.GetPlayer(0)->GetBody();
    thief.myStole = 1;
    thief.myVictim = 2;
    PhysicsBody& stunned = server.GetPlayer(1)->GetBody();
    stunned.myStunned = 1;
    stunned.myStunEnd = 9.0;
    // A state that is set while its announced flag is 0 is what the server has yet to tell. The
    // stun's end lies well ahead, so it does not run out during the test.
    stunned.myStunAnnounced = 0;
    PhysicsBody& squashed = server.GetPlayer(2)->GetBody();
    squashed.mySquashed = 1;
    squashed.mySquashAnnounced = 0;
    GameMessage first;
    server.UpdateFrame(first);
    // Theft, stun and squash are expected in this order, which here is also the order of the
    // slots. The thief's item names the thief first and then the victim.
    const std::vector<ReadItem> expected = { { ArenaOpcodes::MSG_THIEF, { 0, 2 } }, { MSG_STUNNED, { 1 } }, { ArenaOpcodes::MSG_SQUASHED, { 2 } } };
    EXPECT_EQ(ReadStatusItems(first), expected);
    // The states still stand in the second frame, yet nothing is written, so telling them must
    // have marked them as told.
    GameMessage second;
    server.UpdateFrame(second);
    EXPECT_TRUE(ReadStatusItems(second).empty());
    server.Teardown();
}

// The server tells a squash once; the client arena that applied it has nothing to tell back,
// through the stun's end, until the physics squashes the body again.
TEST_F(PowerUpTest, OnlyTheServerTellsASquashAndTellsItOnceASquash)
{
    // A squash at 1.0 thus stuns until 3.0, and recovering for 1.5 s ends at 4.5. The frames at
    // 3.0 and 5.0 fall on and after those ends.
    myOptions.SetFloat("PowerUps", 4, 2.0f);
    Arena server(myHost);
    MakeServer(server, 1);
    Arena client(myHost);
    MakeClient(client);
    client.CreatePlayer(0, 0, false);
    SetTime(1.0);
    // Does what the physics does on a squash: sets the state and clears the announced flag.
    // Without the second step a repeated squash would go untold.
    auto squash = [](Arena& arena) {
        PhysicsBody& body = arena.GetPlayer(0)->GetBody();
        body.mySquashed = 1;
        body.mySquashAnnounced = 0;
    };
    // What each arena's frame writes, the server's items applied on both as the session does.
    auto frame = [&](const double now) {
        // The server's frame comes first and its items reach both arenas before the client's frame
        // runs, so a client that repeated what it was just told would be caught in the same call.
        SetTime(now);
        GameMessage told;
        server.UpdateFrame(told);
        const std::vector<ReadItem> items = ReadStatusItems(told);
        Apply(server, told);
        Apply(client, told);
        GameMessage echoed;
        client.UpdateFrame(echoed);
        EXPECT_TRUE(ReadStatusItems(echoed).empty()) << "the client told something at " << now;
        return items;
    };
    const std::vector<ReadItem> once = { { ArenaOpcodes::MSG_SQUASHED, { 0 } } };
    squash(server);
    EXPECT_EQ(frame(1.0), once);
    // Nothing but the applied message can have set this, as squash was called on the server alone.
    EXPECT_EQ(client.GetPlayer(0)->GetBody().mySquashed, 1);
    EXPECT_TRUE(frame(1.5).empty());
    EXPECT_TRUE(frame(3.0).empty()) << "the stun's end";
    EXPECT_EQ(server.GetPlayer(0)->GetBody().mySquashed, 0);
    EXPECT_TRUE(frame(5.0).empty()) << "the recovery's end";
    squash(server);
    EXPECT_EQ(frame(6.0), once);
    // A client's own bodies' flags name nothing it may tell.
    PhysicsBody& mine = client.GetPlayer(0)->GetBody();
    // Sets up the three states the server would announce, a theft, a stun and a squash, on the
    // client's own body. The stun's end of 99 keeps it from running out in this frame.
    mine.myStole = 1;
    mine.myStunned = 1;
    mine.myStunEnd = 99.0;
    mine.myStunAnnounced = 0;
    squash(client);
    GameMessage echoed;
    client.UpdateFrame(echoed);
    EXPECT_TRUE(ReadStatusItems(echoed).empty());
    client.Teardown();
    server.Teardown();
}

// Both arenas' items follow the one fairy: whichever arena sees the fall end first sends the
// fairy on, and the other still gives its landed item the region under it.
TEST_F(PowerUpTest, TheLandedItemHasItsRegionOnBothArenas)
{
    Arena server(myHost);
    MakeServer(server, 0);
    Arena client(myHost);
    MakeClient(client);
    Fairy& fairy = *client.GetFairy();
    *GetLevelKeys().POWERUP_POSITION[0] = Vector(25.0f, 25.0f, 0.0f);
    fairy.Start(0);
    // The server comes first here and in the loop below, so it is the one that sees the fall end.
    // By the client's turn the fairy has moved on to state 2, and the client must still finish its
    // own item.
    for (Arena* arena : { &server, &client }) {
        arena->GetPowerUps().SetDropPoint(0);
        arena->GetPowerUps().ShowAt(PowerUpKind::SPEED_UP, fairy);
    }
    // Hovering over the drop point, half way down; then the fall's end.
    fairy.myState = 1;
    fairy.SetPosition(Vector(25.0f, 25.0f, 416.0f));
    GameMessage message;
    // 0.35 s is half of the fall and DROP_SECONDS its end. Both arenas update at each time, with
    // the fairy's clock set by hand.
    for (const double at : { 0.35, Fairy::DROP_SECONDS }) {
        fairy.myStateTime = at;
        for (Arena* arena : { &server, &client })
            arena->GetPowerUps().Update(*arena, myHost, message);
    }
    EXPECT_EQ(fairy.GetState(), 2);
    for (Arena* arena : { &server, &client }) {
        const PowerUp& item = *arena->GetPowerUps().GetItems()[PowerUpKind::SPEED_UP];
        EXPECT_EQ(item.GetPosition(), Vector(25.0f, 25.0f, 16.0f));
        EXPECT_FALSE(item.myRegion.IsNone()) << (arena == &server ? "server" : "client");
        // The region is compared with the arena's own land, since each arena made its own level.
        EXPECT_EQ(item.myRegion, arena->GetLevelLand()->RegionBelow(item.GetPosition()));
    }
    client.Teardown();
    server.Teardown();
}

TEST_F(PowerUpTest, AnItemRidesTheFairyFallsInItsDropTimeAndThenSpins)
{
    Arena client(myHost);
    MakeClient(client);
    Fairy& fairy = *client.GetFairy();
    PowerUpManager& powerUps = client.GetPowerUps();
    *GetLevelKeys().POWERUP_POSITION[0] = Vector(25.0f, 25.0f, 0.0f);
    powerUps.SetDropPoint(0);
    fairy.Start(0);
    powerUps.ShowAt(PowerUpKind::MAGNETIC, fairy);
    PowerUp& item = *powerUps.GetItems()[PowerUpKind::MAGNETIC];
    GameMessage message;
    fairy.SetPosition(Vector(200.0f, 300.0f, 410.0f));
    powerUps.Update(client, myHost, message);
    // While the fairy flies, the item takes its x and y and hangs 80 below it: 410 - 80 = 330.
    EXPECT_EQ(item.GetPosition(), Vector(200.0f, 300.0f, 330.0f));
    // State 1 is the fairy hovering while the item falls. The fall begins at 416 - 80 = 336 and
    // covers 320 to reach 16, so at half time the item is at 176.
    fairy.myState = 1;
    fairy.myStateTime = 0.35;
    fairy.SetPosition(Vector(25.0f, 25.0f, 416.0f));
    powerUps.Update(client, myHost, message);
    // Halfway from 80 below the fairy to the drop height of 16.
    EXPECT_NEAR(item.GetPosition().z, 336.0f - 0.5f * 320.0f, 1e-3f);
    EXPECT_EQ(fairy.GetState(), 1);
    // At the full drop time the item takes the drop point exactly, gets the region below it, and
    // the update sends the fairy on to state 2.
    fairy.myStateTime = Fairy::DROP_SECONDS;
    powerUps.Update(client, myHost, message);
    EXPECT_EQ(item.GetPosition(), Vector(25.0f, 25.0f, 16.0f));
    EXPECT_EQ(fairy.GetState(), 2);
    EXPECT_EQ(item.myRegion, client.GetLevelLand()->RegionBelow(item.GetPosition()));
    EXPECT_FALSE(item.myRegion.IsNone());
    // Once the item has landed, myDropTime holds the time of the last spin step, so each update
    // turns the item by the time since then and moves this mark forward.
    item.myDropTime = 10.0;
    item.mySpin = 0.0f;
    SetTime(10.5);
    powerUps.Update(client, myHost, message);
    EXPECT_NEAR(item.mySpin, PI * 0.5f, 1e-5f);
    EXPECT_EQ(item.myDropTime, 10.5);
    // 1.5 s more add one and a half PI to the half PI already turned, which makes a full turn. The
    // spin goes back to 0 instead of carrying a remainder over.
    SetTime(12.0);
    powerUps.Update(client, myHost, message);
    // Past a whole turn the spin starts again from 0.
    EXPECT_EQ(item.mySpin, 0.0f);
    // Spinning leaves the landed item where it lies, although the fairy is no longer in its drop
    // state.
    EXPECT_EQ(item.GetPosition(), Vector(25.0f, 25.0f, 16.0f));
    client.Teardown();
}

} // namespace
} // namespace ActorsTests
