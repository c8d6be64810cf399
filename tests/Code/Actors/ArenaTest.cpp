// The arena's level life and frame: the ghosts a level makes, the world effects and frame
// events on each side, the ambience, the leader, the target byte and the game messages it
// applies without players.
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/World/Land.h"
#include "Common/Network/Pure/GameOpcodes.h"

namespace {

using ActorsTests::Apply;
using ActorsTests::ArenaTest;

// The kinds come out in list order, so comparing the result with a literal list checks the number
// of ghosts, their kinds and the order they were made in.
std::vector<int32_t> Kinds(const Arena& arena)
{
    std::vector<int32_t> kinds;
    for (const std::unique_ptr<Ghost>& ghost : arena.GetGhosts())
        kinds.push_back(ghost->GetKind());
    return kinds;
}

// The low four bits of the byte are the slot and the high four are the character plus one, so a
// high half of 0 means no character. For 0x23 the slot is 3 and the character 2 - 1 = 1.
TEST(MessageTarget, SlotCharacterAndGhostFromTheByte)
{
    struct Case {
        uint8_t myByte;
        int32_t mySlot;
        int32_t myCharacter;
        bool myPlayer;
    };
    // Slots 0 to 3 count as players and 5 and 15 do not. The pair 0x10 and 0x00 keeps character 0
    // apart from no character, which decodes to -1.
    const Case cases[] = {
        { 0x23, 3, 1, true },
        { 0x03, 3, -1, true },
        { 0x05, 5, -1, false },
        { 0x10, 0, 0, true },
        { 0x6f, 15, 5, false },
        { 0x00, 0, -1, true },
    };
    for (const Case& c : cases) {
        const MessageTarget target = MessageTarget::Decode(c.myByte);
        EXPECT_EQ(target.mySlot, c.mySlot) << int(c.myByte);
        EXPECT_EQ(target.myCharacter, c.myCharacter) << int(c.myByte);
        EXPECT_EQ(target.IsPlayer(), c.myPlayer) << int(c.myByte);
    }
    // A ghost's index is its slot less the four player slots: 5 - 4 = 1.
    EXPECT_EQ(MessageTarget::Decode(0x05).GhostIndex(), 1);
    EXPECT_EQ(MessageTarget::Encode(3, 1), 0x23);
    EXPECT_EQ(MessageTarget::Encode(2, -1), 0x02);
    // Character 4 is stored as 5 in the high half, which gives 0x50; a character of -1 leaves that
    // half at 0, as in the line before.
    EXPECT_EQ(MessageTarget::Encode(0, 4), 0x50);
}

// One land with two drone paths serves all the cases. CreateGhosts runs again for each of them, so
// it must replace the ghosts of the case before and not add to them.
TEST_F(ArenaTest, TheGhostsOfEachLevelType)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    ASSERT_NE(arena.GetLevelLand(), nullptr);
    ASSERT_EQ(arena.GetLevelLand()->GetDronePaths().size(), 2u);
    struct Case {
        int myType;
        int myStar;
        int myMost;
        std::vector<int32_t> myKinds;
    };
    // Timed levels and those of type NONE get a ghost of kind 0 for each drone path, then the star
    // ghost if its number is above zero. With two paths and star 3 that is 0, 0, 3, and a limit of
    // 2 cuts off the star. The wizard's level has just kind 11, the gang has kinds 1 to 4 whatever
    // the paths and star, and the hat and paint levels have none. A negative limit acts like zero.
    const Case cases[] = {
        { LevelType::TIMED, 3, 8, { 0, 0, 3 } },
        { LevelType::TIMED, 3, 2, { 0, 0 } },
        { LevelType::TIMED, 0, 8, { 0, 0 } },
        { LevelType::NONE, 1, 8, { 0, 0, 1 } },
        { LevelType::WIZARD, 3, 8, { 11 } },
        { LevelType::GHOST_GANG, 0, 8, { 1, 2, 3, 4 } },
        { LevelType::GHOST_GANG, 0, 3, { 1, 2, 3 } },
        { LevelType::GRAB_A_HAT, 3, 8, {} },
        { LevelType::PAINT_A_PELLET, 3, 8, {} },
        { LevelType::TIMED, 3, 0, {} },
        { LevelType::TIMED, 3, -1, {} },
    };
    for (const Case& c : cases) {
        // The type and the star are shared globals that creating a level fills from its files, so
        // they are set here, after CreateLevel and before CreateGhosts reads them.
        LevelType::Set(c.myType);
        *GetLevelKeys().WHICH_STAR_GHOST = c.myStar;
        // This option is the limit on the number of ghosts, and CreateGhosts reads it afresh on
        // every call.
        myOptions.SetInt("Arena", 1, c.myMost);
        arena.CreateGhosts();
        EXPECT_EQ(Kinds(arena), c.myKinds) << c.myType << " " << c.myStar << " " << c.myMost;
        // A ghost's index must equal its place in the list, because a target byte names a ghost by
        // that index.
        for (size_t i = 0; i < arena.GetGhosts().size(); ++i)
            EXPECT_EQ(arena.GetGhosts()[i]->GetIndex(), static_cast<int32_t>(i));
    }
    arena.Teardown();
}

