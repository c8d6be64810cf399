// Fonts and text bitmaps over FreeType: sizes, extents, opaque cells, colours and clipping.
#include "Platform/Win32/WinFont.h"
#include <gtest/gtest.h>

namespace {

using namespace Platform::Win32;

TEST(WinFontTest, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(12, SCREEN_PIXELS_PER_INCH, 72), 16);
    EXPECT_EQ(MulDiv(10, 3, 4), 8);
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(9, 3, 4), 7);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 3, 3), 2000000000); // no overflow in between
}

TEST(WinFontTest, CellsAreTheFacesAscentAndDescentAtTheAskedSize)
{
    // DejaVu Sans: ascender 1901 and descender 483 of 2048 units; 16 pixels to the em gives
    // 14.85 (15) above and 3.77 (4) below the baseline.
    const auto font = Font::Create(-16, FW_BOLD, false, "Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Ascent(), 15);
    EXPECT_EQ(font->Descent(), 4);
    EXPECT_EQ(font->GetTextExtent("W").myHeight, 19);
    EXPECT_GT(font->GetTextExtent("W").myWidth, font->GetTextExtent("i").myWidth);
    EXPECT_EQ(font->GetTextExtent("Wi").myWidth, font->GetTextExtent("W").myWidth + font->GetTextExtent("i").myWidth);
    EXPECT_EQ(font->GetTextExtent("").myWidth, 0);
    // Bold is wider than regular; a cell height of 19 asks for the same 16-pixel em.
    const auto regular = Font::Create(-16, FW_NORMAL, false, "Arial");
    EXPECT_GT(font->GetTextExtent("W").myWidth, regular->GetTextExtent("W").myWidth);
    EXPECT_EQ(Font::Create(19, FW_BOLD, false, "Arial")->GetTextExtent("W").myWidth, font->GetTextExtent("W").myWidth);
    EXPECT_NE(Font::Create(-16, FW_NORMAL, true, "Any face"), nullptr);
}

TEST(WinFontTest, DrawsWhiteGlyphsInsideTheirOpaqueCells)
{
    const auto font = Font::Create(-16, FW_BOLD, false, "Arial");
    ASSERT_NE(font, nullptr);
    TextBitmap bitmap(64, 32);
    bitmap.SelectFont(font.get());
    bitmap.SetBackgroundColour(0x102030);
    bitmap.DrawText(10, 5, "H", true);
    const TextSize cell = font->GetTextExtent("H");
    int lit = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t pixel = bitmap.Pixels()[static_cast<size_t>(y * 64 + x)];
            const bool inCell = x >= 10 && x < 10 + cell.myWidth && y >= 5 && y < 5 + cell.myHeight;
            if (!inCell) {
                EXPECT_EQ(pixel, 0u) << x << ", " << y;
            } else if (pixel != 0x102030) {
                // White over the background lightens every channel.
                ++lit;
                EXPECT_GE(pixel & 0xFF, 0x30u);
                EXPECT_GE((pixel >> 16) & 0xFF, 0x10u);
            }
        }
    EXPECT_GT(lit, 20);
    // The stems of an H reach full coverage between the baseline and the cap height.
    bool white = false;
    for (int32_t x = 10; x < 10 + cell.myWidth; ++x)
        white = white || bitmap.Pixels()[static_cast<size_t>(12 * 64 + x)] == 0xFFFFFF;
    EXPECT_TRUE(white);
}

TEST(WinFontTest, TextIsClippedToTheBitmapAndNeedsAFont)
{
    const auto font = Font::Create(-16, FW_NORMAL, false, "Arial");
    TextBitmap bitmap(8, 8);
    bitmap.DrawText(0, 0, "X", true); // no font yet
    for (const uint32_t pixel : bitmap.Pixels())
        EXPECT_EQ(pixel, 0u);
    bitmap.SelectFont(font.get());
    bitmap.SetTextColour(0x00FF00);
    bitmap.DrawText(-4, -6, "MM", false);
    bitmap.DrawText(5, 5, "MM", false);
    bool green = false;
    for (const uint32_t pixel : bitmap.Pixels()) {
        EXPECT_EQ(pixel & 0xFF00FF, 0u);
        green = green || pixel != 0;
    }
    EXPECT_TRUE(green);
    TextBitmap empty(0, 10);
    empty.SelectFont(font.get());
    empty.DrawText(0, 0, "M", true);
    EXPECT_TRUE(empty.Pixels().empty());
}

} // namespace
