// Whole rounds of every level type on the installation's default levels: four computer players on
// the game's own session, launched as the program launches a level, the clock in fixed steps until
// the server side ends the round by the type's rule. Then places follow points, each player's
// points are what the server's own applied items gave it, totals carry the place bonus, both
// arenas agree, pellets eaten and left add up to those the waves put out, the client writes only a
// client's items, somebody takes a power-up, and one seed gives one message stream; two players
// on one flower, fruit or item in one tick take it once.
#include "tests/Code/Actors/WholeRound.h"

#include "Code/World/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace ActorsTests;

// A launch (the level folder with its type mark), the type it plays and how the game ranks it.
struct RoundCase {
    const char* myLaunch;
    int myType;
    RoundMode myMode;
};

// The first three levels of the swamp are won by pellet waves, points and the clock; the marks
// make the others.
const RoundCase ROUNDS[] = {
    { "SwampForest/Level1", LevelType::PELLET_WAVES, RoundMode::ADVENTURE },
    { "SwampForest/Level2", LevelType::POINTS_TOTAL, RoundMode::ADVENTURE },
    { "SwampForest/Level3", LevelType::TIMED, RoundMode::ADVENTURE },
    { "*Graveyard/Level4", LevelType::GHOST_GANG, RoundMode::HEAD_TO_HEAD },
    { "%ZanwicksLab/Level4", LevelType::WIZARD, RoundMode::STORY },
    { "^Castle/Level2", LevelType::GRAB_A_HAT, RoundMode::HEAD_TO_HEAD },
    { "&Mine/Level3", LevelType::PAINT_A_PELLET, RoundMode::HEAD_TO_HEAD },
};

// The adventure's place bonus by place 1 to 4, away from the last level.
constexpr int32_t PLACE_BONUS[] = { 5000, 2500, 0, -2500 };

class WholeRoundTest : public WholeRoundFixture, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(WholeRoundTest, EndsByItsRuleWithPointsPlacesAndPelletsThatAddUp)
{
    const RoundCase& c = GetParam();
    const RoundRun run = Play(c.myLaunch, c.myMode, SEED);
    ASSERT_EQ(run.myType, c.myType);
    const std::string picture = SaveRoundPicture(*run.myServer, c.myLaunch);
    EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
    ASSERT_TRUE(run.myEnded) << "still playing after " << LONGEST_ROUND << " s";
    Arena& server = *run.myServer;
    WatchedArena& client = *run.myClient;
    const LevelKeys& keys = GetLevelKeys();