// A target byte of 16 or more is a player's, so ghost 12 could never be named.
TEST_F(ArenaTest, NoMoreThanTwelveGhosts)
{
    // Fourteen paths and a star would make fifteen ghosts, and the option below allows twenty, so
    // the cap of twelve alone decides the result. Ghost 11 takes slot 4 + 11 = 15, the last that
    // four bits hold. The drones fill the places before the star gets its turn.
    WriteLevel(14, 2, LevelType::TIMED);
    myOptions.SetInt("Arena", 1, 20);
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    ASSERT_EQ(arena.GetLevelLand()->GetDronePaths().size(), 14u);
    EXPECT_EQ(Kinds(arena), std::vector<int32_t>(12, 0));
    arena.Teardown();
}

// Server and client run one after the other on the same host, so what the first leaves in the
// host's records matters to the checks on the second.
TEST_F(ArenaTest, ALevelLoadsItsKeysGhostsAndObjectsOnBothSides)
{
    WriteLevel(2, 3, LevelType::TIMED);
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    // An arena is on the server side until it is given a local player, so no call is needed to
    // choose that side here.
    server.CreateLevel();
    EXPECT_EQ(server.GetLevelLand()->GetFolder(), "assets/Levels/Test");
    EXPECT_EQ(Kinds(server), (std::vector<int32_t> { 0, 0, 3 }));
    ASSERT_NE(server.GetFruit(), nullptr);
    EXPECT_EQ(server.GetFruit()->GetPosition(), Vector(450, 450, 0));
    // The fruit exists from the creation of the level but stays hidden at this point.
    EXPECT_FALSE(server.GetFruit()->IsVisible());
    EXPECT_NE(server.GetFairy(), nullptr);
    EXPECT_NE(server.GetFairyQueen(), nullptr);
    // The server side leaves the camera target alone; the client below sets it in the same call.
    EXPECT_EQ(myHost.myCameraTarget, -1);
    server.LoadLevel();
    // Set before StartLevel, which copies the current game time into the level flag time.
    myHost.myGameTime = 12.5;
    server.StartLevel();
    EXPECT_EQ(myHost.myWavesToGo, 2);
    EXPECT_FLOAT_EQ(server.GetTimeLeft(), 120.0f);
    EXPECT_DOUBLE_EQ(myHost.myLevelFlagTime, 12.5);
    EXPECT_TRUE(myHost.mySounds.empty());
    // Starting on the server side shows the time but plays no sound and sets up no texts.
    EXPECT_EQ(myHost.myDisplayLog, (std::vector<std::string> { "time 120" }));
    // DestroyLevel lets go of the land, the ghosts and the fruit while the arena itself lives on.
    server.DestroyLevel();
    EXPECT_EQ(server.GetLevelLand(), nullptr);
    EXPECT_TRUE(server.GetGhosts().empty());
    EXPECT_EQ(server.GetFruit(), nullptr);

    // Without this the server's "time 120" would stand at the head of the client's log.
    myHost.myDisplayLog.clear();
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.CreateLevel();
    EXPECT_EQ(myHost.myCameraTarget, 3);
    client.StartLevel();
    EXPECT_EQ(myHost.mySounds, std::vector<std::string> { "SFX_LEVEL_START" });
    EXPECT_EQ(myHost.myShowPlayer, -1);
    // The log covers both CreateLevel and StartLevel, since it was last emptied before the client
    // was made.
    EXPECT_EQ(myHost.myDisplayLog, (std::vector<std::string> { "init", "time 120", "state 10" }));
    client.Teardown();
}

