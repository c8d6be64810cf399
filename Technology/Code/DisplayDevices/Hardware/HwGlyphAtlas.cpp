// The hardware device's glyph atlas and text quads.
#include "Technology/Code/DisplayDevices/Hardware/HwGlyphAtlas.h"
#include <algorithm>
#include <cstring>

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

constexpr uint32_t GLYPH_FORMAT = D3D8::FVF_XYZRHW | D3D8::FVF_DIFFUSE | D3D8::FVF_TEX1;

} // namespace

bool HwGlyphAtlas::Init(const HwContext& context, const std::string& fontName, int32_t points, int32_t flags)
{
    myTexture.reset();
    myBuffer.reset();
    if (!context.myDevice)
        return false;
    D3D8::IDirect3DDevice& device = *context.myDevice;
    int32_t side = 0;
    float scale = 1.0f;
    GlyphRaster::ChooseSide(points, static_cast<int32_t>(context.myCaps.myMaxTextureWidth), side, scale);
    std::shared_ptr<D3D8::ITexture> texture;
    if (side <= 0 || D3D8::Failed(device.CreateTexture(static_cast<uint32_t>(side), static_cast<uint32_t>(side), 1, 0,
                                                       D3D8::FMT_A4R4G4B4, D3D8::POOL_MANAGED, texture)) ||
        !texture)
        return false;
    if (!myRaster.Rasterise(fontName, points, flags, static_cast<int32_t>(context.myCaps.myMaxTextureWidth)))
        return false;
    D3D8::LockedRect locked;
    if (D3D8::Failed(texture->LockRect(0, locked, nullptr, 0)))
        return false;
    for (int32_t row = 0; row < myRaster.mySide; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.myBits) + static_cast<ptrdiff_t>(row) * locked.myPitch,
                    myRaster.myTexels.data() + static_cast<size_t>(row) * static_cast<size_t>(myRaster.mySide),
                    static_cast<size_t>(myRaster.mySide) * sizeof(uint16_t));
    texture->UnlockRect(0);
    myTexture = std::move(texture);
    return RestoreVideo(device);
}

bool HwGlyphAtlas::RestoreVideo(D3D8::IDirect3DDevice& device)
{
    myBuffer.reset();
    return D3D8::Succeeded(device.CreateVertexBuffer(BUFFER_VERTICES * sizeof(GlyphVertex),
                                                     D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY, GLYPH_FORMAT,
                                                     D3D8::POOL_DEFAULT, myBuffer)) &&
           myBuffer;
}

void HwGlyphAtlas::ApplyTextState(HardwareStateCache& cache)
{
    const auto state = [&cache](D3D8::RenderState name, uint32_t value) { cache.SetRenderState(name, value); };
    const auto stage = [&cache](uint32_t index, D3D8::StageState name, uint32_t value) {
        cache.SetStageState(index, name, value);
    };
    cache.SetTexture(0, myTexture.get());
    state(D3D8::RS_ALPHABLENDENABLE, 1);
    state(D3D8::RS_SRCBLEND, D3D8::BLEND_SRCALPHA);
    state(D3D8::RS_DESTBLEND, D3D8::BLEND_INVSRCALPHA);
    state(D3D8::RS_ALPHATESTENABLE, 1);
    state(D3D8::RS_ALPHAFUNC, D3D8::CMP_GREATEREQUAL);
    state(D3D8::RS_ALPHAREF, 8);
    state(D3D8::RS_FILLMODE, D3D8::FILL_SOLID);
    state(D3D8::RS_CULLMODE, D3D8::CULL_CCW);
    state(D3D8::RS_ZFUNC, D3D8::CMP_ALWAYS);
    state(D3D8::RS_STENCILENABLE, 0);
    state(D3D8::RS_CLIPPING, 1);
    state(D3D8::RS_EDGEANTIALIAS, 0);
    state(D3D8::RS_CLIPPLANEENABLE, 0);
    state(D3D8::RS_VERTEXBLEND, 0);
    state(D3D8::RS_FOGENABLE, 0);
    stage(0, D3D8::TSS_COLOROP, D3D8::TOP_MODULATE);
    stage(0, D3D8::TSS_COLORARG1, D3D8::TA_TEXTURE);
    stage(0, D3D8::TSS_COLORARG2, D3D8::TA_DIFFUSE);
    stage(0, D3D8::TSS_ALPHAOP, D3D8::TOP_MODULATE);
    stage(0, D3D8::TSS_ALPHAARG1, D3D8::TA_TEXTURE);
    stage(0, D3D8::TSS_ALPHAARG2, D3D8::TA_DIFFUSE);
    stage(0, D3D8::TSS_MIPFILTER, D3D8::TEXF_NONE);
    stage(0, D3D8::TSS_TEXCOORDINDEX, 0);
    stage(0, D3D8::TSS_TEXTURETRANSFORMFLAGS, D3D8::TTFF_DISABLE);
    stage(0, D3D8::TSS_ADDRESSU, D3D8::TADDRESS_CLAMP);
    stage(0, D3D8::TSS_ADDRESSV, D3D8::TADDRESS_CLAMP);
    stage(0, D3D8::TSS_MINFILTER, D3D8::TEXF_LINEAR);
    stage(0, D3D8::TSS_MAGFILTER, D3D8::TEXF_LINEAR);
    stage(1, D3D8::TSS_COLOROP, D3D8::TOP_DISABLE);
    stage(1, D3D8::TSS_ALPHAOP, D3D8::TOP_DISABLE);
}

