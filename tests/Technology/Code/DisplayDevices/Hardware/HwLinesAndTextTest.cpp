// Debug lines and text on the recording layer: batches, growth, the line and text states, the
// glyph atlas's size and layout, and the order of queued texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "tests/Technology/Code/DisplayDevices/Hardware/HwRig.h"

namespace {

using namespace HwRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lines wait in an array until the view is rendered, and queued texts wait until a flush hands
// them to a callback. Glyph layout is plain arithmetic on a rasterised atlas, giving six vertices
// a glyph, and is tested without a device; DrawText sends such vertices to the device in batches.
// The drawing tests compare the call strings and states kept by the recording layer, and empty the
// call list between steps so that earlier calls don't count.
TEST(HwLineBatchTest, LinesGoInBatchesOfFiftyAndTheArrayGrowsByFifty)
{
    Recording rig;
    // With growth in steps of 50, 120 lines need a capacity of 150, and they are drawn as 50 + 50
    // + 20.
    for (int i = 0; i < 120; ++i)
        rig->myLines.AddLine(Vector(0, 0, 1), Vector(1, 2, 3), Colour(1, 0, 0, 1), Colour(0, 0, 1, 0.5f));
    EXPECT_EQ(rig->myLines.GetCount(), 120u);
    EXPECT_EQ(rig->myLines.GetCapacity(), 150u);
    const HwLineBatch::LineRecord& line = rig->myLines.GetLine(7);
    // Records hold z negated, the flip from the engine's coordinates to the device's: 1 becomes -1
    // and 3 becomes -3.
    EXPECT_FLOAT_EQ(line.myFrom.myZ, -1.0f);
    EXPECT_FLOAT_EQ(line.myTo.myZ, -3.0f);
    EXPECT_EQ(line.myFrom.myColour, 0xFFFF0000u);
    // Colours are packed as ARGB with truncation: an alpha of 0.5 x 255 = 127.5 becomes 127, or
    // 0x7F.
    EXPECT_EQ(line.myTo.myColour, 0x7F0000FFu);
    rig->RenderView();
    // The numbers are the primitive type (2, a line list), the first vertex and the line count.
    // Each batch starts at vertex 0 because it refills the buffer.
    EXPECT_THAT(rig.Calls("DrawPrimitive"), ElementsAre("DrawPrimitive 2 0 50", "DrawPrimitive 2 0 50",
                                                        "DrawPrimitive 2 0 20"));
    // 8192 is the discard flag, so refilling the buffer from its start doesn't disturb a batch the
    // device is still drawing.
    EXPECT_THAT(rig.Calls("VertexBuffer.Lock"), ::testing::Each(::testing::EndsWith(" 8192")));
    EXPECT_EQ(rig.Calls("VertexBuffer.Lock").size(), 3u);
    EXPECT_EQ(rig->myLines.GetCount(), 0u);
    // Drawing empties the array but keeps its storage for the lines of the next view.
    EXPECT_EQ(rig->myLines.GetCapacity(), 150u);
    // The line state, with the view and projection left as they were.
    EXPECT_EQ(rig.State(D3D8::RS_FILLMODE), D3D8::FILL_WIREFRAME);
    EXPECT_EQ(rig.State(D3D8::RS_LIGHTING), 0u);
    EXPECT_EQ(rig.State(D3D8::RS_COLORVERTEX), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_ZWRITEENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_DESTBLEND), D3D8::BLEND_ONE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_COLOROP), D3D8::TOP_DISABLE);
    EXPECT_THAT(rig.Calls("SetTransform"), IsEmpty()); // the world is already the identity
    EXPECT_THAT(rig.Calls("SetVertexShader"), ElementsAre("SetVertexShader 66")); // XYZ | DIFFUSE

    // A second render with no new lines must draw none, which shows that lines last for one view
    // only.
    rig.myTables->myCalls.clear();
    rig->RenderView();
    EXPECT_THAT(rig.Calls("DrawPrimitive"), IsEmpty());
}

