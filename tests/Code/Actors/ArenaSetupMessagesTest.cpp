// Tests of the host's answers that admit or refuse a joining machine: the game's setup, which
// places this machine's players after those the host holds, and the join status.
#include "tests/Code/Actors/ArenaItems.h"

#include "Code/Actors/LevelKeys.h"

#include <array>

namespace ActorsTests {
namespace {

// The fixture makes this the client's own id. Messages that carry 3 instead are meant for another
// machine.
constexpr uint8_t LOCAL_ID = 2;
// 108 naming this machine, then 109: what leaving a network game sends.
const std::vector<uint8_t> LEAVE_BYTES { 108, LOCAL_ID, 0, 109 };

// The defaults form a setup that a joining machine accepts: the host's two characters, then two
// free places marked -1. The cases override just the field that they are about.
struct SetUpMessage {
    int16_t myId = LOCAL_ID;
    int16_t myHeadToHead = 1;
    std::array<int16_t, 4> myCharacters { 1, 2, -1, -1 };
    int16_t myFirst = 1;
};

// The order of the writes is the message's layout and has to match what the arena reads. After the
// opcode come 14 16-bit values, or 7 when the game is not head to head, as the type, the round
// count and the five levels are then left out.
void WriteSetup(GameMessage& message, const SetUpMessage& setup)
{
    NetMemoryPack& writer = message.GetWriter();
    message.WriteOpcode(124);
    writer.WriteInt16(setup.myId);
    writer.WriteInt16(setup.myHeadToHead);
    if (setup.myHeadToHead != 0) {
        writer.WriteInt16(LevelType::GRAB_A_HAT);
        // Five levels follow whatever the count says; here three rounds are to be played.
        writer.WriteInt16(3);
        for (const int16_t level : { 4, 9, 13, 17, 21 })
            writer.WriteInt16(level);
    }
    for (const int16_t character : setup.myCharacters)
        writer.WriteInt16(character);
    writer.WriteInt16(setup.myFirst);
}

class ArenaSetupMessagesTest : public ArenaTest {
protected:
    ArenaSetupMessagesTest()
    {
        // The machine starts as one that is not the host. Cases on the host turn this on for
        // themselves.
        myHost.myHasServerArena = false;
        myHost.myState = 1;
        myClient.SetVisualsEnabled(false);
        myClient.SetLocalPlayer(LOCAL_ID);
        // This machine's one player chose the third character.
        myHost.myCharacterIndex[0] = 3;
    }
    // The teardown sits in the destructor so that it also runs when a test stops at a failed
    // assertion.
    ~ArenaSetupMessagesTest() override { myClient.Teardown(); }

    void ApplySetup(const SetUpMessage& setup)
    {
        GameMessage written;
        WriteSetup(written, setup);
        Apply(myClient, written);
    }

