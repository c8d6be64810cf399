// The glyph atlas's picture, drawn by the window system's font engine.
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"
#include <cstring>
#include "Platform/Win32/WinFont.h"

namespace Vandrel {

namespace Win32 = Platform::Win32;

// A clamped side also shrinks the font: at 36 points with maxTextureWidth 256 the asked side is
// 512, so side becomes 256 and scale 0.5. A limit of zero or less gives side 0 and scale 0, which
// Rasterise answers with false.
void GlyphRaster::ChooseSide(int32_t points, int32_t maxTextureWidth, int32_t& side, float& scale)
{
    side = points <= 20 ? 256 : points <= 40 ? 512 : 1024;
    scale = 1.0f;
    if (maxTextureWidth < side) {
        const int32_t asked = side;
        side = maxTextureWidth > 0 ? maxTextureWidth : 0;
        scale = static_cast<float>(side) / static_cast<float>(asked);
    }
}

bool GlyphRaster::Rasterise(const std::string& fontName, int32_t points, int32_t flags, int32_t maxTextureWidth)
{
    ChooseSide(points, maxTextureWidth, mySide, myScale);
    if (mySide <= 0)
        return false;
    // The scale goes in through the pixels per inch, so that the glyphs shrink with the side. At
    // 96 pixels per inch, 36 points and scale 0.5 this is 36 * 48 / 72 = 24.
    const int32_t height =
        Win32::MulDiv(points, static_cast<int32_t>(static_cast<float>(Win32::SCREEN_PIXELS_PER_INCH) * myScale), 72);
    const auto font = Win32::Font::Create(-height, flags & GLYPH_BOLD ? Win32::FW_BOLD : Win32::FW_NORMAL,
                                          (flags & GLYPH_ITALIC) != 0, fontName);
    if (!font)
        return false;
    Win32::TextBitmap bitmap(mySide, mySide);
    bitmap.SelectFont(font.get());
    bitmap.SetTextColour(0xFFFFFF);
    bitmap.SetBackgroundColour(0x000000);
    const float side = static_cast<float>(mySide);
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
        const std::string glyph(1, static_cast<char>(c));
        const Win32::TextSize size = font->GetTextExtent(glyph);
        // The extra pixel keeps an empty column and row between glyphs, so that filtering at a
        // quad's edge does not pick up its neighbour.
        if (x + size.myWidth + 1 > mySide) {
            y += size.myHeight + 1;
            x = 0;
        }
        bitmap.DrawText(x, y, glyph, true);
        myGlyphs[c - FIRST_GLYPH] = GlyphRecord{static_cast<float>(x) / side, static_cast<float>(y) / side,
                                                static_cast<float>(x + size.myWidth) / side,
                                                static_cast<float>(y + size.myHeight) / side};
        x += size.myWidth + 1;
    }
    // The high four bits of each pixel's low byte become the alpha of a white texel.
    myTexels.resize(bitmap.Pixels().size());
    for (size_t i = 0; i < myTexels.size(); ++i) {
        // A low byte of 0xFF gives the texel 0xFFFF and 0x80 gives 0x8FFF; below 0x10 the whole
        // texel is 0.
        const uint32_t alpha = (bitmap.Pixels()[i] >> 4) & 0xF;
        myTexels[i] = alpha == 0 ? 0 : static_cast<uint16_t>(alpha << 12 | 0x0FFF);
    }
    return true;
}

void GlyphRaster::CopyTexels(void* const bits, const ptrdiff_t pitch) const
{
    // Copied row by row because pitch may be larger than the 2 * side bytes that a row of texels
    // fills.
    const auto side = static_cast<size_t>(mySide);
    for (size_t row = 0; row < side; ++row)
        std::memcpy(static_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(row) * pitch, myTexels.data() + row * side,
                    side * sizeof(uint16_t));
}

} // namespace Vandrel
