// The software layer's texture operations and filters.
#include "Technology/Code/DisplayDevices/Software/SwMappings.h"
#include "Platform/DDraw7/DDraw7Types.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMappings.h"

namespace Vandrel::SwMappings {

namespace DDraw7 = Platform::DDraw7;

// Turns engine setting numbers into the software layer's constants by plain lookup. Operations
// other than 4 go through the shared DeviceMappings, while each filter function has a default for
// unlisted values.
uint32_t TextureOperation(const int32_t value)
{
    return value == 4 ? DDraw7::TOP_DISABLE : DeviceMappings::TextureOperation(value);
}

uint32_t MagnificationFilter(const int32_t value)
{
    return value == 0 || value == 1 ? DDraw7::TFG_POINT : value == 3 ? DDraw7::TFG_ANISOTROPIC : DDraw7::TFG_LINEAR;
}

uint32_t MinificationFilter(const int32_t value)
{
    return value == 0 || value == 1 ? DDraw7::TFN_POINT : value == 3 ? DDraw7::TFN_ANISOTROPIC : DDraw7::TFN_LINEAR;
}

// Here 3 gives NONE, though it is anisotropic for the other two filters: the layer has no
// anisotropic mip filter.
uint32_t MipFilter(const int32_t value)
{
    return value == 0 || value == 3 ? DDraw7::TFP_NONE : value == 2 ? DDraw7::TFP_LINEAR : DDraw7::TFP_POINT;
}

} // namespace Vandrel::SwMappings
