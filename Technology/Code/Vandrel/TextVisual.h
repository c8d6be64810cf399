// The text visual: paragraphs word-wrapped into lines and drawn with a bitmap font as sprites,
// with a blinking cursor.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/IntArray.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"
#include "Technology/Code/Vandrel/TextLayout.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vandrel {

// A text style: the colour of the characters drawn with it, words its owner keeps with it, and
// the opacity the characters are drawn at.
struct TextStyle {
    float myRed = 1.0f;
    float myGreen = 1.0f;
    float myBlue = 1.0f;
    std::array<uint32_t, 14> myCarried {};
    float myAlpha = 1.0f;
};

// One laid-out line: its pairs, their total advance and the alignment of its paragraph.
struct TextLine {
    TextPairs myPairs;
    float myWidth = 0.0f;
    int32_t myAlignment = ALIGN_LEFT;
};

// Made by the display as visual type 4; set up in the order font, material, width, height,
// styles, then filled by ClearText (or ResetLines) and AddParagraph. Its element's position is
// read as pixels from the screen centre with y up; the width x height box is centred there and
// lines run down from its top. Text beyond the line capacity is dropped.
class TextVisual : public IVisual {
public:
    // The most lines a text visual holds, whatever its height.
    static constexpr int32_t MAX_LINE_CAPACITY = 4096;

    TextVisual();
    // Releases the font, its texture, the material, the colour table, the styles and the lines,
    // and detaches; the sprite sets are Release's.
    ~TextVisual() override;

    // False without a device; otherwise stores both and sets up the sprites.
    bool Init(IDevice* device, IElement* element) override;
    // Gives back the sprite sets and the colour table, and deletes the visual.
    void Release() override;
    // Lays the sprites out again when something changed, then draws the text and the cursor;
    // nothing without a font.
    void Render(const RenderInfo& info) override;

    // Null does nothing. Otherwise the line capacity and the columns follow the font, whose texture
    // is drawn without alpha test until the next render.
    virtual void SetFont(const RefPtr<Font>& font);
    // Its blending decides whether the font texture is alpha-tested.
    virtual void SetMaterial(const RefPtr<Material>& material);
    virtual RefPtr<Material>& GetMaterial(RefPtr<Material>& out) const;
    // Each empties the lines and, with a font, sets the line capacity (0 when a character is
    // taller than the height or its width scale wider than the width) and the columns.
    virtual void SetWidth(float width);
    virtual float GetWidth() const;
    virtual void SetHeight(float height);
    virtual float GetHeight() const;
    // The lines pairs need when broken between characters (1 for none).
    virtual int32_t CountWordLines(const TextPairs& pairs) const;
    // The wrapped lines of the paragraph (1 for an empty one); 0 when no line fits at all.
    virtual int32_t CountLines(const Paragraph& paragraph) const;
    virtual int32_t GetLineCapacity() const;
    virtual void ClearStyles();
    // Returns the new style's index.
    virtual int32_t AddStyle(const TextStyle& style);
    // The index is the caller's to keep below the style count.
    virtual TextStyle* GetStyle(int32_t index);
    virtual void SetStyle(int32_t index, const TextStyle& style);
    // Empties every line and the styles.
    virtual void ClearText();
    // Empties every line, keeping the styles. Returns true.
    virtual bool ResetLines();
    // Appends the paragraph's wrapped lines first to last (0-based) after the lines filled so far,
    // while line records remain.
    virtual void AddParagraph(const Paragraph& paragraph, int32_t first, int32_t last);
    // The sum of the pairs' advances in pixels (0 without a font).
    virtual float MeasurePairs(const TextPairs& pairs) const;
    virtual float MeasurePairsChecked(const TextPairs& pairs) const;
    // Appends the pair to the line being filled; nothing when every line is filled.
    virtual void AppendPair(const TextPair& pair);

    // Where the layout puts the character at index of the paragraph: its wrapped line and its
    // column from that line's start. An index at or past the end gives the place after the last
    // character; a space dropped at a break gives the place of the character after it. Both are
    // 0 when no line fits at all.
    void LocateCharacter(const Paragraph& paragraph, size_t index, int32_t& line, int32_t& column) const;
    void SetCursorVisible(bool visible);
    // The cursor goes before column of line record line (after the last pair at its count).
    void SetCursorPosition(int32_t line, int32_t column);
    // The character drawn as the cursor (1 at first).
    void SetCursorGlyph(int32_t glyph);
    // Half the blink cycle in time-word units (1000 at first): shown while the frame time modulo
    // twice the period is at most the period; 0 never shows the cursor.
    void SetBlinkPeriod(uint32_t period);
    // The cursor's four corner colours, top left, top right, bottom left, bottom right. Sprites
    // take one colour each, so the cursor is drawn in the first, from a colour entry of its own
    // after the styles'; until they are set it takes style 0's colour.
    void SetCursorColours(const std::array<Colour, 4>& corners);
    const std::array<Colour, 4>& GetCursorColours() const { return myCursorColours; }

    // trunc(width / (narrowest glyph x width scale)), for owners that count in characters.
    int32_t GetColumns() const { return myColumns; }
    int32_t GetFilledLineCount() const { return myFilledLines; }
    // The index is the caller's to keep below the line capacity.
    const TextLine& GetLine(int32_t index) const { return myLines[index]; }

protected:
    // Kept for derived visuals; not drawn here.
    Colour myCornerColours[4] = { { 1.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 1.0f },
        { 1.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 1.0f } };

private:
    // The glyph of character code c; an empty glyph where the font has none.
    const Glyph& GlyphOf(uint32_t c) const;
    AdvanceTable MakeAdvances() const;
    // Whether lines fit at all: a font whose characters are no taller than the height and whose
    // width scale is no wider than the width.
    bool LinesFit() const;
    // The line capacity the font gives, 0 also when checkWidth and its width scale is wider than
    // the width.
    int32_t ComputeLineCapacity(bool checkWidth) const;
    void ApplyFontMeasures(bool checkWidth);
    void EmptyLines();
    void MarkLinesChanged();
    void BuildColourTable();
    void LayOut();
    // The cursor box: from x, as wide as the cursor glyph, top to bottom.
    void PlaceCursor(float x, float top, float bottom);
    PixelRect TexelRectOf(const Glyph& glyph) const;
    void DrawCursor(const RenderInfo& info);

    Vector myPosition;
    SpriteVisual myTextSprites;
    SpriteVisual myCursorSprite;
    bool myIsColourTableValid = false;
    RefPtr<IntArray> myColourTable;
    std::vector<TextStyle> myStyles;
    int32_t myFilledLines = 0;
    RefPtr<Font> myFont;
    int32_t myColumns = 0;
    float myWidth = 0.1f;
    float myHeight = 0.1f;
    std::vector<TextLine> myLines;
    bool myIsLayoutDirty = true;
    bool myIsSpriteCountDirty = true;
    RefPtr<Material> myMaterial;
    RefPtr<TextureResource> myFontTexture;
    bool myIsCursorVisible = false;
    int32_t myCursorLine = 0;
    int32_t myCursorColumn = 0;
    int32_t myCursorGlyph = 1;
    uint32_t myBlinkPeriod = 1000;
    std::array<Colour, 4> myCursorColours {};
    bool myHasCursorColours = false;
    float myCursorTop = 0.0f;
    float myCursorX = 0.0f;
    float myCursorBottom = 0.0f;
    float myCursorRight = 0.0f;
};

} // namespace Vandrel
