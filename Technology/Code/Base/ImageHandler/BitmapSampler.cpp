// Pixel bytes and colours from a loaded image.
#include "Technology/Code/Base/ImageHandler/BitmapSampler.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"

#include <algorithm>

namespace {
// Turns pixel coordinates into a pointer or a colour, with out-of-range coordinates pulled to the
// nearest edge: at width 256, x = 300 reads column 255. GetByte and GetColour both go through
// PixelAt, which checks the image once for them and answers null when there is nothing to read.
// Clamp itself needs a size above 0, since its bounds would otherwise cross, and PixelAt makes
// sure of that first.
int64_t Clamp(int32_t value, uint32_t size)
{
    return std::clamp<int64_t>(value, 0, int64_t { size } - 1);
}
} // namespace

uint32_t BitmapSampler::GetWidth() const
{
    return myImage ? myImage->myWidth : 0;
}

uint32_t BitmapSampler::GetHeight() const
{
    return myImage ? myImage->myHeight : 0;
}

const uint8_t* BitmapSampler::PixelAt(int32_t x, int32_t y) const
{
    // The buffer size is tested too, so a header that promises more pixels than are stored gives
    // null instead of a read past the end.
    if (!myImage || myImage->myWidth == 0 || myImage->myHeight == 0 || myImage->myFormat.myBytesPerPixel == 0
        || myImage->myPixels.size() < myImage->GetPitch() * myImage->myHeight)
        return nullptr;
    // Counted in pixels, not bytes: at width 4, (1, 2) is 1 + 2 * 4 = 9, which is byte 27 at 3
    // bytes per pixel.
    const size_t at = static_cast<size_t>(Clamp(x, myImage->myWidth) + Clamp(y, myImage->myHeight) * myImage->myWidth);
    return myImage->myPixels.data() + at * myImage->myFormat.myBytesPerPixel;
}

uint8_t BitmapSampler::GetByte(int32_t x, int32_t y, int32_t channel) const
{
    const uint8_t* const pixel = PixelAt(x, y);
    // The sign is tested before the cast, which would turn -1 into a huge channel number.
    if (pixel == nullptr || channel < 0 || static_cast<uint32_t>(channel) >= myImage->myFormat.myBytesPerPixel)
        return 0;
    return pixel[channel];
}

Vector BitmapSampler::GetColour(int32_t x, int32_t y) const
{
    Vector colour;
    colour.Clear();
    const uint8_t* const pixel = PixelAt(x, y);
    if (pixel == nullptr)
        return colour;
    const float scale = 1.0f / 255.0f;
    const bool colourPixel = myImage->myFormat.myBytesPerPixel >= 3;
    colour.x = pixel[colourPixel ? 2 : 0] * scale;
    colour.y = pixel[colourPixel ? 1 : 0] * scale;
    colour.z = pixel[0] * scale;
    return colour;
}

std::unique_ptr<BitmapSampler> LoadBitmapSampler(const std::string& path)
{
    auto sampler = std::make_unique<BitmapSampler>();
    ImageHandler::Global().Load(path, sampler->myImage, 0);
    return sampler;
}