    // The round's end by its type's rule.
    const Arena::SlotPoints points = server.RoundPoints();
    int32_t best = -1;
    for (const std::optional<int32_t>& p : points)
        best = std::max(best, p.value_or(-1));
    const int left = server.GetPills().CountRemaining();
    switch (c.myType) {
    case LevelType::TIMED:
    case LevelType::PAINT_A_PELLET:
        EXPECT_EQ(server.GetTimeLeft(), 0.0f);
        EXPECT_NEAR(run.myPlayed, *keys.LEVEL_TIME, 2.0 * STEP);
        break;
    case LevelType::POINTS_TOTAL:
    case LevelType::GRAB_A_HAT:
        EXPECT_GE(best, *keys.LEVEL_POINTS);
        break;
    case LevelType::PELLET_WAVES:
        EXPECT_LE(run.myWavesToGo, 0);
        EXPECT_EQ(left, 0);
        break;
    default:
        // Clear the maze: every pellet eaten, the time up or a life lost.
        EXPECT_TRUE(left == 0 || server.GetTimeLeft() == 0.0f || run.myLifeLost) << left << " pellets, " << server.GetTimeLeft() << " s";
        break;
    }
    EXPECT_TRUE(run.myStrayPoints.empty()) << "points changed under opcode " << int(run.myStrayPoints.front());
    EXPECT_TRUE(run.myClientPoints.empty()) << "a client's opcode " << int(run.myClientPoints.front()) << " moved points";
    // A client tells the server its inputs and requests, never what the server decides.
    ASSERT_FALSE(run.myClientOpcodes.empty());
    EXPECT_TRUE(IsClientToServerOpcode(run.myClientOpcodes.back()))
        << "opcode " << int(run.myClientOpcodes.back()) << " in the client's stream";
    // Fairies bring power-ups in every type but the ghost gang and Grab-a-Hat, on the wizard's
    // level once the maze is clear; whenever one came, a computer player went and took one.
    const bool fairyDue = c.myType != LevelType::GHOST_GANG && c.myType != LevelType::GRAB_A_HAT && c.myType != LevelType::WIZARD;
    if (fairyDue) {
        EXPECT_GT(run.myFairies, 0) << "no fairy came";
    }
    if (run.myFairies > 0) {
        EXPECT_GT(run.myPowerUpsTaken, 0) << "nobody took a power-up";
    }
    EXPECT_EQ(run.myWrongAwards, 0) << "awards that were not their count times the multiplier";
    EXPECT_GT(best, 0) << "nobody scored";

    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const Gub* onServer = server.GetPlayer(slot);
        const Gub* onClient = client.GetPlayer(slot);
        ASSERT_NE(onServer, nullptr);
        ASSERT_NE(onClient, nullptr);
        const int32_t mine = points[slot].value_or(0);
        // The points are the sum of what the applied items gave, through the items that give points.
        EXPECT_EQ(run.myLedger[slot], mine);
        // The client's points are what the server's last score item said; both arenas agree.
        const int32_t total = server.GetScorePanel(slot)->GetTotal();
        EXPECT_EQ(client.myScores[static_cast<size_t>(slot)].first, mine);
        EXPECT_EQ(client.RoundPoints()[slot], points[slot]);
        EXPECT_EQ(client.GetScorePanel(slot)->GetTotal(), server.GetScorePanel(slot)->GetTotal());
        EXPECT_EQ(onClient->myPlace, onServer->myPlace);
        EXPECT_EQ(onClient->myRoundEndWon, onServer->myRoundEndWon);
        EXPECT_EQ(onClient->GetPosition(), onServer->GetPosition());
        EXPECT_EQ(client.GetScorePanel(slot)->GetRoundsWon(), server.GetScorePanel(slot)->GetRoundsWon());
        if (c.myMode == RoundMode::STORY) {
            // The story ranks nobody: the player's round is won only when the maze is clear.
            EXPECT_EQ(total, mine);
            EXPECT_EQ(client.myScores[static_cast<size_t>(slot)].second, total);
            if (slot == 0 && onServer->myRoundEndWon != 0) {
                EXPECT_EQ(left, 0);
            }
            continue;
        }
        // One place more than the players with more points: ties share the better place.
        int32_t ahead = 0;
        for (const std::optional<int32_t>& other : points)
            ahead += other.value_or(0) > mine ? 1 : 0;
        EXPECT_EQ(onServer->myPlace, 1 + ahead);
        EXPECT_EQ(onServer->myRoundEndWon, onServer->myPlace == 1 ? 1 : 0);
        // The place bonus comes with the round's end, after the last score item.
        const int32_t bonus = c.myMode == RoundMode::ADVENTURE ? PLACE_BONUS[onServer->myPlace - 1] : 0;
        EXPECT_EQ(total, mine + bonus);
        EXPECT_EQ(client.myScores[static_cast<size_t>(slot)].second + bonus, total);
        EXPECT_EQ(server.GetScorePanel(slot)->GetRoundsWon(), c.myMode == RoundMode::HEAD_TO_HEAD && onServer->myPlace == 1 ? 1 : 0);
    }

    // Every pellet a wave put out was eaten (or painted) or is still there, on both arenas alike.
    EXPECT_EQ(client.GetPills().CountRemaining(), left);
    if (c.myType == LevelType::PAINT_A_PELLET) {
        EXPECT_EQ(left, run.myPelletsPutOut);
        EXPECT_GT(run.myPelletsTaken, 0) << "nobody painted";
    } else {
        EXPECT_EQ(run.myPelletsTaken + left, run.myPelletsPutOut);
    }
    if (!LevelType::HasPellets()) {
        EXPECT_EQ(run.myPelletsPutOut, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Installation, WholeRoundTest, ::testing::ValuesIn(ROUNDS),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return "Type" + std::to_string(info.param.myType); });

