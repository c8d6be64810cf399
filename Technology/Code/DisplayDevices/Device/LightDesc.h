// A light as the engine describes it and the device receives it.
#pragma once
#include <cstdint>
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"

namespace Vandrel {

constexpr int32_t LIGHT_KIND_POINT = 1;
constexpr int32_t LIGHT_KIND_SPOT = 2;

// Positions and directions are the engine's (right-handed); the device turns their z
// around when it converts to its own coordinates.
struct LightDesc {
    int32_t myKind = 0; // 1 point, 2 spot, any other value directional
    Vector myPosition{0.0f, 100.0f, 0.0f};
    Vector myDirection{0.0f, -1.0f, 0.0f}; // the way the light travels
    Colour myAmbient{0.1f, 0.1f, 0.1f, 0.1f};
    Colour myDiffuse{0.5f, 0.5f, 0.5f, 0.5f};
    Colour mySpecular{1.0f, 1.0f, 1.0f, 1.0f};
    float myAttenuation0 = 1.0f;
    float myAttenuation1 = 0.0f;
    float myAttenuation2 = 0.0f;
    float myRange = 100.0f;
    float myFalloff = 1.0f;
    float myTheta = 0.5f; // spot cone angles, radians
    float myPhi = 1.0f;
    float mySpare = 1.0f; // not read by the device
};

} // namespace Vandrel
