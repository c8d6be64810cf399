// The ghosts on the default levels with the installation's preferences: each drone rides its
// level's ring for 20 s, and the ghost gang closes in on a player.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Actors/DefaultLevelServer.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr float RATE = 20.0f;
constexpr int STEPS = 20 * static_cast<int>(RATE);

class DefaultLevelGhosts : public ActorsTests::DefaultLevelServer {
protected:
    DefaultLevelGhosts()
    {
        myRate = GetFrameRate();
        SetFrameRate(RATE);
    }
    ~DefaultLevelGhosts() override { SetFrameRate(myRate); }

    // Every ghost's server step at each tick of 20 s.
    template <typename Watch>
    void Run(Arena& server, Watch watch)
    {
        for (int step = 0; step < STEPS; ++step) {
            myHost.myGameTime = static_cast<double>(step) / RATE;
            for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts()) {
                GameMessage message;
                ghost->Simulate(126, message);
            }
            watch();
        }
    }

    float myRate = 0.0f;
};

// Away from the ring's outline by no more than its radius and one step.
float DistanceToRing(const std::vector<Vector>& ring, const Vector& p)
{
    float best = 1.0e9f;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector& a = ring[i];
        const Vector& b = ring[(i + 1) % ring.size()];
        const Vector q = ClosestPointOnSegment(Vector(a.x, a.y, 0.0f), Vector(b.x, b.y, 0.0f), Vector(p.x, p.y, 0.0f));
        best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    }
    return best;
}

TEST_P(DefaultLevelGhosts, TheDroneRidesItsRing)
{
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    server.LoadLevel();
    server.StartLevel();
    ASSERT_FALSE(server.GetGhosts().empty());
    Ghost& drone = *server.GetGhosts()[0];
    ASSERT_EQ(drone.GetKind(), Ghost::DRONE);
    const std::vector<Vector>& ring = server.GetLevelLand()->GetDronePaths()[0].myPoints;
    ASSERT_GT(ring.size(), 2u);
    std::set<int32_t> visited;
    float farthest = 0.0f;
    Run(server, [&] {
        visited.insert(drone.GetPathPoint());
        farthest = std::max(farthest, DistanceToRing(ring, drone.GetPosition()));
    });
    EXPECT_EQ(drone.GetPhase(), Ghost::ACTIVE);
    EXPECT_GT(visited.size(), 2u);
    EXPECT_LE(farthest, drone.GetRadius() + 20.0f);
    server.Teardown();
}

// The chasers, the ambusher and the charger end the 20 s nearer a player standing by a corner.
TEST_P(DefaultLevelGhosts, TheGhostGangClosesIn)
{
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    server.LoadLevel();
    server.StartLevel();
    LevelType::Set(LevelType::GHOST_GANG);
    server.CreateGhosts();
    ASSERT_EQ(server.GetGhosts().size(), 4u);
    server.CreatePlayer(0, 0, false);
    Gub& player = *server.GetPlayer(0);
    const Vector corner(150.0f, 150.0f, player.GetPosition().z);
    player.SetPosition(corner);
    player.GetBody().myPosition = corner;
    std::vector<float> before;
    for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts())
        before.push_back(std::hypot(ghost->GetPosition().x - corner.x, ghost->GetPosition().y - corner.y));
    Run(server, [] {});
    for (size_t i = 0; i < 3; ++i) {
        const Ghost& ghost = *server.GetGhosts()[i];
        EXPECT_EQ(ghost.GetPhase(), Ghost::ACTIVE) << ghost.GetKind();
        EXPECT_LT(std::hypot(ghost.GetPosition().x - corner.x, ghost.GetPosition().y - corner.y), before[i] * 0.5f)
            << ghost.GetKind();
    }
    server.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelGhosts, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
