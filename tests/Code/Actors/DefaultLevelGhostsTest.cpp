// The ghosts on the default levels with the installation's preferences: each drone rides its
// level's ring for 20 s, the ghost gang closes in on a player, and every level's ghosts are
// traced for 20 s on a picture from above.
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
#include "tests/Code/Actors/TopDownPicture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

constexpr float RATE = 20.0f;
constexpr int STEPS = 20 * static_cast<int>(RATE);

// The test's own folder, taken before the server's fixture moves into the installation.
struct OutputFolder {
    const std::filesystem::path myOutput = std::filesystem::current_path();
};

class DefaultLevelGhosts : public OutputFolder, public ActorsTests::DefaultLevelServer {
protected:
    DefaultLevelGhosts()
    {
        myRate = GetFrameRate();
        SetFrameRate(RATE);
    }
    ~DefaultLevelGhosts() override { SetFrameRate(myRate); }

    // The level made, loaded and started on a server side that draws nothing.
    static void Start(Arena& server)
    {
        server.SetVisualsEnabled(false);
        server.CreateLevel();
        server.LoadLevel();
        server.StartLevel();
    }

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
    Start(server);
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
    Start(server);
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

// Ghosts-<level>.png in LevelMaps/ of the test's folder: the level from above with the places of
// each of its ghosts over 20 s of play, a colour a ghost, brighter towards the end, while one
// player stands by a corner.
TEST_P(DefaultLevelGhosts, TracesOfTwentySeconds)
{
    Arena server(myHost);
    Start(server);
    ASSERT_FALSE(server.GetGhosts().empty());
    server.CreatePlayer(0, 0, false);
    Gub& player = *server.GetPlayer(0);
    const Vector corner(150.0f, 150.0f, server.GetLevelLand()->GroundHeight(Vector(150.0f, 150.0f, 999999.0f), 999999.0f));
    player.SetPosition(corner);
    player.GetBody().myPosition = corner;
    std::vector<std::vector<Vector>> traces(server.GetGhosts().size());
    Run(server, [&] {
        for (size_t i = 0; i < traces.size(); ++i)
            traces[i].push_back(server.GetGhosts()[i]->GetPosition());
    });
    ActorsTests::TopDownPicture picture;
    picture.DrawLand(*server.GetLevelLand());
    picture.DrawDronePaths(*server.GetLevelLand());
    picture.DrawSpot(corner, 5, 0xFF1E50FFu);
    const uint32_t colours[] = { 0xFFFF3C3Cu, 0xFF3CF0FFu, 0xFFFFF03Cu, 0xFFB45AFFu, 0xFFFF9628u, 0xFFFFFFFFu, 0xFFFF78C8u, 0xFF78FF78u };
    for (size_t i = 0; i < traces.size(); ++i) {
        const uint32_t colour = colours[i % std::size(colours)];
        const std::vector<Vector>& trace = traces[i];
        for (size_t k = 0; k < trace.size(); ++k) {
            // From half bright at the start to the full colour at the end.
            const float light = 0.5f + 0.5f * static_cast<float>(k) / static_cast<float>(trace.size());
            uint32_t shaded = 0xFF000000u;
            for (const int shift : { 0, 8, 16 })
                shaded |= static_cast<uint32_t>(static_cast<float>((colour >> shift) & 0xFF) * light) << shift;
            picture.DrawSpot(trace[k], 1, shaded);
        }
        picture.DrawSpot(trace.back(), 3, colour);
        // Inside the level box, grown by the ghost's radius, all the time.
        const Ghost& ghost = *server.GetGhosts()[i];
        for (const Vector& p : trace) {
            EXPECT_GE(p.x, LevelBounds.myMin.x - ghost.GetRadius()) << i;
            EXPECT_LE(p.x, LevelBounds.myMax.x + ghost.GetRadius()) << i;
            EXPECT_GE(p.y, LevelBounds.myMin.y - ghost.GetRadius()) << i;
            EXPECT_LE(p.y, LevelBounds.myMax.y + ghost.GetRadius()) << i;
        }
        EXPECT_EQ(ghost.GetPhase(), Ghost::ACTIVE) << i;
    }
    std::string name = myHost.myLevelPath;
    std::replace(name.begin(), name.end(), '/', '-');
    std::filesystem::create_directories(myOutput / "LevelMaps");
    const std::string path = (myOutput / "LevelMaps" / ("Ghosts-" + name + ".png")).string();
    picture.Save(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    server.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelGhosts, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
