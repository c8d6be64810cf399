// Sprite sets through the resource table: their records, the hardware buffers and when they
// are rebuilt, the colours from the colour table, and the kind checks.
#include "Technology/Code/DisplayDevices/Hardware/HwSpriteSet.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include "tests/Technology/Code/DisplayDevices/Common/Rigs.h"

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a sprite set through the resource table on top of recorded device tables, then checks the
// vertices written and the calls logged. Setters change the set's records, and Prepare turns those
// records, the texture, the colour table and the viewport into quads, refilling the buffers when
// something in them is out of date. The fixture finds the set through its handle, and the tests
// count buffer creations and locks in the call log they share with the rig. A texture must be set
// before Prepare can succeed.
class SpriteSetTest : public ::testing::Test {
protected:
    // The 64 x 32 size is what source rectangles are later divided by to give texture coordinates.
    // The texture is not yet given to the set, and the log is cleared last so that a test counts
    // its own calls alone.
    SpriteSetTest()
    {
        const uint32_t pixels[64 * 32] = {};
        TextureDesc desc;
        desc.myWidth = 64;
        desc.myHeight = 32;
        desc.myPixels = pixels;
        myTexture = myRig.myTable.CreateTexture(desc);
        mySprites = myRig.myTable.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
        myRig.myTables->myCalls.clear();
    }
    // The lookup result is dereferenced without a check, so mySprites must name a live sprite set.
    HwSpriteSet& Set() { return *myRig.myTable.FindHwSpriteSet(mySprites); }
    bool Prepare(const PixelViewport& viewport = PixelViewport{0, 0, 640, 480, 0, 1})
    {
        return myRig.myTable.PrepareSpriteSet(Set(), viewport);
    }
    // Copies the quads out of the vertex buffer, four vertices per sprite in sprite order. The
    // lock is logged like any other, so a test that counts rebuilds must take its starting count
    // after calling this. The count must be above zero, since an empty set has no buffer to lock.
    std::vector<SpriteVertex> Vertices()
    {
        void* bits = nullptr;
        // Offset 0 with size 0 locks the whole buffer, as in Direct3D.
        Set().GetVertexBuffer()->Lock(0, 0, bits, 0);
        std::vector<SpriteVertex> vertices(Set().GetCount() * SPRITE_VERTICES);
        std::memcpy(vertices.data(), bits, vertices.size() * sizeof(SpriteVertex));
        Set().GetVertexBuffer()->Unlock();
        return vertices;
    }
    size_t Locks(const char* kind) { return myRig.Calls(std::string(kind) + ".Lock").size(); }

    Rigs::Hardware myRig;
    TextureHandle myTexture;
    DrawObjectHandle mySprites;
};

TEST_F(SpriteSetTest, ANewCountMakesZeroedSpritesAndBuffersOfItsSize)
{
    myRig.myTable.SetSpriteCount(mySprites, 3);
    EXPECT_THAT(myRig.Calls("CreateVertexBuffer"), ElementsAre("CreateVertexBuffer 336 8 324 1")); // 3 x 4 x 28
    EXPECT_THAT(myRig.Calls("CreateIndexBuffer"), ElementsAre("CreateIndexBuffer 36 8 101 1"));   // 3 x 6 x 2
    EXPECT_TRUE(Set().AreVerticesOutOfDate());
    EXPECT_TRUE(Set().AreIndicesOutOfDate());
    // Marks on sprites 1 and 0 that show below whether SetSpriteCount kept the records or replaced
    // them. The depth given to sprite 0 is read back as the sort depth of the set.
    myRig.myTable.SetSpriteDestRect(mySprites, 1, 1, 2, 3, 4);
    myRig.myTable.SetSpriteDepth(mySprites, 0, 7.5f);

    // The same count keeps the sprites and the buffers.
    myRig.myTable.SetSpriteCount(mySprites, 3);
    EXPECT_EQ(Set().GetSprites()[1].myDestination, (PixelRect{1, 2, 3, 4}));
    EXPECT_EQ(Set().GetSortDepth(), 7.5f);
    EXPECT_EQ(myRig.Calls("CreateVertexBuffer").size(), 1u);

    // A different count, even a smaller one, starts again from zeroed records and a second vertex
    // buffer: sprite 1 still exists but has lost its rectangle.
    myRig.myTable.SetSpriteCount(mySprites, 2);
    EXPECT_EQ(Set().GetSprites()[1].myDestination, PixelRect());
    EXPECT_EQ(Set().GetSortDepth(), 0.0f);
    EXPECT_EQ(myRig.Calls("CreateVertexBuffer").size(), 2u);

    // At most 16383 sprites: four vertices each must fit 16-bit indices.
    myRig.myTable.SetSpriteCount(mySprites, 20000);
    EXPECT_EQ(Set().GetCount(), 16383);
    // A negative count is held at 0, and a set without sprites keeps no vertex buffer.
    myRig.myTable.SetSpriteCount(mySprites, -4);
    EXPECT_EQ(Set().GetCount(), 0);
    EXPECT_FALSE(Set().GetVertexBuffer());
}