TEST_F(ArenaTest, TheClearTheMazeTimeComesFromTheGhostGangLimitByDifficulty)
{
    WriteLevel(0, 0, LevelType::GHOST_GANG);
    // The base time is 100 seconds. Difficulty 0 gives a quarter more, 125, and difficulty 2 a
    // quarter less, 75; the out-of-range 5 gets the same 100 as difficulty 1.
    const std::pair<int16_t, float> cases[] = { { 0, 125.0f }, { 1, 100.0f }, { 2, 75.0f }, { 5, 100.0f } };
    for (const auto& [difficulty, time] : cases) {
        myHost.myDifficulty = difficulty;
        // A wrong type is put in first, so the gang found at the end can only have come from the
        // level's files through CreateLevel.
        LevelType::Set(LevelType::TIMED);
        Arena arena(myHost);
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        *GetLevelKeys().LEVEL_TIME = 1.0f;
        // The level time was just overwritten with 1 second. LoadLevel must work it out again from
        // the difficulty, or the clock would start at 1.
        arena.LoadLevel();
        arena.StartLevel();
        EXPECT_FLOAT_EQ(arena.GetTimeLeft(), time) << difficulty;
        EXPECT_EQ(myHost.myWavesToGo, 0) << difficulty;
        EXPECT_EQ(Kinds(arena), (std::vector<int32_t> { 1, 2, 3, 4 }));
        arena.Teardown();
    }
}

// The land divides the goals after the difficulty has set a ghost-gang level's time, so a
// launched level plays the divided time; preparing the round again (a retry, a continue, the
// story's bonus level) sets the difficulty's time anew and divides nothing.
TEST_F(ArenaTest, TheGoalDivisorDividesALoadedGhostGangTimeAndNotARoundPreparedAgain)
{
    // The star before the folder name turns the level into a ghost-gang level when it is created.
    CommandLine::Set("*Test 4 0");
    myHost.myDifficulty = 1;
    // The divided time is time / divisor + divisor - 1. From 100 seconds, a divisor of 2 gives 50
    // + 1 = 51 and a divisor of 4 gives 25 + 3 = 28.
    const std::pair<int, float> cases[] = { { 2, 100.0f / 2 + 2 - 1 }, { 4, 100.0f / 4 + 4 - 1 } };
    for (const auto& [divisor, loaded] : cases) {
        myOptions.SetInt("Land", 14, divisor);
        // Put back in every pass, so that the 0 expected below comes from this pass's CreateLevel.
        myHost.myShowPlayer = -1;
        Arena arena(myHost);
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        EXPECT_EQ(LevelType::Get(), LevelType::GHOST_GANG);
        EXPECT_EQ(myHost.myShowPlayer, 0);
        // There is no LoadLevel before this start: creating a launched level has already set its
        // time and divided it.
        arena.StartLevel();
        EXPECT_FLOAT_EQ(arena.GetTimeLeft(), loaded) << divisor;
        // Preparing the round again brings back the full 100 seconds; the divisor is still set but
        // is not applied a second time.
        arena.LoadLevel();
        arena.StartLevel();
        EXPECT_FLOAT_EQ(arena.GetTimeLeft(), 100.0f) << divisor;
        arena.Teardown();
    }
}

