// The world map's pictures: where its points lie, the tiles of its drawn background and the
// family's icons, and the styles that show them.
#pragma once
#include <string>
#include <vector>

namespace InstallGen {

// A point of the map in the UI's units about the screen's middle (y up), the label its page
// writes under it and the label's widget.
struct MapPoint {
    const char* myLabelName;
    const char* myLabel;
    int myX;
    int myY;
};

// The start, then the six worlds in the order the story reaches them.
inline constexpr MapPoint MAP_POINTS[] = { { "s_start", "Start", -280, -200 }, { "s_world1", "Forest", -241, -80 },
    { "s_world2", "Mine", 105, -118 }, { "s_world3", "Snow", -69, 28 }, { "s_world4", "Graveyard", 38, 82 },
    { "s_world5", "Lab", 272, 69 }, { "s_world6", "Castle", 98, 182 } };

// One piece of the background: its widget's and style's name, its middle in the UI's units and
// its size in pixels. The pieces cover the 640 x 480 screen.
struct MapTile {
    std::string myName;
    int myX;
    int myY;
    int myWidth;
    int myHeight;
};
std::vector<MapTile> MapTiles();

// The side of the family's icons, each a style of its own name.
inline constexpr int FAMILY_ICON_SIDE = 32;
inline constexpr const char* FAMILY_ICON = "familyIcon";
inline constexpr const char* FAMILY_WITH_BABY_ICON = "familyWithBabyIcon";

// Writes the map's pictures under the styles' folder; the styles that show them.
std::string WriteMapStyles(const std::string& root, const std::string& stylesFolder);

} // namespace InstallGen
