// The JPEG reader over our JPEG decoding layer.
#include "Technology/Code/Base/ImageHandler/win32/JPGFormat.h"
#include "Platform/Jpeg/JpegDecoder.h"
#include "Technology/Code/Base/ImageHandler/PixelOrder.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"

namespace Jpeg = Platform::Jpeg;

namespace {

// Loads a JPEG file into an Image. LoadScaled reads the whole file into memory and hands it to
// Decode, which reads the picture's parameters first, turns the scale and the maximum size into
// one reduction, and only then allocates the image and lets the decoder write straight into its
// pixels. The load flags pick the decoder's colour mode, and four-channel results get their final
// byte order at the end.
struct OutputSetup {
    uint32_t myChannels = 3;
    Jpeg::ColourMode myColourMode = Jpeg::ColourMode::RGB;
    PixelFormat myFormat; // the bytes as the decoder writes them
};

// ADD_ALPHA is tested first, so it wins when RED_LOW is set too: Decode rearranges four-channel
// pixels afterwards, whereas three-channel ones stay as the decoder wrote them.
OutputSetup SetupFor(uint32_t loadFlags)
{
    OutputSetup setup;
    if (loadFlags & LoadFlags::ADD_ALPHA) {
        setup.myChannels = 4;
        setup.myColourMode = Jpeg::ColourMode::RGBA;
        setup.myFormat = MakePixelFormat(4, PixelFormat::RED_LOW | PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    } else if (loadFlags & LoadFlags::RED_LOW) {
        setup.myColourMode = Jpeg::ColourMode::BGR;
        setup.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    } else {
        setup.myColourMode = Jpeg::ColourMode::RGB;
        setup.myFormat = MakePixelFormat(3, 0, 8, 8, 8, 0);
    }
    return setup;
}

// False for reductions the decoder cannot make.
bool ReadModeFor(uint64_t reduction, Jpeg::ReadMode& mode)
{
    // Any other value, such as 3 or 16, leaves mode untouched.
    switch (reduction) {
    case 1:
        mode = Jpeg::ReadMode::WHOLE;
        return true;
    case 2:
        mode = Jpeg::ReadMode::HALF;
        return true;
    case 4:
        mode = Jpeg::ReadMode::QUARTER;
        return true;
    case 8:
        mode = Jpeg::ReadMode::EIGHTH;
        return true;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<Image> JPGFormat::Decode(const std::vector<uint8_t>& bytes, const std::string& path, uint32_t loadFlags,
    const ImageScale& scale, uint32_t maxWidth, uint32_t maxHeight)
{
    Jpeg::Properties properties;
    properties.myInput = bytes.data();
    properties.myInputSize = static_cast<uint32_t>(bytes.size());
    // Reading the parameters alone gives the width and height that the choice of reduction needs.
    if (!Jpeg::Initialise(properties) || !Jpeg::Read(properties, Jpeg::ReadMode::PARAMETERS))
        THROW_EXCEPTION("%s: JPEG decode error.", path.c_str());

    const OutputSetup setup = SetupFor(loadFlags);
    // These sides only serve to choose the reduction, and the division drops the remainder: 1001
    // at factor 2 counts as 500 here, while the decoder makes 501 at half size.
    const uint32_t width = properties.myJpegWidth / scale.myFactor;
    const uint32_t height = properties.myJpegHeight / scale.myFactor;
    // A scale of 2 with a fit factor of 4 gives 8, an eighth; with a fit factor of 8 it gives 16
    // and throws. The 64-bit product keeps large factors from wrapping round to an accepted value.
    const uint64_t reduction = uint64_t { FitFactor(width, height, maxWidth, maxHeight) } * scale.myFactor;
    Jpeg::ReadMode mode = Jpeg::ReadMode::WHOLE;
    if (!ReadModeFor(reduction, mode))
        THROW_EXCEPTION("Cannot scale image %s sufficiently.\n", path.c_str());

    // The decoder rounds each reduced side up: the image takes the size it writes.
    uint32_t outputWidth = 0;
    uint32_t outputHeight = 0;
    if (!Jpeg::OutputSize(properties, mode, outputWidth, outputHeight))
        THROW_EXCEPTION("%s: JPEG decode error.", path.c_str());
    auto image = std::make_unique<Image>();
    AllocatePixels(*image, setup.myFormat, outputWidth, outputHeight, path);
    properties.myOutput = image->myPixels.data();
    properties.myOutputWidth = outputWidth;
    properties.myOutputHeight = outputHeight;
    properties.myOutputPadding = 0;
    properties.myChannels = setup.myChannels;
    properties.myColourMode = setup.myColourMode;
    if (!Jpeg::Read(properties, mode))
        THROW_EXCEPTION("%s: JPEG decode error.", path.c_str());

    // With neither order flag the decoder's R, G, B, A becomes A, B, G, R; with both, the bytes
    // already fit and stay.
    if (setup.myChannels == 4)
        RearrangePixels(*image, ReaderFormat(4, loadFlags));
    return image;
}

bool JPGFormat::LoadScaled(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags, const ImageScale& scale,
    uint32_t maxWidth, uint32_t maxHeight)
{
    const std::unique_ptr<Os::StdioFile> stream = FileServices::Instance().OpenFile(path);
    try {
        FileSystem::FileInfo info;
        FileServices::Instance().GetFileInfo(path, info);
        // Checked before the buffer is allocated, so an oversized file throws instead of claiming
        // its memory.
        if (info.mySize > Image::MAX_PIXEL_BYTES)
            THROW_EXCEPTION("%s: Image too large.", path.c_str());
        std::vector<uint8_t> bytes(info.mySize);
        stream->Read(bytes.data(), info.mySize, true);
        // The caller's image is replaced only once Decode has returned, so a failed decode leaves
        // the old one in place.
        image = Decode(bytes, path, loadFlags, scale, maxWidth, maxHeight);
    } catch (const Exception& error) {
        throw Exception(error);
    }
    return true;
}

bool JPGFormat::Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags)
{
    return LoadScaled(image, path, loadFlags, ImageScale(), NO_SIZE_LIMIT, NO_SIZE_LIMIT);
}

void JPGFormat::Save(const Image&, const std::string&)
{
    THROW_EXCEPTION("JPGFormat::Save() not implemented");
}
