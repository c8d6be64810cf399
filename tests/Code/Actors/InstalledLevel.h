// A default level of the generated installation loaded into a land as the game loads it, with the
// installation's preferences, the level keys and the route graph.
#pragma once
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Land.h"
#include "Code/World/LevelLoadHost.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ActorsTests {

class InstalledLevelHost : public ILevelLoadHost {
public:
    std::string GetLevelPath() const override { return myPath; }
    void ApplyLaunchMark(char) override {}
    void LoadPelletLayouts(const std::string& folder) override { myLayoutFolder = folder; }
    void LoadLevelKeys(const std::string& folder, const LevelGoals& goals) override
    {
        LevelManager::LoadLevelKeys(folder, 1);
        const LevelKeys& keys = GetLevelKeys();
        DivideGoals(*keys.LEVEL_POINTS, *keys.LEVEL_NUMBER_OF_WAVES, *keys.LEVEL_TIME, goals.myDivisor);
    }
    bool WantsRouteGraph() const override { return true; }

    std::string myPath;
    std::string myLayoutFolder;
};

// The level of a display name of the level table, loaded in the current folder (the installation)
// as the first level of a game, its own keys deciding its type.
class InstalledLevel {
public:
    explicit InstalledLevel(const std::string& displayName)
    {
        myArena.myLand = &myLand;
        myArena.myServerSide = true;
        CommandLine::Set("");
        LevelType::Set(LevelType::NONE);
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        myHost.myPath = LevelTable::FindPath(displayName);
        myLand.LoadLevel(myHost);
    }

    WorldTests::FakeArena myArena;
    Land myLand { &myArena };
    InstalledLevelHost myHost;
};

// The test name of the level table's level at the parameter: its folder path with '_' for '/'.
inline std::string LevelTestName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = LevelTable::FindPath(LevelTable::GetLevelName(info.param));
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace ActorsTests
