// The arena's players through the messages: the slots asked for, the players made on each side
// with their replies, the state record that makes a missing player, the leader among present
// players and the characters drawn without a repeat.
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <set>

namespace {

using ActorsTests::Apply;
using ActorsTests::ArenaTest;

// Plays both sides of the network by hand: a test writes an item, applies it to a server or client
// arena and then checks the players, the shared host values and the replies. CreateThrough sends
// the item that makes a player, and CreateItems takes the replies apart. The client side is the
// one that counts players and confirms them, while the server side answers requests for a slot.
// Later tests look at what follows from the players, such as the leader, the drawn characters, the
// camera's targets and the join requests.
constexpr uint8_t CREATE_PLAYER = 118;
constexpr uint8_t SERVER_FULL = 119;
constexpr uint8_t PLAYER_CREATED = 107;

// The fields stand in the order of the item's payload: two bytes and a 16-bit number, 4 bytes in
// all.
struct Created {
    uint8_t myTarget = 0;
    uint8_t myOwner = 0;
    int16_t myHuman = 0;
};

// The 118 items of replies, in order; any other opcode ends the list.
std::vector<Created> CreateItems(GameMessage& replies, std::vector<uint8_t>& opcodes)
{
    std::vector<Created> items;
    uint8_t opcode = 0;
    while (replies.ReadOpcode(opcode)) {
        opcodes.push_back(opcode);
        // The opcode has been noted for the test to compare. Nothing is read for it, which fits
        // 107 and 119, as both come without a payload.
        if (opcode != CREATE_PLAYER)
            continue;
        Created item;
        NetMemoryReader& source = *replies.GetSource();
        // The order of the reads is the order of the payload, and && keeps it from left to right,
        // stopping at the first read that fails.
        EXPECT_TRUE(source.ReadUInt8(item.myTarget) && source.ReadUInt8(item.myOwner) && source.ReadInt16(item.myHuman));
        items.push_back(item);
    }
    return items;
}

// The target byte holds the slot in its low four bits and the character's index plus one in its
// high four. 0x21 is slot 1 with character 1, and 0x01 is slot 1 with no character named.
void CreateThrough(Arena& arena, const uint8_t target, const uint8_t owner, const int16_t human, GameMessage* replies = nullptr)
{
    GameMessage written;
    written.WriteOpcode(CREATE_PLAYER);
    written.GetWriter().WriteUInt8(target);
    written.GetWriter().WriteUInt8(owner);
    written.GetWriter().WriteInt16(human);
    GameMessage ignored;
    // A caller who doesn't care about the replies still has them written, into a message that is
    // thrown away here.
    Apply(arena, written, replies != nullptr ? replies : &ignored);
}

// The server picks the slot and the sender becomes the owner. The human flag is worked out from
// three counts, which the table varies.
TEST_F(ArenaTest, ASlotAskedForIsTheFirstFreeOneWithTheSenderAndTheHumanCount)
{
    struct Case {
        const char* myCommandLine;
        int32_t myLaunchPlayers;
        int32_t myPlayerCount;
        int32_t myLocalHumans;
        int16_t myHuman;
    };
    // Human while the places left to fill (L - players still to come) are fewer than the humans.
    const Case cases[] = {
        { "", 2, 4, 1, 1 },
        { "", 2, 3, 1, 0 },
        { "", 2, 2, 2, 0 },
        { "Test 2 2", 2, 2, 2, 1 },
        { "Test 2 2", 2, 1, 2, 1 },
        { "Test 3 1", 3, 2, 1, 0 },
    };
    for (const Case& c : cases) {
        // Set before the arena is made. Without a command line the rows work out with L as 4, not
        // the 2 of myLaunchPlayers: 4 - 4 = 0 is below one human and gives 1, while 4 - 3 = 1 is
        // not and gives 0. With "Test 2 2" L is 2, so 2 - 1 = 1 is below two humans and gives 1.
        CommandLine::Set(c.myCommandLine);
        myHost.myLaunchPlayers = c.myLaunchPlayers;
        myHost.myPlayerCount = c.myPlayerCount;
        myHost.myLocalHumans = c.myLocalHumans;
        Arena server(myHost);
        // Slot 0 is taken, which makes slot 1 the first free one.
        server.CreatePlayer(0, 0, true);
        GameMessage written;
        written.WriteOpcode(MSG_REQUEST_SLOT);
        GameMessage replies;
        // The request is sent as client 6, so the reply must name 6 as the owner.
        Apply(server, written, &replies, 6);
        std::vector<uint8_t> opcodes;
        const std::vector<Created> items = CreateItems(replies, opcodes);
        ASSERT_EQ(items.size(), 1u) << c.myCommandLine << " " << c.myPlayerCount;
        EXPECT_EQ(items[0].myTarget, 1);
        EXPECT_EQ(items[0].myOwner, 6);
        EXPECT_EQ(items[0].myHuman, c.myHuman) << c.myCommandLine << " " << c.myPlayerCount;
        server.Teardown();
    }
}

// With all four slots taken the request gets a bare 119 and no item that makes a player.
TEST_F(ArenaTest, AFullArenaAnswersThatItIsFull)
{
    Arena server(myHost);
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        server.CreatePlayer(slot, 0, false);
    GameMessage written;
    written.WriteOpcode(MSG_REQUEST_SLOT);
    GameMessage replies;
    Apply(server, written, &replies);
    std::vector<uint8_t> opcodes;
    EXPECT_TRUE(CreateItems(replies, opcodes).empty());
    EXPECT_EQ(opcodes, std::vector<uint8_t> { SERVER_FULL });
    server.Teardown();
}

// Covers both uses of the 118 item on a client: for an empty slot it makes the player, counts it
// and confirms it, and for a taken slot it changes the owner and nothing else.
TEST_F(ArenaTest, APlayerMadeOnTheClientSideIsAnsweredAndCounted)
{
    Arena client(myHost);
    client.SetLocalPlayer(3);
    GameMessage replies;
    // Slot 1, character 1, owner 3, human. Owner 3 is also this client's own id.
    CreateThrough(client, 0x21, 3, 1, &replies);
    const Gub* player = client.GetPlayer(1);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->myOwner, 3);
    EXPECT_EQ(player->GetBody().myHuman, 1);
    EXPECT_EQ(myHost.myCharacterIndex[1], 1);
    EXPECT_EQ(myHost.myCharacterNames[1], "Character1");
    // One place of the four is filled, and the count of joined players goes from 0 to 1.
    EXPECT_EQ(myHost.myPlayerCount, 3);
    EXPECT_EQ(myHost.myJoinedPlayers, 1);
    ASSERT_NE(client.GetScorePanel(1), nullptr);
    // Panels number their players from 1, so slot 1 shows player 2.
    EXPECT_EQ(static_cast<ActorsTests::RecordingPanel*>(client.GetScorePanel(1))->myPlayer, 2);
    std::vector<uint8_t> opcodes;
    CreateItems(replies, opcodes);
    EXPECT_EQ(opcodes, std::vector<uint8_t> { PLAYER_CREATED });