TEST_F(ArenaTest, ALaunchWordNamesTheFolderAndAPercentMakesTheWizardsLevel)
{
    WriteLevel(0, 0, LevelType::TIMED);
    // Two levels are on disk, the usual test level and this one, so the folder checks below show
    // that the launch word decides which is loaded. Both are written as timed, so the wizard type
    // can only come from the percent sign.
    ActorsTests::WriteTestLevel(myFolder, 0, 0, LevelType::TIMED, "Castle/Level1");
    CommandLine::Set("%Castle/Level1 4 1");
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    EXPECT_EQ(arena.GetLevelLand()->GetFolder(), "assets/Levels/Castle/Level1");
    EXPECT_EQ(arena.GetPills().GetLayoutFolder(), "assets/Levels/Castle/Level1");
    EXPECT_EQ(LevelType::Get(), LevelType::WIZARD);
    EXPECT_EQ(myHost.myPlayMode, 0);
    EXPECT_EQ(myHost.myLevel, 23);
    EXPECT_EQ(Kinds(arena), std::vector<int32_t> { 11 });
    // The server side draws the wizard's pick once.
    EXPECT_GE(myHost.myWizardPick, 1);
    EXPECT_LE(myHost.myWizardPick, 6);
    arena.Teardown();
}

TEST_F(ArenaTest, AmbienceOnlyOnTheClientSideAndOnlyWithOddsAboveZero)
{
    struct Case {
        uint8_t myLocalId;
        int myOdds;
        size_t mySounds;
        bool myDraws;
    };
    // With odds of 1 the sound plays in every frame, three times in three frames. Odds of zero or
    // less, and the server side, give no sound and also take no random number.
    const Case cases[] = {
        { 0, 1, 3, true },
        { 0, 0, 0, false },
        { 0, -4, 0, false },
        { Arena::SERVER_SIDE, 1, 0, false },
    };
    for (const Case& c : cases) {
        myOptions.SetInt("Arena", 4, c.myOdds);
        Arena arena(myHost);
        arena.SetVisualsEnabled(false);
        arena.SetLocalPlayer(c.myLocalId);
        arena.CreateLevel();
        // Clears whatever the case before or the creation of this level played, so that just the
        // three frames are counted.
        myHost.mySounds.clear();
        // Seeded after CreateLevel, so that random numbers drawn while the level is made cannot
        // shift the sequence measured here.
        Maths::CSRand(77);
        GameMessage message;
        for (int frame = 0; frame < 3; ++frame)
            arena.UpdateFrame(message);
        // The next number shows how many were drawn. Replaying seed 77 below, it must be the
        // fourth number if each frame drew one and the first if none did.
        const int next = Maths::CRand();
        Maths::CSRand(77);
        for (int draw = 0; draw < (c.myDraws ? 3 : 0); ++draw)
            Maths::CRand();
        EXPECT_EQ(next, Maths::CRand()) << c.myOdds;
        EXPECT_EQ(myHost.mySounds, std::vector<std::string>(c.mySounds, "SFX_AMBIENT_WORLD_2")) << c.myOdds;
        EXPECT_EQ(arena.GetFrameCount(), 3);
        arena.Teardown();
    }
}

TEST_F(ArenaTest, WithoutALandAFrameIsOnlyCounted)
{
    // With these odds and a local player the ambience would play in every frame of a made level,
    // so the silence comes from the missing land.
    myOptions.SetInt("Arena", 4, 1);
    Arena arena(myHost);
    arena.SetLocalPlayer(0);
    GameMessage message;
    arena.UpdateFrame(message);
    EXPECT_EQ(arena.GetFrameCount(), 1);
    EXPECT_TRUE(myHost.mySounds.empty());
    EXPECT_FALSE(message.HasWrittenData());
}

// The arena makes the effects itself and the test holds no pointer to them, so they all report
// here. A single list also keeps the order of calls between different effects.
std::vector<std::string> theEvents;

