// A default level of the generated installation loaded into a land as the game loads it, with the
// installation's preferences, the level keys and the route graph.
#pragma once
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Land.h"
#include "Code/World/LevelLoadHost.h"
#include "Code/World/GameMaths.h"
#include "Technology/Code/Base/ImageHandler/BitmapSampler.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// The game points of the white pixels of the level's layout whose file name holds word, placed
// as the pellets are (no height).
inline std::vector<Vector> LayoutPoints(const Land& land, const std::string& word)
{
    std::string path;
    FindFileContaining(path, land.GetFolder(), word);
    EXPECT_FALSE(path.empty()) << word;
    const std::unique_ptr<BitmapSampler> image = path.empty() ? nullptr : LoadBitmapSampler(path);
    std::vector<Vector> points;
    if (!image)
        return points;
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    EXPECT_EQ(w, h) << word;
    EXPECT_EQ(image->myImage->myFormat.myBytesPerPixel, 3u) << word << ": a sampled colour is its first three bytes";
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (image->GetColour(x, y) == Vector(1.0f, 1.0f, 1.0f))
                points.push_back(LayoutToGame(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, w, h));
    return points;
}

// The test name of the level table's level at the parameter: its folder path with '_' for '/'.
inline std::string LevelTestName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = LevelTable::FindPath(LevelTable::GetLevelName(info.param));
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace ActorsTests
