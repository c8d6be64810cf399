// Text drawn into memory the way the window system's fonts draw it, over FreeType: a font made
// from a face name, height, weight and slant, text extents, and a 32-bit bitmap that text is
// drawn into, white on black or in any colours, antialiased.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Win32 {

// The pixels per inch of the screen (the device context's LOGPIXELSY).
constexpr int32_t SCREEN_PIXELS_PER_INCH = 96;

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

// number x numerator / denominator rounded half away from zero; -1 when denominator is 0.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

struct TextSize {
    int32_t myWidth = 0;
    int32_t myHeight = 0;
};

class Font {
public:
    // A font of the face: height below 0 asks for characters of -height pixels (the em),
    // above 0 for cells of height pixels, 0 for 12-pixel characters. Every face name is drawn
    // with DejaVu Sans (the system's sans-serif face), bold from FW_BOLD up, oblique when
    // italic. Null when the face's file cannot be read.
    static std::unique_ptr<Font> Create(int32_t height, int32_t weight, bool italic, const std::string& faceName);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels above and below the baseline; their sum is the cell height.
    int32_t Ascent() const { return myAscent; }
    int32_t Descent() const { return myDescent; }
    // The sum of the characters' advances, and the cell height.
    TextSize GetTextExtent(const std::string& text) const;

private:
    struct Faces;
    friend class TextBitmap;
    Font() = default;

    std::unique_ptr<Faces> myFaces;
    int32_t myAscent = 0;
    int32_t myDescent = 0;
};

// A top-down bitmap of 0x00RRGGBB pixels that text is drawn into.
class TextBitmap {
public:
    // Zeroed (black); sizes below 1 make an empty bitmap.
    TextBitmap(int32_t width, int32_t height);

    // The font used by DrawText (not owned; it must outlive its use).
    void SelectFont(const Font* font) { myFont = font; }
    void SetTextColour(uint32_t rgb) { myTextColour = rgb & 0xFFFFFF; }
    void SetBackgroundColour(uint32_t rgb) { myBackgroundColour = rgb & 0xFFFFFF; }
    // Draws text with the top left of its cell at (x, y): opaque first fills the cells with
    // the background colour; the glyphs blend the text colour over the pixels by their
    // coverage. Everything is clipped to the bitmap. Nothing is drawn without a font.
    void DrawText(int32_t x, int32_t y, const std::string& text, bool opaque);

    int32_t Width() const { return myWidth; }
    int32_t Height() const { return myHeight; }
    const std::vector<uint32_t>& Pixels() const { return myPixels; }

private:
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb);
    void Blend(int32_t x, int32_t y, uint32_t coverage);

    int32_t myWidth = 0;
    int32_t myHeight = 0;
    std::vector<uint32_t> myPixels;
    const Font* myFont = nullptr;
    uint32_t myTextColour = 0xFFFFFF;
    uint32_t myBackgroundColour = 0;
};

} // namespace Platform::Win32