class ListeningEffect : public Effect {
public:
    explicit ListeningEffect(std::string name)
        : myName(std::move(name))
    {
    }
    void HandleEvent(const int32_t event, const void* data) override
    {
        std::string line = myName + " " + std::to_string(event);
        // The data is read for the leader event alone. The cast is unchecked, so it relies on the
        // sender passing a LeaderRecord with this event.
        if (event == EFFECT_LEADER) {
            const auto& leader = *static_cast<const LeaderRecord*>(data);
            line += leader.myAlone ? " alone" : " shared";
            line += leader.myPosition == Vector::ZERO ? " zero" : " placed";
        }
        theEvents.push_back(line);
    }
    std::string myName;
};

// Stands in for the effects of the world's names, listening to the frame's events.
class ListeningFactory : public EffectFactory {
public:
    // The factory registers itself for its name when made and withdraws when destroyed, so it must
    // live for as long as an arena may create effects by that name.
    explicit ListeningFactory(std::string name)
        : myName(std::move(name))
    {
        OverrideEffectFactory(*this);
    }
    ~ListeningFactory() override { UnregisterEffectFactory(*this); }
    // The effects hear just the events listed here. 5 is the leader event; in the test below 0 and
    // 5 arrive in a frame and 8 does not.
    std::vector<int32_t> GetEvents() const override { return { 0, 5, 8 }; }
    std::string GetName() const override { return myName; }
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>& params) const override
    {
        // The name gains "(1)" when the effect is made with exactly one parameter of kind 1, which
        // makes the parameters visible in the log.
        return std::make_unique<ListeningEffect>(myName + (params.size() == 1 && params[0].myKind == 1 ? "(1)" : ""));
    }
    std::string myName;
};

TEST_F(ArenaTest, WorldEffectsInTheirOrderAndTheFrameEventsOnlyOnTheClientSide)
{
    // Held by pointer because a growing vector of plain factories would copy them and destroy the
    // old ones, and each destructor unregisters.
    std::vector<std::unique_ptr<ListeningFactory>> factories;
    // Registered in another order than the one expected below, so the log shows the arena's own
    // order. Snow is on offer too, but this world does not ask for it.
    for (const char* name : { "ZanwickHat", "Rain", "Snow", "PillAdded", "LeaderGlow", "Fairy" })
        factories.push_back(std::make_unique<ListeningFactory>(name));
    ActorsTests::WriteTestLevel(myFolder, 0, 0, LevelType::TIMED, "Graveyard/Level1");
    myHost.myLevelPath = "Graveyard/Level1";
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    EXPECT_EQ(GetEffectManager().GetEffectCount(), 0u);
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.CreateLevel();
    GameMessage message;
    theEvents.clear();
    // The client's effects already exist in the shared manager, so a frame event sent by the
    // server side would be heard here.
    server.UpdateFrame(message);
    EXPECT_TRUE(theEvents.empty());
    client.UpdateFrame(message);
    // No player: the leader's vectors are zero.
    EXPECT_EQ(theEvents, (std::vector<std::string> { "PillAdded 0", "LeaderGlow 0", "Fairy 0", "ZanwickHat 0",
                             "Rain(1) 0", "PillAdded 5 shared zero", "LeaderGlow 5 shared zero", "Fairy 5 shared zero",
                             "ZanwickHat 5 shared zero", "Rain(1) 5 shared zero" }));
    theEvents.clear();
    // While animations are paused the client's frame sends neither of the two events.
    client.SetAnimationsPaused(true);
    client.UpdateFrame(message);
    EXPECT_TRUE(theEvents.empty());
    // The client's teardown removes the effects while the server arena is still up.
    client.Teardown();
    EXPECT_EQ(GetEffectManager().GetEffectCount(), 0u);
    server.Teardown();
}

TEST_F(ArenaTest, NoEffectsWhenSwitchedOffOrInSoftwareRendering)
{
    ListeningFactory fairy("Fairy");
    const std::pair<int32_t, bool> cases[] = { { 1, false }, { 0, true } };
    for (const auto& [off, software] : cases) {
        myHost.myEffectsOff = off;
        myHost.mySoftware = software;
        Arena client(myHost);
        client.SetLocalPlayer(0);
        client.SetVisualsEnabled(false);
        client.CreateLevel();
        EXPECT_EQ(GetEffectManager().GetEffectCount(), 0u);
        // Software rendering also asks for everything to be redrawn; switching the effects off
        // does not.
        EXPECT_EQ(myHost.myRedrawAll, software ? 1 : 0);
        client.Teardown();
    }
}

