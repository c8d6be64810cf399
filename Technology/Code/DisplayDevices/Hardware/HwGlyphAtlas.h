// The hardware device's debug text: the glyph atlas as a texture and the batches of glyph
// quads that draw strings from it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

class HwGlyphAtlas {
public:
    static constexpr uint32_t BATCH_GLYPHS = 50;
    static constexpr uint32_t BUFFER_VERTICES = 6 * BATCH_GLYPHS;

    // The vertex of a glyph quad: screen position, depth, reciprocal w, colour, atlas coordinates.
    struct GlyphVertex {
        float myX, myY, myZ, myRhw;
        uint32_t myColour;
        float myU, myV;
    };

    // Draws the font into a managed A4R4G4B4 texture of the side the device allows and makes the
    // text vertex buffer; false when the texture, the font or the buffer cannot be made.
    bool Init(const HwContext& context, const std::string& fontName, int32_t points, int32_t flags);
    // The text vertex buffer, released before and made again after a reset.
    void ReleaseVideo() { myBuffer.reset(); }
    bool RestoreVideo(Platform::D3D8::IDirect3DDevice& device);
    // The texture, released with the device.
    void ReleaseTexture() { myTexture.reset(); }

    // Draws text with the top left of its first glyph at pixel (x, y) in colour: a newline
    // returns to x one line down, the characters 32 to 126 are drawn, any other is skipped.
    // Nothing is drawn before Init succeeded.
    void DrawText(const HwContext& context, HardwareStateCache& cache, float x, float y, uint32_t colour,
                  const std::string& text);

    const GlyphRaster& Raster() const { return myRaster; }

    // The glyph quads of text as DrawText draws them: six vertices (two triangles clockwise on
    // the screen) per glyph at (x - 0.5, y - 0.5), as wide and high as the glyph's rectangle in
    // the atlas over the scale, depth 0.9, rhw 1.
    static std::vector<GlyphVertex> LayOut(const GlyphRaster& raster, float x, float y, uint32_t colour,
                                           const std::string& text);

private:
    void ApplyTextState(HardwareStateCache& cache);

    GlyphRaster myRaster;
    std::shared_ptr<Platform::D3D8::ITexture> myTexture;
    std::shared_ptr<Platform::D3D8::IVertexBuffer> myBuffer;
};

} // namespace Vandrel
