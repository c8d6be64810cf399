// The small records of the display device's own: how it is opened, its pixel formats and
// channel masks, the viewport, the gamma ramp and pixel rectangles.
#pragma once
#include <cstdint>

namespace Vandrel {

// The window a device draws in, as the window layer hands it out; opaque here.
using WindowHandle = void*;

// Device kinds the factory knows.
constexpr int32_t DEVICE_KIND_HARDWARE = 0;
constexpr int32_t DEVICE_KIND_SOFTWARE = 1;

// What Initialise and Enumerate are given.
struct DeviceSettings {
    int32_t myKind = DEVICE_KIND_HARDWARE; // read by the factory only
    uint8_t myReservedFlag = 1;            // not interpreted
    int32_t myReserved[4] = {};            // not interpreted
    bool myFullscreen = false;             // Enumerate callers pass false
};

// Texture formats, display-mode colour types and the display's colour format.
enum PixelFormatId : int32_t {
    PIXEL_A8R8G8B8 = 0,
    PIXEL_X8R8G8B8 = 1,
    PIXEL_R5G6B5 = 2,
    PIXEL_A1R5G5B5 = 3,
    PIXEL_X1R5G5B5 = 4,
    PIXEL_A4R4G4B4 = 5,
    PIXEL_X4R4G4B4 = 6,
    PIXEL_DXT1 = 7,
    PIXEL_DXT2 = 8,
    PIXEL_DXT3 = 9,
    PIXEL_DXT4 = 10,
    PIXEL_DXT5 = 11,
    PIXEL_P8 = 12,
    PIXEL_OTHER = 13, // a display format that is none of 0 to 6
};
constexpr int32_t TEXTURE_FORMAT_COUNT = 13;

// The bits and masks of a pixel format.
struct ChannelMasks {
    uint32_t myBitsPerPixel = 0;
    uint32_t myAlphaMask = 0;
    uint32_t myRedMask = 0;
    uint32_t myGreenMask = 0;
    uint32_t myBlueMask = 0;
    friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// The view rectangle as fractions of the back buffer, y upwards (top = 1 is the top edge),
// and the depth range.
struct ViewportRect {
    float myLeft = 0.0f;
    float myTop = 1.0f;
    float myRight = 1.0f;
    float myBottom = 0.0f;
    float myNearDepth = 0.0f;
    float myFarDepth = 1.0f;
};

// The viewport in pixels of the back buffer.
struct PixelViewport {
    int32_t myX = 0;
    int32_t myY = 0;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    float myNearDepth = 0.0f;
    float myFarDepth = 1.0f;
    friend bool operator==(const PixelViewport&, const PixelViewport&) = default;
};

// All red entries, then green, then blue.
struct GammaRamp {
    uint16_t myRed[256] = {};
    uint16_t myGreen[256] = {};
    uint16_t myBlue[256] = {};
};

// A rectangle of pixels or texels: left and top inside, right and bottom outside.
struct PixelRect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Debug drawing switches (GetRenderOption, SetRenderOption).
constexpr int32_t RENDER_OPTION_WIREFRAME = 0;
constexpr int32_t RENDER_OPTION_WIREFRAME_OVERLAY = 1;
constexpr int32_t RENDER_OPTION_UNTEXTURED = 2;
constexpr int32_t RENDER_OPTION_OVERDRAW = 7;

// Queue modes (SetQueueMode): 1 keeps submission order, any other value classifies.
constexpr int32_t QUEUE_MODE_CLASSIFY = 0;
constexpr int32_t QUEUE_MODE_IN_ORDER = 1;

// Clear mode (SetClearMode): 1 clears the back buffer at BeginFrame.
constexpr int32_t CLEAR_MODE_CLEAR = 1;

// Draw-object kinds (CreateDrawObject): any kind but 1 makes a mesh instance.
constexpr int32_t DRAW_OBJECT_MESH_INSTANCE = 0;
constexpr int32_t DRAW_OBJECT_SPRITE_SET = 1;

// Sprite flags.
constexpr int32_t SPRITE_MIRROR_LEFT_RIGHT = 1;
constexpr int32_t SPRITE_MIRROR_TOP_BOTTOM = 2;

} // namespace Vandrel