    // A slot that has its player only takes the new owner.
    GameMessage again;
    CreateThrough(client, 0x01, 8, 0, &again);
    // The same pointer as before: the player was kept, not made again.
    EXPECT_EQ(client.GetPlayer(1), player);
    EXPECT_EQ(player->myOwner, 8);
    // The second item said 0 for human, yet the flag stays at 1, because a present player takes
    // just the owner from it.
    EXPECT_EQ(player->GetBody().myHuman, 1);
    // The new byte at the end of the list serves as the place to read into. The read must fail,
    // since no second confirmation is written.
    EXPECT_FALSE(again.ReadOpcode(opcodes.emplace_back()));
    EXPECT_EQ(myHost.myPlayerCount, 3);
    client.Teardown();
    EXPECT_EQ(client.GetPlayer(1), nullptr);
}

// A machine with a server-side arena counts each human once: on its client side.
TEST_F(ArenaTest, TheServerSideNeitherAnswersNorCountsItsPlayers)
{
    Arena server(myHost);
    GameMessage replies;
    // Slot 2 with no character in the high bits.
    CreateThrough(server, 0x02, 0, 1, &replies);
    ASSERT_NE(server.GetPlayer(2), nullptr);
    EXPECT_EQ(server.GetPlayer(2)->GetBody().myHuman, 1);
    // The host's values stay as they were: no character, four places to fill and nobody joined.
    EXPECT_EQ(myHost.myCharacterIndex[2], -1);
    EXPECT_EQ(myHost.myPlayerCount, 4);
    EXPECT_EQ(myHost.myJoinedPlayers, 0);
    EXPECT_FALSE(replies.HasWrittenData());
    CreateThrough(server, 0x03, 0, 0);
    EXPECT_EQ(server.GetPlayer(3)->GetBody().myHuman, 0);
    server.Teardown();
}

