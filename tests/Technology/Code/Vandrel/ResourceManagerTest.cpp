// The resource manager on the recording device: sharing by name, release, and what is never cached.
#include "Technology/Code/Vandrel/ResourceManager.h"

#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using namespace Vandrel;

// The height is always 8, so the tests tell one description from another by its width or format.
TextureDesc Desc(const uint32_t width, const int32_t format = PIXEL_A8R8G8B8)
{
    TextureDesc desc;
    desc.myWidth = width;
    desc.myHeight = 8;
    desc.myFormat = format;
    return desc;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    Support::RecordingDevice myDevice;
    ResourceManager myManager;
};

TEST_F(ResourceManagerTest, ANamedTextureIsSharedUntilItsLastReferenceGoes)
{
    RefPtr<TextureResource> first = myManager.CreateTexture(&myDevice, Desc(8), "wall.png");
    ASSERT_TRUE(first);
    // The handle is copied because the test looks it up on the device after the texture itself is
    // gone.
    const TextureHandle handle = first->GetHandle();
    // The name decides and the new description is ignored: the width of 64 is dropped, no second
    // device texture is made and the first stays 8 wide.
    RefPtr<TextureResource> second = myManager.CreateTexture(&myDevice, Desc(64), "wall.png");
    EXPECT_EQ(second, first);
    // Two holders give a count of 2, so the cache's own entry does not count as a reference and
    // cannot keep a texture alive.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(myDevice.CallsNamed("CreateTexture").size(), 1u);
    EXPECT_EQ(myDevice.myTextures.at(handle.Id()).myDesc.myWidth, 8u);
    EXPECT_EQ(myManager.FindTexture("wall.png"), first);

    first.Reset();
    EXPECT_TRUE(myManager.FindTexture("wall.png"));
    EXPECT_TRUE(myDevice.myTextures.count(handle.Id()));
    // Dropping the last reference removes the cache entry and the device texture together.
    second.Reset();
    EXPECT_FALSE(myManager.FindTexture("wall.png"));
    EXPECT_FALSE(myDevice.myTextures.count(handle.Id()));

    // With the name free again, the new description counts: the width is 16 and the handle is a
    // new one.
    const RefPtr<TextureResource> fresh = myManager.CreateTexture(&myDevice, Desc(16), "wall.png");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->GetHandle(), handle);
    EXPECT_EQ(fresh->GetWidth(), 16);
}

TEST_F(ResourceManagerTest, UnnamedAndRefusedTexturesAreNeverCached)
{
    const RefPtr<TextureResource> unnamed = myManager.CreateTexture(&myDevice, Desc(8), "");
    ASSERT_TRUE(unnamed);
    // An empty name is no key: it finds nothing, and each creation with it gives a separate
    // texture.
    EXPECT_FALSE(myManager.FindTexture(""));
    EXPECT_NE(myManager.CreateTexture(&myDevice, Desc(8), ""), unnamed);

    // Block-compressed formats are refused by the device: null, nothing cached.
    EXPECT_FALSE(myManager.CreateTexture(&myDevice, Desc(8, PIXEL_DXT1), "packed.dds"));
    EXPECT_FALSE(myManager.FindTexture("packed.dds"));
    // The earlier refusal leaves no trace under the name, so a format the device accepts succeeds
    // with it.
    EXPECT_TRUE(myManager.CreateTexture(&myDevice, Desc(8), "packed.dds"));
}

TEST_F(ResourceManagerTest, SelfAssignmentKeepsTheCount)
{
    RefPtr<TextureResource> texture = myManager.CreateTexture(&myDevice, Desc(8), "a");
    RefPtr<TextureResource>& alias = texture;
    // If assignment dropped the old reference before taking the new one, the count would go from 1
    // to 0 and the texture would be deleted while being assigned.
    texture = alias;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_TRUE(myManager.FindTexture("a"));
}

