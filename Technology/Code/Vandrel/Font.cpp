// Fonts: the glyph table read from the top pixel row of each grid cell, and the glyph texture.
#include "Technology/Code/Vandrel/Font.h"

#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/Vandrel/ResourceManager.h"

#include <cstring>

namespace Vandrel {

namespace {

// Bytes per pixel as the glyph scan reads them: 4 for 32-bit ARGB, 2 for the 16-bit formats;
// 0 for the formats whose pixels cannot be read one by one.
uint32_t ScanPixelSize(const int32_t format)
{
    if (format == PIXEL_A8R8G8B8)
        return 4;
    // The range test relies on the device numbering the 16-bit formats directly after
    // PIXEL_A8R8G8B8, up to PIXEL_X4R4G4B4.
    if (format > PIXEL_A8R8G8B8 && format <= PIXEL_X4R4G4B4)
        return 2;
    return 0;
}

bool IsLit(const uint8_t* const pixel, const uint32_t size)
{
    // Any non-zero byte counts, alpha included, so an opaque black ARGB pixel is lit.
    for (uint32_t i = 0; i < size; ++i)
        if (pixel[i] != 0)
            return true;
    return false;
}

} // namespace

Font::Font(ResourceManager* const manager, IDevice* const device, const FontMetrics& metrics)
    : myManager(manager)
    , myDevice(device)
    , myMetrics(metrics)
{
}

Font::~Font()
{
    if (myIsCached)
        myManager->UnregisterFont(this);
    myGlyphs.clear();
    myTexture.Reset();
}

bool Font::BuildFromImage(const TextureDesc& desc, const std::string& name)
{
    // Integer division makes a side shorter than 16 pixels give a cell of 0, which is refused
    // below before any member changes.
    const uint32_t cellWidth = desc.myWidth / GRID;
    const uint32_t cellHeight = desc.myHeight / GRID;
    const uint32_t pixelSize = ScanPixelSize(desc.myFormat);
    if (cellWidth == 0 || cellHeight == 0 || pixelSize == 0 || !desc.myPixels)
        return false;

    myGlyphs.assign(GLYPH_COUNT, Glyph {});
    // A full cell is the widest a glyph can be, so the minimum starts there again on each build.
    myNarrowest = 1.0f;
    const uint8_t* const pixels = static_cast<const uint8_t*>(desc.myPixels);
    // Rows are taken as tightly packed, with no padding between them.
    const size_t pitch = static_cast<size_t>(desc.myWidth) * pixelSize;
    const float width = static_cast<float>(cellWidth);
    for (int code = 0; code < GLYPH_COUNT; ++code) {
        const int column = code % GRID;
        const int row = code / GRID;
        // With 16 x 16 cells in a 256-pixel-wide ARGB image, code 65 is column 1, row 4, so its
        // scan starts at byte 4 * 16 * 1024 + 1 * 16 * 4 = 65600.
        const uint8_t* const top = pixels + static_cast<size_t>(row) * cellHeight * pitch
            + static_cast<size_t>(column) * cellWidth * pixelSize;
        uint32_t start = 0;
        while (start < cellWidth && !IsLit(top + start * pixelSize, pixelSize))
            ++start;
        uint32_t end = cellWidth;
        if (start == cellWidth) {
            // A dark row resets start while end stays at cellWidth, which gives a width of 1.0.
            start = 0;
        } else {
            // The end is one past the last lit pixel, and anything lit after the first gap is
            // ignored. Pixels 2 to 9 of a 16-pixel cell give start 2, end 10 and width 0.5.
            end = start + 1;
            while (end < cellWidth && IsLit(top + end * pixelSize, pixelSize))
                ++end;
        }
        Glyph& glyph = myGlyphs[code];
        glyph.myLeft = (static_cast<float>(column) + static_cast<float>(start) / width) / GRID;
        glyph.myTop = static_cast<float>(row) / GRID;
        glyph.myRight = (static_cast<float>(column) + static_cast<float>(end) / width) / GRID;
        glyph.myBottom = static_cast<float>(row + 1) / GRID;
        glyph.myWidth = static_cast<float>(end - start) / width;
        if (glyph.myWidth < myNarrowest)
            myNarrowest = glyph.myWidth;
    }

    if (!myManager)
        return false;
    // A texture cached under this name wins over the image, while the glyphs come from the image,
    // so one name must stand for one picture.
    myTexture = myManager->FindTexture(name);
    if (!myTexture)
        myTexture = myManager->CreateTexture(myDevice, desc, name);
    return static_cast<bool>(myTexture);
}

} // namespace Vandrel
