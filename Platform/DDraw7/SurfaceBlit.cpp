// Blits between memory surfaces.
#include "Platform/DDraw7/SurfaceBlit.h"
#include <vector>
#include "Platform/DDraw7/PixelLayout.h"
#include "Platform/Hermes/Hermes.h"

namespace Platform::DDraw7 {

namespace {

// Copies a rectangle of pixels onto another, scaling by picking one source pixel for each
// destination pixel. Between surfaces of one layout, BlitSameLayout first takes a snapshot when
// both share the same memory, then runs the CopyRows built for the pixel size, which applies the
// colour key and mirroring as it stores. Between different layouts, BlitConverting hands the whole
// stretch to a Hermes converter. CopyRows does no clipping, so both rectangles must already lie
// inside their surfaces.
int32_t Width(const Rect& rect) { return rect.myRight - rect.myLeft; }
int32_t Height(const Rect& rect) { return rect.myBottom - rect.myTop; }

// The source index of destination index i of count, over a source of size, reversed when mirrored.
int32_t SourceIndex(const int32_t i, const int32_t count, const int32_t size, const bool mirrored)
{
    // The product is taken in 64 bits so that it cannot overflow, and the division rounds down: 2
    // source pixels over 4 destination pixels give 0, 0, 1, 1. With i below count the result stays
    // below size.
    const int32_t index = static_cast<int32_t>(static_cast<int64_t>(i) * size / count);
    return mirrored ? size - 1 - index : index;
}

template <uint32_t BYTES>
void CopyRows(const BlitImage& source, uint8_t* const destination, const int32_t destinationPitch,
              const Rect& to, const BlitOptions& options)
{
    const int32_t width = Width(to);
    const int32_t height = Height(to);
    const int32_t sourceWidth = Width(source.myRect);
    const int32_t sourceHeight = Height(source.myRect);
    // The source columns are the same for every row, so their byte offsets are worked out once
    // instead of dividing for each pixel.
    std::vector<int32_t> columns(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x)
        columns[x] = (source.myRect.myLeft + SourceIndex(x, width, sourceWidth, options.myMirrorLeftRight)) * BYTES;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t sourceRow = source.myRect.myTop + SourceIndex(y, height, sourceHeight, options.myMirrorUpDown);
        const uint8_t* const from = source.myPixels + static_cast<ptrdiff_t>(sourceRow) * source.myPitch;
        uint8_t* const row = destination + static_cast<ptrdiff_t>(to.myTop + y) * destinationPitch +
                             static_cast<ptrdiff_t>(to.myLeft) * BYTES;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = LoadPixel(from + columns[x], BYTES);
            // The key is a range over the whole raw pixel value, both ends included; a match
            // leaves the destination pixel as it was.
            if (options.myKeyed && pixel >= options.myKey.myLow && pixel <= options.myKey.myHigh)
                continue;
            StorePixel(row + static_cast<ptrdiff_t>(x) * BYTES, BYTES, pixel);
        }
    }
}

} // namespace

void BlitSameLayout(const BlitImage& source, uint8_t* const destinationPixels, const int32_t destinationPitch,
                    const Rect& destinationRect, const uint32_t bytes, const BlitOptions& options)
{
    // A copy within one surface reads from a snapshot of the source rows.
    std::vector<uint8_t> snapshot;
    BlitImage from = source;
    if (source.myPixels == destinationPixels) {
        // Rows are packed without padding, so 10 pixels of 2 bytes make a snapshot pitch of 20.
        const size_t rowBytes = static_cast<size_t>(Width(source.myRect)) * bytes;
        snapshot.resize(rowBytes * Height(source.myRect));
        for (int32_t y = 0; y < Height(source.myRect); ++y)
            std::memcpy(snapshot.data() + y * rowBytes,
                        source.myPixels + static_cast<ptrdiff_t>(source.myRect.myTop + y) * source.myPitch +
                            static_cast<ptrdiff_t>(source.myRect.myLeft) * bytes,
                        rowBytes);
        // The snapshot holds just the rectangle, so its coordinates restart at 0, 0. It is
        // declared outside this block because the copy below still reads it.
        from = BlitImage{snapshot.data(), static_cast<int32_t>(rowBytes),
                         Rect{0, 0, Width(source.myRect), Height(source.myRect)}};
    }
    // The pixel size becomes a template constant, fixed while the loops run.
    switch (bytes) {
    case 1: CopyRows<1>(from, destinationPixels, destinationPitch, destinationRect, options); break;
    case 2: CopyRows<2>(from, destinationPixels, destinationPitch, destinationRect, options); break;
    case 3: CopyRows<3>(from, destinationPixels, destinationPitch, destinationRect, options); break;
    default: CopyRows<4>(from, destinationPixels, destinationPitch, destinationRect, options); break;
    }
}

bool BlitConverting(const BlitImage& source, const PixelFormat& sourceFormat, uint8_t* const destinationPixels,
                    const int32_t destinationPitch, const Rect& destinationRect, const PixelFormat& destinationFormat)
{
    const auto hermesFormat = [](const PixelFormat& format) {
        Hermes::Format out;
        out.myRedMask = format.myRedMask;
        out.myGreenMask = format.myGreenMask;
        out.myBlueMask = format.myBlueMask;
        out.myAlphaMask = (format.myFlags & PF_ALPHAPIXELS) ? format.myAlphaMask : 0;
        out.myBitsPerPixel = format.myBitCount;
        out.myIndexed = (format.myFlags & PF_PALETTEINDEXED8) != 0;
        return out;
    };
    if (!Hermes::Initialise())
        return false;
    Hermes::Converter* const converter = Hermes::CreateConverter(0);
    bool done = converter &&
                Hermes::RequestConversion(*converter, hermesFormat(sourceFormat), hermesFormat(destinationFormat));
    if (done)
        done = Hermes::CopyStretched(*converter, source.myPixels, source.myRect.myLeft, source.myRect.myTop,
                                     Width(source.myRect), Height(source.myRect), source.myPitch, destinationPixels,
                                     destinationRect.myLeft, destinationRect.myTop, Width(destinationRect),
                                     Height(destinationRect), destinationPitch);
    // Reached after a failed conversion too, so that each successful Initialise is paired with a
    // Shutdown.
    Hermes::ReturnConverter(converter);
    Hermes::Shutdown();
    return done;
}

} // namespace Platform::DDraw7
