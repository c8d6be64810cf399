// Vertex layouts from vertex-format codes.
#include "Platform/DDraw7/VertexLayout.h"

namespace Platform::DDraw7 {

// Adds up the sizes of the parts that the code names, in their fixed order, noting where each
// begins, so that 0x112 puts the normal at 12, the texture set at 24 and the stride at 32.
bool VertexLayout::Read(const uint32_t vertexFormat)
{
    *this = VertexLayout();
    uint32_t offset = 0;
    switch (vertexFormat & FVF_POSITION_MASK) {
    case 0x2: offset = 12; break;
    case 0x4: offset = 16; myTransformed = true; break;
    case 0x6: offset = 16; break; // XYZB1 to XYZB5: the weights follow the position
    case 0x8: offset = 20; break;
    case 0xA: offset = 24; break;
    case 0xC: offset = 28; break;
    case 0xE: offset = 32; break;
    default: return false;
    }
    if (vertexFormat & FVF_NORMAL) {
        myNormal = static_cast<int32_t>(offset);
        offset += 12;
    }
    if (vertexFormat & FVF_DIFFUSE) {
        myDiffuse = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (vertexFormat & FVF_SPECULAR) {
        mySpecular = static_cast<int32_t>(offset);
        offset += 4;
    }
    myTextureSets = (vertexFormat >> FVF_TEXCOUNT_SHIFT) & 0xF;
    // The four-bit count can reach 15; on this return the stride is still 0, so the layout must
    // not be used.
    if (myTextureSets > 8)
        return false;
    if (myTextureSets)
        myTexture = static_cast<int32_t>(offset);
    myStride = offset + myTextureSets * 8;
    return true;
}

} // namespace Platform::DDraw7
