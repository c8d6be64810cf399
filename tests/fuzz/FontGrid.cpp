// Fuzz target: the font's glyph-grid scan over an image of any size, format and pixels.
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/Vandrel/Font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Width and height (two bytes each, below 1,024), the format, then the pixels, the rest 0.
    if (size < 5)
        return 0;
    Vandrel::TextureDesc desc;
    desc.myWidth = (data[0] | uint32_t { data[1] } << 8) % 1024;
    desc.myHeight = (data[2] | uint32_t { data[3] } << 8) % 1024;
    desc.myFormat = static_cast<int8_t>(data[4]) % (Vandrel::PIXEL_OTHER + 2);
    // Four bytes a pixel hold the largest pixel of every format.
    std::vector<uint8_t> pixels(size_t { desc.myWidth } * desc.myHeight * 4);
    if (pixels.empty())
        return 0;
    std::memcpy(pixels.data(), data + 5, std::min(pixels.size(), size - 5));
    desc.myPixels = pixels.data();

    Vandrel::Font font(nullptr, nullptr, Vandrel::FontMetrics { 16, 16, 0.5f, 0.3f });
    font.BuildFromImage(desc, "fuzz");
    const std::vector<Vandrel::Glyph>& glyphs = font.GetGlyphs();
    if (!glyphs.empty() && glyphs.size() != Vandrel::Font::GLYPH_COUNT)
        __builtin_trap();
    for (const Vandrel::Glyph& glyph : glyphs) {
        if (!(glyph.myLeft >= 0.0f && glyph.myLeft < glyph.myRight && glyph.myRight <= 1.0f && glyph.myTop < glyph.myBottom))
            __builtin_trap();
        if (!(glyph.myWidth > 0.0f && glyph.myWidth <= 1.0f && font.GetNarrowest() <= glyph.myWidth))
            __builtin_trap();
    }
    return 0;
}
