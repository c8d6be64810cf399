// The options a run takes before the game's own command line: a frame count, a folder for the
// screenshots and a file for the log of the game's states. They are taken out of what the game
// keeps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ProgramOptions {
    // Frames to run before quitting; 0 runs until the player quits.
    uint64_t myFrames = 0;
    // Where welcome.png, frame1.png and a state<n>.png one second into each state go; empty
    // for none.
    std::string myScreenshotFolder;
    // The file that gets a line per state the game enters; empty for none.
    std::string myStateLog;
    // The file a launched game writes its players' results into; empty for none.
    std::string myResultFile;
    // False with "--no-intro", and for the unattended runs: with a frame count, screenshots,
    // a state log or a result file.
    bool myPlayIntro = true;
    // Software rendering: the file that gets a line per round frame compared with the frame
    // drawn in full; empty for none.
    std::string myRedrawCheck;
    // Software rendering: the file that gets the play frames' times with the rectangles and
    // drawn in full, in turns; empty for none.
    std::string myRedrawBench;
    // The rest, joined with single blanks.
    std::string myCommandLine;
    // Empty when the options were good, else the line to print.
    std::string myError;
};

constexpr uint64_t MAX_FRAMES = 1000000000;
constexpr size_t MAX_SCREENSHOT_FOLDER = 4096;
constexpr size_t MAX_STATE_LOG_PATH = 4096;
constexpr size_t MAX_RESULT_PATH = 4096;

// "--frames N" (N from 1 to MAX_FRAMES), "--screenshot DIR", "--state-log FILE", "--result FILE",
// "--redraw-check FILE" and "--redraw-bench FILE" anywhere among the arguments, and "--no-intro".
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);
