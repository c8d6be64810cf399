// Loading image files in a chosen pixel layout, shrunk to a maximum size, and converting images.
#pragma once
#include "Technology/Code/Base/ImageHandler/IImageFormat.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/ImageScale.h"

#include <array>
#include <memory>
#include <string>

namespace Platform::Hermes {
class Converter;
}

class ImageHandler {
public:
    // Images are divided by the scale, then shrunk by powers of two until they fit the
    // maximum size (NO_SIZE_LIMIT, or 0, for none). Throws "Could not initialise Hermes.".
    ImageHandler(const ImageScale& scale, uint32_t maxWidth, uint32_t maxHeight);
    ~ImageHandler();
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    // The process-wide handler: scale 1, no maximum size.
    static ImageHandler& Global();

    // Loads a .png, .tga or .jpg file (extension in any case) and hands the image to the
    // caller. Returns false when the shrinking conversion fails; the full-size image is then
    // already handed over. Throws "No suitable file format handler available." for other
    // extensions, and the readers' exceptions.
    bool Load(const std::string& path, std::unique_ptr<Image>& image, uint32_t loadFlags);
    // Converts the image's pixels to target's format at width × height (negative: the image's
    // own), stretching or shrinking; target may be the image. False, with the image unchanged,
    // when the converter cannot do it.
    bool Convert(Image& image, const Image& target, int32_t width, int32_t height);

private:
    static constexpr uint32_t NO_FORMAT = 3;

    static uint32_t FormatNumberOf(const std::string& path);
    IImageFormat& FormatFor(uint32_t number);

    std::array<std::unique_ptr<IImageFormat>, 4> myFormats;
    ImageScale myScale;
    uint32_t myMaxWidth = NO_SIZE_LIMIT;
    uint32_t myMaxHeight = NO_SIZE_LIMIT;
    Platform::Hermes::Converter* myConverter = nullptr;
};