// Two players reach one flower, the fruit or a power-up in the same tick, from either side of it
// and clear of each other: both write the touch, and the object pays once.
TEST_F(WholeRoundFixture, TwoPlayersOnOneFlowerFruitOrItemInOneTickTakeItOnce)
{
    struct Case {
        const char* myWhat;
        const char* myLaunch;
        uint8_t myOpcode;
        // Where the object is, once it can be touched on the server.
        std::function<bool(Arena&, Vector&)> myFind;
    };
    const Case cases[] = {
        { "flower", "SwampForest/Level1", MSG_NEW_WAVE,
            [](Arena& server, Vector& at) {
                const FlowerManager* flowers = server.GetPills().GetFlowers();
                for (int w = 0; flowers != nullptr && w < server.GetPills().WaveCount(); ++w)
                    if (const Cage* flower = flowers->GetFlower(w); flower != nullptr && flower->IsShowAllowed() && flower->myShown) {
                        at = flower->GetPosition();
                        return true;
                    }
                return false;
            } },
        { "fruit", "SwampForest/Level3", MSG_FRUIT_EATEN,
            [](Arena& server, Vector& at) {
                const Fruit* fruit = server.GetFruit();
                if (fruit == nullptr || !fruit->IsShowAllowed())
                    return false;
                at = fruit->GetPosition();
                return true;
            } },
        { "power-up", "SwampForest/Level3", MSG_GOT_POWER_UP,
            [](Arena& server, Vector& at) {
                const PowerUp* item = server.GetPowerUps().FindShown();
                if (item == nullptr)
                    return false;
                at = item->GetPosition();
                return true;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myWhat);
        RoundRun run = Start(c.myLaunch, RoundMode::ADVENTURE, SEED);
        ASSERT_NE(run.myServer, nullptr);
        WatchedArena& server = *run.myServer;
        Vector at;
        while (Playing() && !c.myFind(server, at))
            Tick(run);
        ASSERT_TRUE(c.myFind(server, at)) << "never shown";
        // Each body a little over a radius from the object, at its height: within every pickup's
        // reach of it, and over two radii apart, so neither pushes the other away.
        const float apart = 1.04f * PhysicsSizes::BodyRadius();
        for (const int32_t slot : { 0, 1 }) {
            PhysicsBody& body = server.GetPlayer(slot)->GetBody();
            body.myPosition = at + Vector(slot == 0 ? -apart : apart, 0.0f, 0.0f);
            body.myVelocity = Vector::ZERO;
        }
        const int touches = server.myApplied[c.myOpcode];
        const int32_t waves = myGame->myWavesToGo;
        const size_t changes = server.myChanges.size();
        Tick(run);
        ASSERT_EQ(server.myApplied[c.myOpcode] - touches, 2) << "both players touch it";
        if (c.myOpcode == MSG_NEW_WAVE) {
            EXPECT_EQ(myGame->myWavesToGo, waves - 1);
        } else if (c.myOpcode == MSG_FRUIT_EATEN) {
            int paid = 0;
            for (size_t k = changes; k < server.myChanges.size(); ++k)
                paid += server.myChanges[k].myOpcode == MSG_FRUIT_EATEN ? 1 : 0;
            EXPECT_EQ(paid, 1);
        } else {
            int holders = 0;
            for (const int32_t slot : { 0, 1 })
                holders += server.GetPlayer(slot)->myPowerUp >= 0 ? 1 : 0;
            EXPECT_EQ(holders, 1);
            EXPECT_EQ(server.GetPowerUps().FindShown(), nullptr);
        }
        EndRound();
    }
}

// The same seed twice: the server's and the client's messages are the same bytes.
TEST_F(WholeRoundFixture, OneSeedGivesOneMessageStream)
{
    std::vector<uint8_t> streams[2][2];
    for (auto& stream : streams) {
        RoundRun run = Play("SwampForest/Level3", RoundMode::ADVENTURE, SEED);
        ASSERT_TRUE(run.myEnded);
        stream[0] = run.myServer->myStream;
        stream[1] = run.myClient->myStream;
        EndRound();
    }
    ASSERT_FALSE(streams[0][0].empty());
    EXPECT_TRUE(streams[0][0] == streams[1][0]) << "the server's messages differ";
    EXPECT_TRUE(streams[0][1] == streams[1][1]) << "the client's messages differ";
}

} // namespace
