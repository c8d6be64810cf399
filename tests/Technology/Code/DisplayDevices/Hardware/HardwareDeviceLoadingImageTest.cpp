// The hardware device's loading image on the OpenGL layer in each kind of mode the layers
// offer: full screen in both depths, an alpha back buffer on a display without alpha, and
// windows of odd sizes; images smaller and larger than the back buffer. Every pixel is checked.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace HwFrames;

// A pixel of the image that names its place and is never the black of the clear.
uint32_t ImagePixel(const uint32_t x, const uint32_t y, const uint32_t bytesPerPixel)
{
    // The top bit is always set, so no pixel comes out as 0. The column goes into the six green
    // bits and the row into the five blue ones: (3, 2) gives 0x8000 | 0x60 | 2 = 0x8062. The
    // pattern repeats every 64 columns and 32 rows.
    if (bytesPerPixel == 2)
        return 0x8000u | ((x & 0x3Fu) << 5) | (y & 0x1Fu);
    // The top byte stays 0 because ColourBits masks that byte off what it reads back. With eight
    // bits each, column and row repeat only every 256 pixels.
    return 0x00800000u | ((x & 0xFFu) << 8) | (y & 0xFFu);
}

Image MakeImage(const uint32_t width, const uint32_t height, const uint32_t bytesPerPixel)
{
    Image image;
    // The channel widths must match the bit layout of ImagePixel for the same pixel size.
    image.myFormat = bytesPerPixel == 2 ? MakePixelFormat(2, 0, 5, 6, 5, 0) : MakePixelFormat(4, 0, 8, 8, 8, 0);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(image.GetPitch() * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t pixel = ImagePixel(x, y, bytesPerPixel);
            // Copies only the low bytesPerPixel bytes of the value, which relies on a
            // little-endian machine for the 16-bit case.
            std::memcpy(image.myPixels.data() + y * image.GetPitch() + size_t{x} * bytesPerPixel, &pixel,
                        bytesPerPixel);
        }
    return image;
}

// The back buffer's colour bits, row after row, whatever its depth.
std::vector<uint32_t> ColourBits(HwDevice& device, uint32_t& width, uint32_t& height, uint32_t& bytesPerPixel)
{
    std::vector<uint32_t> pixels;
    std::shared_ptr<D3D8::ISurface> back;
    D3D8::SurfaceDesc desc;
    D3D8::LockedRect locked;
    // On any failure the result is empty and the three outputs keep the caller's values. The test
    // starts them at 0, so its size check stops it before it indexes the empty vector.
    if (D3D8::Failed(device.GetPlatformDevice()->GetBackBuffer(0, 0, back)) || D3D8::Failed(back->GetDesc(desc)) ||
        D3D8::Failed(back->LockRect(locked, nullptr, 0)))
        return pixels;
    width = desc.myWidth;
    height = desc.myHeight;
    // Any format other than the two 32-bit ones is read as two bytes per pixel.
    bytesPerPixel = desc.myFormat == D3D8::FMT_A8R8G8B8 || desc.myFormat == D3D8::FMT_X8R8G8B8 ? 4 : 2;
    // The top byte of a 32-bit pixel is dropped, so back buffers with and without alpha compare
    // against the same expected values.
    const uint32_t mask = bytesPerPixel == 4 ? 0x00FFFFFFu : 0xFFFFu;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Starts at 0 because a 16-bit pixel fills only two of the four bytes.
            uint32_t pixel = 0;
            // Rows are stepped by the locked pitch, which may be larger than the width times the
            // pixel size.
            std::memcpy(&pixel, static_cast<const uint8_t*>(locked.myBits) + size_t{y} * locked.myPitch +
                                    size_t{x} * bytesPerPixel,
                        bytesPerPixel);
            pixels.push_back(pixel & mask);
        }
    back->UnlockRect();
    return pixels;
}

