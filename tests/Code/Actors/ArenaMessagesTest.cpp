// Tests of the game messages of a round: points with the multiplier, the hat's lock, the
// steering a peer may do, and items a peer could send with bad fields, which change nothing.
#include "tests/Code/Actors/ArenaItems.h"

#include "Code/Actors/Gub.h"
#include "Code/World/Physics.h"

#include <cmath>
#include <limits>

namespace ActorsTests {
namespace {

// What a bad item must leave as it was.
struct Snapshot {
    // The order of the fields matters, as Take fills the struct by position.
    std::vector<std::string> mySounds;
    int16_t myState;
    int32_t myCursor;
    int32_t myWavesToGo;
    int32_t myJoinsExpected;
    std::array<int16_t, 4> myCharacters;
    std::array<int32_t, 2> myScores;
    std::array<int32_t, 2> myPowerUps;
    std::array<uint8_t, 2> myOwners;
    std::array<uint8_t, 2> myHumans;
    std::array<float, 2> myInputX;
    int32_t myHatHolder;

    // The defaulted comparison covers each field, so a field added here joins the check without
    // further work, provided Take fills it. A NaN that reached myInputX would also show, because
    // NaN compares unequal to whatever stood there before.
    bool operator==(const Snapshot&) const = default;
};

// Runs the message tests on arenas that share the fixture's host. TwoPlayers prepares either side
// with the same two players, and Take reads back the state that a refused item must leave alone.
class ArenaMessagesTest : public ArenaTest {
protected:
    // An arena of either side with players 0 and 1, both owned by client 0.
    void TwoPlayers(Arena& arena, const bool serverSide)
    {
        // The sides differ by one call: a client arena is given a local player, while a server
        // arena is left without one.
        arena.SetVisualsEnabled(false);
        if (!serverSide)
            arena.SetLocalPlayer(0);
        // Both players are human and owned by client 0. Tests that need a second client change
        // myOwner afterwards.
        arena.CreatePlayer(0, 0, true);
        arena.CreatePlayer(1, 0, true);
    }

