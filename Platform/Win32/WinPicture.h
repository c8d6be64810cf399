// Pictures drawn straight into a window before any display device owns it: device-independent
// bitmaps loaded from files, and 32-bit pixels stretched over the client area.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Win32/WinWindow.h"

namespace Platform::Win32 {

// A loaded bitmap: 0xAARRGGBB pixels, top row first.
struct Bitmap {
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    std::vector<uint32_t> myPixels;
};
using HBITMAP = std::shared_ptr<const Bitmap>;

// The largest bitmap side LoadBitmapFile accepts.
constexpr int32_t MAX_BITMAP_SIDE = 8192;

// A .bmp file; null when it cannot be read, is no bitmap or a side exceeds MAX_BITMAP_SIDE.
HBITMAP LoadBitmapFile(const std::string& path);

// Stretches width x height pixels (rows pitch bytes apart) over the window's whole client area
// and shows them. False for a null window, an empty picture or when the window cannot draw.
bool StretchPixelsToClient(HWND window, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
// The same with a bitmap (StretchBlt with SRCCOPY from its whole size); false for null.
bool StretchBitmapToClient(HWND window, const HBITMAP& bitmap);
// Lets go of what drawing into the window took, so that a display device can take it over.
void EndWindowPictures(HWND window);

} // namespace Platform::Win32
