// The glyph atlas's picture: the printable characters 32 to 126 of a font drawn into one
// square of 4-bit alpha texels (A4R4G4B4, white), with each glyph's rectangle in it as
// fractions of the side.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vandrel {

// Glyph rectangle: left, top, right, bottom as fractions of the atlas side.
struct GlyphRecord {
    float myLeft = 0.0f;
    float myTop = 0.0f;
    float myRight = 0.0f;
    float myBottom = 0.0f;
};

constexpr int32_t FIRST_GLYPH = 32;
constexpr int32_t LAST_GLYPH = 126;
constexpr int32_t GLYPH_COUNT = LAST_GLYPH - FIRST_GLYPH + 1;

constexpr int32_t GLYPH_BOLD = 1;
constexpr int32_t GLYPH_ITALIC = 2;

struct GlyphRaster {
    int32_t mySide = 0;
    float myScale = 1.0f; // the side over the one the point size asked for
    std::array<GlyphRecord, GLYPH_COUNT> myGlyphs = {};
    std::vector<uint16_t> myTexels; // side x side, rows top first

    // The side for the point size: 256 up to 20 points, 512 up to 40, 1024 above, limited to
    // maxTextureWidth (the scale then shrinks the glyphs alike).
    static void ChooseSide(int32_t points, int32_t maxTextureWidth, int32_t& side, float& scale);

    // Draws the font (flags GLYPH_BOLD, GLYPH_ITALIC) at points for a screen of the system's
    // pixels per inch, times the scale. False when the font cannot be made or the side is 0.
    bool Rasterise(const std::string& fontName, int32_t points, int32_t flags, int32_t maxTextureWidth);

    const GlyphRecord& Glyph(char c) const { return myGlyphs[static_cast<unsigned char>(c) - FIRST_GLYPH]; }

    // Copies the texels into a locked texture of the side, its rows pitch bytes apart.
    void CopyTexels(void* bits, ptrdiff_t pitch) const;
};

} // namespace Vandrel
