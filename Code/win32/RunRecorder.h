// What a run records of itself for whoever started it: the start-up screenshots, a line per
// game state and a screenshot one second into each state.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The frame observer of such a run. With a folder: welcome.png after the welcome image,
// frame1.png after the first frame and state<n>.png once state n has lasted a second. With a
// log file (made anew): "<frame time> <state>" each time a frame shows another state of the
// game than the frame before. Empty when there is nothing to record.
std::function<void(uint64_t frame)> MakeRunRecorder(const std::string& shotFolder, const std::string& stateLog);