// The client has had no item that makes player 2. It makes the player from the state record alone,
// then gives it the record's position and character.
TEST_F(ArenaTest, TheServersStateRecordMakesAndMovesTheClientsPlayer)
{
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreatePlayer(2, 0, true);
    // Set after the player is made, so that it is the value the record picks up when it is
    // written.
    myHost.myCharacterIndex[2] = 3;
    server.GetPlayer(2)->SetPosition(Vector(120.0f, 340.0f, 5.0f));
    // Before play, so that no round rule writes anything first.
    myHost.myState = 9;
    GameMessage state;
    server.Simulate(uint8_t(MSG_STATE), state);
    ASSERT_EQ(state.FirstWrittenByte(), MSG_STATE);

    // Both arenas use the same host, so the character is wiped before the client reads the record.
    // Finding 3 there afterwards proves that it came over in the message.
    myHost.myState = 7;
    myHost.myCharacterIndex[2] = -1;
    Arena client(myHost);
    client.SetLocalPlayer(0);
    GameMessage replies;
    Apply(client, state, &replies);
    const Gub* player = client.GetPlayer(2);
    ASSERT_NE(player, nullptr);
    // A player made from a record gets 255 as its owner rather than the id of a client.
    EXPECT_EQ(player->myOwner, 255);
    EXPECT_EQ(player->GetPosition(), Vector(120.0f, 340.0f, 5.0f));
    EXPECT_EQ(myHost.myCharacterIndex[2], 3);
    std::vector<uint8_t> opcodes;
    CreateItems(replies, opcodes);
    // The confirmation is the same as for a player made by a 118 item.
    EXPECT_EQ(opcodes, std::vector<uint8_t> { PLAYER_CREATED });
    client.Teardown();
    server.Teardown();
}

