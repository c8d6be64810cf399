// The text visual: line capacity, styles, paragraph filling, the locator and the sprite layout.
#include "Technology/Code/Vandrel/TextVisual.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/Element.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vandrel {

namespace {

// A colour channel 0..1 as a byte, truncated; values outside the range are held at its ends.
uint8_t ChannelByte(const float value)
{
    const float scaled = value * 255.0f;
    // Written as a negated comparison so that NaN also gives 0; casting NaN or an out-of-range
    // float to an integer is undefined. A value of 0.5 scales to 127.5 and becomes 127.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

int32_t Truncate(const float value)
{
    return static_cast<int32_t>(value);
}

// Claims one line record per wrapped line first..last while records remain; a record counts as
// filled once its line has been walked.
class FillSink : public IWrapSink {
public:
    FillSink(TextVisual& visual, const int32_t first, const int32_t last, const int32_t alignment, int32_t& filled,
        std::vector<TextLine>& lines)
        : myVisual(visual)
        , myFirst(first)
        , myLast(last)
        , myAlignment(alignment)
        , myFilled(filled)
        , myLines(lines)
    {
    }

    void StartLine() override
    {
        Finish();
        ++myLine;
        myIsFilling = myLine >= myFirst && myLine <= myLast && myFilled < static_cast<int32_t>(myLines.size());
        if (myIsFilling)
            myLines[myFilled] = TextLine { {}, 0.0f, myAlignment };
    }

    // The visual's AppendPair fills the record at the filled count.
    void Place(const TextPair& pair, size_t) override
    {
        if (myIsFilling)
            myVisual.AppendPair(pair);
    }

    // Has to be called once more after the walk, since no StartLine follows the last line.
    // Clearing the flag makes a repeated call harmless to the count.
    void Finish()
    {
        if (myIsFilling)
            ++myFilled;
        myIsFilling = false;
    }

private:
    TextVisual& myVisual;
    const int32_t myFirst;
    const int32_t myLast;
    const int32_t myAlignment;
    // Refers to the visual's own filled count, so AppendPair and this sink agree on the current
    // record.
    int32_t& myFilled;
    std::vector<TextLine>& myLines;
    int32_t myLine = -1;
    bool myIsFilling = false;
};

// Counts nothing but lines.
class CountSink : public IWrapSink {
public:
    void StartLine() override { }
    void Place(const TextPair&, size_t) override { }
};

// Finds the first placement of a paragraph index at or after the one asked for.
class LocateSink : public IWrapSink {
public:
    explicit LocateSink(const size_t index)
        : myIndex(index)
    {
    }

    void StartLine() override
    {
        ++myLine;
        myColumn = 0;
    }

    void Place(const TextPair&, const size_t source) override
    {
        if (!myIsFound && source >= myIndex) {
            myIsFound = true;
            myFoundLine = myLine;
            myFoundColumn = myColumn;
        }
        ++myColumn;
    }

    // The place found, or else the end of the last line.
    void Answer(int32_t& line, int32_t& column) const
    {
        // An index at the paragraph's end matches no placement and gives the position just after
        // the last placed character.
        line = myIsFound ? myFoundLine : myLine;
        column = myIsFound ? myFoundColumn : myColumn;
    }

private:
    const size_t myIndex;
    int32_t myLine = -1;
    int32_t myColumn = 0;
    bool myIsFound = false;
    int32_t myFoundLine = 0;
    int32_t myFoundColumn = 0;
};

} // namespace

TextVisual::TextVisual()
{
    myVisualType = VISUAL_TEXT;
}

TextVisual::~TextVisual() = default;

// A null device is refused before anything is changed. Both sprite visuals get a single row, row
// 0, which the rest of the class addresses; the row must exist before the cursor's one sprite is
// set.
bool TextVisual::Init(IDevice* const device, IElement* const element)
{
    if (!device)
        return false;
    IVisual::Init(device, element);
    myTextSprites.Init(device, element);
    myTextSprites.SetRowCount(1);
    myCursorSprite.Init(device, element);
    myCursorSprite.SetRowCount(1);
    myCursorSprite.SetSpriteCount(0, 1);
    myPosition.Clear();
    return true;
}

// Ends the object's life, so it must have been made with new and not be touched afterwards. The
// sprite visuals are released first because their destructors do not give back the device sprite
// sets.
void TextVisual::Release()
{
    myTextSprites.Release();
    myCursorSprite.Release();
    myColourTable.Reset();
    delete this;
}

const Glyph& TextVisual::GlyphOf(const uint32_t c) const
{
    // Static, so the returned reference outlives the call when there is no font or the code lies
    // beyond its glyph table.
    static const Glyph none;
    if (!myFont)
        return none;
    const std::vector<Glyph>& glyphs = myFont->GetGlyphs();
    return c < glyphs.size() ? glyphs[c] : none;
}

// Builds the table from the current font at each call, so no cached copy can go stale. AppendPair
// and LayOut use the same product of glyph width and width scale; all three must change together,
// or lines would break at other places than they are drawn.
AdvanceTable TextVisual::MakeAdvances() const
{
    AdvanceTable advances {};
    if (!myFont)
        return advances;
    const float scale = myFont->GetMetrics().myWidthScale;
    for (uint32_t c = 0; c < advances.size(); ++c)
        advances[c] = GlyphOf(c).myWidth * scale;
    return advances;
}

bool TextVisual::LinesFit() const
{
    if (!myFont)
        return false;
    const FontMetrics& metrics = myFont->GetMetrics();
    return metrics.myCharacterHeight <= myHeight && metrics.myWidthScale <= myWidth;
}

// Needs a font. The negated comparisons make a NaN measure give no lines.
int32_t TextVisual::ComputeLineCapacity(const bool checkWidth) const
{
    const FontMetrics& metrics = myFont->GetMetrics();
    const float height = metrics.myCharacterHeight;
    if (!(height <= myHeight) || (checkWidth && !(metrics.myWidthScale <= myWidth)))
        return 0;
    // A font without a line pitch would fit endless lines.
    const float pitch = height + height * metrics.myLineSpacing;
    if (!(pitch > 0.0f))
        return 0;
    // The first line needs only its height and each further one a full pitch. With height 10,
    // spacing 0.2 and a box of 46, the pitch is 12 and floor(36 / 12) + 1 gives 4 lines, filling
    // 10 + 3 * 12 = 46.
    const double lines = std::floor(static_cast<double>(myHeight - height) / pitch) + 1.0;
    // Compared as a double before the cast, so a tiny pitch cannot overflow the integer.
    return lines >= MAX_LINE_CAPACITY ? MAX_LINE_CAPACITY : static_cast<int32_t>(lines);
}

void TextVisual::ApplyFontMeasures(const bool checkWidth)
{
    myLines.resize(static_cast<size_t>(ComputeLineCapacity(checkWidth)));
    // Shrinking drops the last records, so the filled count is held to the new capacity and stays
    // usable as an index limit.
    myFilledLines = std::min(myFilledLines, GetLineCapacity());
    // Columns are counted in units of the font's narrowest width, scaled: a width of 100 and a
    // unit of 4 give 25. A unit of zero gives 0 columns instead of a division by zero, and huge
    // results are held at the integer maximum.
    const double unit = static_cast<double>(myFont->GetNarrowest()) * myFont->GetMetrics().myWidthScale;
    const double columns = unit > 0.0 ? std::trunc(myWidth / unit) : 0.0;
    myColumns = columns >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
        : columns > 0.0                                        ? static_cast<int32_t>(columns)
                                                               : 0;
    MarkLinesChanged();
}

// The two flags are separate because moving the text or the cursor needs new rectangles but not a
// new number of sprites. A changed count always needs both, since resizing can zero the sprites.
void TextVisual::MarkLinesChanged()
{
    myIsSpriteCountDirty = true;
    myIsLayoutDirty = true;
}

// A null font is ignored and the old one stays. Lines already filled are kept as far as the new
// capacity allows, whereas SetWidth and SetHeight empty them.
void TextVisual::SetFont(const RefPtr<Font>& font)
{
    if (!font)
        return;
    myFont = font;
    ApplyFontMeasures(false);
    myFontTexture = myFont->GetTexture();
    if (myFontTexture)
        myFontTexture->SetFlag(0);
}

// Nothing is marked dirty, because Render asks the material for blending each time.
void TextVisual::SetMaterial(const RefPtr<Material>& material)
{
    myMaterial = material;
}

RefPtr<Material>& TextVisual::GetMaterial(RefPtr<Material>& out) const
{
    return out = myMaterial;
}

void TextVisual::SetWidth(const float width)
{
    // Stored before ApplyFontMeasures, which reads it for the capacity and the columns. The lines
    // were wrapped to the old width, so they are emptied and the caller must add its paragraphs
    // again.
    myWidth = width;
    ResetLines();
    if (myFont)
        ApplyFontMeasures(true);
}

float TextVisual::GetWidth() const
{
    return myWidth;
}

void TextVisual::SetHeight(const float height)
{
    myHeight = height;
    ResetLines();
    if (myFont)
        ApplyFontMeasures(true);
}

float TextVisual::GetHeight() const
{
    return myHeight;
}

// Breaks between characters with no regard to spaces, unlike CountLines, which wraps whole words.
int32_t TextVisual::CountWordLines(const TextPairs& pairs) const
{
    return CountBrokenLines(pairs, MakeAdvances(), myWidth);
}

int32_t TextVisual::CountLines(const Paragraph& paragraph) const
{
    if (!LinesFit())
        return 0;
    CountSink sink;
    // Trailing spaces are not kept here, while AddParagraph keeps them and can use a line more. At
    // width 10, a word of 8 followed by two spaces of 2 counts as one line here, but the kept
    // spaces overflow (8 + 4) and start a second line there.
    return WrapPairs(paragraph.myPairs, MakeAdvances(), myWidth, false, sink);
}

int32_t TextVisual::GetLineCapacity() const
{
    return static_cast<int32_t>(myLines.size());
}

void TextVisual::ClearStyles()
{
    myStyles.clear();
}

// The returned index is what pairs carry as their attribute and also the style's entry in the
// colour table, so the styles' order must not change while text refers to them.
int32_t TextVisual::AddStyle(const TextStyle& style)
{
    myStyles.push_back(style);
    myIsColourTableValid = false;
    return static_cast<int32_t>(myStyles.size() - 1);
}

// The index is not checked, and the pointer holds only until the style list grows or is cleared.
// SetStyle is the call that marks the colour table for rebuilding.
TextStyle* TextVisual::GetStyle(const int32_t index)
{
    return &myStyles[index];
}

void TextVisual::SetStyle(const int32_t index, const TextStyle& style)
{
    myStyles[index] = style;
    myIsLayoutDirty = true;
    myIsColourTableValid = false;
}

// The records themselves stay, so the capacity is unchanged and filling starts again at record 0.
void TextVisual::EmptyLines()
{
    for (TextLine& line : myLines) {
        line.myPairs.clear();
        line.myWidth = 0.0f;
    }
    myFilledLines = 0;
    MarkLinesChanged();
}

void TextVisual::ClearText()
{
    EmptyLines();
    myStyles.clear();
}

bool TextVisual::ResetLines()
{
    EmptyLines();
    return true;
}

void TextVisual::AddParagraph(const Paragraph& paragraph, const int32_t first, const int32_t last)
{
    if (myFilledLines >= GetLineCapacity())
        return;
    if (paragraph.myPairs.empty()) {
        if (first == 0) {
            myLines[myFilledLines] = TextLine { {}, 0.0f, paragraph.myAlignment };
            ++myFilledLines;
            MarkLinesChanged();
        }
        return;
    }
    FillSink sink(*this, first, last, paragraph.myAlignment, myFilledLines, myLines);
    WrapPairs(paragraph.myPairs, MakeAdvances(), myWidth, true, sink);
    sink.Finish();
    MarkLinesChanged();
}

float TextVisual::MeasurePairs(const TextPairs& pairs) const
{
    const AdvanceTable advances = MakeAdvances();
    float width = 0.0f;
    for (const TextPair& pair : pairs)
        width += advances[pair.myCharacter & 0xFF];
    return width;
}

float TextVisual::MeasurePairsChecked(const TextPairs& pairs) const
{
    return myFont ? MeasurePairs(pairs) : 0.0f;
}

// Adds to the record at the filled count without moving that count; during a fill the sink moves
// it. The line's width is summed here because LayOut needs it to centre or right-align.
void TextVisual::AppendPair(const TextPair& pair)
{
    if (myFilledLines >= GetLineCapacity())
        return;
    TextLine& line = myLines[myFilledLines];
    line.myPairs.push_back(pair);
    line.myWidth += GlyphOf(pair.myCharacter & 0xFF).myWidth * (myFont ? myFont->GetMetrics().myWidthScale : 0.0f);
    MarkLinesChanged();
}

void TextVisual::LocateCharacter(const Paragraph& paragraph, const size_t index, int32_t& line,
    int32_t& column) const
{
    // Set first, so the answer is (0, 0) when no line fits. Otherwise the line counts from the
    // paragraph's start, not from the visual's first record.
    line = 0;
    column = 0;
    if (!LinesFit())
        return;
    // The walk that fills the lines, trailing spaces included, so that every placed character is
    // found where the layout draws it.
    LocateSink sink(index);
    WrapPairs(paragraph.myPairs, MakeAdvances(), myWidth, true, sink);
    sink.Answer(line, column);
}

void TextVisual::SetCursorVisible(const bool visible)
{
    myIsCursorVisible = visible;
    myIsLayoutDirty = true;
}

// The line is a record index. The column may equal the line's pair count, which puts the cursor
// after its last character.
void TextVisual::SetCursorPosition(const int32_t line, const int32_t column)
{
    myCursorLine = line;
    myCursorColumn = column;
    myIsLayoutDirty = true;
}

void TextVisual::SetCursorGlyph(const int32_t glyph)
{
    myCursorGlyph = glyph;
    myIsLayoutDirty = true;
}

// Read at each draw, so no layout or table has to be renewed.
void TextVisual::SetBlinkPeriod(const uint32_t period)
{
    myBlinkPeriod = period;
}

// All four colours are kept, but the colour table takes the first one only.
void TextVisual::SetCursorColours(const std::array<Colour, 4>& corners)
{
    myCursorColours = corners;
    myHasCursorColours = true;
    myIsColourTableValid = false;
}

// Entry i is style i, and the cursor's colour, if set, comes last at index myStyles.size(): with
// three styles it is entry 3. DrawCursor relies on this order.
void TextVisual::BuildColourTable()
{
    std::vector<ColourEntry> entries;
    entries.reserve(myStyles.size() + 1);
    for (const TextStyle& style : myStyles)
        entries.push_back(ColourEntry { ChannelByte(style.myAlpha), ChannelByte(style.myRed),
            ChannelByte(style.myGreen), ChannelByte(style.myBlue) });
    if (myHasCursorColours) {
        const Colour& cursor = myCursorColours[0];
        entries.push_back(ColourEntry { 255, ChannelByte(cursor.r), ChannelByte(cursor.g), ChannelByte(cursor.b) });
    }
    ColourTableDesc desc;
    desc.myCount = static_cast<uint32_t>(entries.size());
    // Points into the local vector, which must not grow between here and the table's Init.
    desc.myEntries = entries.data();
    RefPtr<IntArray> table(new IntArray);
    table->Init(myDevice, desc);
    myColourTable = table;
    // Each row keeps its own reference, so both must be given the new table or one would go on
    // drawing with the old colours.
    myTextSprites.SetRowColourTable(0, myColourTable);
    myCursorSprite.SetRowColourTable(0, myColourTable);
    myIsColourTableValid = true;
}

// Glyph edges are multiplied by the texture's size, so 0.25 on a texture 256 wide is texel 64.
// Without a texture the rectangle is all zeros.
PixelRect TextVisual::TexelRectOf(const Glyph& glyph) const
{
    const float width = myFontTexture ? static_cast<float>(myFontTexture->GetWidth()) : 0.0f;
    const float height = myFontTexture ? static_cast<float>(myFontTexture->GetHeight()) : 0.0f;
    return PixelRect { Truncate(width * glyph.myLeft), Truncate(height * glyph.myTop),
        Truncate(width * glyph.myRight), Truncate(height * glyph.myBottom) };
}

void TextVisual::PlaceCursor(const float x, const float top, const float bottom)
{
    myCursorX = x;
    myCursorTop = top;
    myCursorBottom = bottom;
    // The width is that of the cursor's own glyph, not of the character it stands on.
    myCursorRight = x + GlyphOf(static_cast<uint32_t>(myCursorGlyph)).myWidth * myFont->GetMetrics().myWidthScale;
}

// Needs a font, a device and a sprite count already equal to the pairs of all lines, because n
// runs on across lines and indexes the sprites unchecked.
void TextVisual::LayOut()
{
    const FontMetrics& metrics = myFont->GetMetrics();
    const float screenWidth = static_cast<float>(myDevice->GetWidth());
    const float screenHeight = static_cast<float>(myDevice->GetHeight());
    const float height = metrics.myCharacterHeight;
    const float centreX = myPosition.x + screenWidth / 2.0f;
    // The position is measured from the screen's centre with y up, while sprites count from the
    // top with y down, hence the subtraction. The box is centred on it: on a 600-high screen,
    // position 0 and height 100 put the top at 250.
    float top = screenHeight / 2.0f - myPosition.y - myHeight / 2.0f;
    float bottom = top + height;
    int32_t n = 0;
    for (int32_t i = 0; i < GetLineCapacity(); ++i) {
        const TextLine& line = myLines[i];
        float x = line.myAlignment == ALIGN_CENTRE ? centreX - line.myWidth / 2.0f
            : line.myAlignment == ALIGN_RIGHT      ? centreX + myWidth / 2.0f - line.myWidth
                                                   : centreX - myWidth / 2.0f;
        const int32_t count = static_cast<int32_t>(line.myPairs.size());
        for (int32_t j = 0; j < count; ++j, ++n) {
            const TextPair& pair = line.myPairs[j];
            const Glyph& glyph = GlyphOf(pair.myCharacter & 0xFF);
            const float x1 = x + glyph.myWidth * metrics.myWidthScale;
            const PixelRect texels = TexelRectOf(glyph);
            myTextSprites.SetSpriteScreenRect(0, n, Truncate(x), Truncate(top), Truncate(x1), Truncate(bottom));
            myTextSprites.SetSpriteTexelRect(0, n, texels.myLeft, texels.myTop, texels.myRight, texels.myBottom);
            myTextSprites.SetSpriteColourIndex(0, n, pair.myAttribute);
            if (myIsCursorVisible && i == myCursorLine && j == myCursorColumn)
                PlaceCursor(x, top, bottom);
            // The pen stays a float and is truncated only for the rectangles, so rounding does not
            // add up and neighbours share an edge. Advances of 7.5 from 0 give 0 to 7, then 7 to
            // 15.
            x = x1;
        }
        // The inner loop never reaches count, so a cursor after the last character or on an empty
        // line is placed here.
        if (myIsCursorVisible && i == myCursorLine && count == myCursorColumn)
            PlaceCursor(x, top, bottom);
        // Must match the pitch in ComputeLineCapacity, or the lines counted there would not fill
        // the same height.
        top = bottom + metrics.myLineSpacing * height;
        bottom = top + height;
    }
    myIsLayoutDirty = false;
}

void TextVisual::DrawCursor(const RenderInfo& info)
{
    // Computed in 64 bits so that doubling a large period cannot wrap.
    const uint64_t cycle = 2ull * myBlinkPeriod;
    // With a period of 500 the cursor shows at times 0 to 500 of each 1000 and is off from 501 to
    // 999. The zero test comes first to keep the remainder from dividing by zero.
    const bool isBlinkOff = myBlinkPeriod != 0 && info.myTime % cycle > myBlinkPeriod;
    const PixelRect texels = TexelRectOf(GlyphOf(static_cast<uint32_t>(myCursorGlyph)));
    myCursorSprite.SetSpriteScreenRect(0, 0, Truncate(myCursorX), Truncate(myCursorTop), Truncate(myCursorRight),
        Truncate(myCursorBottom));
    myCursorSprite.SetSpriteTexelRect(0, 0, texels.myLeft, texels.myTop, texels.myRight, texels.myBottom);
    myCursorSprite.SetSpriteColourIndex(0, 0, myHasCursorColours ? static_cast<int32_t>(myStyles.size()) : 0);
    myCursorSprite.SetRowTexture(0, myFontTexture);
    if (myBlinkPeriod != 0 && !isBlinkOff)
        myCursorSprite.Render(info);
}

void TextVisual::Render(const RenderInfo& info)
{
    if (!myFont)
        return;
    Vector position;
    if (myElement)
        myElement->GetPosition(position, info.myTime);
    if (!(position == myPosition)) {
        myPosition = position;
        myIsLayoutDirty = true;
    }
    if (!myIsColourTableValid)
        BuildColourTable();
    // Comes before LayOut, as growing the sprite count can replace every sprite by a zeroed one
    // and LayOut writes to the indices it makes available.
    if (myIsSpriteCountDirty) {
        int32_t total = 0;
        for (const TextLine& line : myLines)
            total += static_cast<int32_t>(line.myPairs.size());
        myTextSprites.SetSpriteCount(0, total);
        myIsSpriteCountDirty = false;
    }
    if (myIsLayoutDirty)
        LayOut();
    myTextSprites.SetRowTexture(0, myFontTexture);
    // Set before the sprites are submitted and on each render, since SetFont puts the flag back to
    // 0 and the material may have been replaced.
    if (myFontTexture)
        myFontTexture->SetFlag(myMaterial && myMaterial->IsBlended() ? 1 : 0);
    myTextSprites.Render(info);
    // Submitted after the text, with the rectangle LayOut last stored through PlaceCursor.
    if (myIsCursorVisible)
        DrawCursor(info);
}

} // namespace Vandrel
