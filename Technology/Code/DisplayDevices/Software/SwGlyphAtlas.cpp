// The software device's glyph atlas and text quads.
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Platform/DDraw7/VertexLayout.h"
#include "Technology/Code/DisplayDevices/Hardware/HwGlyphAtlas.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

constexpr uint32_t GLYPH_FORMAT = DDraw7::FVF_XYZRHW | DDraw7::FVF_DIFFUSE | (1u << DDraw7::FVF_TEXCOUNT_SHIFT);
constexpr size_t GLYPH_VERTICES = 6;

DDraw7::PixelFormat A4R4G4B4()
{
    DDraw7::PixelFormat format;
    format.myFlags = DDraw7::PF_RGB | DDraw7::PF_ALPHAPIXELS;
    format.myBitCount = 16;
    format.myAlphaMask = 0xF000;
    format.myRedMask = 0x0F00;
    format.myGreenMask = 0x00F0;
    format.myBlueMask = 0x000F;
    return format;
}

} // namespace

bool SwGlyphAtlas::Init(DDraw7::IDirectDraw& directDraw, DDraw7::IDirect3D& direct3D, const int32_t maxTextureWidth,
                        const std::string& fontName, const int32_t points, const int32_t flags)
{
    myTexture.reset();
    myBuffer.reset();
    if (!myRaster.Rasterise(fontName, points, flags, maxTextureWidth) || myRaster.mySide <= 0)
        return false;
    const uint32_t side = static_cast<uint32_t>(myRaster.mySide);
    DDraw7::SurfaceDesc request;
    request.myFlags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT;
    request.myCaps = DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_SYSTEMMEMORY;
    request.myWidth = request.myHeight = side;
    request.myPixelFormat = A4R4G4B4();
    std::shared_ptr<DDraw7::ISurface> texture;
    if (DDraw7::Failed(directDraw.CreateSurface(request, texture)) || !texture)
        return false;
    DDraw7::SurfaceDesc locked;
    if (DDraw7::Failed(texture->Lock(nullptr, locked, DDraw7::LOCK_WAIT | DDraw7::LOCK_WRITEONLY)) ||
        !locked.mySurface)
        return false;
    for (uint32_t row = 0; row < side; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(row) * locked.myPitch,
                    myRaster.myTexels.data() + static_cast<size_t>(row) * side, side * sizeof(uint16_t));
    texture->Unlock(nullptr);
    myTexture = std::move(texture);
    return RestoreVideo(direct3D);
}

bool SwGlyphAtlas::RestoreVideo(DDraw7::IDirect3D& direct3D)
{
    myBuffer.reset();
    DDraw7::VertexBufferDesc desc;
    desc.myCaps = DDraw7::VBCAPS_SYSTEMMEMORY | DDraw7::VBCAPS_WRITEONLY;
    desc.myVertexFormat = GLYPH_FORMAT;
    desc.myVertexCount = BUFFER_VERTICES;
    return DDraw7::Succeeded(direct3D.CreateVertexBuffer(desc, 0, myBuffer)) && myBuffer;
}

