// The platform light a device draws with, filled from the engine's light description.
#pragma once
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"

namespace Vandrel {

// Type (1 point, 2 spot, others directional), the three colours, position and direction with
// their z negated (the platforms are left-handed), range, falloff, attenuations, theta and phi.
// Both platforms take the same light record.
Platform::Direct3D::Light HardwareLight(const LightDesc& desc);
Platform::Direct3D::Light SoftwareLight(const LightDesc& desc);

} // namespace Vandrel