TEST_F(ResourceManagerTest, ATextureReleasesItsPaletteAfterItself)
{
    ColourEntry entries[PALETTE_SIZE];
    entries[5] = ColourEntry { 1, 2, 3, 4 };
    RefPtr<Palette> palette = myManager.CreatePalette(&myDevice, PaletteDesc { entries });
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetEntries()[5], entries[5]);
    {
        const RefPtr<TextureResource> texture = myManager.CreateTexture(&myDevice, Desc(8, PIXEL_P8), "p8");
        texture->SetPalette(palette);
        EXPECT_EQ(myDevice.myTextures.at(texture->GetHandle().Id()).myPalette, palette->GetHandle());
        // From here the texture holds the only reference to the palette. The call log is then
        // cleared, so it shows just what the end of the block releases.
        palette.Reset();
        myDevice.myCalls.clear();
    }
    // The texture goes first, so the device never has a live texture pointing at a released
    // palette.
    const std::vector<std::string> expected = { "ReleaseTexture 1", "ReleasePalette 1" };
    EXPECT_EQ(myDevice.myCalls, expected);
}

TEST_F(ResourceManagerTest, TextureOperationsReachTheDevice)
{
    const RefPtr<TextureResource> target = myManager.CreateTexture(&myDevice, Desc(8), "target");
    const RefPtr<TextureResource> source = myManager.CreateTexture(&myDevice, Desc(4), "source");
    // Drops the two creation calls. The device numbers textures in order of creation, so target is
    // 1 and source is 2 below.
    myDevice.myCalls.clear();
    target->SetFlag(1);
    target->SetFlag(0);
    target->CopyFrom(source, 3);
    // The source rectangle is given by its edges, so it is 3 - 1 = 2 wide and 5 - 2 = 3 high.
    // Placed at (4, 4) it ends at (6, 7), as the expected call shows.
    target->CopyRectFrom(source, PixelRect { 1, 2, 3, 5 }, 4, 4, 0);
    const std::vector<std::string> expected = {
        "SetTextureColourKey 1 1 1",
        "SetTextureColourKey 1 0 0",
        "CopyTexture 1 2 3",
        "CopyTextureRect 1 [4,4,6,7] 2 [1,2,3,5] 0",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
}

TEST_F(ResourceManagerTest, PalettesAndIntArraysAreNeverCachedAndReleaseTheirDeviceObjects)
{
    const ColourEntry values[2] = { { 255, 1, 2, 3 }, { 255, 4, 5, 6 } };
    ColourTableDesc desc;
    desc.myCount = 2;
    desc.myEntries = values;
    {
        const RefPtr<IntArray> first = myManager.CreateIntArray(&myDevice, desc);
        // The same description gives a second device object, as there is no name to share by.
        const RefPtr<IntArray> second = myManager.CreateIntArray(&myDevice, desc);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first->GetHandle(), second->GetHandle());
        EXPECT_EQ(myDevice.myColourTables.at(first->GetHandle().Id()).size(), 2u);

        // An array can also be set up directly, without a manager. It must release its table like
        // the others for the final check to find none.
        IntArray direct;
        direct.Init(&myDevice, desc);
        EXPECT_TRUE(direct.GetHandle());
    }
    EXPECT_TRUE(myDevice.myColourTables.empty());
}

