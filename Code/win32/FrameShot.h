// The screenshots of a run: the display device's back buffer written as a PNG.
#pragma once
#include <string>

namespace Vandrel {
class IDevice;
}

// Reads the back buffer of the hardware or the software device (16 or 32 bits a pixel) and
// writes it to path as an RGB PNG; false when there is no buffer to read or the file cannot be
// written.
bool SaveFrameShot(Vandrel::IDevice& device, const std::string& path);