TEST_F(SpriteSetTest, PreparingFillsTheQuadsWithTheirColours)
{
    // The first byte of an entry lands in the top byte of the vertex colour, so the first entry
    // becomes 0x11223344. Sprite 0 is given no colour index and uses entry 0.
    const ColourEntry entries[] = {{0x11, 0x22, 0x33, 0x44}, {0xFF, 0x00, 0x80, 0x00}};
    ColourTableDesc desc;
    desc.myCount = 2;
    desc.myEntries = entries;
    const ColourTableHandle table = myRig.myTable.CreateColourTable(desc);
    myRig.myTable.SetSpriteCount(mySprites, 2);
    myRig.myTable.SetSpriteSourceRect(mySprites, 0, 0, 0, 32, 16);
    myRig.myTable.SetSpriteDestRect(mySprites, 0, 10, 10, 42, 26);
    myRig.myTable.SetSpriteColourIndex(mySprites, 1, 7); // outside the table: white

    EXPECT_FALSE(Prepare()); // no texture yet
    myRig.myTable.SetSpriteTexture(mySprites, myTexture);
    ASSERT_TRUE(Prepare());
    EXPECT_THAT(Vertices()[0].myColour, 0xFFFFFFFFu); // no colour table
    myRig.myTable.SetSpriteColourTable(mySprites, table);
    ASSERT_TRUE(Prepare());
    const auto vertices = Vertices();
    EXPECT_EQ(vertices[0].myColour, 0x11223344u);
    EXPECT_EQ(vertices[4].myColour, 0xFFFFFFFFu);
    // Vertex 3 is the right bottom corner, a quarter pixel short of the rectangle's right edge: 42
    // - 0.25.
    EXPECT_EQ(vertices[3].myX, 41.75f);
    EXPECT_EQ(vertices[3].myU, 0.5f); // 32 of 64 texels
    EXPECT_EQ(vertices[3].myV, 0.5f); // 16 of 32

    uint16_t indices[12];
    void* bits = nullptr;
    Set().GetIndexBuffer()->Lock(0, 0, bits, 0);
    std::memcpy(indices, bits, sizeof indices);
    // Two triangles per quad, 0-2-1 and 2-3-1; the second sprite repeats them with 4 added, the
    // number of vertices before its own.
    EXPECT_THAT(indices, ElementsAre(0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5));
}