    Snapshot Take(const Arena& arena) const
    {
        // The six empty braces are the arrays from myCharacters to myInputX, which the loops below
        // fill. The hat's holder comes last, as in the struct.
        Snapshot s { myHost.mySounds, myHost.myState, myHost.myCursor, myHost.myWavesToGo, myHost.myJoinsExpected, {},
            {}, {}, {}, {}, {}, arena.GetHatHolder() };
        // All four character slots are copied although two players exist, so an item that wrongly
        // filled slot 2 or 3 would show as well.
        for (int32_t i = 0; i < 4; ++i)
            s.myCharacters[i] = myHost.myCharacterIndex[i];
        for (int32_t slot = 0; slot < 2; ++slot) {
            // The player and its panel are used without a null check, so slots 0 and 1 must have
            // been made by TwoPlayers before Take is called.
            Gub& player = *arena.GetPlayer(slot);
            s.myScores[slot] = arena.GetScorePanel(slot)->GetScore();
            s.myPowerUps[slot] = player.myPowerUp;
            s.myOwners[slot] = player.myOwner;
            s.myHumans[slot] = player.GetBody().myHuman;
            s.myInputX[slot] = player.GetBody().myInput.x;
        }
        return s;
    }
};

// The bytes of a float, little-endian.
std::vector<uint8_t> FloatBytes(const float value)
{
    // The bytes are copied as they lie in memory, which gives the stated order on a little-endian
    // machine.
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Builds a 15-byte item: the opcode, a target byte for slot 0, a zero byte and three floats of 4
// bytes, the last of them zero. A test that wants another slot overwrites byte 1.
std::vector<uint8_t> InputItem(const uint8_t opcode, const float x, const float y)
{
    std::vector<uint8_t> bytes { opcode, 0x00, 0 };
    for (const float f : { x, y, 0.0f }) {
        const std::vector<uint8_t> b = FloatBytes(f);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// Three points at multiplier 4 add 12 to both numbers: the score goes from 10 to 22 and the total
// from 100 to 112. The server answers with the new sums rather than the award, so a client has
// nothing to compute.
TEST_F(ArenaMessagesTest, AnAwardCountsTimesTheMultiplierOnTheServerOnlyAndAnswersOneScore)
{
    Arena server(myHost);
    TwoPlayers(server, true);
    server.GetPlayer(1)->myMultiplier = 4;
    server.GetScorePanel(1)->SetPoints(10, 100);
    GameMessage written;
    written.WriteOpcode(129);
    // The low four bits of the target byte name the slot, here 1. The high bits carry a
    // character's index plus one, and zero there names none.
    written.GetWriter().WriteUInt8(0x01);
    written.GetWriter().WriteInt16(3);
    GameMessage replies;
    Apply(server, written, &replies);
    EXPECT_EQ(server.GetScorePanel(1)->GetScore(), 22);
    EXPECT_EQ(server.GetScorePanel(1)->GetTotal(), 112);
    const std::vector<Item> items = ReadItems(replies);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].myOpcode, 130);
    EXPECT_EQ(items[0].myPayload[0], 0x01);
    // The answer's payload is 9 bytes: the target at 0, the score at 1 and the total at 5, both as
    // 4-byte integers.
    EXPECT_EQ(items[0].I32(1), 22);
    EXPECT_EQ(items[0].I32(5), 112);

    // The client takes the server's score and marks the leader.
    Arena client(myHost);
    TwoPlayers(client, false);
    // The client gets the same award that the server has just counted and must leave its score at
    // 0. If it counted too, the points would come in twice once the 130 item arrived.
    Apply(client, written);
    EXPECT_EQ(client.GetScorePanel(1)->GetScore(), 0);
    GameMessage score;
    score.WriteOpcode(130);
    score.GetWriter().WriteUInt8(0x01);
    score.GetWriter().WriteInt32(22);
    score.GetWriter().WriteInt32(112);
    Apply(client, score);
    EXPECT_EQ(client.GetScorePanel(1)->GetScore(), 22);
    EXPECT_EQ(client.GetScorePanel(1)->GetTotal(), 112);
    // The panels are the fixture's recording ones, which the cast relies on. Player 1 leads with
    // 22 against 0.
    EXPECT_TRUE(static_cast<RecordingPanel*>(client.GetScorePanel(1))->myLeading);
    EXPECT_FALSE(static_cast<RecordingPanel*>(client.GetScorePanel(0))->myLeading);
    client.Teardown();
    server.Teardown();
}

// The lock runs from the moment the hat changes heads: taken at 10.0 with a lock of 3 seconds, it
// can't go to another player before 13.0.
TEST_F(ArenaMessagesTest, GrabAHatKeepsItsHolderWithinTheLock)
{
    // Option 6 of the arena is the length of the lock in seconds.
    myOptions.SetFloat("Arena", 6, 3.0f);
    LevelType::Set(LevelType::GRAB_A_HAT);
    Arena client(myHost);
    TwoPlayers(client, false);
    // Sets the clock before applying the item, because the lock is judged by the host's game time.
    // The value -1 in the 133 item stands for the hat, while -2 is refused as a bad spell in the
    // table further down.
    auto take = [&](const uint8_t slot, const double time) {
        myHost.myGameTime = time;
        GameMessage written;
        written.WriteOpcode(133);
        written.GetWriter().WriteUInt8(slot);
        written.GetWriter().WriteInt16(-1);
        Apply(client, written);
    };
    take(0, 10.0);
    EXPECT_EQ(client.GetHatHolder(), 0);
    EXPECT_EQ(client.GetPlayer(0)->GetBody().myHasHat, 1);
    EXPECT_EQ(myHost.mySounds, std::vector<std::string> { "SFX_GOT_ZANWICKS_HAT" });
    // 2.9 seconds after the hat was taken the lock still holds, so player 1 gets nothing and no
    // sound plays.
    take(1, 12.9);
    // The holder takes its own hat again. That plays no sound and must not start the lock anew.
    take(0, 14.0);
    EXPECT_EQ(client.GetHatHolder(), 0);
    EXPECT_EQ(myHost.mySounds.size(), 1u);
    // The clock steps back to 13.5, which is 3.5 seconds after the first take. Had the holder's
    // own take at 14.0 renewed the lock, this one would fail.
    take(1, 13.0 + 0.5);
    EXPECT_EQ(client.GetHatHolder(), 1);
    EXPECT_EQ(client.GetPlayer(0)->GetBody().myHasHat, 0);
    EXPECT_EQ(client.GetPlayer(1)->GetBody().myHasHat, 1);
    EXPECT_EQ(myHost.mySounds.size(), 2u);
    client.Teardown();
}

// The direction is turned to the nearest multiple of 45 degrees and given length 1. For (0.3, 0.9)
// the angle is about 71.6 degrees, past the 67.5 halfway mark, so it becomes straight up; (-5, -5)
// lies on a diagonal already and just shrinks to unit length.
TEST_F(ArenaMessagesTest, AnInputStepsTheSendersOwnPlayerInOneOfTheEightDirections)
{
    Arena server(myHost);
    TwoPlayers(server, true);
    // Player 1 now belongs to client 3, so the second case is an owner steering its own player.
    // The same input from a sender who doesn't own the target is refused in the table of bad
    // items.
    server.GetPlayer(1)->myOwner = 3;
    struct Case {
        uint8_t mySender;
        uint8_t myTarget;
        float myX;
        float myY;
        Vector myInput;
    };
    const Case cases[] = {
        { 0, 0, 0.3f, 0.9f, Vector(0.0f, 1.0f, 0.0f) },
        { 3, 1, -5.0f, -5.0f, Vector(-0.70710677f, -0.70710677f, 0.0f) },
        // The loopback steers every player.
        { 255, 1, 2.0f, 0.0f, Vector(1.0f, 0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = InputItem(111, c.myX, c.myY);
        // Byte 1 is the target, which InputItem leaves at slot 0.
        bytes[1] = c.myTarget;
        GameMessage written;
        written.WriteOpcode(bytes[0]);
        // The opcode has gone through WriteOpcode, so the raw write starts at the byte after it.
        written.GetWriter().Write(bytes.data() + 1, static_cast<int32_t>(bytes.size() - 1));
        Apply(server, written, nullptr, c.mySender);
        const Vector input = server.GetPlayer(c.myTarget)->GetBody().myInput;
        EXPECT_NEAR(input.x, c.myInput.x, 1e-6f);
        EXPECT_NEAR(input.y, c.myInput.y, 1e-6f);
        EXPECT_EQ(input.z, 0.0f);
    }
    server.Teardown();
}

// Each case sends one bad item followed by a good one that gives the arena the id 9. The id
// afterwards tells whether reading went on past the bad item, and the snapshot tells whether the
// bad item left a trace.
TEST_F(ArenaMessagesTest, ABadItemChangesNothingAndAFailedReadDropsTheRest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> nanInput = InputItem(111, nan, 0.0f);
    std::vector<uint8_t> othersInput = InputItem(111, 1.0f, 0.0f);
    struct Case {
        const char* myName;
        bool myServerSide;
        uint8_t mySender;
        std::vector<uint8_t> myBytes;
        // True where the item is read to its end and then refused, so the next item still counts.
        // False where the read itself fails, after which the rest of the message can't be trusted
        // to start at an opcode and is dropped.
        bool myRestApplied;
    };
    // Multi-byte numbers are little-endian: 0xfe, 0xff is -2 as a 16-bit value, and 0, 1, 0, 0 is
    // pellet 256. In the target bytes 0x80 names character 7, as 8 - 1, and 0x71 names character 6
    // in slot 1.
    const Case cases[] = {
        { "award for slot 5", true, 0, { 129, 0x05, 1, 0 }, false },
        { "award for an empty slot", true, 0, { 129, 0x02, 1, 0 }, false },
        { "award of character 7", true, 0, { 129, 0x80, 1, 0 }, false },
        { "pellet index -1", false, 0, { 128, 0xff, 0xff, 0xff, 0xff, 0 }, true },
        { "pellet past the pellets", false, 0, { 128, 0, 1, 0, 0, 0 }, true },
        { "pellet by slot 7", false, 0, { 128, 0, 0, 0, 0, 7 }, true },
        { "wave 6", false, 0, { 131, 6, 0, 0, 0 }, true },
        { "wave -1", false, 0, { 131, 0xff, 0xff, 0xff, 0xff }, true },
        { "power-up kind 7", false, 0, { 134, 0x00, 7, 0 }, true },
        { "power-up kind -1", false, 0, { 134, 0x00, 0xff, 0xff }, true },
        { "thief on slot 4", true, 0, { 135, 0x00, 4, 0, 0, 0 }, true },
        { "thief on an empty slot", true, 0, { 135, 0x00, 3, 0, 0, 0 }, true },
        { "fairy kind 7", false, 0, { 141, 7, 0, 0, 0, 0, 0 }, true },
        { "fairy spawn 4", false, 0, { 141, 0, 0, 4, 0, 0, 0 }, true },
        { "fairy variant 4", false, 0, { 141, 0, 0, 0, 0, 4, 0 }, true },
        { "spell 9", false, 0, { 133, 0x00, 9, 0 }, true },
        { "spell -2", false, 0, { 133, 0x00, 0xfe, 0xff }, true },
        { "join as character 6", true, 0, { 104, 1, 0, 6, 0 }, true },
        { "join as character -2", true, 0, { 104, 1, 0, 0xfe, 0xff }, true },
        { "round state 26", false, 0, { 121, 26, 0 }, true },
        { "round state -2", false, 0, { 121, 0xfe, 0xff }, true },
        { "state request 99", true, 0, { 106, 99, 0 }, true },
        { "expected joins 9", true, 0, { 114, 9, 0 }, true },
        { "setup of 9 rounds", false, 0, { 124, 0, 0, 1, 0, 0, 0, 9, 0 }, false },
        { "setup of character 6", false, 0, { 124, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0 },
            false },
        { "leave for another client", true, 3, { 108, 0, 0 }, true },
        { "input for another client's player", true, 3, othersInput, true },
        { "input of no number", true, 0, nanInput, true },
        { "an opcode of no known length", false, 0, { 115 }, false },
        { "state for a player of character 6", false, 0, { 126, 0x71 }, false },
        { "time left cut short", false, 0, { 139, 1 }, false },
    };
    for (const Case& c : cases) {
        // The host is shared by all cases, so the sounds of the previous one are emptied first.
        myHost.mySounds.clear();
        Arena arena(myHost);
        TwoPlayers(arena, c.myServerSide);
        // Taken after the players are made, so that their creation doesn't count as a change.
        const Snapshot before = Take(arena);
        const uint8_t idBefore = arena.GetLocalId();
        GameMessage written;
        written.WriteOpcode(c.myBytes[0]);
        // For an item that is nothing but its opcode this writes zero bytes.
        written.GetWriter().Write(c.myBytes.data() + 1, static_cast<int32_t>(c.myBytes.size() - 1));
        // A byte of 120's payload is read by an item cut short: its rest is the marker.
        written.WriteOpcode(MSG_YOUR_ID);
        // 9 differs from the client's own id of 0, so finding it means that this item was applied.
        written.GetWriter().WriteUInt8(9);
        GameMessage replies;
        Apply(arena, written, &replies, c.mySender);
        EXPECT_EQ(arena.GetLocalId() == 9, c.myRestApplied) << c.myName;
        // The marker did its work on the arena's id, so the old id is put back before the
        // comparison and the teardown.
        if (arena.GetLocalId() == 9)
            arena.SetLocalPlayer(idBefore);
        EXPECT_TRUE(Take(arena) == before) << c.myName;
        EXPECT_FALSE(replies.HasWrittenData()) << c.myName;
        arena.Teardown();
    }
}

// Client 3 leaves and its player 1 plays on under the computer: the human flag drops to 0 and the
// owner becomes 255. Player 0 belongs to client 0 and keeps both values.
TEST_F(ArenaMessagesTest, ALeaveHandsOnlyTheSendersOwnPlayersToTheComputer)
{
    Arena server(myHost);
    TwoPlayers(server, true);
    server.GetPlayer(1)->myOwner = 3;
    GameMessage written;
    written.WriteOpcode(108);
    written.GetWriter().WriteInt16(3);
    Apply(server, written, nullptr, 3);
    EXPECT_EQ(server.GetPlayer(0)->GetBody().myHuman, 1);
    EXPECT_EQ(server.GetPlayer(0)->myOwner, 0);
    EXPECT_EQ(server.GetPlayer(1)->GetBody().myHuman, 0);
    EXPECT_EQ(server.GetPlayer(1)->myOwner, 255);
    server.Teardown();
}

// Each 118 item that makes a player takes one off the expected joins, and the lock goes back to
// 255 when the count reaches 0. Here that happens at the second item.
TEST_F(ArenaMessagesTest, TheHostFreesTheJoinLockOnceTheExpectedJoinsAreIn)
{
    // TwoPlayers isn't used, because the arena must start empty for the two items to make its
    // players.
    Arena client(myHost);
    client.SetVisualsEnabled(false);
    client.SetLocalPlayer(0);
    myHost.myJoinsExpected = 2;
    myHost.myJoinLock = 3;
    for (const uint8_t slot : { 1, 2 }) {
        // On the second pass this checks that one join out of two has left the lock in place.
        EXPECT_EQ(myHost.myJoinLock, 3);
        GameMessage written;
        written.WriteOpcode(118);
        written.GetWriter().WriteUInt8(slot);
        written.GetWriter().WriteUInt8(3);
        written.GetWriter().WriteInt16(1);
        Apply(client, written);
    }
    EXPECT_EQ(myHost.myJoinsExpected, 0);
    EXPECT_EQ(myHost.myJoinLock, 255);
    // Two players were made on the client side, so the count of places fell from 4 to 2.
    EXPECT_EQ(myHost.myPlayerCount, 2);
    client.Teardown();
}

} // namespace
} // namespace ActorsTests
