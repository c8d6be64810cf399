// Fonts and text bitmaps over FreeType with the DejaVu faces.
#include "Platform/Win32/WinFont.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstdlib>

namespace Platform::Win32 {

namespace {

// Draws text with FreeType into a 32-bit pixel array. Font::Create picks a DejaVu file, turns the
// requested height into an em size and stores the rounded ascent and descent, which then fix the
// cell height and the baseline. TextBitmap borrows a selected Font and, for each byte of the text,
// renders a glyph and blends it at a pen position that moves by whole pixels. Measuring and
// drawing both load into the face's single glyph slot, so one Font must not be used by two threads
// at once.
constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";

std::string FaceFile(int32_t weight, bool italic)
{
    const bool bold = weight >= FW_BOLD;
    const char* const style = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
    return std::string(FONT_FOLDER) + "DejaVuSans" + style + ".ttf";
}

// FreeType gives 26.6 fixed point, 64 units to a pixel. Adding 32 rounds to the nearest pixel: 96
// (1.5 pixels) becomes 128 >> 6 = 2.
int32_t Pixels26Dot6(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

} // namespace

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    // Multiplied in 64 bits, since the product of two 32-bit values can exceed 32.
    const int64_t product = int64_t{number} * numerator;
    const int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounding is done on magnitudes and the sign put back afterwards, so halves move away from
    // zero: 7 x 1 / 2 is (7 + 1) / 2 = 4, and -7 gives -4.
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

struct Font::Faces {
    FT_Library myLibrary = nullptr;
    FT_Face myFace = nullptr;

    ~Faces()
    {
        // The face goes first, because closing the library destroys the faces that belong to it.
        if (myFace)
            FT_Done_Face(myFace);
        if (myLibrary)
            FT_Done_FreeType(myLibrary);
    }
};

// The face name is ignored. Every early return frees what was opened so far, since the font
// already owns its Faces.
std::unique_ptr<Font> Font::Create(int32_t height, int32_t weight, bool italic, const std::string&)
{
    std::unique_ptr<Font> font(new Font);
    font->myFaces = std::make_unique<Faces>();
    Faces& faces = *font->myFaces;
    if (FT_Init_FreeType(&faces.myLibrary) != 0)
        return nullptr;
    std::string file = FaceFile(weight, italic);
    // If the styled file cannot be opened, the regular face stands in before the call gives up.
    if (FT_New_Face(faces.myLibrary, file.c_str(), 0, &faces.myFace) != 0 &&
        FT_New_Face(faces.myLibrary, FaceFile(FW_NORMAL, false).c_str(), 0, &faces.myFace) != 0)
        return nullptr;
    FT_Face face = faces.myFace;
    // A cell height asks for the em that gives cells that high.
    int32_t em = height < 0 ? -height : 12;
    if (height > 0 && face->ascender - face->descender > 0)
        em = std::max(1, MulDiv(height, face->units_per_EM, face->ascender - face->descender));
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::min(em, 4096))) != 0)
        return nullptr;
    font->myAscent = Pixels26Dot6(face->size->metrics.ascender);
    // FreeType's descender is negative below the baseline; negated, it adds to the ascent.
    font->myDescent = Pixels26Dot6(-face->size->metrics.descender);
    return font;
}

Font::~Font() = default;

TextSize Font::GetTextExtent(const std::string& text) const
{
    TextSize size{0, myAscent + myDescent};
    // The cast keeps bytes above 127 as codes 128 to 255 instead of negative values. A character
    // that fails to load adds no width, and DrawText likewise does not move its pen for it.
    for (const char c : text)
        if (FT_Load_Char(myFaces->myFace, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
            size.myWidth += Pixels26Dot6(myFaces->myFace->glyph->advance.x);
    return size;
}

TextBitmap::TextBitmap(int32_t width, int32_t height)
    : myWidth(std::max(width, 0)), myHeight(std::max(height, 0)),
      myPixels(static_cast<size_t>(myWidth) * static_cast<size_t>(myHeight), 0)
{
    // Makes 5 x 0 an empty bitmap of 0 x 0, so width and height are both positive or both zero.
    if (myPixels.empty())
        myWidth = myHeight = 0;
}

void TextBitmap::DrawText(int32_t x, int32_t y, const std::string& text, bool opaque)
{
    if (!myFont)
        return;
    FT_Face face = myFont->myFaces->myFace;
    if (opaque) {
        // Measured before any glyph is drawn, so that the background of a later character cannot
        // cover an earlier one that reaches into its cell.
        const TextSize size = myFont->GetTextExtent(text);
        Fill(x, y, x + size.myWidth, y + size.myHeight, myBackgroundColour);
    }
    const int32_t baseline = y + myFont->Ascent();
    int32_t pen = x;
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (uint32_t row = 0; row < bitmap.rows; ++row)
            for (uint32_t column = 0; column < bitmap.width; ++column)
                Blend(pen + glyph->bitmap_left + static_cast<int32_t>(column),
                      baseline - glyph->bitmap_top + static_cast<int32_t>(row),
                      bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + column]);
        pen += Pixels26Dot6(glyph->advance.x);
    }
}

void TextBitmap::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb)
{
    // Right and bottom are exclusive, and clipping the bounds first keeps each index inside the
    // array.
    for (int32_t y = std::max(top, 0); y < std::min(bottom, myHeight); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, myWidth); ++x)
            myPixels[static_cast<size_t>(y) * static_cast<size_t>(myWidth) + static_cast<size_t>(x)] = rgb;
}

void TextBitmap::Blend(int32_t x, int32_t y, uint32_t coverage)
{
    if (coverage == 0 || x < 0 || y < 0 || x >= myWidth || y >= myHeight)
        return;
    uint32_t& pixel = myPixels[static_cast<size_t>(y) * static_cast<size_t>(myWidth) + static_cast<size_t>(x)];
    uint32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t under = (pixel >> shift) & 0xFF;
        const uint32_t over = (myTextColour >> shift) & 0xFF;
        // A weighted mean with 127 added for rounding. White over black at coverage 128 gives (255
        // x 128 + 127) / 255 = 128; coverage 255 gives the text colour exactly.
        blended |= ((under * (255 - coverage) + over * coverage + 127) / 255) << shift;
    }
    pixel = blended;
}

} // namespace Platform::Win32
