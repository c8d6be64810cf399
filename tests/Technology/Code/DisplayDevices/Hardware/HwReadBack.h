// The hardware device's back buffer read back as ARGB rows, and the colour comparisons the frame
// checks make of it; free of the test framework, so that the benchmarks' frame checks share it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace HwFrames {

namespace D3D8 = Platform::D3D8;

// The back buffer as ARGB rows, top first.
struct Frame {
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    std::vector<uint32_t> myPixels;

    uint32_t At(uint32_t x, uint32_t y) const { return myPixels[static_cast<size_t>(y) * myWidth + x] | 0xFF000000u; }
    // Whether some pixel of the rectangle is within tolerance of colour.
    bool Holds(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t colour, int tolerance) const;
};

inline bool Near(const uint32_t a, const uint32_t b, const int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

inline bool Frame::Holds(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t colour,
                         int tolerance) const
{
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x)
            if (Near(At(x, y), colour, tolerance))
                return true;
    return false;
}

// The back buffer of a hardware device (empty for another device or none).
inline Frame ReadBack(const Vandrel::IDevice& display)
{
    Frame frame;
    const auto* const hardware = dynamic_cast<const Vandrel::HwDevice*>(&display);
    D3D8::IDirect3DDevice* const device = hardware ? hardware->GetPlatformDevice() : nullptr;
    std::shared_ptr<D3D8::ISurface> back;
    D3D8::SurfaceDesc desc;
    D3D8::LockedRect locked;
    if (!device || D3D8::Failed(device->GetBackBuffer(0, 0, back)) || D3D8::Failed(back->GetDesc(desc)) ||
        D3D8::Failed(back->LockRect(locked, nullptr, 0)))
        return frame;
    frame.myWidth = desc.myWidth;
    frame.myHeight = desc.myHeight;
    frame.myPixels.resize(static_cast<size_t>(desc.myWidth) * desc.myHeight);
    for (uint32_t row = 0; row < desc.myHeight; ++row)
        std::memcpy(frame.myPixels.data() + static_cast<size_t>(row) * desc.myWidth,
                    static_cast<const uint8_t*>(locked.myBits) + static_cast<size_t>(row) * locked.myPitch,
                    size_t{desc.myWidth} * 4);
    back->UnlockRect();
    return frame;
}

} // namespace HwFrames
