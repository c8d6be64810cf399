// The debug text of both devices: the glyph atlas as a texture, and the batches of glyph quads
// that draw strings from it with the text state. Written once over a device's draw seam
// (DrawSeam.h); HwGlyphAtlas and SwGlyphAtlas are its two instances.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/DisplayDevices/Common/DrawSeam.h"
#include "Technology/Code/DisplayDevices/Common/FixedStates.h"
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"

namespace Vandrel {

template <class Seam>
class GlyphAtlas {
public:
    using Context = typename Seam::Context;
    using Cache = typename Seam::Cache;

    static constexpr uint32_t BATCH_GLYPHS = 50;
    static constexpr uint32_t GLYPH_VERTICES = 6; // two triangles
    static constexpr uint32_t BUFFER_VERTICES = GLYPH_VERTICES * BATCH_GLYPHS;

    // The vertex of a glyph quad: screen position, depth, reciprocal w, colour, atlas coordinates.
    struct GlyphVertex {
        float myX, myY, myZ, myRhw;
        uint32_t myColour;
        float myU, myV;
    };
    static_assert(sizeof(GlyphVertex) == 28, "XYZRHW | DIFFUSE | TEX1");

    // Draws the font into an A4R4G4B4 texture (made by textures) of the side maxTextureWidth
    // allows and makes the text vertex buffer (by buffers); false when the font, the texture or
    // the buffer cannot be made.
    bool Init(typename Seam::TextureMaker& textures, typename Seam::BufferMaker& buffers, const int32_t maxTextureWidth,
              const std::string& fontName, const int32_t points, const int32_t flags)
    {
        ReleaseTexture();
        ReleaseVideo();
        if (!myRaster.Rasterise(fontName, points, flags, maxTextureWidth))
            return false;
        myTexture = Seam::MakeAtlasTexture(textures, myRaster);
        return myTexture && RestoreVideo(buffers);
    }
    // The text vertex buffer, released before and made again after a reset or mode change.
    void ReleaseVideo() { myBuffer.reset(); }
    bool RestoreVideo(typename Seam::BufferMaker& buffers)
    {
        myBuffer.reset();
        myBuffer = Seam::MakeBuffer(buffers, Seam::TEXT_FORMAT, BUFFER_VERTICES, sizeof(GlyphVertex));
        return myBuffer != nullptr;
    }
    // The texture, released with the device.
    void ReleaseTexture() { myTexture.reset(); }

    // Draws text with the top left of its first glyph at pixel (x, y) in colour: a newline
    // returns to x one line down, the characters 32 to 126 are drawn, any other is skipped.
    // Nothing is drawn before Init succeeded.
    void DrawText(const Context& context, Cache& cache, const float x, const float y, const uint32_t colour,
                  const std::string& text) const
    {
        if (!context.myDevice || !myTexture || !myBuffer)
            return;
        const std::vector<GlyphVertex> vertices = LayOut(myRaster, x, y, colour, text);
        ApplyTextState(cache);
        Seam::BindBuffer(*context.myDevice, *myBuffer, Seam::TEXT_FORMAT, sizeof(GlyphVertex));
        DrawInBatches<Seam>(*context.myDevice, *myBuffer, Platform::Direct3D::PT_TRIANGLELIST, vertices.data(),
                            vertices.size(), sizeof(GlyphVertex), BUFFER_VERTICES);
    }

    const GlyphRaster& Raster() const { return myRaster; }

    // The glyph quads of text as DrawText draws them: six vertices (two triangles clockwise on
    // the screen) per glyph at (x - 0.5, y - 0.5), as wide and high as the glyph's rectangle in
    // the atlas over the scale, depth 0.9, rhw 1.
    static std::vector<GlyphVertex> LayOut(const GlyphRaster& raster, float x, float y, const uint32_t colour,
                                           const std::string& text)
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
            const GlyphVertex bottomRight{x + w - 0.5f, y + h - 0.5f, 0.9f, 1.0f, colour, glyph.myRight,
                                          glyph.myBottom};
            // Clockwise on the screen: the text state culls the other winding.
            vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
            x += w;
        }
        return vertices;
    }

private:
    // The atlas over the frame, alpha-tested from the seam's reference up, with the seam's
    // alpha operation and filters.
    void ApplyTextState(Cache& cache) const
    {
        namespace D3D = Platform::Direct3D;
        cache.SetTexture(0, myTexture.get());
        FixedStates::ScreenQuads(cache, D3D::CULL_CCW);
        cache.SetRenderState(D3D::RS_ALPHATESTENABLE, 1);
        cache.SetRenderState(D3D::RS_ALPHAFUNC, D3D::CMP_GREATEREQUAL);
        cache.SetRenderState(D3D::RS_ALPHAREF, Seam::TEXT_ALPHA_REFERENCE);
        FixedStates::TexturedStage(cache, Seam::TEXT_ALPHA_OPERATION, Seam::TEXT_MINFILTER, Seam::TEXT_MAGFILTER);
    }

    GlyphRaster myRaster;
    std::shared_ptr<typename Seam::Texture> myTexture;
    std::shared_ptr<typename Seam::Buffer> myBuffer;
};

} // namespace Vandrel
