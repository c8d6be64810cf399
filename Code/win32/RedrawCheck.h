// A check of software rendering's restores for whoever runs the program: each frame of a round
// compared with the same frame drawn in full.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The frame observer of such a run: in software rendering, after each presented frame of a
// round (states 1 to 16) once the background is captured, the frame is drawn again in full and
// the line "<frame> <state> <differing pixels>" goes to the file (made anew). The first frame
// that differs is also written beside it, as file + ".dirty.png" and file + ".full.png". Empty
// for an empty file name.
std::function<void(uint64_t frame)> MakeRedrawCheck(const std::string& file);
