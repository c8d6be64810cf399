// Computer players make headway on the default levels: four of them on the game's own session for
// a minute of game time, and at least three score or make the type's progress (hold the hat in
// Grab-a-Hat). In the suite: the castle's paint level and the graveyard's Grab-a-Hat, where they
// once sat still, and a level of each world and each type; outside it, every level in every type.
#include "tests/Code/Actors/WholeRound.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace ActorsTests;

constexpr double MINUTE = 60.0;
constexpr int WANTED = 3;

struct ScoreCase {
    std::string myLaunch;
};

void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.myLaunch; }

// What each slot made of the minute, or of the round if it ended sooner.
struct Headway {
    std::array<bool, Arena::PLAYER_SLOTS> myMoved {};
    double myPlayed = 0.0;
};

class ComputerPlayersScore : public WholeRoundFixture, public ::testing::WithParamInterface<ScoreCase> {
protected:
    Headway PlayAMinute(const std::string& launch)
    {
        const RoundMode mode = launch.front() == '%' ? RoundMode::STORY : RoundMode::HEAD_TO_HEAD;
        RoundRun run = Start(launch, mode, SEED);
        Headway headway;
        if (run.myServer == nullptr)
            return headway;
        const Arena& server = *run.myServer;
        while (Playing() && RoundClock() < MINUTE) {
            Tick(run);
            const int32_t holder = server.GetHatHolder();
            if (holder >= 0 && holder < Arena::PLAYER_SLOTS)
                headway.myMoved[static_cast<size_t>(holder)] = true;
        }
        const Arena::SlotPoints points = server.RoundPoints();
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
            if (points[slot].value_or(0) > 0)
                headway.myMoved[static_cast<size_t>(slot)] = true;
        headway.myPlayed = RoundClock();
        return headway;
    }

    void ExpectHeadway(const std::string& launch)
    {
        const Headway headway = PlayAMinute(launch);
        int moved = 0;
        std::string who;
        for (const bool m : headway.myMoved) {
            moved += m ? 1 : 0;
            who += m ? '+' : '-';
        }
        EXPECT_GE(moved, WANTED) << launch << ": players " << who << " after " << headway.myPlayed << " s";
    }
};

TEST_P(ComputerPlayersScore, AtLeastThreeOfFourScoreWithinAMinute) { ExpectHeadway(GetParam().myLaunch); }

// Every world once and every type once, the two levels where they sat still among them.
const ScoreCase SUITE_CASES[] = {
    { "&Castle/Level2" }, { "^Graveyard/Level1" }, { "SwampForest/Level1" }, { "Mine/Level2" }, { "*SnowyMountain/Level3" },
    { "%ZanwicksLab/Level4" },
};

std::string CaseName(const ::testing::TestParamInfo<ScoreCase>& info)
{
    std::string name;
    for (const char c : info.param.myLaunch) {
        switch (c) {
        case '*':
            name += "GhostGang_";
            break;
        case '%':
            name += "Wizard_";
            break;
        case '^':
            name += "Hat_";
            break;
        case '&':
            name += "Paint_";
            break;
        default:
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            break;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Suite, ComputerPlayersScore, ::testing::ValuesIn(SUITE_CASES), CaseName);

// The 24 levels of the table in their own type and in the four the marks make: run outside CI
// (see the README), for it plays two hours of game time.
std::vector<ScoreCase> EveryLevelAndType()
{
    static const char* const WORLDS[] = { "SwampForest", "Mine", "SnowyMountain", "Graveyard", "ZanwicksLab", "Castle" };
    std::vector<ScoreCase> cases;
    for (const char* world : WORLDS)
        for (int level = 1; level <= 4; ++level)
            for (const char* mark : { "", "*", "%", "^", "&" })
                cases.push_back({ std::string(mark) + world + "/Level" + std::to_string(level) });
    return cases;
}

class DISABLED_EveryLevel : public ComputerPlayersScore {};

TEST_P(DISABLED_EveryLevel, AtLeastThreeOfFourScoreWithinAMinute) { ExpectHeadway(GetParam().myLaunch); }

INSTANTIATE_TEST_SUITE_P(Table, DISABLED_EveryLevel, ::testing::ValuesIn(EveryLevelAndType()), CaseName);

} // namespace
