// The software device's debug lines and text on the recording software layer: batches drawn
// from its system-memory buffers, and its own line and text states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"
#include "tests/Technology/Code/DisplayDevices/Common/Rigs.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// The recording software layer with a state cache on its device, its defaults sent.
struct DebugRig {
    Rigs::Software myLayer;
    SoftwareStateCache myCache;
    SwContext myContext;

    // The cache needs its device before the defaults are applied, as they are sent to it. The
    // calls are cleared last, so a test sees only the calls it causes itself, while the recorded
    // states stay readable.
    explicit DebugRig(const bool depthBuffer)
    {
        myCache.SetDevice(myLayer.myDevice.get());
        myCache.ApplyDefaults(depthBuffer);
        myContext.myDevice = myLayer.myDevice.get();
        myContext.myDirect3D = myLayer.myDirect3D.get();
        myContext.myHasDepthBuffer = depthBuffer;
        myLayer.myTables->myCalls.clear();
    }
    // Reads the value recorded by the layer's tables rather than asking the cache, so the tests
    // check what was really sent.
    uint32_t State(const DDraw7::RenderState state) const { return myLayer.myTables->myRenderStates[state]; }
    uint32_t StageState(const uint32_t stage, const DDraw7::StageState state) const
    {
        return myLayer.myTables->myStageStates[stage][state];
    }
    // The primitive type and vertex count of every DrawPrimitiveVB ("type count").
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        // Each record is split at its spaces into name, type, buffer, start and count. A record of
        // type 2 with count 100 becomes "2 100"; buffer and start are dropped because they don't
        // matter to these tests.
        for (const std::string& call : myLayer.Calls("DrawPrimitiveVB")) {
            std::istringstream words(call);
            std::string name, type, buffer, start, count;
            words >> name >> type >> buffer >> start >> count;
            draws.push_back(type + " " + count);
        }
        return draws;
    }
};

TEST(SwLineBatchTest, LinesGoInBatchesOfFiftyEachThroughTheDiscardedBuffer)
{
    DebugRig rig(true);
    SwLineBatch lines;
    ASSERT_TRUE(lines.CreateBuffer(*rig.myLayer.myDirect3D));
    // 120 lines of two vertices are 240 vertices. At fifty lines, or 100 vertices, a batch, they
    // split into 100, 100 and a last part of 40.
    for (int i = 0; i < 120; ++i)
        lines.AddLine(Vector(0, 0, 1), Vector(1, 2, 3), Colour(1, 0, 0, 1), Colour(0, 0, 1, 1));
    lines.Flush(rig.myContext, rig.myCache);
    // Line lists (2) of 100, 100 and 40 vertices.
    EXPECT_THAT(rig.Draws(), ElementsAre("2 100", "2 100", "2 40"));
    // 8224 is 8192 + 32, the two flags added. Discarding at each lock lets every batch start the
    // buffer again without waiting for the one before.
    EXPECT_THAT(rig.myLayer.Calls("VertexBuffer.Lock"), Each(EndsWith(" 8224"))); // DISCARDCONTENTS | WRITEONLY
    // Each() also passes on an empty list, so the count is needed to prove that there was one lock
    // for each batch.
    EXPECT_EQ(rig.myLayer.Calls("VertexBuffer.Lock").size(), 3u);
    // Flush leaves the batch empty, so lines have to be added again for every frame that shows
    // them.
    EXPECT_EQ(lines.GetCount(), 0u);
    EXPECT_EQ(rig.State(DDraw7::RS_FILLMODE), DDraw7::FILL_WIREFRAME);
    EXPECT_EQ(rig.State(DDraw7::RS_LIGHTING), 0u);
    EXPECT_EQ(rig.State(DDraw7::RS_ZWRITEENABLE), 1u);
    EXPECT_EQ(rig.State(DDraw7::RS_ZFUNC), DDraw7::CMP_LESSEQUAL);
}

TEST(SwLineBatchTest, WithoutADepthBufferTheLinesSwitchDepthWritesOff)
{
    DebugRig rig(false);
    SwLineBatch lines;
    ASSERT_TRUE(lines.CreateBuffer(*rig.myLayer.myDirect3D));
    // Depth writes are switched on first, so the 0 found at the end can only come from Flush and
    // not from the defaults without a depth buffer.
    rig.myCache.SetRenderState(DDraw7::RS_ZWRITEENABLE, 1);
    lines.AddLine(Vector(0, 0, 1), Vector(1, 2, 3), Colour(1, 1, 1, 1), Colour(1, 1, 1, 1));
    lines.Flush(rig.myContext, rig.myCache);
    EXPECT_THAT(rig.Draws(), ElementsAre("2 2"));
    EXPECT_EQ(rig.State(DDraw7::RS_ZWRITEENABLE), 0u);
}

TEST(SwGlyphAtlasTest, TextIsDrawnInBatchesOfFiftyGlyphsWithTheSoftwareTextState)
{
    DebugRig rig(true);
    SwGlyphAtlas atlas;
    ASSERT_TRUE(atlas.Init(*rig.myLayer.myDirectDraw, *rig.myLayer.myDirect3D, 2048, "Arial", 12, GLYPH_BOLD));
    // The raster is expected to be 256 a side although 2048 is passed to Init.
    EXPECT_EQ(atlas.Raster().mySide, 256);
    // Init's own calls are dropped here, so only those of DrawText are counted below.
    rig.myLayer.myTables->myCalls.clear();
    // One glyph more than a batch holds. At six vertices a glyph, fifty give 300 and the one left
    // over gives 6, which shows that the remainder is drawn too.
    atlas.DrawText(rig.myContext, rig.myCache, 0, 0, 0xFFFFFFFF, std::string(51, 'x'));
    // Triangle lists (4) of 300 and 6 vertices.
    EXPECT_THAT(rig.Draws(), ElementsAre("4 300", "4 6"));
    // Texels of alpha 15 and up, the alpha from the atlas alone, point sampled.
    EXPECT_EQ(rig.State(DDraw7::RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(rig.State(DDraw7::RS_ALPHAFUNC), DDraw7::CMP_GREATEREQUAL);
    // With greater-or-equal as the test, a texel of alpha 15 is drawn and one of 14 is rejected.
    EXPECT_EQ(rig.State(DDraw7::RS_ALPHAREF), 15u);
    EXPECT_EQ(rig.State(DDraw7::RS_CULLMODE), DDraw7::CULL_CCW);
    EXPECT_EQ(rig.StageState(0, DDraw7::TSS_COLOROP), DDraw7::TOP_MODULATE);
    EXPECT_EQ(rig.StageState(0, DDraw7::TSS_ALPHAOP), DDraw7::TOP_SELECTARG1);
    EXPECT_EQ(rig.StageState(0, DDraw7::TSS_ALPHAARG1), DDraw7::TA_TEXTURE);
    EXPECT_EQ(rig.StageState(0, DDraw7::TSS_MINFILTER), DDraw7::TFN_POINT);
    EXPECT_EQ(rig.StageState(0, DDraw7::TSS_MAGFILTER), DDraw7::TFG_POINT);
}

} // namespace
