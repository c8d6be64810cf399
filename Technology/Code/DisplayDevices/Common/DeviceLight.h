// The platform light a device draws with, filled from the engine's light description.
#pragma once
#include "Platform/D3D8/D3D8Types.h"
#include "Platform/DDraw7/DDraw7Types.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"

namespace Vandrel {

// Type (1 point, 2 spot, others directional), the three colours, position and direction with
// their z negated (the platforms are left-handed), range, falloff, attenuations, theta and phi.
Platform::D3D8::Light HardwareLight(const LightDesc& desc);
Platform::DDraw7::Light SoftwareLight(const LightDesc& desc);

} // namespace Vandrel
