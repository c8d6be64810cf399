// The screenshots of a run: the display device's back buffer written as a PNG.
#pragma once
#include <string>

struct Image;
namespace Vandrel {
class IDevice;
}

// The back buffer of either device as 8-bit RGB; false when there is no buffer to read.
bool ReadFrameShot(Vandrel::IDevice& device, Image& image);
// Writes the image as a PNG; false when the file cannot be written.
bool SaveImageShot(const Image& image, const std::string& path);

// Reads the back buffer of the hardware or the software device (16 or 32 bits a pixel) and
// writes it to path as an RGB PNG; false when there is no buffer to read or the file cannot be
// written.
bool SaveFrameShot(Vandrel::IDevice& device, const std::string& path);
