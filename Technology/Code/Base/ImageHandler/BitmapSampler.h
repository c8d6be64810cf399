// A reader of pixel bytes and colours from a loaded image (the world's colour maps).
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/ImageHandler/Image.h"

#include <memory>
#include <string>

class BitmapSampler {
public:
    // Null until loaded.
    std::unique_ptr<Image> myImage;

    // 0 without an image.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // The byte of the channel at (x, y). Coordinates are clamped to the image; 0 without an
    // image or for a channel past the pixel's bytes.
    uint8_t GetByte(int32_t x, int32_t y, int32_t channel) const;
    // Bytes 2, 1 and 0 of the pixel at (x, y), each times 1/255, as x, y and z: red, green and
    // blue for the images that load flags 0 give. Coordinates are clamped; pixels of fewer than
    // three bytes give byte 0 thrice; without an image (0, 0, 0).
    Vector GetColour(int32_t x, int32_t y) const;

private:
    // The pixel's first byte at the clamped coordinates; null without pixels.
    const uint8_t* PixelAt(int32_t x, int32_t y) const;
};

// A sampler over the file loaded by the global image handler with load flags 0; the caller
// owns it. Throws the handler's exceptions.
std::unique_ptr<BitmapSampler> LoadBitmapSampler(const std::string& path);
