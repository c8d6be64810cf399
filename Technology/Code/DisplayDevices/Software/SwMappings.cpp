// The software layer's texture operations and filters.
#include "Technology/Code/DisplayDevices/Software/SwMappings.h"
#include "Platform/D3D8/D3D8Types.h"
#include "Platform/DDraw7/DDraw7Types.h"
#include "Technology/Code/DisplayDevices/Common/HwMappings.h"

namespace Vandrel::SwMappings {

namespace D3D8 = Platform::D3D8;
namespace DDraw7 = Platform::DDraw7;

// The software renderer sends the hardware mappings' values for everything but texture
// operations and filters: the two layers must agree on those numbers.
static_assert(D3D8::BLEND_ZERO == DDraw7::BLEND_ZERO && D3D8::BLEND_INVDESTCOLOR == DDraw7::BLEND_INVDESTCOLOR);
static_assert(D3D8::CMP_NEVER == DDraw7::CMP_NEVER && D3D8::CMP_ALWAYS == DDraw7::CMP_ALWAYS);
static_assert(D3D8::STENCILOP_KEEP == DDraw7::STENCILOP_KEEP && D3D8::STENCILOP_DECR == DDraw7::STENCILOP_DECR);
static_assert(D3D8::FILL_POINT == DDraw7::FILL_POINT && D3D8::FILL_SOLID == DDraw7::FILL_SOLID);
static_assert(D3D8::SHADE_FLAT == DDraw7::SHADE_FLAT && D3D8::SHADE_GOURAUD == DDraw7::SHADE_GOURAUD);
static_assert(D3D8::CULL_NONE == DDraw7::CULL_NONE && D3D8::CULL_CW == DDraw7::CULL_CW &&
              D3D8::CULL_CCW == DDraw7::CULL_CCW);
static_assert(D3D8::TA_CURRENT == DDraw7::TA_CURRENT && D3D8::TA_DIFFUSE == DDraw7::TA_DIFFUSE &&
              D3D8::TA_TEXTURE == DDraw7::TA_TEXTURE && D3D8::TA_TFACTOR == DDraw7::TA_TFACTOR &&
              D3D8::TA_SPECULAR == DDraw7::TA_SPECULAR && D3D8::TA_COMPLEMENT == DDraw7::TA_COMPLEMENT &&
              D3D8::TA_ALPHAREPLICATE == DDraw7::TA_ALPHAREPLICATE);
static_assert(D3D8::TADDRESS_WRAP == DDraw7::TADDRESS_WRAP && D3D8::TADDRESS_MIRROR == DDraw7::TADDRESS_MIRROR &&
              D3D8::TADDRESS_CLAMP == DDraw7::TADDRESS_CLAMP);
static_assert(D3D8::TSS_TCI_CAMERASPACENORMAL == DDraw7::TSS_TCI_CAMERASPACENORMAL &&
              D3D8::TSS_TCI_CAMERASPACEPOSITION == DDraw7::TSS_TCI_CAMERASPACEPOSITION &&
              D3D8::TSS_TCI_CAMERASPACEREFLECTIONVECTOR == DDraw7::TSS_TCI_CAMERASPACEREFLECTIONVECTOR);
static_assert(D3D8::TTFF_DISABLE == DDraw7::TTFF_DISABLE && D3D8::TTFF_COUNT1 == DDraw7::TTFF_COUNT1 &&
              D3D8::TTFF_PROJECTED == DDraw7::TTFF_PROJECTED);
static_assert(D3D8::TOP_DISABLE == DDraw7::TOP_DISABLE && D3D8::TOP_SELECTARG1 == DDraw7::TOP_SELECTARG1 &&
              D3D8::TOP_SELECTARG2 == DDraw7::TOP_SELECTARG2 && D3D8::TOP_MODULATE == DDraw7::TOP_MODULATE &&
              D3D8::TOP_ADD == DDraw7::TOP_ADD && D3D8::TOP_SUBTRACT == DDraw7::TOP_SUBTRACT);

uint32_t TextureOperation(const int32_t value)
{
    return value == 4 ? DDraw7::TOP_DISABLE : HwMappings::TextureOperation(value);
}

uint32_t MagnificationFilter(const int32_t value)
{
    return value == 0 || value == 1 ? DDraw7::TFG_POINT : value == 3 ? DDraw7::TFG_ANISOTROPIC : DDraw7::TFG_LINEAR;
}

uint32_t MinificationFilter(const int32_t value)
{
    return value == 0 || value == 1 ? DDraw7::TFN_POINT : value == 3 ? DDraw7::TFN_ANISOTROPIC : DDraw7::TFN_LINEAR;
}

uint32_t MipFilter(const int32_t value)
{
    return value == 0 || value == 3 ? DDraw7::TFP_NONE : value == 2 ? DDraw7::TFP_LINEAR : DDraw7::TFP_POINT;
}

} // namespace Vandrel::SwMappings
