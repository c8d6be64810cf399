// The span and palette blitters.
#include "Technology/Code/DisplayDevices/Software/SpriteBlitters.h"
#include <cstddef>
#include <cstring>
#include "Technology/Code/DisplayDevices/Common/ColourRamp.h"

namespace Vandrel {

namespace {

// Steps through source pixels by sw / w per destination pixel in 32.32 fixed point. The step
// is rounded up, so that position k lands on floor(k sw / w) exactly for any w below 2^16.
class SourceWalk {
public:
    // The size must be above zero, as it divides; IsDrawable sees to that. Going from 3 to 9
    // pixels the exact step is a third: rounded up, three steps reach just past 1 and give index
    // 1, while rounded down they would stop just short and give 0.
    SourceWalk(const int32_t sourceSize, const int32_t size)
        : myStep(((static_cast<uint64_t>(sourceSize) << 32) + static_cast<uint64_t>(size) - 1) /
                 static_cast<uint64_t>(size)),
          myLast(sourceSize - 1)
    {
    }
    // The source index of destination position k.
    int32_t At(const int32_t k) const
    {
        // Widened to 64 bits before the product, as the step alone may need more than 32. The
        // clamp keeps larger sizes, where the rounding can add up to a whole pixel, inside the
        // source.
        const int32_t index = static_cast<int32_t>((static_cast<uint64_t>(k) * myStep) >> 32);
        return index < myLast ? index : myLast;
    }
    uint64_t Step() const { return myStep; }
    int32_t Last() const { return myLast; }

private:
    uint64_t myStep;
    int32_t myLast;
};

// The pitch is in bytes, so the offset is added before the cast to the pixel type. Row numbers are
// not checked.
template <class Pixel>
const Pixel* Row(const BlitRequest& request, const int32_t sourceRow)
{
    return reinterpret_cast<const Pixel*>(request.mySource + static_cast<ptrdiff_t>(sourceRow) * request.mySourcePitch);
}

template <class Pixel>
Pixel* DestinationRow(const BlitRequest& request, const int32_t row)
{
    return reinterpret_cast<Pixel*>(request.myDestination + static_cast<ptrdiff_t>(row) * request.myDestinationPitch);
}

// Mirroring counts from the bottom after scaling: in a source of 4 rows, index 0 becomes 3 and
// index 3 becomes 0.
int32_t SourceRow(const BlitRequest& request, const SourceWalk& rows, const int32_t row, const bool mirrored)
{
    const int32_t index = rows.At(row);
    return mirrored ? request.mySourceHeight - 1 - index : index;
}

// Equal sizes.
template <class Pixel, bool KEYED, bool MIRROR_X, bool MIRROR_Y>
void CopyEqual(const BlitRequest& request)
{
    for (int32_t y = 0; y < request.myHeight; ++y) {
        // The destination height can stand for the source height here because SpanBlit comes this
        // way only when the sizes are equal.
        const Pixel* const source = Row<Pixel>(request, MIRROR_Y ? request.myHeight - 1 - y : y);
        Pixel* const destination = DestinationRow<Pixel>(request, y);
        // A row without key or left-right mirroring is one block copy; top-bottom mirroring only
        // changes which row is read, so it keeps this fast path.
        if constexpr (!KEYED && !MIRROR_X) {
            std::memcpy(destination, source, static_cast<size_t>(request.myWidth) * sizeof(Pixel));
        } else {
            for (int32_t x = 0; x < request.myWidth; ++x) {
                const Pixel pixel = source[MIRROR_X ? request.myWidth - 1 - x : x];
                // The key is the pixel value 0, compared over the whole pixel; such pixels leave
                // the destination as it was.
                if (!KEYED || pixel != 0)
                    destination[x] = pixel;
            }
        }
    }
}

// Scaled sizes.
template <class Pixel, bool KEYED, bool MIRROR_X, bool MIRROR_Y>
void CopyScaled(const BlitRequest& request)
{
    const SourceWalk columns(request.mySourceWidth, request.myWidth);
    const SourceWalk rows(request.mySourceHeight, request.myHeight);
    const uint64_t step = columns.Step();
    const int32_t last = columns.Last();
    for (int32_t y = 0; y < request.myHeight; ++y) {
        const Pixel* const source = Row<Pixel>(request, SourceRow(request, rows, y, MIRROR_Y));
        Pixel* const destination = DestinationRow<Pixel>(request, y);
        // A running sum in place of a product per pixel; after x steps it equals x times the step,
        // so it gives the same index as SourceWalk::At. From 2 to 4 pixels the step is one half
        // and the columns read are 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored.
        uint64_t position = 0;
        for (int32_t x = 0; x < request.myWidth; ++x, position += step) {
            int32_t index = static_cast<int32_t>(position >> 32);
            index = index < last ? index : last;
            const Pixel pixel = source[MIRROR_X ? last - index : index];
            if (!KEYED || pixel != 0)
                destination[x] = pixel;
        }
    }
}

using Blitter = void (*)(const BlitRequest&);

// Bit 0 of the index is the left-right mirror and bit 1 the top-bottom one, so the order of both
// tables must match: entry 2 is mirrored top-bottom only. The flags become template arguments,
// which keeps their tests out of the pixel loops.
template <class Pixel, bool KEYED>
Blitter Choose(const bool scaled, const bool mirrorX, const bool mirrorY)
{
    static constexpr Blitter EQUAL[4] = {CopyEqual<Pixel, KEYED, false, false>, CopyEqual<Pixel, KEYED, true, false>,
                                         CopyEqual<Pixel, KEYED, false, true>, CopyEqual<Pixel, KEYED, true, true>};
    static constexpr Blitter SCALED[4] = {CopyScaled<Pixel, KEYED, false, false>,
                                          CopyScaled<Pixel, KEYED, true, false>,
                                          CopyScaled<Pixel, KEYED, false, true>, CopyScaled<Pixel, KEYED, true, true>};
    const int which = (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0);
    return scaled ? SCALED[which] : EQUAL[which];
}

// Both blitters depend on this: a zero size would divide by zero in SourceWalk, and a null pointer
// would be read or written.
bool IsDrawable(const BlitRequest& request)
{
    return request.myWidth > 0 && request.myHeight > 0 && request.mySourceWidth > 0 && request.mySourceHeight > 0 &&
           request.mySource && request.myDestination;
}

// Red and green move down to their position, are mixed and move back; blue, the lowest
// channel, is mixed in place.
template <class Pixel>
Pixel BlendOver(const uint32_t destination, const uint32_t colour, const uint32_t alpha, const ColourRamp& ramp)
{
    // The two weights add up to 255 and the shift divides by 256, so a mix cannot overflow its
    // channel: 31 over 31 gives 255 * 31 >> 8 = 30.
    const uint32_t inverse = 255 - alpha;
    const auto shifted = [&](const int channel) {
        const uint32_t mask = ramp.myMasks[channel];
        const int32_t position = ramp.myPositions[channel];
        // Moving the channel down first lets the shift by 8 drop the fraction; mixed in place,
        // those bits would fall into the channel below.
        return ((((destination & mask) >> position) * inverse + alpha * ((colour & mask) >> position)) >> 8) << position;
    };
    const uint32_t blueMask = ramp.myMasks[3];
    const uint32_t blue = ((destination & blueMask) * inverse + alpha * (colour & blueMask)) >> 8;
    // Only red, green and blue are put together, so bits outside their masks come out as 0.
    return static_cast<Pixel>(shifted(1) | shifted(2) | blue);
}

// The source is one byte per pixel, an index into the ramp, whatever the destination's pixel size.
// The scaling is the same as in CopyScaled.
template <class Pixel, bool KEYED>
void ThroughRamp(const BlitRequest& request, const ColourRamp& ramp)
{
    const SourceWalk columns(request.mySourceWidth, request.myWidth);
    const SourceWalk rows(request.mySourceHeight, request.myHeight);
    const uint64_t step = columns.Step();
    const int32_t last = columns.Last();
    for (int32_t y = 0; y < request.myHeight; ++y) {
        const uint8_t* const source = Row<uint8_t>(request, rows.At(y));
        Pixel* const destination = DestinationRow<Pixel>(request, y);
        uint64_t position = 0;
        for (int32_t x = 0; x < request.myWidth; ++x, position += step) {
            const int32_t at = static_cast<int32_t>(position >> 32);
            const uint8_t index = source[at < last ? at : last];
            // Here the key is the ramp's opacity for the index, not a pixel value: 0 skips the
            // pixel and anything else is mixed with what is already there. Unkeyed, the ramp's
            // pixel is stored without reading the destination.
            if constexpr (KEYED) {
                const uint8_t opacity = ramp.myOpacities[index];
                if (opacity != 0)
                    destination[x] = BlendOver<Pixel>(destination[x], ramp.myPixels[index], opacity, ramp);
            } else {
                destination[x] = static_cast<Pixel>(ramp.myPixels[index]);
            }
        }
    }
}

} // namespace

void SpanBlit(const BlitRequest& request)
{
    if (!IsDrawable(request))
        return;
    // A difference in either direction sends both through the scaled loop.
    const bool scaled = request.mySourceWidth != request.myWidth || request.mySourceHeight != request.myHeight;
    const bool x = request.myMirrorLeftRight;
    const bool y = request.myMirrorTopBottom;
    Blitter blitter = nullptr;
    if (request.myBytesPerPixel == 4)
        blitter = request.myKeyed ? Choose<uint32_t, true>(scaled, x, y) : Choose<uint32_t, false>(scaled, x, y);
    else if (request.myBytesPerPixel == 2)
        blitter = request.myKeyed ? Choose<uint16_t, true>(scaled, x, y) : Choose<uint16_t, false>(scaled, x, y);
    // Pixel sizes other than 2 and 4 bytes have no blitter, and nothing is drawn.
    if (blitter)
        blitter(request);
}

// The pixel size in the request is the destination's and picks the type written; as in SpanBlit,
// sizes other than 2 and 4 draw nothing. The ramp's pixels must already be packed for that format,
// since they are only narrowed to the type.
void PaletteBlit(const BlitRequest& request, const ColourRamp& ramp)
{
    if (!IsDrawable(request))
        return;
    if (request.myBytesPerPixel == 4)
        request.myKeyed ? ThroughRamp<uint32_t, true>(request, ramp) : ThroughRamp<uint32_t, false>(request, ramp);
    else if (request.myBytesPerPixel == 2)
        request.myKeyed ? ThroughRamp<uint16_t, true>(request, ramp) : ThroughRamp<uint16_t, false>(request, ramp);
}

} // namespace Vandrel
