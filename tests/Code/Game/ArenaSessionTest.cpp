// The real arenas through the game's session: a launch places its players on both arenas at
// their start corners, and what the server arena writes reaches the client arena in that tick.
#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/Gub.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Game/Score.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/KeyboardState.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/LevelGlobals.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/Game/ScoreAssets.h"
#include "Code/Game/GameArenaHost.h"

namespace {

// The session's real arenas, kept in the order they were made: the server arena first.
class ArenaSessionTest : public GameTest {
protected:
    ArenaSessionTest()
    {
        ActorsTests::SetHeadlessArenaOptions(myOptions);
        myOptions.SetFloat("START_POS_DIST_FROM_EDGE", 1, 0.1f);
        ActorsTests::WriteTestLevel(myFolder, 0, 0, LevelType::TIMED);
        // The client arena's score panels build their visuals.
        CopyScoreAssets(myFolder);
        SetArenaMaker([this]() -> std::unique_ptr<IArena> {
            std::unique_ptr<IArena> arena = MakeHostedArena();
            myArenas.push_back(static_cast<Arena*>(arena.get()));
            return arena;
        });
    }
    ~ArenaSessionTest() override
    {
        GetNetSession().End();
        SetArenaMaker(MakeHostedArena);
        LevelType::Set(LevelType::TIMED);
    }

    WorldTests::OptionScope myOptions;
    std::vector<Arena*> myArenas;
};

TEST_F(ArenaSessionTest, ALaunchOfFourWithOneHumanPlacesThemAtTheirCornersOnBothArenas)
{
    CommandLine::Set("Test 4 1");
    Game game(false);
    game.StartSession();
    GetNetSession().LoadLevel();
    GetNetSession().StartLevel();
    ASSERT_EQ(myArenas.size(), 2u);
    Arena& server = *myArenas[0];
    Arena& client = *myArenas[1];
    EXPECT_TRUE(server.IsServerSide());
    EXPECT_EQ(client.GetLocalId(), 0);
    EXPECT_EQ(game.myJoinedPlayers, 1);
    // The level box is 900 square; d = 0.1 of it from each edge.
    const float x[4] = { 90.0f, 90.0f, 810.0f, 810.0f };
    const float y[4] = { 810.0f, 90.0f, 90.0f, 810.0f };
    for (Arena* arena : { &server, &client }) {
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
            const Gub* player = arena->GetPlayer(slot);
            ASSERT_NE(player, nullptr) << slot;
            EXPECT_FLOAT_EQ(player->GetPosition().x, x[slot]) << slot;
            EXPECT_FLOAT_EQ(player->GetPosition().y, y[slot]) << slot;
            EXPECT_EQ(player->myOwner, 0) << slot;
            // The game's own panel, which the car reads.
            ASSERT_NE(arena->GetScorePanel(slot), nullptr) << slot;
            EXPECT_NE(player->GetScorePanel(), nullptr) << slot;
            EXPECT_EQ(player->GetScorePanel(), arena->GetScorePanel(slot)->GetGameScore()) << slot;
            EXPECT_EQ(player->GetScorePanel()->myPlayer, slot + 1) << slot;
        }
    }
    EXPECT_TRUE(client.GetScorePanel(0)->IsVisible());
}

// On a default level with the installation's options: the human's up key steers its body on the
// server arena, and the state of that same tick puts the client arena's copy where it went.
TEST_F(ArenaSessionTest, AHumanOnScriptedKeysMovesOnTheServerAndTheClientFollowsInThatTick)
{
    const Support::CurrentDir installation(SORVANTO_INSTALL);
    PreferenceLoader::Instance().LoadFile("Config/Preferences");
    myOptions.SetBool("Thing", 3, false);
    CommandLine::Set("Castle/Level1 4 1");
    SetPhysicsClock(0.0);
    Game game(false);
    constexpr uint8_t UP = 0x26;
    game.myControls[0] = ControlRecord { UP, 0x28, 0x25, 0x27, -1 };
    game.StartSession();
    GetNetSession().LoadLevel();
    GetNetSession().StartLevel();
    ASSERT_EQ(myArenas.size(), 2u);
    const Gub& onServer = *myArenas[0]->GetPlayer(0);
    const Gub& onClient = *myArenas[1]->GetPlayer(0);
    EXPECT_EQ(onServer.GetBody().myHuman, 1);
    EXPECT_EQ(myArenas[0]->GetPlayer(1)->GetBody().myHuman, 0);
    game.myState = ROUND_PLAYING;
    const Vector start = onServer.GetPosition();
    KeyboardState::GetTable()[UP] = 0x80;
    for (int tick = 1; tick <= 10; ++tick) {
        SetPhysicsClock(0.05 * tick);
        GetNetSession().Tick();
        EXPECT_EQ(onClient.GetPosition(), onServer.GetPosition()) << tick;
    }
    KeyboardState::GetTable()[UP] = 0;
    // Up on the keys is towards -x in the level.
    EXPECT_LT(onServer.GetPosition().x, start.x - 1.0f);
    EXPECT_NEAR(onServer.GetPosition().y, start.y, 0.5f);
    EXPECT_EQ(myArenas[0]->GetPlayer(1)->GetPosition().x, myArenas[1]->GetPlayer(1)->GetPosition().x);
}

} // namespace

// The in-game texts read places and rounds won from the client arena's players and panels.
TEST_F(ArenaSessionTest, TheRoundsResultsAreTheClientArenasPlayers)
{
    CommandLine::Set("Test 2 0");
    Game game(false);
    game.StartSession();
    GetNetSession().LoadLevel();
    ASSERT_EQ(myArenas.size(), 2u);
    Arena& client = *myArenas[1];
    ASSERT_NE(client.GetPlayer(1), nullptr);
    client.GetPlayer(0)->myPlace = 2;
    client.GetPlayer(1)->myPlace = 1;
    client.GetScorePanel(1)->SetRoundsWon(3);

    const std::unique_ptr<IRoundResults> results = MakeClientRoundResults();
    EXPECT_EQ(results->GetPlayerCount(), 2);
    EXPECT_EQ(results->GetFinishPlace(0), 2);
    EXPECT_EQ(results->GetFinishPlace(1), 1);
    EXPECT_EQ(results->GetRoundsWon(0), 0);
    EXPECT_EQ(results->GetRoundsWon(1), 3);
    // No player in slot 3: its place stays the slot's own, with no rounds won.
    EXPECT_EQ(results->GetFinishPlace(3), 4);
    EXPECT_EQ(results->GetRoundsWon(3), 0);
}
