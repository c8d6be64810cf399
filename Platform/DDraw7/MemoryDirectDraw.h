// The real software graphics layer: a surface manager whose surfaces live in system memory,
// whose modes come from the video driver and whose screen is the window, presented through
// SDL; its rasteriser object draws with our own CPU rasteriser.
#pragma once
#include <vector>
#include "Platform/DDraw7/DDraw7.h"

namespace Platform::DDraw7 {

// A surface manager of the real layer; null when the video driver cannot start.
std::unique_ptr<IDirectDraw> MakeMemoryDirectDraw();

// The creator of the real layer, for SetCreator.
Creator SoftwareCreator();

// The window's pixels as last presented by the real layer (A8R8G8B8 words row by row); false
// when nothing was presented in it or the driver cannot read them back.
bool ReadPresentedPixels(WindowHandle window, std::vector<uint32_t>& out, int32_t& width, int32_t& height);

} // namespace Platform::DDraw7
