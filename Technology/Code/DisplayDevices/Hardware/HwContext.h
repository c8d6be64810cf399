// What the hardware device hands its renderer, line batch and glyph atlas at every call: the
// platform device, the current pixel viewport, the device's capabilities and whether it has
// a depth buffer.
#pragma once
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

struct HwContext {
    Platform::D3D8::IDirect3DDevice* myDevice = nullptr; // null: nothing is drawn or made
    PixelViewport myViewport;
    Platform::D3D8::Caps myCaps;
    bool myHasDepthBuffer = false;
};

} // namespace Vandrel
