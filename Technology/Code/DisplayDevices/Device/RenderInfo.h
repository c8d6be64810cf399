// The per-draw records: the camera, the lights, the object's placement, the fog, and the
// render information that every visual copies and the device queues with each draw.
#pragma once
#include <cstdint>
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"

namespace Vandrel {

struct Camera {
    Vector myPosition{0.0f, 0.0f, 0.0f};
    Vector myRight{1.0f, 0.0f, 0.0f};   // the view's x axis
    Vector myUp{0.0f, 1.0f, 0.0f};      // the view's y axis
    Vector myForward{0.0f, 0.0f, -1.0f}; // the view direction
    float myFovX = 2.0f;                // radians
    float myFovY = 2.0f;
    float myNearDistance = 0.25f;
    float myFarDistance = 100.0f;
};

constexpr int32_t MAX_LIGHTS = 8;

// The lights of a draw: the device enables the first myLightCount and disables the others.
struct LightSet {
    Colour myAmbient{1.0f, 1.0f, 1.0f, 1.0f};
    LightHandle myLights[MAX_LIGHTS] = {};
    int32_t myLightCount = 0; // at most MAX_LIGHTS
};

// Where the object being drawn is: its position, the unit axes of its orientation and a
// scale per axis.
struct DrawModifiers {
    Vector myPosition{0.0f, 0.0f, 0.0f};
    Vector myAxisX{1.0f, 0.0f, 0.0f};
    Vector myAxisY{0.0f, 1.0f, 0.0f};
    Vector myAxisZ{0.0f, 0.0f, 1.0f};
    Vector myScale{1.0f, 1.0f, 1.0f};
};

// Linear fog; the colour is packed to ARGB where the device needs it.
struct FogSettings {
    bool myEnabled = false;
    bool myRangeBased = true; // where the device offers range fog
    Colour myColour{0.1f, 0.1f, 0.1f, 0.1f};
    float myStart = 50.0f;
    float myEnd = 100.0f;
};

// The frame's render information; the device copies it whole into each queued draw.
struct RenderInfo {
    uint32_t myTime = 0;  // the frame's time word; texture animations count 1,000 to the second
    float myDetail = 1.0f; // 0..1, the detail level of meshes with draw records
    Camera myCamera;
    LightSet myLightSet;
    DrawModifiers myTransform;
    FogSettings myFog;
};

} // namespace Vandrel
