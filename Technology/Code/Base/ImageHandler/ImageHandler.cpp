// The image handler: a reader by extension, the fit to a maximum size and Hermes conversions.
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Platform/Hermes/Hermes.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/ImageHandler/TGAFormat.h"
#include "Technology/Code/Base/ImageHandler/win32/JPGFormat.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Path.h"

#include <cctype>

namespace Hermes = Platform::Hermes;

namespace {

// Picks a reader by file extension, lets it decode the file and then shrinks the result through
// the Hermes converter. Readers are created on first use and kept in myFormats, and one converter
// serves every Convert call of a handler. PNG and TGA images are decoded at full size and reduced
// afterwards in Load, while the JPEG reader is given the scale and the limits and does its own
// reduction. Convert can also be called directly to change the pixel layout.
Hermes::Format HermesFormatOf(const PixelFormat& format)
{
    Hermes::Format result;
    result.myRedMask = format.GetRedMask();
    result.myGreenMask = format.GetGreenMask();
    result.myBlueMask = format.GetBlueMask();
    result.myAlphaMask = format.GetAlphaMask();
    // Counts the stored bytes, not the channel bits: 8-bit red, green and blue in 4-byte pixels
    // give 32.
    result.myBitsPerPixel = 8 * format.myBytesPerPixel;
    return result;
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // std::tolower is undefined for negative values, which a plain char above 127 can be,
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both strings must end together, otherwise "pn" or "pngx" would pass for "png".
    return i == a.size() && b[i] == '\0';
}

} // namespace

ImageHandler::ImageHandler(const ImageScale& scale, uint32_t maxWidth, uint32_t maxHeight)
    : myMaxWidth(maxWidth)
    , myMaxHeight(maxHeight)
{
    // Rounding again here keeps the factor a power of two even when the caller set the field by
    // hand: 3 becomes 4 and 0 becomes 1, so Load can divide by it.
    myScale.RoundUpPow2(scale.myFactor);
    if (!Hermes::Initialise())
        THROW_EXCEPTION("Could not initialise Hermes.");
    myConverter = Hermes::CreateConverter(0);
    if (myConverter == nullptr) {
        // A constructor that throws gets no destructor call, so the successful Initialise has to
        // be balanced here.
        Hermes::Shutdown();
        THROW_EXCEPTION("Could not initialise Hermes.");
    }
}

// The converter goes back while Hermes is still running; the shutdown comes last.
ImageHandler::~ImageHandler()
{
    Hermes::ReturnConverter(myConverter);
    Hermes::Shutdown();
}

// Built on the first call and kept until the program ends. If the constructor throws, the next
// call tries again.
ImageHandler& ImageHandler::Global()
{
    static ImageHandler handler(ImageScale().RoundUpPow2(1), NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    return handler;
}

// Compares the extension without its dot. Only the three listed spellings count, so "jpeg" ends as
// NO_FORMAT and FormatFor throws for it.
uint32_t ImageHandler::FormatNumberOf(const std::string& path)
{
    std::string extension;
    Os::GetExtension(path, extension);
    if (EqualsIgnoringCase(extension, "png"))
        return IImageFormat::PNG;
    if (EqualsIgnoringCase(extension, "tga"))
        return IImageFormat::TGA;
    if (EqualsIgnoringCase(extension, "jpg"))
        return IImageFormat::JPEG;
    return NO_FORMAT;
}

IImageFormat& ImageHandler::FormatFor(uint32_t number)
{
    // NO_FORMAT is 3, so it still indexes the four-element array; its slot stays empty and the
    // default case below throws each time.
    std::unique_ptr<IImageFormat>& format = myFormats[number];
    if (!format) {
        switch (number) {
        case IImageFormat::PNG:
            format = std::make_unique<PNGFormat>();
            break;
        case IImageFormat::TGA:
            format = std::make_unique<TGAFormat>();
            break;
        case IImageFormat::JPEG:
            format = std::make_unique<JPGFormat>();
            break;
        default:
            THROW_EXCEPTION("No suitable file format handler available.");
        }
    }
    return *format;
}

bool ImageHandler::Load(const std::string& path, std::unique_ptr<Image>& image, uint32_t loadFlags)
{
    const uint32_t number = FormatNumberOf(path);
    IImageFormat& format = FormatFor(number);
    // The cast holds because FormatFor puts nothing but a JPGFormat in the JPEG slot.
    if (number == IImageFormat::JPEG)
        return static_cast<JPGFormat&>(format).LoadScaled(image, path, loadFlags, myScale, myMaxWidth, myMaxHeight);

    format.Load(image, path, loadFlags);
    // Example: 4096 x 1024 with scale 2 and a maximum of 512 x 512 gives 2048 x 512 here, a fit of
    // 4, and 512 x 128 in the end.
    const uint32_t width = image->myWidth / myScale.myFactor;
    const uint32_t height = image->myHeight / myScale.myFactor;
    const uint32_t fit = FitFactor(width, height, myMaxWidth, myMaxHeight);
    // A total factor of 1 means no change of size, so the decoded pixels are kept without a pass
    // through the converter.
    if (uint64_t { fit } * myScale.myFactor == 1)
        return true;
    // The image is its own target, so only the size changes and the format stays.
    return Convert(*image, *image, static_cast<int32_t>(width / fit), static_cast<int32_t>(height / fit));
}

bool ImageHandler::Convert(Image& image, const Image& target, int32_t width, int32_t height)
{
    const uint32_t newWidth = width < 0 ? image.myWidth : static_cast<uint32_t>(width);
    const uint32_t newHeight = height < 0 ? image.myHeight : static_cast<uint32_t>(height);
    const PixelFormat format = target.myFormat;
    // The request sets the converter up for this pair of formats; the copy below relies on it and
    // must not run after a refusal.
    if (!Hermes::RequestConversion(*myConverter, HermesFormatOf(image.myFormat), HermesFormatOf(format)))
        return false;
    // The result is built in a buffer of its own and moved in only after the copy succeeds. That
    // is what keeps the image whole when false is returned.
    std::vector<uint8_t> pixels(size_t { newWidth } * newHeight * format.myBytesPerPixel);
    const size_t sourcePitch = image.GetPitch();
    const size_t destinationPitch = size_t { newWidth } * format.myBytesPerPixel;
    if (!Hermes::CopyStretched(*myConverter, image.myPixels.data(), 0, 0, static_cast<int32_t>(image.myWidth),
            static_cast<int32_t>(image.myHeight), static_cast<int32_t>(sourcePitch), pixels.data(), 0, 0, static_cast<int32_t>(newWidth),
            static_cast<int32_t>(newHeight), static_cast<int32_t>(destinationPitch)))
        return false;
    image.myPixels = std::move(pixels);
    image.myWidth = newWidth;
    image.myHeight = newHeight;
    image.myFormat = format;
    return true;
}