struct Case {
    const char* name;
    bool fullscreen;
    int32_t width, height; // the mode, or the window's client area
    int32_t colourType;
    uint32_t imageWidth, imageHeight;
};

TEST(HwDeviceLoadingImage, ShowsCentredAndClippedInEveryModeTheLayersOffer)
{
    GlLayers layers;
    const Case cases[] = {
        {"full screen, 32 bits", true, 640, 480, PIXEL_X8R8G8B8, 100, 50},
        {"full screen, alpha back buffer", true, 640, 480, PIXEL_A8R8G8B8, 101, 51},
        {"full screen, 16 bits", true, 800, 600, PIXEL_R5G6B5, 100, 50},
        {"full screen, larger image", true, 640, 480, PIXEL_X8R8G8B8, 800, 600},
        {"full screen, 16 bits, larger image", true, 640, 480, PIXEL_R5G6B5, 701, 501},
        {"odd window, wider image", false, 641, 480, PIXEL_X8R8G8B8, 700, 100},
        {"odd window, alpha, larger image", false, 641, 481, PIXEL_A8R8G8B8, 701, 502},
        {"odd window, smaller image", false, 643, 479, PIXEL_X8R8G8B8, 64, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is added to the outer size so that the client area is exactly the size of the
        // case.
        const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0,
                                                       c.width + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
                                                       c.height + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        ASSERT_NE(window, nullptr);
        {
            // The inner block ends the device's life before its window is destroyed.
            HwDevice device;
            DeviceSettings settings;
            settings.myFullscreen = c.fullscreen;
            ASSERT_TRUE(device.Initialise(settings, window));
            ASSERT_TRUE(device.ChangeMode(c.fullscreen, c.width, c.height, c.colourType, 0, false));
            device.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
            // The image is made in the mode's own depth, so the bits read back can be compared
            // exactly, with no rounding from a conversion.
            const uint32_t imageBytes = c.colourType == PIXEL_R5G6B5 ? 2 : 4;
            device.ShowImageCentred(MakeImage(c.imageWidth, c.imageHeight, imageBytes), "");

            uint32_t width = 0, height = 0, bytesPerPixel = 0;
            const std::vector<uint32_t> pixels = ColourBits(device, width, height, bytesPerPixel);
            ASSERT_EQ(width, static_cast<uint32_t>(c.width));
            ASSERT_EQ(height, static_cast<uint32_t>(c.height));
            ASSERT_EQ(bytesPerPixel, imageBytes);
            // Each size is halved on its own, which matters for odd sizes: 640 and 101 give 320 -
            // 50 = 270, where halving the difference would give 269. The cast keeps the
            // subtraction signed, as a larger image starts left of the screen: 640 and 800 give
            // -80.
            const int64_t left = c.width / 2 - static_cast<int64_t>(c.imageWidth / 2);
            const int64_t top = c.height / 2 - static_cast<int64_t>(c.imageHeight / 2);
            int wrong = 0;
            for (int64_t y = 0; y < c.height; ++y)
                for (int64_t x = 0; x < c.width; ++x) {
                    // The place within the image. For the 800 x 600 image on 640 x 480, left is
                    // -80 and top is -60, so screen pixel (0, 0) must show image pixel (80, 60).
                    const int64_t u = x - left;
                    const int64_t v = y - top;
                    const bool inside = u >= 0 && v >= 0 && u < c.imageWidth && v < c.imageHeight;
                    const uint32_t expected =
                        inside ? ImagePixel(static_cast<uint32_t>(u), static_cast<uint32_t>(v), imageBytes) : 0u;
                    const uint32_t actual = pixels[static_cast<size_t>(y * c.width + x)];
                    // Every mismatch is counted but only the first three are printed, so a shifted
                    // image does not flood the log.
                    if (actual != expected && ++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", not "
                                      << expected;
                }
            EXPECT_EQ(wrong, 0);
        }
        Win32::DestroyWindow(window);
    }
}

} // namespace
