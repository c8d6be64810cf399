// The hardware platform's numbers of the engine's texture filters.
#include "Technology/Code/DisplayDevices/Hardware/HwMappings.h"
#include "Platform/D3D8/D3D8Types.h"

namespace Vandrel::HwMappings {

namespace D3D8 = Platform::D3D8;

uint32_t Filter(int32_t value)
{
    return value == 0 || value == 1 ? D3D8::TEXF_POINT : value == 3 ? D3D8::TEXF_ANISOTROPIC : D3D8::TEXF_LINEAR;
}

uint32_t MipFilter(int32_t value)
{
    return value == 0 || value == 3 ? D3D8::TEXF_NONE : value == 2 ? D3D8::TEXF_LINEAR : D3D8::TEXF_POINT;
}

} // namespace Vandrel::HwMappings
