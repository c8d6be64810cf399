// Byte-order rearrangement of decoded pixels.
#include "Technology/Code/Base/ImageHandler/PixelOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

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
// The index of the constant 255 among a pixel's old bytes.
constexpr uint8_t OPAQUE = 4;

// Every whole pixel from begin on takes, for its byte i, its old byte source[i]. The pixel
// size is fixed per instance, so the byte loop unrolls: images are shuffled whole at load.
template <size_t BYTES>
void ShufflePixels(uint8_t* begin, uint8_t* end, const std::array<uint8_t, 4>& source)
{
    uint8_t old[OPAQUE + 1] = { 0, 0, 0, 0, 255 };
    for (uint8_t* pixel = begin; end - pixel >= static_cast<std::ptrdiff_t>(BYTES); pixel += BYTES) {
        std::memcpy(old, pixel, BYTES);
        for (size_t i = 0; i < BYTES; ++i)
            pixel[i] = old[source[i]];
    }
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
    // For each byte of a new pixel, the old byte it takes; OPAQUE stands for 255.
    std::array<uint8_t, 4> source = { 0, 1, 2, 3 };
    for (size_t channel = 0; channel < to.size(); ++channel) {
        if (to[channel] != ABSENT_CHANNEL)
            source[to[channel]] = from[channel] == ABSENT_CHANNEL ? OPAQUE : static_cast<uint8_t>(from[channel]);
    }
    uint8_t* const begin = image.myPixels.data() + std::min<uint64_t>(firstPixel * target.myBytesPerPixel, image.myPixels.size());
    uint8_t* const end = image.myPixels.data() + image.myPixels.size();
    switch (target.myBytesPerPixel) {
    case 1:
        return ShufflePixels<1>(begin, end, source);
    case 2:
        return ShufflePixels<2>(begin, end, source);
    case 3:
        return ShufflePixels<3>(begin, end, source);
    case 4:
        return ShufflePixels<4>(begin, end, source);
    default:
        return;
    }
}
