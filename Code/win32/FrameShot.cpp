// The back buffers of both devices read into an image and saved.
#include "Code/win32/FrameShot.h"

#include <cstring>
#include "Platform/D3D8/D3D8.h"
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;

// Locked rows of 16-bit 565 or 32-bit X8R8G8B8 pixels.
struct Rows {
    // The readers fill this struct by position, so the order of the fields matters.
    const uint8_t* myBits = nullptr;
    // Bytes from one row to the next, which may exceed width times pixel size where rows are
    // padded.
    int64_t myPitch = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    // Bytes per pixel, 2 or 4; Expand copies this many into a four-byte integer, so it must not be
    // larger.
    uint32_t myBytes = 0;
};

void Expand(const Rows& rows, Image& image)
{
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = rows.myWidth;
    image.myHeight = rows.myHeight;
    // Widened to size_t before multiplying, so the product is not cut to 32 bits; 640 by 480 gives
    // 921600 bytes, with no padding between rows.
    image.myPixels.resize(size_t{rows.myWidth} * rows.myHeight * 3);
    uint8_t* out = image.myPixels.data();
    for (uint32_t y = 0; y < rows.myHeight; ++y) {
        const uint8_t* const row = rows.myBits + rows.myPitch * y;
        for (uint32_t x = 0; x < rows.myWidth; ++x) {
            uint32_t pixel = 0;
            // Copying avoids any alignment demand on the row. For 16-bit pixels the upper two
            // bytes stay zero, which relies on little-endian order.
            std::memcpy(&pixel, row + size_t{x} * rows.myBytes, rows.myBytes);
            if (rows.myBytes == 2) {
                // The top bits are repeated in the low ones so that full intensity stays full: red
                // 31 gives 248 | 7 = 255, green 63 gives 252 | 3 = 255, and 0 stays 0.
                const uint32_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
                *out++ = static_cast<uint8_t>(r << 3 | r >> 2);
                *out++ = static_cast<uint8_t>(g << 2 | g >> 4);
                *out++ = static_cast<uint8_t>(b << 3 | b >> 2);
            } else {
                *out++ = static_cast<uint8_t>(pixel >> 16);
                *out++ = static_cast<uint8_t>(pixel >> 8);
                *out++ = static_cast<uint8_t>(pixel);
            }
        }
    }
}

bool ReadHardware(const Vandrel::HwDevice& hardware, Image& image)
{
    D3D8::IDirect3DDevice* const device = hardware.GetPlatformDevice();
    std::shared_ptr<D3D8::ISurface> back;
    D3D8::SurfaceDesc desc;
    D3D8::LockedRect locked;
    // The order of the tests matters: back is used only after GetBackBuffer has succeeded.
    if (!device || D3D8::Failed(device->GetBackBuffer(0, 0, back)) || D3D8::Failed(back->GetDesc(desc)))
        return false;
    // Anything other than R5G6B5 is read as four bytes per pixel.
    const uint32_t bytes = desc.myFormat == D3D8::FMT_R5G6B5 ? 2 : 4;
    if (D3D8::Failed(back->LockRect(locked, nullptr, 0)) || !locked.myBits)
        return false;
    // The pixels are copied out before the unlock, since the locked pointer is valid only until
    // then.
    Expand(Rows{static_cast<const uint8_t*>(locked.myBits), locked.myPitch, desc.myWidth, desc.myHeight, bytes}, image);
    back->UnlockRect();
    return true;
}

bool ReadSoftware(const Vandrel::SwDevice& software, Image& image)
{
    const std::shared_ptr<DDraw7::ISurface> back = software.GetContext().GetBackBuffer();
    DDraw7::SurfaceDesc locked;
    if (!back || DDraw7::Failed(back->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
        return false;
    // A 24-bit surface gives 3 and is refused below.
    const uint32_t bytes = locked.myPixelFormat.myBitCount / 8;
    const bool readable = (bytes == 2 || bytes == 4) && locked.mySurface;
    if (readable)
        Expand(Rows{static_cast<const uint8_t*>(locked.mySurface), locked.myPitch, locked.myWidth, locked.myHeight, bytes},
               image);
    // Reached for an unreadable format too, so a successful lock is paired with an unlock.
    back->Unlock(nullptr);
    return readable;
}

} // namespace

bool ReadFrameShot(Vandrel::IDevice& device, Image& image)
{
    // The device's real type picks the reader; a device of neither type gives false and leaves the
    // image untouched.
    if (const auto* const hardware = dynamic_cast<const Vandrel::HwDevice*>(&device))
        return ReadHardware(*hardware, image);
    if (const auto* const software = dynamic_cast<const Vandrel::SwDevice*>(&device))
        return ReadSoftware(*software, image);
    return false;
}

bool SaveFrameShot(Vandrel::IDevice& device, const std::string& path)
{
    Image image;
    return ReadFrameShot(device, image) && SaveImageShot(image, path);
}

bool SaveImageShot(const Image& image, const std::string& path)
{
    // Only an engine Exception becomes false; other exception types pass on to the caller.
    try {
        PNGFormat().Save(image, path);
    } catch (const Exception&) {
        return false;
    }
    return true;
}
