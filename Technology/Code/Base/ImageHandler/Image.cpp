// The allocation of image pixels, bounded against sizes that files claim.
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/Os/Exception.h"

// Refuses pixel buffers above the limit before memory is taken for them. The product is formed in
// 64 bits, where 65536 x 65536 does not wrap to 0 as it would in 32. Exactly 4096 x 4096 at 4
// bytes still passes.
void CheckPixelSize(const PixelFormat& format, uint32_t width, uint32_t height, const std::string& path)
{
    const uint64_t bytes = uint64_t { width } * height * format.myBytesPerPixel;
    if (format.myBytesPerPixel > 4 || bytes > Image::MAX_PIXEL_BYTES)
        THROW_EXCEPTION("%s: Image too large.", path.c_str());
}

void AllocatePixels(Image& image, const PixelFormat& format, uint32_t width, uint32_t height, const std::string& path)
{
    // Runs before the first assignment, so a refused size leaves the image as it was. The palette
    // is not touched either way.
    CheckPixelSize(format, width, height, path);
    const uint64_t bytes = uint64_t { width } * height * format.myBytesPerPixel;
    image.myFormat = format;
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.assign(static_cast<size_t>(bytes), 0);
}