TEST(ArenaLeader, TheFirstOfTheMostPointsAndWhetherItIsAlone)
{
    struct Case {
        Arena::SlotPoints myPoints;
        int32_t myLeader;
        bool myAlone;
    };
    // An empty slot has no points and is passed over, which differs from having few: -5 still
    // leads when nobody else plays. The earliest slot wins a tie. In 300, 500, 500, 900 the tie at
    // 500 no longer counts once 900 beats it, so slot 3 leads alone. With nobody playing the
    // leader is -1 and not alone.
    const Case cases[] = {
        { { 500, 500, 300, 100 }, 0, false },
        { { 100, 300, 300, 200 }, 1, false },
        { { 300, 500, 500, 900 }, 3, true },
        { { std::nullopt, 200, 100, std::nullopt }, 1, true },
        { { std::nullopt, 200, std::nullopt, 200 }, 1, false },
        { { -5, std::nullopt, std::nullopt, std::nullopt }, 0, true },
        { { std::nullopt, std::nullopt, std::nullopt, std::nullopt }, -1, false },
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so FindLeader must write it in every
        // case, even when there is no leader.
        bool alone = !c.myAlone;
        EXPECT_EQ(Arena::FindLeader(c.myPoints, alone), c.myLeader);
        EXPECT_EQ(alone, c.myAlone) << c.myLeader;
    }
}

// Each case's items follow with a 120 naming id 9: it is applied only when nothing dropped the rest.
TEST_F(ArenaTest, ItemsWithoutATargetDropTheRestOfTheirMessage)
{
    struct Case {
        const char* myName;
        std::vector<uint8_t> myBytes;
        bool myRestApplied;
    };
    // The target bytes split as before: 0x04 and 0x0f are ghosts 0 and 11, 0x01 is player slot 1,
    // and 0xa1 is slot 1 with character 10 - 1 = 9. The last three cases are items the arena can
    // read past, so the rest of their message still counts.
    const Case cases[] = {
        { "state for ghost 0 of none", { MSG_STATE, 0x04 }, false },
        { "state for slot 15", { MSG_STATE_SINGLE, 0x0f }, false },
        { "input for an empty slot", { MSG_INPUT, 0x01 }, false },
        { "state for slot 1 of character 9", { MSG_STATE, 0xa1 }, false },
        { "lone input for a ghost", { MSG_INPUT_SINGLE, 0x04 }, false },
        { "create a player in slot 5", { 118, 0x05, 0, 1, 0 }, false },
        { "create a player of character 9", { 118, 0xa1, 0, 1, 0 }, false },
        // The owner byte reads the next opcode and the flag finds one byte left.
        { "create cut short", { 118, 0x01 }, false },
        { "an opcode of no known length", { 115, 1, 0, 0, 0 }, false },
        { "keep-alive", { MSG_CLIENT_IDLE }, true },
        { "nothing", { MSG_SERVER_IDLE }, true },
        { "menu cursor", { MSG_MENU_CURSOR, 4, 0 }, true },
    };
    for (const Case& c : cases) {
        Arena arena(myHost);
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        GameMessage written;
        written.WriteOpcode(c.myBytes[0]);
        // The bytes after the opcode are written raw, which allows items that are cut short or
        // malformed. For an item that is an opcode alone the length is 0 and nothing is written.
        written.GetWriter().Write(c.myBytes.data() + 1, static_cast<int32_t>(c.myBytes.size() - 1));
        written.WriteOpcode(MSG_YOUR_ID);
        written.GetWriter().WriteUInt8(9);
        Apply(arena, written);
        EXPECT_EQ(arena.GetLocalId() == 9, c.myRestApplied) << c.myName;
        // Several cases name slot 1, and none of them may leave a player there.
        EXPECT_EQ(arena.GetPlayer(1), nullptr) << c.myName;
        arena.Teardown();
    }
    // The cursor is kept in the host, so it can still be checked after the arenas of the loop are
    // gone.
    EXPECT_EQ(myHost.myCursor, 4);
}

