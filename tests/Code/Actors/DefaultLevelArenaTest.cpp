// Every default level made, loaded and started by a server-side arena of the game, with the
// installation's preferences: no error box, a drone on the level's ring and its star ghost, the
// fruit and the clock of a timed level.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Land.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Actors/DefaultLevelServer.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DefaultLevelArena = ActorsTests::DefaultLevelServer;

TEST_P(DefaultLevelArena, CreatesLoadsAndStartsWithoutAnErrorBox)
{
    const Support::BoxCapture boxes;
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    server.LoadLevel();
    server.StartLevel();
    for (const Support::Box& box : boxes.Boxes())
        ADD_FAILURE() << box.myCaption << ": " << box.myText;
    ASSERT_NE(server.GetLevelLand(), nullptr);
    EXPECT_EQ(server.GetLevelLand()->GetFolder(), "assets/Levels/" + myHost.myLevelPath);
    // One drone for the ring, then the star ghost.
    std::vector<int32_t> kinds;
    for (const std::unique_ptr<Ghost>& ghost : server.GetGhosts())
        kinds.push_back(ghost->GetKind());
    EXPECT_EQ(kinds, (std::vector<int32_t> { 0, *GetLevelKeys().WHICH_STAR_GHOST }));
    EXPECT_GT(*GetLevelKeys().WHICH_STAR_GHOST, 0);
    EXPECT_NE(server.GetFruit(), nullptr);
    if (LevelType::Get() == LevelType::TIMED) {
        EXPECT_FLOAT_EQ(server.GetTimeLeft(), 90.0f);
    }
    server.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelArena, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
