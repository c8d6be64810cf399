// Sprite visuals on the recording device: rows as sprite sets, sprite counts, row moves and what
// every render pushes.
#include "Technology/Code/Vandrel/SpriteVisual.h"

#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vandrel;

class SpriteVisualTest : public ::testing::Test {
protected:
    SpriteVisualTest()
    {
        mySprites.Init(&myDevice, nullptr);
        TextureDesc desc;
        desc.myWidth = 64;
        desc.myHeight = 32;
        myTexture = myManager.CreateTexture(&myDevice, desc, "sprites");
    }
    ~SpriteVisualTest() override { mySprites.Release(); }

    // One row of two sprites with every value set.
    void FillRow()
    {
        mySprites.SetRowCount(1);
        mySprites.SetSpriteCount(0, 2);
        for (int32_t i = 0; i < 2; ++i) {
            mySprites.SetSpriteTexelRect(0, i, 1 + i, 2, 3, 4);
            mySprites.SetSpriteScreenRect(0, i, 10 + i, 20, 26, 36);
            mySprites.SetSpriteDepth(0, i, 0.5f);
            mySprites.SetSpriteFlags(0, i, SPRITE_MIRROR_TOP_BOTTOM);
            mySprites.SetSpriteColourIndex(0, i, 7);
        }
    }

    Support::RecordingDevice myDevice;
    ResourceManager myManager;
    RefPtr<TextureResource> myTexture;
    SpriteVisual mySprites;
};

TEST_F(SpriteVisualTest, ShrinkingKeepsRectanglesAndColourButZeroesDepthAndFlags)
{
    FillRow();
    EXPECT_EQ(mySprites.SetSpriteCount(0, 1), 0);
    EXPECT_EQ(mySprites.GetSpriteCount(0), 1);
    PixelRect rect;
    EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, 0), (PixelRect { 10, 20, 26, 36 }));
    EXPECT_EQ(mySprites.GetSpriteTexelRect(rect, 0, 0), (PixelRect { 1, 2, 3, 4 }));
    EXPECT_EQ(mySprites.GetSpriteColourIndex(0, 0), 7);
    EXPECT_EQ(mySprites.GetSpriteDepth(0, 0), 0.0f);
    EXPECT_EQ(mySprites.GetSpriteFlags(0, 0), 0);
    // Growing back within the capacity keeps the second sprite's rectangle too.
    mySprites.SetSpriteCount(0, 2);
    EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, 1), (PixelRect { 11, 20, 26, 36 }));
    EXPECT_EQ(myDevice.CallsNamed("SetSpriteCount").back(), "SetSpriteCount 1 2");
}

TEST_F(SpriteVisualTest, GrowingPastTheCapacityZeroesEverySprite)
{
    FillRow();
    mySprites.SetSpriteCount(0, 3);
    PixelRect rect;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, i), PixelRect {});
        EXPECT_EQ(mySprites.GetSpriteColourIndex(0, i), 0);
    }
}

TEST_F(SpriteVisualTest, MoveRowToPutsTheFirstSpriteAtThePointAndMovesTheOthersAlike)
{
    FillRow();
    mySprites.MoveRowTo(0, 100, 50);
    PixelRect rect;
    EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, 0), (PixelRect { 100, 50, 116, 66 }));
    EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, 1), (PixelRect { 101, 50, 116, 66 }));
    mySprites.OffsetRow(0, -1, 2);
    EXPECT_EQ(mySprites.GetSpriteScreenRect(rect, 0, 0), (PixelRect { 99, 52, 115, 68 }));
}

TEST_F(SpriteVisualTest, MoveRowToOnARowWithoutSpritesDoesNothing)
{
    mySprites.SetRowCount(1);
    mySprites.MoveRowTo(0, 100, 50);
    EXPECT_EQ(mySprites.GetSpriteCount(0), 0);
}

TEST_F(SpriteVisualTest, RenderPushesEverySpriteAndSubmitsInScreenSpace)
{
    FillRow();
    mySprites.SetRowTexture(0, myTexture);
    RenderInfo info;
    info.myTime = 77;
    info.myDetail = 0.25f;
    info.myTransform.myPosition.Set(1, 2, 3);
    info.myTransform.myScale.Set(2, 2, 2);
    info.myLightSet.myLightCount = 3;
    myDevice.myCalls.clear();
    mySprites.Render(info);
    const std::vector<std::string> expected = {
        "SetSpriteTexture 1 1",
        "SetSpriteDepth 1 0 0.5", "SetSpriteSourceRect 1 0 1 2 3 4", "SetSpriteDestRect 1 0 10 20 26 36",
        "SetSpriteFlags 1 0 2", "SetSpriteColourIndex 1 0 7",
        "SetSpriteDepth 1 1 0.5", "SetSpriteSourceRect 1 1 2 2 3 4", "SetSpriteDestRect 1 1 11 20 26 36",
        "SetSpriteFlags 1 1 2", "SetSpriteColourIndex 1 1 7",
        "SubmitDrawObject 1 77 3",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
    ASSERT_EQ(myDevice.mySubmissions.size(), 1u);
    const RenderInfo& sent = myDevice.mySubmissions[0].myInfo;
    EXPECT_EQ(sent.myDetail, 1.0f);
    EXPECT_EQ(sent.myTransform.myPosition, Vector(0, 0, 0));
    EXPECT_EQ(sent.myTransform.myScale, Vector(1, 1, 1));
    EXPECT_EQ(sent.myTransform.myAxisZ, Vector(0, 0, 1));
}

TEST_F(SpriteVisualTest, RowsWithoutATextureAndVisualsWithoutRowsSubmitNothing)
{
    mySprites.Render(RenderInfo {});
    FillRow();
    mySprites.Render(RenderInfo {});
    EXPECT_TRUE(myDevice.CallsNamed("SubmitDrawObject").empty());
    EXPECT_TRUE(myDevice.CallsNamed("SetSpriteDepth").empty());
}

TEST_F(SpriteVisualTest, PaletteAndColourTableReachTheSpriteSetAtOnce)
{
    mySprites.SetRowCount(2);
    const ColourEntry white[PALETTE_SIZE] = {};
    const RefPtr<Palette> palette = myManager.CreatePalette(&myDevice, PaletteDesc { white });
    const ColourEntry tint[1] = { { 255, 1, 2, 3 } };
    const RefPtr<IntArray> table = myManager.CreateIntArray(&myDevice, ColourTableDesc { {}, 1, tint });
    mySprites.SetRowPalette(1, palette);
    mySprites.SetRowColourTable(1, table);
    EXPECT_EQ(myDevice.myDrawObjects.at(2).myPalette, palette->GetHandle());
    EXPECT_EQ(myDevice.myDrawObjects.at(2).myColourTable, table->GetHandle());
    RefPtr<Palette> kept;
    EXPECT_EQ(mySprites.GetRowPalette(kept, 1), palette);
}

TEST_F(SpriteVisualTest, NewRowsAndReleaseGiveBackTheSpriteSets)
{
    mySprites.SetRowCount(2);
    mySprites.SetRowTexture(0, myTexture);
    mySprites.SetRowCount(1);
    EXPECT_EQ(myDevice.CallsNamed("ReleaseDrawObject"), (std::vector<std::string> { "ReleaseDrawObject 1",
        "ReleaseDrawObject 2" }));
    RefPtr<TextureResource> texture;
    EXPECT_FALSE(mySprites.GetRowTexture(texture, 0));
    mySprites.Release();
    EXPECT_EQ(mySprites.GetRowCount(), 0);
    EXPECT_TRUE(myDevice.myDrawObjects.empty());
}

} // namespace
