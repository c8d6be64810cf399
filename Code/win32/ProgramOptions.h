// The options a run takes before the game's own command line: a frame count and a folder for
// the start-up screenshots. They are taken out of what the game keeps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ProgramOptions {
    // Frames to run before quitting; 0 runs until the player quits.
    uint64_t myFrames = 0;
    // Where welcome.png and frame1.png go; empty for none.
    std::string myScreenshotFolder;
    // The rest, joined with single blanks.
    std::string myCommandLine;
    // Empty when the options were good, else the line to print.
    std::string myError;
};

constexpr uint64_t MAX_FRAMES = 1000000000;
constexpr size_t MAX_SCREENSHOT_FOLDER = 4096;

// "--frames N" (N from 1 to MAX_FRAMES) and "--screenshot DIR" anywhere among the arguments.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);
