// The set-up that a launch command line gives: the level from word 0, player counts from words 1
// and 2, the arrangement from word 3.
#pragma once
#include <cstdint>
#include <string>

struct LaunchCounts {
    int32_t myPlayers = 0;
    // Every player is human when word 2 is empty.
    int32_t myHumans = 0;
};

// Word 1 one digit, 1 to 4 players; word 2 empty, or one digit from 0 humans up to the players.
// False for anything else.
bool ReadLaunchCounts(LaunchCounts& counts);
// Word 3 empty, "local", "networked", "client" or "server", and no word after it.
bool LaunchArrangementIsKnown();
// Whether word 3 asks for a network node.
bool LaunchNeedsNode();
// Empty when the command line is no launch or a launch that can run; else the line to print.
// The level must lie under the levels folder and hold the files a level loads.
std::string CheckLaunchWords(bool nodesAvailable);