void SwGlyphAtlas::ApplyTextState(SoftwareStateCache& cache)
{
    const auto state = [&cache](DDraw7::RenderState name, uint32_t value) { cache.SetRenderState(name, value); };
    const auto stage = [&cache](uint32_t index, DDraw7::StageState name, uint32_t value) {
        cache.SetStageState(index, name, value);
    };
    cache.SetTexture(0, myTexture.get());
    state(DDraw7::RS_ALPHABLENDENABLE, 1);
    state(DDraw7::RS_SRCBLEND, DDraw7::BLEND_SRCALPHA);
    state(DDraw7::RS_DESTBLEND, DDraw7::BLEND_INVSRCALPHA);
    state(DDraw7::RS_ALPHATESTENABLE, 1);
    state(DDraw7::RS_ALPHAFUNC, DDraw7::CMP_GREATEREQUAL);
    state(DDraw7::RS_ALPHAREF, 8);
    state(DDraw7::RS_FILLMODE, DDraw7::FILL_SOLID);
    state(DDraw7::RS_CULLMODE, DDraw7::CULL_CCW);
    state(DDraw7::RS_ZFUNC, DDraw7::CMP_ALWAYS);
    state(DDraw7::RS_STENCILENABLE, 0);
    state(DDraw7::RS_CLIPPING, 1);
    state(DDraw7::RS_EDGEANTIALIAS, 0);
    state(DDraw7::RS_CLIPPLANEENABLE, 0);
    state(DDraw7::RS_VERTEXBLEND, 0);
    state(DDraw7::RS_FOGENABLE, 0);
    stage(0, DDraw7::TSS_COLOROP, DDraw7::TOP_MODULATE);
    stage(0, DDraw7::TSS_COLORARG1, DDraw7::TA_TEXTURE);
    stage(0, DDraw7::TSS_COLORARG2, DDraw7::TA_DIFFUSE);
    stage(0, DDraw7::TSS_ALPHAOP, DDraw7::TOP_MODULATE);
    stage(0, DDraw7::TSS_ALPHAARG1, DDraw7::TA_TEXTURE);
    stage(0, DDraw7::TSS_ALPHAARG2, DDraw7::TA_DIFFUSE);
    stage(0, DDraw7::TSS_MIPFILTER, DDraw7::TFP_NONE);
    stage(0, DDraw7::TSS_TEXCOORDINDEX, 0);
    stage(0, DDraw7::TSS_TEXTURETRANSFORMFLAGS, DDraw7::TTFF_DISABLE);
    stage(0, DDraw7::TSS_ADDRESSU, DDraw7::TADDRESS_CLAMP);
    stage(0, DDraw7::TSS_ADDRESSV, DDraw7::TADDRESS_CLAMP);
    stage(0, DDraw7::TSS_MINFILTER, DDraw7::TFN_LINEAR);
    stage(0, DDraw7::TSS_MAGFILTER, DDraw7::TFG_LINEAR);
    stage(1, DDraw7::TSS_COLOROP, DDraw7::TOP_DISABLE);
    stage(1, DDraw7::TSS_ALPHAOP, DDraw7::TOP_DISABLE);
}

void SwGlyphAtlas::DrawText(const SwContext& context, SoftwareStateCache& cache, const float x, const float y,
                            const uint32_t colour, const std::string& text)
{
    if (!context.myDevice || !myTexture || !myBuffer)
        return;
    const std::vector<HwGlyphAtlas::GlyphVertex> vertices = HwGlyphAtlas::LayOut(myRaster, x, y, colour, text);
    static_assert(sizeof(HwGlyphAtlas::GlyphVertex) == 28, "x, y, z, rhw, colour, u, v");
    ApplyTextState(cache);
    const size_t glyphs = vertices.size() / GLYPH_VERTICES;
    for (size_t first = 0; first < glyphs; first += BATCH_GLYPHS) {
        const size_t batch = std::min<size_t>(glyphs - first, BATCH_GLYPHS);
        const size_t bytes = batch * GLYPH_VERTICES * sizeof(HwGlyphAtlas::GlyphVertex);
        void* bits = nullptr;
        uint32_t size = 0;
        if (DDraw7::Failed(myBuffer->Lock(DDraw7::LOCK_DISCARDCONTENTS | DDraw7::LOCK_WRITEONLY, bits, size)))
            return;
        if (!bits || size < bytes) {
            myBuffer->Unlock();
            return;
        }
        std::memcpy(bits, vertices.data() + first * GLYPH_VERTICES, bytes);
        myBuffer->Unlock();
        context.myDevice->DrawPrimitiveVB(DDraw7::PT_TRIANGLELIST, *myBuffer, 0,
                                          static_cast<uint32_t>(batch * GLYPH_VERTICES), 0);
    }
}

} // namespace Vandrel
