// What loading a level asks of the game, its arena and the level keys, which all sit above the world.
#pragma once
#include <list>
#include <string>


// The level-key values the land's options give a level's goals.
struct LevelGoals {
    // Put in force for a Grab-a-Hat level, and the time limit for a Paint-a-Pellet level.
    int myHatPoints = 0;
    int myPelletTime = 0;
    // At least 1: the points, waves and time goals are divided by it.
    int myDivisor = 1;
};

class ILevelLoadHost {
public:
    // The level path the game has chosen; read when the program was started without a level word.
    virtual std::string GetLevelPath() const = 0;
    // The first character of the launch word: '*', '&', '^' and '%' choose a level type and the
    // game's fields that go with it; any other character changes nothing.
    virtual void ApplyLaunchMark(char mark) = 0;
    // The folder's pellet layouts, read under the level type in force before this level's keys.
    virtual void LoadPelletLayouts(const std::string& folder) = 0;
    // The defaults and the folder's own keys, a special level's type kept with its goal from
    // goals, the difficulty's time, then the goals divided (DivideGoals).
    virtual void LoadLevelKeys(const std::string& folder, const LevelGoals& goals) = 0;
    // The arena has a local player and this machine hosts: the land then builds its route graph.
    virtual bool WantsRouteGraph() const = 0;

protected:
    ~ILevelLoadHost() = default;
};

// "assets/Levels/" + the game's level path, or with launch arguments + the first launch word,
// whose mark (its first character) the host applies and which is dropped when it is neither a
// letter nor a digit.
std::string FindLevelFolder(ILevelLoadHost& host);
// The first launch word without its mark: the level path of a launch.
std::string LaunchLevelWord();
// "assets/Levels/" + LaunchLevelWord().
std::string LaunchLevelFolder();
// The names of the folder's ".visual" files, sorted; empty when it has none or cannot be listed.
std::list<std::string> ListLevelVisuals(const std::string& folder);
// points / d + d - 1 and the same for waves (whole numbers) and time.
void DivideGoals(int& points, int& waves, float& time, int divisor);
