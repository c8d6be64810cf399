// JPEG decoding from memory at full, half, quarter or eighth size.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Jpeg {

// What a read does.
enum class ReadMode : uint32_t {
    PARAMETERS = 1, // the JPEG's width and height only
    WHOLE = 3,
    HALF = 15,
    QUARTER = 17,
    EIGHTH = 19,
};

// The output's channels, by the bytes of each pixel in memory.
enum class ColourMode : uint32_t {
    RGB = 1, // 3 channels, bytes blue, green, red (Windows' order for RGB)
    BGR = 2, // 3 channels, bytes red, green, blue
    RGBA = 5, // 4 channels, bytes red, green, blue, alpha (always 255)
};

class Context;

// A decode's properties: the caller fills the input, then the output before an image read.
struct Properties {
    Properties();
    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // The whole JPEG file; the caller keeps it alive until Free.
    const uint8_t* myInput = nullptr;
    uint32_t myInputSize = 0;

    // The output: height rows of width × channels bytes, each followed by padding bytes.
    uint8_t* myOutput = nullptr;
    uint32_t myOutputWidth = 0;
    uint32_t myOutputHeight = 0;
    uint32_t myOutputPadding = 0;
    uint32_t myChannels = 3;
    ColourMode myColourMode = ColourMode::RGB;

    // Set by the read of the parameters.
    uint32_t myJpegWidth = 0;
    uint32_t myJpegHeight = 0;

    // The decoder's last complaint, for diagnosis.
    std::string myError;

    std::unique_ptr<Context> myContext;
};

// Prepares the decoder for the input. False, with myError set, when it cannot start (no input).
bool Initialise(Properties& properties);
// PARAMETERS reads the header, and fails when no coded data follows it (nothing to decode,
// whatever size the frame claims). The image modes decode into the output, whose width and height
// must be those of OutputSize for the mode and whose channel count must suit the colour mode.
// False, with myError set, on a mismatched output (which may be put right and read again), on
// an error in the data (after which every read fails), and on any read after an image read.
bool Read(Properties& properties, ReadMode mode);
// The size an image read with the mode writes: each side of the JPEG divided by the mode's
// factor and rounded up, as the decoder scales. False before the parameters are read.
bool OutputSize(const Properties& properties, ReadMode mode, uint32_t& width, uint32_t& height);
// Releases the decoder; the properties may be initialised again.
void Free(Properties& properties);

} // namespace Platform::Jpeg
