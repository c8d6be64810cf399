// Byte-order rearrangement of decoded pixels.
#include "Technology/Code/Base/ImageHandler/PixelOrder.h"

#include <array>
#include <bit>

namespace {
int PlaceOf(uint32_t mask)
{
    return mask == 0 ? ABSENT_CHANNEL : std::countr_zero(mask) / 8;
}

// Red, green, blue and alpha, by index.
std::array<int, 4> PlaceList(const PixelFormat& format)
{
    const ChannelPlaces places = PlacesOf(format);
    return { places.myRed, places.myGreen, places.myBlue, places.myAlpha };
}
} // namespace

ChannelPlaces PlacesOf(const PixelFormat& format)
{
    ChannelPlaces places;
    places.myRed = PlaceOf(format.GetRedMask());
    places.myGreen = PlaceOf(format.GetGreenMask());
    places.myBlue = PlaceOf(format.GetBlueMask());
    places.myAlpha = PlaceOf(format.GetAlphaMask());
    return places;
}

PixelFormat ReaderFormat(uint32_t bytesPerPixel, uint32_t loadFlags)
{
    if (bytesPerPixel == 4)
        return MakePixelFormat(4, loadFlags & (LoadFlags::RED_LOW | LoadFlags::ALPHA_HIGH), 8, 8, 8, 8);
    return MakePixelFormat(3, loadFlags & LoadFlags::RED_LOW, 8, 8, 8, 0);
}

void RearrangePixels(Image& image, const PixelFormat& target, uint64_t firstPixel)
{
    const std::array<int, 4> from = PlaceList(image.myFormat);
    const std::array<int, 4> to = PlaceList(target);
    image.myFormat = target;
    if (from == to)
        return;
    const size_t bytes = target.myBytesPerPixel;
    uint8_t old[4] = {};
    for (size_t at = static_cast<size_t>(firstPixel) * bytes; at + bytes <= image.myPixels.size(); at += bytes) {
        uint8_t* const pixel = image.myPixels.data() + at;
        for (size_t i = 0; i < bytes; ++i)
            old[i] = pixel[i];
        for (size_t channel = 0; channel < to.size(); ++channel) {
            if (to[channel] != ABSENT_CHANNEL)
                pixel[to[channel]] = from[channel] == ABSENT_CHANNEL ? 255 : old[from[channel]];
        }
    }
}
