// The wizard's reach through the game's session over its real arenas: his summoning sets the
// server arena's wizard's phase, his death starts the client arena's queen, his defeat's removal
// of the power-ups takes the client arena's, and the server side's players meet the client
// side's fireball; installed while the game has arenas.
#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaMaker.h"
#include "Code/Actors/Fairy.h"
#include "Code/Actors/Fireball.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PowerUp.h"
#include "Code/Game/GameArenaHost.h"
#include "Code/Game/GameWizardSession.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/Simulation.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Game/GameFixture.h"
#include "tests/Code/Game/ScoreAssets.h"

namespace {

constexpr int16_t PLAYING = 10;
// A state outside play: the ghosts send their records and move no further.
constexpr int16_t LEVEL_START = 4;

class GameWizardSessionTest : public GameTest {
protected:
    GameWizardSessionTest()
    {
        ActorsTests::SetHeadlessArenaOptions(myOptions);
        // The wizard casts only long after his summoning.
        myOptions.SetFloat("Ghost", 19, 1000.0f);
        ActorsTests::WriteTestLevel(myFolder, 0, 0, LevelType::WIZARD);
        CopyScoreAssets(myFolder);
        SetArenaMaker([this]() -> std::unique_ptr<IArena> {
            std::unique_ptr<IArena> arena = MakeHostedArena();
            myArenas.push_back(static_cast<Arena*>(arena.get()));
            return arena;
        });
    }
    ~GameWizardSessionTest() override
    {
        GetNetSession().End();
        GameWizardSession::Uninstall();
        SetArenaMaker(MakeHostedArena);
        LevelType::Set(LevelType::TIMED);
    }

    // A launched wizard's level of one human on both arenas, each with its wizard.
    void Start(Game& game)
    {
        game.StartSession();
        GetNetSession().LoadLevel();
        GetNetSession().StartLevel();
        ASSERT_EQ(myArenas.size(), 2u);
        ASSERT_TRUE(myArenas[0]->IsServerSide());
        for (Arena* arena : myArenas) {
            ASSERT_FALSE(arena->GetGhosts().empty());
            ASSERT_EQ(arena->GetGhosts().front()->GetKind(), Ghost::WIZARD);
        }
    }
    Arena& Server() { return *myArenas[0]; }
    Arena& Client() { return *myArenas[1]; }
    Ghost& ServerWizard() { return *Server().GetGhosts().front(); }
    Ghost& ClientWizard() { return *Client().GetGhosts().front(); }

    // One session tick in state, the server's wizard active, so that the client's acts on its record.
    void Tick(Game& game, const int16_t state)
    {
        game.myState = state;
        ServerWizard().SetPhase(Ghost::ACTIVE);
        GetNetSession().Tick();
    }

    WorldTests::OptionScope myOptions;
    std::vector<Arena*> myArenas;
};

TEST_F(GameWizardSessionTest, InstalledWhileTheGameHasArenas)
{
    CommandLine::Set("Test 1 1");
    Game game(false);
    EXPECT_EQ(Ghost::GetWizardSession(), nullptr);
    Start(game);
    EXPECT_NE(dynamic_cast<GameWizardSession*>(Ghost::GetWizardSession()), nullptr);
    game.CloseSession();
    EXPECT_EQ(Ghost::GetWizardSession(), nullptr);
}

// The summoning seen on the client side puts the server side's wizard in the summoning phase,
// and its end puts him back to active.
TEST_F(GameWizardSessionTest, TheSummoningSetsTheServerSidesWizardsPhase)
{
    CommandLine::Set("Test 1 1");
    Game game(false);
    Start(game);
    game.myGhostFlags[0] = 0;
    Tick(game, PLAYING);
    EXPECT_EQ(ClientWizard().GetWizardState(), Ghost::SUMMONED);
    EXPECT_EQ(ServerWizard().GetPhase(), Ghost::SUMMONING);
    // Three seconds on, the summoning ends on the next record.
    ClientWizard().myWizardTime = TheSimulation().GetGameTime() - 3.5;
    game.myState = LEVEL_START;
    GetNetSession().Tick();
    EXPECT_EQ(ClientWizard().GetWizardState(), Ghost::IDLE);
    EXPECT_EQ(ServerWizard().GetPhase(), Ghost::ACTIVE);
}

// Six seconds into his dying the wizard vanishes, his hat shows where he stood and the client
// side's queen starts her descent; the server side's stays as it was.
TEST_F(GameWizardSessionTest, TheWizardsDeathStartsTheClientSidesQueen)
{
    CommandLine::Set("Test 1 1");
    Game game(false);
    Start(game);
    ASSERT_NE(Client().GetFairyQueen(), nullptr);
    ASSERT_NE(Server().GetFairyQueen(), nullptr);
    EXPECT_EQ(Client().GetFairyQueen()->GetState(), FairyBase::INACTIVE);
    ClientWizard().myWizardState = Ghost::DYING;
    ClientWizard().myWizardTime = TheSimulation().GetGameTime() - 7.0;
    Tick(game, LEVEL_START);
    EXPECT_FALSE(ClientWizard().IsShowAllowed());
    EXPECT_TRUE(Client().GetSpells().GetHat()->IsShowAllowed());
    EXPECT_EQ(Client().GetFairyQueen()->GetState(), 0);
    EXPECT_TRUE(Client().GetFairyQueen()->IsShowAllowed());
    EXPECT_EQ(Server().GetFairyQueen()->GetState(), FairyBase::INACTIVE);
}

// The defeat's removal takes every shown power-up of the client arena, none of the server's.
TEST_F(GameWizardSessionTest, RemovingThePowerUpsTakesTheClientArenas)
{
    CommandLine::Set("Test 1 1");
    Game game(false);
    Start(game);
    for (Arena* arena : myArenas)
        for (const int16_t kind : { int16_t(0), int16_t(6) })
            arena->GetPowerUps().ShowAt(kind, *arena->GetPlayer(0));
    ASSERT_NE(Client().GetPowerUps().FindShown(), nullptr);
    Ghost::GetWizardSession()->RemovePowerUps();
    EXPECT_EQ(Client().GetPowerUps().FindShown(), nullptr);
    EXPECT_NE(Server().GetPowerUps().FindShown(), nullptr);
}

// The fireball the client side's wizard throws is the one the server side's players meet.
TEST_F(GameWizardSessionTest, TheServerSidesPlayersMeetTheClientSidesFireball)
{
    CommandLine::Set("Test 1 1");
    Game game(false);
    Start(game);
    Vector centre;
    EXPECT_FALSE(Ghost::FlyingFireball(Server(), centre));
    game.myGhostFlags[0] = 1;
    ClientWizard().myWizardState = Ghost::CASTING;
    ClientWizard().myWizardTime = TheSimulation().GetGameTime() - 0.6;
    Tick(game, PLAYING);
    ASSERT_NE(ClientWizard().GetFireball(), nullptr);
    EXPECT_EQ(ServerWizard().GetFireball(), nullptr);
    EXPECT_EQ(Ghost::GetWizardSession()->ClientFireball(), ClientWizard().GetFireball());
    ASSERT_TRUE(Ghost::FlyingFireball(Server(), centre));
    Ghost::HideFlyingFireball(Server());
    EXPECT_FALSE(ClientWizard().GetFireball()->IsVisible());
}

} // namespace