// Catches the leader event with an effect of its own and checks what the record says, first with
// two players tied and then with one ahead.
TEST_F(ArenaTest, TheLeaderEventNamesTheFirstOfTiedPlayers)
{
    struct Record {
        std::vector<LeaderRecord> myLeaders;
    };
    // Static because the local classes below can't use the function's ordinary variables. It keeps
    // its contents between runs of the test, so it is cleared before use.
    static Record theRecord;
    class LeaderEffect : public Effect {
    public:
        // Stores a copy of the record, so the list doesn't depend on the caller's data after the
        // event.
        void HandleEvent(const int32_t event, const void* data) override
        {
            if (event == EFFECT_LEADER)
                theRecord.myLeaders.push_back(*static_cast<const LeaderRecord*>(data));
        }
    };
    // Puts itself in place as the effect factory when constructed and takes itself out when
    // destroyed. The object is declared ahead of the arena and so outlives it.
    class LeaderFactory : public EffectFactory {
    public:
        LeaderFactory() { OverrideEffectFactory(*this); }
        ~LeaderFactory() override { UnregisterEffectFactory(*this); }
        std::vector<int32_t> GetEvents() const override { return { EFFECT_LEADER }; }
        std::string GetName() const override { return "LeaderGlow"; }
        std::unique_ptr<Effect> Create(const std::vector<EffectParam>&) const override
        {
            return std::make_unique<LeaderEffect>();
        }
    } factory;
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    // Slots 1 and 2 tie at 500. The event must name slot 1, the first of them, and say that the
    // leader isn't alone.
    const int32_t points[] = { 300, 500, 500 };
    for (int32_t slot = 0; slot < 3; ++slot) {
        client.CreatePlayer(slot, 0, false);
        // The players stand at x 100, 200 and 300, so the position in the record tells which of
        // them was meant.
        client.GetPlayer(slot)->SetPosition(Vector(100.0f * static_cast<float>(slot + 1), 50.0f, 0.0f));
        client.GetScorePanel(slot)->SetPoints(points[slot], points[slot]);
    }
    // Given to player 1 alone, so that the record's displacement can be traced to it.
    client.GetPlayer(1)->GetBody().myDisplacement = Vector(0.5f, -1.0f, 0.0f);
    // Drops whatever was recorded while the level and the players were made, so that the count
    // covers the one frame below.
    theRecord.myLeaders.clear();
    GameMessage message;
    client.UpdateFrame(message);
    ASSERT_EQ(theRecord.myLeaders.size(), 1u);
    const LeaderRecord& leader = theRecord.myLeaders[0];
    EXPECT_FALSE(leader.myAlone);
    // The record's position is in scene coordinates and includes the model's offset, unlike the
    // player's own position.
    EXPECT_EQ(leader.myPosition, GameToScene(Vector(200.0f, 50.0f, 0.0f)) + client.GetPlayer(1)->myModelOffset);
    // The unit z axis turned by the leader's orientation: a standing character's is turned off z.
    Vector up(0.0f, 0.0f, 1.0f);
    up.RotateByQuaternion(client.GetPlayer(1)->GetOrientation());
    EXPECT_EQ(leader.myUp, up);
    EXPECT_NE(leader.myUp, Vector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(leader.myDisplacement, Vector(0.5f, -1.0f, 0.0f));
    EXPECT_EQ(client.GetLeader(), 1);
    // One point more puts player 2 in front without a tie, so the next frame's event says that its
    // leader is alone.
    client.GetScorePanel(2)->SetPoints(501, 501);
    client.UpdateFrame(message);
    ASSERT_EQ(theRecord.myLeaders.size(), 2u);
    EXPECT_TRUE(theRecord.myLeaders[1].myAlone);
    client.Teardown();
}

// The characters' names as the game keeps them, and the table's folders.
class NamesHost : public IPlayerHost {
public:
    // Reads and writes the same four names, so a character drawn for one slot is on record when
    // the next slot draws.
    std::string GetCharacterName(const int32_t slot) const override { return myNames[slot]; }
    void SetCharacterName(const int32_t slot, const std::string& name) override { myNames[slot] = name; }
    bool IsLastCharacterUnlocked() const override { return myUnlocked; }
    // Folders are numbered by their position in the table, which lets the test tell the drawn
    // characters apart.
    std::string CharacterFolder(const int32_t position) const override { return "Folder" + std::to_string(position); }
    std::string myNames[4];
    bool myUnlocked = true;
};

// Makes four players whose names ask for a random character and expects four different ones, for
// several seeds.
TEST_F(ArenaTest, RandomCharactersAreDrawnWithoutARepeat)
{
    NamesHost names;
    SetPlayerHost(&names);
    for (const unsigned seed : { 1u, 2u, 3u, 99u, 12345u }) {
        // The previous seed's run has replaced these names with drawn folders, so the request is
        // written again.
        for (std::string& name : names.myNames)
            name = "RANDOM";
        // Seeded before the players are made, which makes the draws the same in each run of the
        // test.
        Maths::CSRand(seed);
        Arena client(myHost);
        client.SetLocalPlayer(0);
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
            CreateThrough(client, static_cast<uint8_t>(slot), 0, 0);
        std::set<std::string> drawn;
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
            ASSERT_NE(client.GetPlayer(slot), nullptr);
            drawn.insert(names.myNames[slot]);
            // The model must follow the name that was drawn and written back, not the word RANDOM.
            EXPECT_EQ(client.GetPlayer(slot)->myModelPath, std::string(Gub::CHARACTER_FOLDER) + names.myNames[slot]);
        }
        // A set drops duplicates, so a size of 4 means that no two slots got the same character.
        EXPECT_EQ(drawn.size(), 4u) << seed;
        // Position 0 of the table must not come up in a draw.
        for (const std::string& name : drawn)
            EXPECT_NE(name, "Folder0") << seed;
        client.Teardown();
    }
    // The host is a local variable, so the global pointer to it is cleared before it goes out of
    // scope.
    SetPlayerHost(nullptr);
}

