// Fonts from glyph-grid images, and the alpha-indexed glyph texture of the software device.
#include "Technology/Code/Vandrel/Utility/FontCreation.h"

#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

namespace Utility {

using namespace Vandrel;

namespace {

// One glyph pixel as 8-bit alpha, red, green, blue.
struct GlyphPixel {
    uint8_t myAlpha = 0;
    uint8_t myRed = 0;
    uint8_t myGreen = 0;
    uint8_t myBlue = 0;
};

// Reads pixels by their real size: a 16-bit glyph image read as 32-bit pixels would be read
// twice over its end.
GlyphPixel ReadPixel(const TextureDesc& glyphs, const size_t index)
{
    // The index counts pixels through rows that follow each other without padding, so it is y *
    // width + x.
    const auto* const bytes = static_cast<const uint8_t*>(glyphs.myPixels);
    if (glyphs.myFormat == PIXEL_A4R4G4B4) {
        uint16_t value = 0;
        std::memcpy(&value, bytes + index * 2, 2);
        // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255. The value 0xF80A gives alpha
        // 255, red 136, green 0 and blue 170.
        const auto nibble = [value](const int shift) { return static_cast<uint8_t>(((value >> shift) & 0xF) * 17); };
        return GlyphPixel { nibble(12), nibble(8), nibble(4), nibble(0) };
    }
    uint32_t value = 0;
    std::memcpy(&value, bytes + index * 4, 4);
    // Alpha is the top byte: 0x80FF4000 gives alpha 128, red 255, green 64 and blue 0.
    return GlyphPixel { static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value) };
}

} // namespace

RefPtr<TextureResource> MakeAlphaIndexedTexture(Display& display, const TextureDesc& glyphs)
{
    // ReadPixel treats whatever is not A4R4G4B4 as 32-bit, so other formats must stop here. The
    // size test guarantees that pixel 0, read below, exists.
    if ((glyphs.myFormat != PIXEL_A8R8G8B8 && glyphs.myFormat != PIXEL_A4R4G4B4) || !glyphs.myPixels
        || glyphs.myWidth == 0 || glyphs.myHeight == 0)
        return RefPtr<TextureResource>();
    std::vector<uint8_t> indices(size_t { glyphs.myWidth } * glyphs.myHeight);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = ReadPixel(glyphs, i).myAlpha;
    // One colour serves the whole palette, so glyph pixels of other colours keep only their alpha.
    const GlyphPixel first = ReadPixel(glyphs, 0);
    std::vector<ColourEntry> entries(PALETTE_SIZE);
    // The entry number doubles as the alpha: with a white first pixel, a glyph pixel of alpha 128
    // gets index 128, whose entry is white at alpha 128.
    for (int32_t i = 0; i < PALETTE_SIZE; ++i)
        entries[i] = ColourEntry { static_cast<uint8_t>(i), first.myRed, first.myGreen, first.myBlue };
    TextureDesc desc { glyphs.myWidth, glyphs.myHeight, PIXEL_P8, 0 };
    // The description only points at the indices, so the vector has to live until CreateTexture
    // returns.
    desc.myPixels = indices.data();
    RefPtr<TextureResource> texture = display.CreateTexture(desc, std::string());
    if (texture)
        texture->SetPalette(display.CreatePalette(PaletteDesc { entries.data() }));
    return texture;
}

std::string FontName(const std::string& fileName, const float metrics[4], const bool namedByMetrics)
{
    if (!namedByMetrics)
        return fileName;
    std::ostringstream name;
    // The classic locale makes the same metrics give the same name whatever the global locale is,
    // 2.5 not turning into 2,5.
    name.imbue(std::locale::classic());
    name << fileName;
    // Metrics 1, 16, 0 and 2.5 turn "a.tga" into "a.tga 1 16 0 2.5". The stream writes six
    // significant digits, so metrics that differ only beyond those share a name.
    for (int i = 0; i < 4; ++i)
        name << ' ' << metrics[i];
    return name.str();
}

RefPtr<Font> Factory::CreateFont(const std::string& fileName, const FontMetrics& metrics, const bool namedByMetrics)
{
    const float values[4] = { metrics.myWidthScale, metrics.myCharacterHeight, metrics.myReserved,
        metrics.myLineSpacing };
    const std::string name = FontName(fileName, values, namedByMetrics);
    // Without the metrics in the name, a font found by file name alone could have been made with
    // other metrics, so this lookup is skipped.
    if (namedByMetrics) {
        if (RefPtr<Font> found = myDisplay.FindFont(name))
            return found;
    }
    RefPtr<Font> font = myDisplay.GetFont(metrics, name);
    if (!font)
        THROW_EXCEPTION("Could not create font from '%s'", fileName.c_str());
    std::unique_ptr<Image> image;
    myImageHandler->Load(fileName, image, LoadFlags::TEXTURE);
    int32_t code = PIXEL_A8R8G8B8;
    if (!myDisplay.IsTextureFormatSupported(PIXEL_A8R8G8B8)) {
        // The size stays the same and only the pixel format changes. The code must change with it,
        // since ReadPixel takes its pixel size from the format.
        ConvertImage(*myImageHandler, *image, Argb4444(), image->myWidth, image->myHeight);
        code = PIXEL_A4R4G4B4;
    }
    const TextureDesc desc = DescriptionOf(*image, code, 1);
    font->BuildFromImage(desc, fileName);
    // BuildFromImage has to come first, because on a software device the texture it made is
    // replaced by the alpha-indexed copy, which can be tinted.
    if (font->GetTexture() && !myDisplay.GetDevice()->IsHardware())
        font->SetTexture(MakeAlphaIndexedTexture(myDisplay, desc));
    // This one test catches both an image that gave no texture and an alpha-indexed copy that came
    // back null.
    if (!font->GetTexture())
        THROW_EXCEPTION("Could not create font from '%s'", fileName.c_str());
    return font;
}

} // namespace Utility