    Arena myClient { myHost };
};

} // namespace

TEST_F(ArenaSetupMessagesTest, AJoiningMachinesPlayersTakeThePlacesAfterTheHostsWithTheirOwnCharacters)
{
    // The host's characters 1 and 2 keep places 0 and 1. Place 2 is the first free one, so the
    // local player moves there from index 0 with its character 3, and place 3 stays empty.
    ApplySetup(SetUpMessage {});
    EXPECT_EQ(myHost.myState, 4);
    EXPECT_EQ(myHost.myNetFlag, 1);
    EXPECT_EQ(myHost.myRegisteredLocals, 2);
    EXPECT_EQ(myHost.myFirstLocalPlayer, 1);
    EXPECT_EQ(myHost.myLocalSlots[0], 2);
    EXPECT_EQ(std::vector<int16_t>(myHost.myCharacterIndex, myHost.myCharacterIndex + 4),
              (std::vector<int16_t> { 1, 2, 3, -1 }));
    EXPECT_EQ(myHost.myCharacterNames[2], "Character3");
    EXPECT_EQ(myHost.myCharacterNames[3], "EMPTY");
    // The host's rounds: their type, count and levels, the first of them played next.
    EXPECT_EQ(LevelType::Get(), LevelType::GRAB_A_HAT);
    EXPECT_EQ(myHost.myRoundCount, 3);
    EXPECT_EQ(std::vector<int16_t>(myHost.myRoundLevels, myHost.myRoundLevels + 5),
              (std::vector<int16_t> { 4, 9, 13, 17, 21 }));
    EXPECT_EQ(myHost.myRoundsStarted, 1);
    EXPECT_TRUE(myHost.mySentBytes.empty());
}

TEST_F(ArenaSetupMessagesTest, TheSetupRefusesOrIsDroppedAsThePlacesAndTheGameTypeSay)
{
    struct Case {
        const char* myName;
        SetUpMessage mySetup;
        bool myHost;
        uint8_t myNetFlag;
        int16_t myState;
        bool myLeaves;
    };
    // None of these setups is taken, so the net flag keeps its value in every row. Two of them
    // make the machine leave, with state 21 for the wrong game type and 19 for a full game. On the
    // host the state becomes 7 whichever id the message names, and nothing is sent.
    const Case cases[] = {
        { "another machine's", SetUpMessage { .myId = 3 }, false, 0, 1, false },
        { "another machine's, on the host", SetUpMessage { .myId = 3 }, true, 0, 7, false },
        { "a second one", SetUpMessage {}, false, 1, 1, false },
        { "the other game type", SetUpMessage { .myHeadToHead = 0 }, false, 0, 21, true },
        { "no place left", SetUpMessage { .myCharacters = { 1, 2, 4, 5 } }, false, 0, 19, true },
        { "the host's own", SetUpMessage {}, true, 0, 7, false },
    };
    for (const Case& c : cases) {
        myHost.myHasServerArena = c.myHost;
        myHost.myNetFlag = c.myNetFlag;
        // One client and one host serve all the rows, so the state and the sent bytes of the row
        // before must not carry over.
        myHost.myState = 1;
        myHost.mySentBytes.clear();
        ApplySetup(c.mySetup);
        EXPECT_EQ(myHost.myState, c.myState) << c.myName;
        EXPECT_EQ(myHost.myNetFlag, c.myNetFlag) << c.myName;
        EXPECT_EQ(myHost.mySentBytes, c.myLeaves ? LEAVE_BYTES : std::vector<uint8_t> {}) << c.myName;
    }
}

TEST_F(ArenaSetupMessagesTest, AJoinStatusAdmitsOrLeavesWithItsRefusal)
{
    struct Case {
        const char* myName;
        int16_t myStatus;
        int16_t myId;
        bool myHost;
        int16_t myStateBefore;
        int16_t myState;
        uint8_t mySearching;
        bool myLeaves;
    };
    // Status 0 ends the search and leaves the state alone. Status 1 leads to state 19 and 2 to
    // state 20, both with the leaving bytes and the search still on. A machine already in 19
    // ignores a further refusal, so it neither changes to 20 nor leaves twice.
    const Case cases[] = {
        { "admitted", 0, LOCAL_ID, false, 1, 1, 0, false },
        { "full", 1, LOCAL_ID, false, 1, 19, 1, true },
        { "in progress", 2, LOCAL_ID, false, 1, 20, 1, true },
        { "another machine's", 1, 3, false, 1, 1, 1, false },
        { "on the host", 1, LOCAL_ID, true, 1, 1, 1, false },
        { "already refused", 2, LOCAL_ID, false, 19, 19, 1, false },
        { "an unknown status", 7, LOCAL_ID, false, 1, 1, 1, false },
    };
    for (const Case& c : cases) {
        myHost.myHasServerArena = c.myHost;
        myHost.myState = c.myStateBefore;
        // The search starts switched on, so that its end on admission can be seen.
        myHost.mySearching = 1;
        myHost.mySentBytes.clear();
        GameMessage written;
        // In this message the status comes before the id, whereas the setup starts with the id.
        written.WriteOpcode(125);
        written.GetWriter().WriteInt16(c.myStatus);
        written.GetWriter().WriteInt16(c.myId);
        Apply(myClient, written);
        EXPECT_EQ(myHost.myState, c.myState) << c.myName;
        EXPECT_EQ(myHost.mySearching, c.mySearching) << c.myName;
        EXPECT_EQ(myHost.mySentBytes, c.myLeaves ? LEAVE_BYTES : std::vector<uint8_t> {}) << c.myName;
    }
}

} // namespace ActorsTests