TEST_F(ResourceManagerTest, MaterialsFontsAndMeshesAreSharedByName)
{
    MaterialDesc red;
    red.myDiffuse = Colour(1, 0, 0, 1);
    const RefPtr<Material> material = myManager.GetMaterial(&myDevice, red, "red");
    // The default description is ignored because the name is taken, so the material keeps its red
    // diffuse colour.
    EXPECT_EQ(myManager.GetMaterial(&myDevice, MaterialDesc(), "red"), material);
    EXPECT_EQ(myManager.FindMaterial("red"), material);
    EXPECT_EQ(material->GetProperties().myDiffuse, red.myDiffuse);
    // Both temporaries live until the end of the statement, so two distinct live objects are
    // compared and not one reused address.
    EXPECT_NE(myManager.GetMaterial(&myDevice, red, ""), myManager.GetMaterial(&myDevice, red, ""));

    // A copy is a separate material outside the cache: its only reference is the caller's, and the
    // name still finds the original.
    const RefPtr<Material> copy = myManager.CreateMaterial(material);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, material);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(myManager.FindMaterial("red"), material);
    EXPECT_FALSE(myManager.CreateMaterial(RefPtr<Material>()));

    const FontMetrics metrics { 16, 16, 0.5f, 0.3f };
    const RefPtr<Font> font = myManager.GetFont(&myDevice, metrics, "small");
    EXPECT_EQ(myManager.GetFont(&myDevice, FontMetrics { 32, 32, 0.5f, 0.3f }, "small"), font);
    EXPECT_EQ(myManager.FindFont("small"), font);
    EXPECT_EQ(font->GetMetrics().myCharacterHeight, 16.0f);
    EXPECT_TRUE(font->GetGlyphs().empty());
    EXPECT_EQ(font->GetNarrowest(), 1.0f);

    Model box;
    box.MakeBox(1, 1, 1, 1);
    const RefPtr<Mesh> mesh = myManager.GetMeshFromModel(&myDevice, box, 0, 0, "box", false);
    // The empty model shows that the name is looked up before the model is used, and that both
    // mesh functions share one cache.
    EXPECT_EQ(myManager.GetMesh(&myDevice, Model(), 0, 0, nullptr, "box"), mesh);
    EXPECT_EQ(myManager.FindMesh("box"), mesh);
    EXPECT_EQ(mesh->GetSurfaceCount(), 1u);
    EXPECT_EQ(myDevice.CallsNamed("CreateMesh").size(), 1u);
}

TEST_F(ResourceManagerTest, EachKindLeavesItsCacheWhenReleased)
{
    Model box;
    box.MakeBox(1, 1, 1, 1);
    RefPtr<Material> material = myManager.GetMaterial(&myDevice, MaterialDesc(), "m");
    RefPtr<Font> font = myManager.GetFont(&myDevice, FontMetrics(), "f");
    RefPtr<Mesh> mesh = myManager.GetMesh(&myDevice, box, 0, 0, nullptr, "box");
    // A second name for the same mesh data is a second mesh: unregistering one leaves the other.
    const RefPtr<Mesh> other = myManager.GetMesh(&myDevice, box, 0, 0, nullptr, "box2");
    // Each Reset drops the last reference, which must take the resource out of the cache for its
    // own kind.
    material.Reset();
    font.Reset();
    mesh.Reset();
    EXPECT_FALSE(myManager.FindMaterial("m"));
    EXPECT_FALSE(myManager.FindFont("f"));
    EXPECT_FALSE(myManager.FindMesh("box"));
    EXPECT_EQ(myManager.FindMesh("box2"), other);
    EXPECT_TRUE(myDevice.myMaterials.empty());
    // The one mesh left on the device is the one named box2.
    EXPECT_EQ(myDevice.myMeshes.size(), 1u);
}

TEST(ResourceManager, ResourcesOutlivingTheirManagerReleaseSafely)
{
    // The device is declared first and so outlives every resource, which still needs it to release
    // its device object after the manager has gone.
    Support::RecordingDevice device;
    RefPtr<TextureResource> texture;
    RefPtr<Material> material;
    RefPtr<Mesh> mesh;
    RefPtr<Font> font;
    RefPtr<Material> unnamed;
    {
        ResourceManager manager;
        Model box;
        box.MakeBox(1, 1, 1, 1);
        texture = manager.CreateTexture(&device, Desc(8), "t");
        material = manager.GetMaterial(&device, MaterialDesc(), "m");
        mesh = manager.GetMeshFromModel(&device, box, 0, 0, "box", true);
        font = manager.GetFont(&device, FontMetrics(), "f");
        // The manager dies here while all five references are live. Resources must therefore learn
        // that their cache is gone and not try to unregister from it later.
        unnamed = manager.GetMaterial(&device, MaterialDesc(), "");
    }
    // Under the address sanitizer, touching the dead manager here would fail the test.
    texture.Reset();
    material.Reset();
    mesh.Reset();
    font.Reset();
    unnamed.Reset();
    EXPECT_TRUE(device.myTextures.empty());
    EXPECT_TRUE(device.myMaterials.empty());
    EXPECT_TRUE(device.myMeshes.empty());
}

} // namespace
