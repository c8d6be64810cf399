// The installation's fonts: 16 x 16 glyph grids of 16- and 32-pixel cells drawn with the window
// layer's text font, each cell's top row marking its glyph's width; the score fonts in colour.
#include "tools/InstallGen/InstallGen.h"
#include "Platform/Win32/WinFont.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace Win32 = Platform::Win32;

constexpr int32_t GRID = 16;
// Invisible but not zero: the glyph scan counts it as lit, blending and alpha tests do not show it.
constexpr uint32_t MARKER = 0x00FFFFFF;
// Glyph ink is the font's colour at the coverage's alpha; white ink lets a tint give the text its colour.
constexpr uint32_t WHITE = 0x00FFFFFF;

struct FontFile {
    const char* myPath;
    int32_t myCell;
    // The ink's colour; 0x00RRGGBB.
    uint32_t myInk;
};

// The in-game texts scale one grid to 16- and 32-pixel characters: the score grids have the large
// cells. White, and a pale blue on the first world, each reading at better than 4.5 : 1 over the
// levels' floors (which the levels' colours keep dark enough); white for software rendering, whose
// corner colours tint it.
constexpr FontFile FONTS[] = { { "assets/fonts/Font16.png", 16, WHITE }, { "assets/fonts/Font32.png", 32, WHITE },
    { "assets/textures/font_score.png", 32, WHITE }, { "assets/textures/font_score_blue.png", 32, 0x00B4E0FF },
    { "assets/textures/font_score_soft.png", 32, WHITE } };

// Draws character code into its cell below the marker row; returns the glyph's width in pixels.
int32_t DrawGlyph(const Win32::Font& font, const int32_t cell, const uint32_t ink, const int code,
    std::vector<uint32_t>& pixels)
{
    const std::string text(1, static_cast<char>(code));
    const int32_t width = std::min(font.GetTextExtent(text).myWidth, cell);
    Win32::TextBitmap bitmap(cell, cell - 1);
    bitmap.SelectFont(&font);
    bitmap.DrawText(0, 0, text, false);
    const int32_t side = cell * GRID;
    const int32_t left = (code % GRID) * cell;
    const int32_t top = (code / GRID) * cell;
    for (int32_t y = 0; y < cell - 1; ++y) {
        for (int32_t x = 0; x < cell; ++x) {
            const uint32_t coverage = bitmap.Pixels()[static_cast<size_t>(y * cell + x)] & 0xFF;
            pixels[static_cast<size_t>((top + 1 + y) * side + left + x)] = coverage << 24 | ink;
        }
    }
    return width;
}

// Fills the first width pixels of the cell's marker row with value.
void Mark(const int32_t cell, const int code, const int32_t width, const uint32_t value, std::vector<uint32_t>& pixels)
{
    const size_t side = static_cast<size_t>(cell) * GRID;
    const size_t start = static_cast<size_t>((code / GRID) * cell) * side + static_cast<size_t>((code % GRID) * cell);
    std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(start), width, value);
}

void WriteFont(const std::string& root, const FontFile& file)
{
    // A cell's top row is its marker, so the characters get the rows below it.
    const auto font = Win32::Font::Create(file.myCell - 1, Win32::FW_NORMAL, false, "Sans");
    if (!font)
        THROW_EXCEPTION("No font to draw '%s' with.", file.myPath);
    const int32_t side = file.myCell * GRID;
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, WHITE);
    for (int code = 0; code < GRID * GRID; ++code) {
        // Cells without a printable character keep an empty marker row: a full-cell glyph.
        Mark(file.myCell, code, file.myCell, 0, pixels);
        if (code >= ' ' && code < 127)
            Mark(file.myCell, code, DrawGlyph(*font, file.myCell, file.myInk, code, pixels), MARKER, pixels);
    }
    // The first pixel gives the software device's glyph colour: keep it white.
    Mark(file.myCell, 0, file.myCell, MARKER, pixels);

    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = image.myHeight = static_cast<uint32_t>(side);
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    const std::filesystem::path path = std::filesystem::path(root) / file.myPath;
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(image, path.string());
}

void WriteFonts(const std::string& root)
{
    for (const FontFile& file : FONTS)
        WriteFont(root, file);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(20, "fonts", &WriteFonts);

} // namespace