std::vector<HwGlyphAtlas::GlyphVertex> HwGlyphAtlas::LayOut(const GlyphRaster& raster, float x, float y,
                                                         uint32_t colour, const std::string& text)
{
    std::vector<GlyphVertex> vertices;
    if (raster.mySide <= 0)
        return vertices;
    const float side = static_cast<float>(raster.mySide);
    // A new line is as far down as the space glyph is high in the atlas, whatever the scale.
    const GlyphRecord& space = raster.Glyph(' ');
    const float startX = x;
    for (const char c : text) {
        if (c == '\n') {
            x = startX;
            y += (space.myBottom - space.myTop) * side;
            continue;
        }
        if (c < FIRST_GLYPH || c > LAST_GLYPH)
            continue;
        const GlyphRecord& glyph = raster.Glyph(c);
        const float w = (glyph.myRight - glyph.myLeft) * side / raster.myScale;
        const float h = (glyph.myBottom - glyph.myTop) * side / raster.myScale;
        const GlyphVertex topLeft{x - 0.5f, y - 0.5f, 0.9f, 1.0f, colour, glyph.myLeft, glyph.myTop};
        const GlyphVertex topRight{x + w - 0.5f, y - 0.5f, 0.9f, 1.0f, colour, glyph.myRight, glyph.myTop};
        const GlyphVertex bottomLeft{x - 0.5f, y + h - 0.5f, 0.9f, 1.0f, colour, glyph.myLeft, glyph.myBottom};
        const GlyphVertex bottomRight{x + w - 0.5f, y + h - 0.5f, 0.9f, 1.0f, colour, glyph.myRight, glyph.myBottom};
        // Clockwise on the screen: the text state culls the other winding.
        vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
        x += w;
    }
    return vertices;
}

void HwGlyphAtlas::DrawText(const HwContext& context, HardwareStateCache& cache, float x, float y, uint32_t colour,
                            const std::string& text)
{
    if (!context.myDevice || !myTexture || !myBuffer)
        return;
    const std::vector<GlyphVertex> vertices = LayOut(myRaster, x, y, colour, text);
    D3D8::IDirect3DDevice& device = *context.myDevice;
    ApplyTextState(cache);
    device.SetVertexShader(GLYPH_FORMAT);
    device.SetStreamSource(0, myBuffer.get(), sizeof(GlyphVertex));
    // Batches of BATCH_GLYPHS quads, each through the buffer discarded.
    constexpr size_t GLYPH_VERTICES = 6;
    const size_t glyphs = vertices.size() / GLYPH_VERTICES;
    for (size_t first = 0; first < glyphs; first += BATCH_GLYPHS) {
        const size_t batch = std::min<size_t>(glyphs - first, BATCH_GLYPHS);
        void* bits = nullptr;
        if (D3D8::Failed(myBuffer->Lock(0, static_cast<uint32_t>(batch * GLYPH_VERTICES * sizeof(GlyphVertex)), bits,
                                        D3D8::LOCK_DISCARD)))
            return;
        std::memcpy(bits, vertices.data() + first * GLYPH_VERTICES, batch * GLYPH_VERTICES * sizeof(GlyphVertex));
        myBuffer->Unlock();
        device.DrawPrimitive(D3D8::PT_TRIANGLELIST, 0, static_cast<uint32_t>(2 * batch));
    }
}

} // namespace Vandrel
