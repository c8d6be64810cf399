// Whole rounds of every level type on the installation's default levels: four computer players on
// the game's own session, launched as the program launches a level, the clock in fixed steps until
// the server side ends the round by the type's rule. Then places follow points, each player's
// points are what the applied items gave it, totals carry the place bonus, both arenas agree,
// pellets eaten and left add up to those the waves put out, and one seed gives one message stream.
#include "tests/Code/Actors/WholeRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
