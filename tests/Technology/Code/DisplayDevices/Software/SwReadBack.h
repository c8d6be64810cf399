// The back buffer of a software device read as 32-bit ARGB rows, for the frame tests.
#pragma once
#include <cstring>
#include <memory>
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"

namespace HwFrames {

// Empty for another device or another depth.
inline Frame ReadSoftwareBack(Vandrel::IDevice& display)
{
    Frame frame;
    const auto* const software = dynamic_cast<const Vandrel::SwDevice*>(&display);
    const std::shared_ptr<DDraw7::ISurface> back = software ? software->GetContext().GetBackBuffer() : nullptr;
    DDraw7::SurfaceDesc locked;
    if (!back || DDraw7::Failed(back->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
        return frame;
    if (locked.myPixelFormat.myBitCount == 32) {
        frame.myWidth = locked.myWidth;
        frame.myHeight = locked.myHeight;
        frame.myPixels.resize(static_cast<size_t>(frame.myWidth) * frame.myHeight);
        for (uint32_t row = 0; row < frame.myHeight; ++row)
            std::memcpy(frame.myPixels.data() + static_cast<size_t>(row) * frame.myWidth,
                        static_cast<const uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(row) * locked.myPitch,
                        size_t{frame.myWidth} * 4);
    }
    back->Unlock(nullptr);
    return frame;
}

} // namespace HwFrames
