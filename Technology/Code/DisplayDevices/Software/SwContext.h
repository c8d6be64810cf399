// What the software device hands its renderer, line batch and glyph atlas at every call.
#pragma once
#include "Platform/DDraw7/DDraw7.h"

namespace Vandrel {

struct SwContext {
    Platform::DDraw7::IDirect3DDevice* myDevice = nullptr; // null: nothing is drawn
    Platform::DDraw7::IDirect3D* myDirect3D = nullptr;     // makes the dynamic vertex buffers
    bool myHasDepthBuffer = false;
    bool myRangeFog = false; // the device fogs by distance
};

} // namespace Vandrel
