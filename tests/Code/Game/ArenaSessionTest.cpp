// The real arenas through the game's session: a launch places its players on both arenas at
// their start corners, and what the server arena writes reaches the client arena in that tick.
#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/Gub.h"
#include "Code/Session/NetSession.h"
#include "Code/World/LevelGlobals.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Game/GameFixture.h"

namespace {

// The session's real arenas, kept in the order they were made: the server arena first.
class ArenaSessionTest : public GameTest {
protected:
    ArenaSessionTest()
    {
        ActorsTests::SetHeadlessArenaOptions(myOptions);
        myOptions.SetFloat("START_POS_DIST_FROM_EDGE", 1, 0.1f);
        ActorsTests::WriteTestLevel(myFolder, 0, 0, LevelType::TIMED);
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
        }
    }
}

} // namespace