TEST_F(ArenaTest, AStateForAMissingPlayerOnAWaitingClientMakesNobody)
{
    myHost.myHasServerArena = false;
    myHost.myState = 2;
    Arena client(myHost);
    client.SetLocalPlayer(1);
    GameMessage written;
    written.WriteOpcode(MSG_STATE);
    // Slot 2 with character 1 - 1 = 0: a valid player and character, so the item is dropped
    // because that player does not exist and not because the byte is bad.
    written.GetWriter().WriteUInt8(0x12);
    written.WriteOpcode(MSG_YOUR_ID);
    written.GetWriter().WriteUInt8(9);
    GameMessage replies;
    Apply(client, written, &replies);
    EXPECT_EQ(client.GetPlayer(2), nullptr);
    // The id stays 1 because the rest of the message, with the new id 9, was dropped along with
    // the state.
    EXPECT_EQ(client.GetLocalId(), 1);
    EXPECT_EQ(replies.GetItemCount(), 0);
    EXPECT_EQ(myHost.myCharacterIndex[2], -1);
}

TEST_F(ArenaTest, TheIdentifierTheCreatedReplyAndTheDisplayRefresh)
{
    Arena client(myHost);
    EXPECT_TRUE(client.IsServerSide());
    GameMessage written;
    // The id comes first for a reason: it moves the arena to the client side, and the items after
    // it in the same message are then applied as a client's.
    written.WriteOpcode(MSG_YOUR_ID);
    written.GetWriter().WriteUInt8(2);
    written.WriteOpcode(107);
    written.WriteOpcode(123);
    myHost.myState = 9;
    GameMessage replies;
    Apply(client, written, &replies);
    EXPECT_EQ(client.GetLocalId(), 2);
    EXPECT_FALSE(client.IsServerSide());
    EXPECT_EQ(myHost.myDisplayLog, std::vector<std::string> { "state 9" });
    uint8_t opcode = 0;
    ASSERT_TRUE(replies.ReadOpcode(opcode));
    EXPECT_EQ(opcode, 123);
    // The second read fails because the reply holds that one opcode and nothing more.
    EXPECT_FALSE(replies.ReadOpcode(opcode));

    // The server side lays out no texts.
    Arena server(myHost);
    myHost.myDisplayLog.clear();
    GameMessage refresh;
    refresh.WriteOpcode(123);
    Apply(server, refresh);
    EXPECT_TRUE(myHost.myDisplayLog.empty());
}

TEST_F(ArenaTest, AStateChangeIsSentOnceAndANetworkGameAsksTheServer)
{
    // Before play, so that no round rule writes anything.
    myHost.myState = 9;
    Arena arena(myHost);
    // The change waits in the arena until the next Simulate writes it into its message and forgets
    // it, so the second call below writes nothing.
    arena.QueueStateChange(3);
    GameMessage first;
    arena.Simulate(uint8_t(MSG_STATE), first);
    GameMessage second;
    arena.Simulate(uint8_t(MSG_STATE), second);
    EXPECT_EQ(first.GetItemCount(), 1);
    EXPECT_EQ(first.FirstWrittenByte(), MSG_MENU_CURSOR);
    EXPECT_FALSE(second.HasWrittenData());
    myHost.myFrameTime = 4.0;
    // In a local game the state changes at once and its start is stamped with the current frame
    // time.
    arena.SetGameState(12);
    EXPECT_EQ(myHost.myState, 12);
    EXPECT_DOUBLE_EQ(myHost.myStateStart, 4.0);
    // In this play mode SetGameState sends one item and leaves the host's state as it is, so it is
    // still 12 after the call with 7.
    myHost.myPlayMode = 2;
    arena.SetGameState(7);
    EXPECT_EQ(myHost.myState, 12);
    EXPECT_EQ(myHost.mySentItems, 1);
}

} // namespace