TEST_F(ArenaTest, TheInputOfAPlayerWithoutControlsThisTickWritesNoItem)
{
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.CreatePlayer(0, 0, true);
    // Player 1 belongs to client 4, so this client has the controls of player 0 alone.
    client.CreatePlayer(1, 4, true);
    GameMessage input;
    client.Simulate(uint8_t(MSG_INPUT), input);
    // Outside play the players' steps write nothing, so no item stands without its record.
    EXPECT_FALSE(input.HasWrittenData());
    client.Teardown();
}

} // namespace

namespace {

using ActorsTests::ArenaTest;
using ActorsTests::RecordingPanel;

// The players are first hidden, posed and moved, so that each thing ShowPlayers puts right can be
// seen to change.
TEST_F(ArenaTest, ShowingOnePlayerHidesTheOthersAndClearsThePoses)
{
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        client.CreatePlayer(slot, 0, slot == 0);
    client.SetPlayersVisible(false);
    client.SetPlayersSpecialAnim(true);
    // All are put on one spot that is no start corner, so any move away from it shows.
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        client.GetPlayer(slot)->SetPosition(Vector(1, 2, 3));
    client.ShowPlayers(2);
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Gub& player = *client.GetPlayer(slot);
        EXPECT_EQ(player.IsVisible(), slot == 2) << slot;
        EXPECT_EQ(client.GetScorePanel(slot)->IsVisible(), slot == 2) << slot;
        // SetPlayersSpecialAnim had put the players in a pose, and 0 means that none is forced.
        EXPECT_EQ(player.myForcedPose, 0) << slot;
        // Player 0 was hidden: every player went to its start corner first.
        EXPECT_NE(player.GetPosition(), Vector(1, 2, 3)) << slot;
    }
    // -1 names no single player and shows all of them.
    client.ShowPlayers(-1);
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        EXPECT_TRUE(client.GetPlayer(slot)->IsVisible()) << slot;

    // Two players get different lives, so a panel fed from the wrong slot would show. Each of
    // their panels must have had exactly one update.
    client.SetPlayerOneLives(5);
    client.GetPlayer(3)->myLives = 2;
    client.UpdateScorePanels();
    EXPECT_EQ(static_cast<RecordingPanel*>(client.GetScorePanel(0))->myUpdates, std::vector<int32_t> { 5 });
    EXPECT_EQ(static_cast<RecordingPanel*>(client.GetScorePanel(3))->myUpdates, std::vector<int32_t> { 2 });
    client.Teardown();

    // The server side keeps no panel up to date.
    Arena server(myHost);
    server.CreatePlayer(0, 0, true);
    server.UpdateScorePanels();
    EXPECT_TRUE(static_cast<RecordingPanel*>(server.GetScorePanel(0))->myUpdates.empty());
    server.Teardown();
}

