// Between image pixel formats and the display's texture format codes: the code tables, fitting an
// image to the display's texture size, the repacking into the display's own layout and the
// hand-over of an image palette.
#pragma once
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

#include <cstdint>
#include <string>
#include <vector>

class ImageHandler;

namespace Vandrel {
class Display;
}

namespace Utility {

// The formats textures are converted to.
PixelFormat Argb8888();
PixelFormat Argb4444();

// The image format of a texture format code; false for the codes without one (the compressed ones).
bool PixelFormatForCode(int32_t code, PixelFormat& format);
// The texture format code of an image format; false (code PIXEL_OTHER) when there is none, as
// for red and blue swapped.
bool CodeForPixelFormat(const PixelFormat& format, int32_t& code);

// A display's maximum texture side as an image size limit: none for a side below 1.
uint32_t TextureLimit(int32_t side);

// True for 1, 2, 4, ... 8192.
bool IsTextureSide(uint32_t side);

// Converts image to format at width x height; throws "Unable to convert texture format." when the
// converter cannot. A palette does not survive a conversion to a direct format.
void ConvertImage(ImageHandler& handler, Image& image, const PixelFormat& format, uint32_t width, uint32_t height);
// Shrinks an image beyond the maximum size to it (each side that passes it), in format; one within
// the maximum is converted at its own size only when convertAnyway.
void FitImage(ImageHandler& handler, Image& image, const PixelFormat& format, uint32_t maxWidth, uint32_t maxHeight,
    bool convertAnyway);

// Fits image to the display's largest texture in A8R8G8B8, or in A4R4G4B4 when the display lacks
// A8R8G8B8 (converting it then whatever its size). Returns the code of that format.
int32_t FitToDisplay(Vandrel::Display& display, ImageHandler& handler, Image& image);

// Repacks 32-bit A8R8G8B8 pixels into the display's layout: in place for a 32-bit layout, into
// 16-bit pixels for a 16-bit one; other depths leave the image as it is.
void ConvertToDisplayLayout(const Vandrel::ChannelMasks& layout, Image& image);

// The image's palette as device entries: its red, green, blue, alpha bytes become alpha, red,
// green, blue. Empty for an image without a palette.
std::vector<Vandrel::ColourEntry> DevicePaletteOf(const Image& image);

// The description of image's pixels.
Vandrel::TextureDesc DescriptionOf(const Image& image, int32_t code, int32_t mipLevels);

} // namespace Utility
