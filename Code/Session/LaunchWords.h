// The set-up that a launch command line gives: player counts from words 1 and 2, the
// arrangement from word 3.
#pragma once
#include <cstdint>
#include <string>

struct LaunchCounts {
    int32_t myPlayers = 0;
    // -1 when word 2 is empty.
    int32_t myHumans = -1;
};

// Word 1's first character: 1 to 4 players; word 2 empty, or its first character 0 humans up
// to the players.
// False for anything else.
bool ReadLaunchCounts(LaunchCounts& counts);
// Whether word 3 asks for a network node.
bool LaunchNeedsNode();
// Empty when the command line is no launch or a launch that can run; else the line to print.
std::string CheckLaunchWords(bool nodesAvailable);
