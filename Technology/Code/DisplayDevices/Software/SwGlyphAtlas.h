// The software device's debug text: the glyph atlas as a system-memory texture surface and the
// batches of glyph quads that draw strings from it (laid out as on the hardware device).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"

namespace Vandrel {

class SwGlyphAtlas {
public:
    static constexpr uint32_t BATCH_GLYPHS = 50;
    static constexpr uint32_t BUFFER_VERTICES = 6 * BATCH_GLYPHS;

    // Draws the font into an A4R4G4B4 texture of the side maxTextureWidth allows and makes the
    // text vertex buffer; false when the texture, the font or the buffer cannot be made.
    bool Init(Platform::DDraw7::IDirectDraw& directDraw, Platform::DDraw7::IDirect3D& direct3D,
              int32_t maxTextureWidth, const std::string& fontName, int32_t points, int32_t flags);
    // The text vertex buffer, released before and made again after a mode change.
    void ReleaseVideo() { myBuffer.reset(); }
    bool RestoreVideo(Platform::DDraw7::IDirect3D& direct3D);

    // Draws text with the top left of its first glyph at pixel (x, y) in colour: a newline
    // returns to x one line down, the characters 32 to 126 are drawn, any other is skipped.
    // Nothing is drawn before Init succeeded.
    void DrawText(const SwContext& context, SoftwareStateCache& cache, float x, float y, uint32_t colour,
                  const std::string& text);

    const GlyphRaster& Raster() const { return myRaster; }

private:
    void ApplyTextState(SoftwareStateCache& cache);

    GlyphRaster myRaster;
    std::shared_ptr<Platform::DDraw7::ISurface> myTexture;
    std::shared_ptr<Platform::DDraw7::IVertexBuffer> myBuffer;
};

} // namespace Vandrel