TEST(HwGlyphAtlasTest, TheAtlasSideFollowsThePointSizeWithinTheTextureLimit)
{
    int32_t side = 0;
    float scale = 0.0f;
    GlyphRaster::ChooseSide(12, 2048, side, scale);
    EXPECT_EQ(side, 256);
    EXPECT_EQ(scale, 1.0f);
    GlyphRaster::ChooseSide(30, 2048, side, scale);
    EXPECT_EQ(side, 512);
    GlyphRaster::ChooseSide(41, 2048, side, scale);
    EXPECT_EQ(side, 1024);
    // 30 points would take a side of 512. Limited to 256, the scale is 256 / 512 = 0.5, and glyphs
    // are rasterised at half size.
    GlyphRaster::ChooseSide(30, 256, side, scale);
    EXPECT_EQ(side, 256);
    EXPECT_EQ(scale, 0.5f);

    // On a device limited to 256, a 30-point atlas draws its glyphs at twice their size in it.
    GlyphRaster limited;
    ASSERT_TRUE(limited.Rasterise("Arial", 30, GLYPH_BOLD, 256));
    const std::vector<HwGlyphAtlas::GlyphVertex> quad = HwGlyphAtlas::LayOut(limited, 100, 50, 0xFFFFFFFF, "W");
    ASSERT_EQ(quad.size(), 6u);
    const GlyphRecord& w = limited.Glyph('W');
    // Glyph records hold fractions of the atlas side: times 256 gives texels, and times 2 undoes
    // the scale of 0.5.
    EXPECT_FLOAT_EQ(quad[1].myX - quad[0].myX, (w.myRight - w.myLeft) * 256 * 2);
    EXPECT_FLOAT_EQ(quad[2].myY - quad[0].myY, (w.myBottom - w.myTop) * 256 * 2);
    // Positions are moved by half a pixel, 100 to 99.5, because Direct3D 8 puts pixel centres on
    // whole coordinates; this lines texels up with pixels.
    EXPECT_FLOAT_EQ(quad[0].myX, 99.5f);
    EXPECT_FLOAT_EQ(quad[0].myY, 49.5f);
    EXPECT_FLOAT_EQ(quad[0].myU, w.myLeft);
    EXPECT_FLOAT_EQ(quad[4].myV, w.myBottom);
}

TEST(HwGlyphAtlasTest, GlyphsAreLaidOutInRowsWithTheirCellsInTheAtlas)
{
    GlyphRaster raster;
    ASSERT_TRUE(raster.Rasterise("Arial", 12, GLYPH_BOLD, 2048));
    ASSERT_EQ(raster.mySide, 256);
    ASSERT_EQ(raster.myTexels.size(), 256u * 256u);
    // 12 points at 96 pixels per inch: 16-pixel characters in 19-pixel cells, a pixel apart.
    const GlyphRecord& space = raster.Glyph(' ');
    EXPECT_FLOAT_EQ(space.myLeft, 0.0f);
    EXPECT_FLOAT_EQ(space.myTop, 0.0f);
    EXPECT_FLOAT_EQ((space.myBottom - space.myTop) * 256, 19.0f);
    const GlyphRecord& bang = raster.Glyph('!');
    EXPECT_FLOAT_EQ(bang.myLeft, space.myRight + 1.0f / 256);
    // A later glyph starts a new row 20 pixels down when the row is full.
    const GlyphRecord& tilde = raster.Glyph('~');
    EXPECT_GT(tilde.myTop, 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(tilde.myTop * 256, 20.0f), 0.0f);
    // Texels are white with the coverage's top four bits as alpha, or 0.
    bool partial = false;
    for (const uint16_t texel : raster.myTexels) {
        // Texels have four bits a channel, so the low 12 bits are the white. An uncovered texel is
        // 0 as a whole, not white with zero alpha.
        EXPECT_TRUE(texel == 0 || (texel & 0x0FFF) == 0x0FFF);
        // One texel with less than full alpha is enough to show that the edges are smoothed.
        partial = partial || (texel != 0 && texel >> 12 != 0xF);
    }
    EXPECT_TRUE(partial);
}

