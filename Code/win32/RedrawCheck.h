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

// The frame observer of a timing run: in software rendering, the play frames (state 10) go in
// blocks of BENCH_BLOCK_FRAMES, drawn with the rectangles and drawn in full in turns; after each
// block the line "<rects|full> <frames> <seconds>" goes to the file (made anew), the block's first
// frame left out, since it changes over. Empty for an empty file name.
constexpr uint64_t BENCH_BLOCK_FRAMES = 100;
std::function<void(uint64_t frame)> MakeRedrawBench(const std::string& file);