TEST_F(SpriteSetTest, QuadsAreRebuiltOnlyWhenSomethingTheyShowChanged)
{
    const ColourEntry entries[] = {{0xFF, 1, 2, 3}};
    ColourTableDesc desc;
    desc.myCount = 1;
    desc.myEntries = entries;
    const ColourTableHandle table = myRig.myTable.CreateColourTable(desc);
    myRig.myTable.SetSpriteCount(mySprites, 1);
    myRig.myTable.SetSpriteTexture(mySprites, myTexture);
    myRig.myTable.SetSpriteColourTable(mySprites, table);
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Locks("VertexBuffer"), 1u);
    EXPECT_EQ(Locks("IndexBuffer"), 1u);
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Locks("VertexBuffer"), 1u);

    // Returns the vertex buffer locks added by one change and the Prepare after it, so earlier
    // locks, those of Vertices() included, do not count.
    const auto rebuilds = [this](auto&& change) {
        const size_t before = Locks("VertexBuffer");
        change();
        EXPECT_TRUE(Prepare());
        return Locks("VertexBuffer") - before;
    };
    EXPECT_EQ(rebuilds([this] { myRig.myTable.SetSpriteFlags(mySprites, 0, SPRITE_MIRROR_LEFT_RIGHT); }), 1u);
    EXPECT_EQ(rebuilds([this] { myRig.myTable.SetSpriteDepth(mySprites, 0, 3.0f); }), 0u);
    // The edit goes to the table while the set keeps the same handle, so Prepare has to notice
    // that the entries behind it differ.
    EXPECT_EQ(rebuilds([&] {
                  const ColourEntry changed[] = {{0xFF, 9, 9, 9}};
                  myRig.myTable.SetColourTableEntries(table, changed);
              }),
              1u);
    EXPECT_EQ(Vertices()[0].myColour, 0xFF090909u);
    // Another viewport moves every quad.
    const size_t before = Locks("VertexBuffer");
    EXPECT_TRUE(Prepare(PixelViewport{320, 0, 320, 240, 0, 1}));
    EXPECT_EQ(Locks("VertexBuffer") - before, 1u);
    // The sprite's rectangle is still empty at 0, which leaves the viewport's left edge less the
    // quarter pixel: 320 + 0 - 0.25.
    EXPECT_EQ(Vertices()[0].myX, 319.75f);
    // None of the changes touched the sprite count, so the indices from the first Prepare still
    // hold.
    EXPECT_EQ(Locks("IndexBuffer"), 1u);
}

TEST_F(SpriteSetTest, SpriteOperationsIgnoreOtherObjectsAndIndices)
{
    const DrawObjectHandle instance = myRig.myTable.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    // The handle is valid but of the wrong kind, so these calls must give the instance neither
    // buffers nor a colour table.
    myRig.myTable.SetSpriteCount(instance, 4);
    myRig.myTable.SetSpriteTexture(instance, myTexture);
    myRig.myTable.SetSpriteColourTable(instance, ColourTableHandle(1));
    EXPECT_THAT(myRig.Calls("CreateVertexBuffer"), IsEmpty());
    EXPECT_FALSE(myRig.myTable.FindHwSpriteSet(instance));
    EXPECT_FALSE(myRig.myTable.FindDrawObject(instance)->GetColourTable());

    myRig.myTable.SetSpriteCount(mySprites, 2);
    // With two sprites, 2 is the first index past the end.
    myRig.myTable.SetSpriteDestRect(mySprites, 2, 1, 1, 2, 2);
    myRig.myTable.SetSpriteDestRect(mySprites, -1, 1, 1, 2, 2);
    myRig.myTable.SetSpriteColourIndex(mySprites, 5, 1);
    for (const SpriteRecord& sprite : Set().GetSprites())
        EXPECT_EQ(sprite.myDestination, PixelRect());
    EXPECT_EQ(myRig.myTable.FindDrawObject(mySprites)->GetSpriteColourIndex(5), 0);
    // A set whose buffers could not be made draws nothing.
    myRig.myTables->myFailCalls["CreateIndexBuffer"] = 1;
    // The count has to change here, because an unchanged one keeps the old buffers and would not
    // reach the failing call. The texture is set next so that a missing texture cannot be the
    // reason Prepare returns false.
    myRig.myTable.SetSpriteCount(mySprites, 3);
    myRig.myTable.SetSpriteTexture(mySprites, myTexture);
    EXPECT_FALSE(Prepare());
}

} // namespace
