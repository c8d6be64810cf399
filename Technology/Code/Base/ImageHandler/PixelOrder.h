// Rearranging the bytes of 8-bit-channel pixels from one channel order to another.
#pragma once
#include "Technology/Code/Base/ImageHandler/Image.h"

// The format a reader hands back for pixels of 3 or 4 bytes with 8-bit channels, its order
// flags taken from load flags RED_LOW (and ALPHA_HIGH for 4 bytes): 4 bytes become A, B, G, R;
// A, R, G, B; B, G, R, A or R, G, B, A; 3 bytes B, G, R or R, G, B.
PixelFormat ReaderFormat(uint32_t bytesPerPixel, uint32_t loadFlags);

// The byte of each channel within a pixel of 8-bit channels, or ABSENT_CHANNEL.
constexpr int ABSENT_CHANNEL = -1;
struct ChannelPlaces {
    int myRed = ABSENT_CHANNEL;
    int myGreen = ABSENT_CHANNEL;
    int myBlue = ABSENT_CHANNEL;
    int myAlpha = ABSENT_CHANNEL;
};
ChannelPlaces PlacesOf(const PixelFormat& format);

// Moves each channel of every pixel from its place in the image's format to its place in the
// target, and gives the image the target format. Both formats have the same bytes per pixel
// and 8-bit channels; a target channel the image lacks is set to 255. Pixels before firstPixel
// keep their bytes (a reader passes over the zeros of rows its file never reached).
void RearrangePixels(Image& image, const PixelFormat& target, uint64_t firstPixel = 0);