TEST(HwGlyphAtlasTest, ANewlineReturnsToTheStartOneSpaceHeightDown)
{
    GlyphRaster raster;
    ASSERT_TRUE(raster.Rasterise("Arial", 12, GLYPH_BOLD, 2048));
    const std::vector<HwGlyphAtlas::GlyphVertex> quads = HwGlyphAtlas::LayOut(raster, 10, 20, 0xFF102030, "ab\ncd\t");
    // Four glyphs of six vertices make 24: a starts at 0, b at 6, c at 12 and d at 18. The newline
    // adds no vertices.
    ASSERT_EQ(quads.size(), 24u); // the tab is skipped
    const float line = (raster.Glyph(' ').myBottom - raster.Glyph(' ').myTop) * 256;
    EXPECT_FLOAT_EQ(quads[12].myX, quads[0].myX);
    EXPECT_FLOAT_EQ(quads[12].myY, quads[0].myY + line);
    // b stands one width of a from the start, and d one width of c, so d is at b's x plus c's
    // width less a's.
    EXPECT_FLOAT_EQ(quads[18].myX, quads[6].myX + (raster.Glyph('c').myRight - raster.Glyph('c').myLeft) * 256 -
                                       (raster.Glyph('a').myRight - raster.Glyph('a').myLeft) * 256);
    EXPECT_EQ(quads[5].myColour, 0xFF102030u);
}

TEST(HwGlyphAtlasTest, TextIsDrawnInBatchesOfFiftyGlyphsWithTheTextState)
{
    Recording rig;
    ASSERT_TRUE(rig->myAtlas.Init(rig->myContext, "Arial", 12, GLYPH_BOLD));
    // One mip level, no usage flags, format 26 (A4R4G4B4, matching the raster's 16-bit texels) and
    // pool 1, the managed pool.
    EXPECT_THAT(rig.Calls("CreateTexture"), ElementsAre("CreateTexture 256 256 1 0 26 1"));
    rig.myTables->myCalls.clear();
    rig->myAtlas.DrawText(rig->myContext, rig->myRenderer.Cache(), 0, 0, 0xFFFFFFFF, std::string(51, 'x'));
    // Type 4 is a triangle list with two triangles a glyph: 50 glyphs make 100, and the 51st goes
    // alone as 2.
    EXPECT_THAT(rig.Calls("DrawPrimitive"), ElementsAre("DrawPrimitive 4 0 100", "DrawPrimitive 4 0 2"));
    EXPECT_EQ(rig.State(D3D8::RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAFUNC), D3D8::CMP_GREATEREQUAL);
    // The smallest nonzero four-bit alpha expands to 17 of 255 and passes 8, so with opaque text
    // just the empty texels are rejected.
    EXPECT_EQ(rig.State(D3D8::RS_ALPHAREF), 8u);
    EXPECT_EQ(rig.State(D3D8::RS_CULLMODE), D3D8::CULL_CCW);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_ALPHAOP), D3D8::TOP_MODULATE);
    EXPECT_EQ(rig.StageState(0, D3D8::TSS_MINFILTER), D3D8::TEXF_LINEAR);

    // Nothing drawn for a text without glyphs, nor before the atlas exists.
    rig.myTables->myCalls.clear();
    rig->myAtlas.DrawText(rig->myContext, rig->myRenderer.Cache(), 0, 0, 0xFFFFFFFF, "\n\n");
    HwGlyphAtlas none;
    none.DrawText(rig->myContext, rig->myRenderer.Cache(), 0, 0, 0xFFFFFFFF, "text");
    EXPECT_THAT(rig.Calls("DrawPrimitive"), IsEmpty());
}

TEST(QueuedTextTest, TextsAreDrawnLatestFirstInTheDebugColourAndThenForgotten)
{
    QueuedText texts;
    texts.Queue(1, 2, "first");
    texts.Queue(3, 4, "second");
    std::vector<std::string> drawn;
    // The callback does the drawing, so the order, positions and colour can be checked without a
    // device.
    texts.Flush([&](float x, float y, uint32_t colour, const std::string& text) {
        drawn.push_back(text + " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        EXPECT_EQ(colour, 0xFFFF9966u);
    });
    EXPECT_THAT(drawn, ElementsAre("second 3 4", "first 1 2"));
    EXPECT_EQ(texts.Size(), 0u);
    texts.Queue(0, 0, "dropped");
    // Discard drops the text undrawn, so the flush after it calls nothing and drawn keeps its two
    // entries.
    texts.Discard();
    texts.Flush([&](float, float, uint32_t, const std::string& text) { drawn.push_back(text); });
    EXPECT_EQ(drawn.size(), 2u);
}

} // namespace