// Checks which positions the camera gets and in what order: the players by slot, then the ghosts.
TEST_F(ArenaTest, TheCameraFramesAFullLevelsPlayersAndWhatItsOptionsAdd)
{
    // The level has two ghosts, which the check further down relies on.
    WriteLevel(2, 0, LevelType::TIMED);
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    // Slot 3 is left empty at first to show that three players out of four give no targets at all,
    // even with both options on.
    for (int32_t slot = 0; slot < 3; ++slot)
        client.CreatePlayer(slot, 0, false);
    // Option 8 of the arena adds the players and option 12 the ghosts.
    myOptions.SetBool("Arena", 8, true);
    myOptions.SetBool("Arena", 12, true);
    // A slot without its player frames nothing in a competitive level.
    EXPECT_TRUE(client.GetCameraTargets().empty());
    client.CreatePlayer(3, 0, false);
    std::vector<Vector> players;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        players.push_back(client.GetPlayer(slot)->GetPosition());
    std::vector<Vector> ghosts;
    for (const std::unique_ptr<Ghost>& ghost : client.GetGhosts())
        ghosts.push_back(ghost->GetPosition());
    ASSERT_EQ(ghosts.size(), 2u);
    struct Case {
        bool myPlayers;
        bool myGhosts;
        int myType;
        bool myClearTheMaze;
        size_t myCount;
    };
    // With both options a timed level gives 4 players and 2 ghosts, so 6. The ghost gang row with
    // option 12 off and option 13 on also gives 6, as the ghosts come without being asked for
    // there.
    const Case cases[] = {
        { true, true, LevelType::TIMED, false, 6 },
        { true, false, LevelType::TIMED, false, 4 },
        { false, true, LevelType::TIMED, false, 2 },
        { false, false, LevelType::TIMED, false, 0 },
        // Clear-the-maze levels frame nothing without option 13, and then the ghosts always.
        { true, false, LevelType::GHOST_GANG, false, 0 },
        { true, false, LevelType::GHOST_GANG, true, 6 },
        { false, false, LevelType::GHOST_GANG, true, 2 },
    };
    for (const Case& c : cases) {
        myOptions.SetBool("Arena", 8, c.myPlayers);
        myOptions.SetBool("Arena", 12, c.myGhosts);
        myOptions.SetBool("Arena", 13, c.myClearTheMaze);
        // The options and the level type are looked up when the targets are asked for, so one
        // arena serves all rows.
        LevelType::Set(c.myType);
        const std::vector<Vector> targets = client.GetCameraTargets();
        ASSERT_EQ(targets.size(), c.myCount) << c.myPlayers << c.myGhosts << c.myType << c.myClearTheMaze;
        std::vector<Vector> expected;
        // The expected list is rebuilt from the row: players if they are wanted and the count
        // isn't 0, then the ghosts if the count is still higher. A row with no players and a count
        // of 2 ends up with the ghosts alone.
        if (c.myPlayers && c.myCount > 0)
            expected = players;
        if (c.myCount > expected.size())
            expected.insert(expected.end(), ghosts.begin(), ghosts.end());
        EXPECT_EQ(targets, expected);
    }
    // No player was made human, so there is no local one to name and the answer is -1.
    EXPECT_EQ(client.GetLocalPlayerSlot(), -1);
    client.Teardown();
}

// One join item a local human: human flag 1 and the character of the slot it will take.
TEST_F(ArenaTest, TheLocalHumansAskToJoinWithTheCharactersOfTheirSlots)
{
    struct Case {
        int32_t myHumans;
        int32_t myRegistered;
        std::vector<uint8_t> mySent;
    };
    // The slots asked for start at the number already registered. Two humans with one registered
    // take slots 1 and 2, whose characters are 3 and 4; an unset character goes out as -1, bytes
    // 0xff, 0xff. Three humans with two registered would reach slots 2, 3 and 4, so the third
    // sends nothing. A registered count of -999 sends nothing either.
    const Case cases[] = {
        { 2, 1, { 104, 1, 0, 3, 0, 104, 1, 0, 4, 0 } },
        { 1, 0, { 104, 1, 0, 0xff, 0xff } },
        // Slots past the four have no character to ask for.
        { 3, 2, { 104, 1, 0, 4, 0, 104, 1, 0, 5, 0 } },
        { 1, -999, {} },
        { 0, 0, {} },
    };
    // Slots 1 to 3 have different characters, so the bytes sent show which slot each request was
    // made for.
    const int16_t characters[4] = { -1, 3, 4, 5 };
    std::copy(std::begin(characters), std::end(characters), myHost.myCharacterIndex);
    for (const Case& c : cases) {
        myHost.myLocalHumans = c.myHumans;
        myHost.myRegisteredLocals = c.myRegistered;
        // The host keeps its bytes from case to case, so they are emptied before the next arena
        // sends.
        myHost.mySentBytes.clear();
        Arena client(myHost);
        client.SetLocalPlayer(1);
        client.SendPlayerJoinMessages();
        EXPECT_EQ(myHost.mySentBytes, c.mySent) << c.myHumans << " " << c.myRegistered;
    }
}

} // namespace
