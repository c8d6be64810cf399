// The resource table's handles and the operations shared by both devices: lights, material
// copies and setters, draw-object kinds and mesh callbacks.
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"
#include <gtest/gtest.h>
#include "Rigs.h"
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"

namespace {

using namespace Vandrel;

// Exercises the handle table on its own and then the resource tables of the two recording rigs: a
// resource is created, changed through its handle and read back through the Find calls. Each test
// builds its own table or rig, so no handle or stored object passes from one test to another. A
// test runs on the one rig it names, hardware or software, not on both. Expectations look at the
// object behind the handle, while the handle itself shows whether a release has cleared it.
TEST(ResourceTableTest, ReleasedHandlesFindNothingEvenWhenTheirSlotIsReused)
{
    HandleTable<MaterialKind, int> table;
    MaterialHandle first = table.Add(std::make_unique<int>(1));
    // Take clears the handle it is given, so the old value has to be copied first to leave
    // something stale to look up.
    const MaterialHandle stale = first;
    EXPECT_TRUE(first);
    EXPECT_EQ(*table.Find(first), 1);
    EXPECT_TRUE(table.Take(first));
    EXPECT_FALSE(first);
    // The table is empty again here, so this object can take the freed slot. Its handle must still
    // differ from the stale one, or an old holder would reach the new object.
    const MaterialHandle second = table.Add(std::make_unique<int>(2));
    EXPECT_NE(second, stale);
    EXPECT_FALSE(table.Find(stale));
    EXPECT_EQ(*table.Find(second), 2);
    // Take needs a handle it can write to. This copy is cleared although nothing is found for it.
    MaterialHandle again = stale;
    EXPECT_FALSE(table.Take(again)); // releasing twice does nothing
    EXPECT_FALSE(again);
    EXPECT_FALSE(table.Find(MaterialHandle()));
    EXPECT_FALSE(table.Find(MaterialHandle(0xFFFFFFFF)));
    // Adding null gives a null handle and no entry, so the size below counts only the object
    // holding 2.
    EXPECT_FALSE(table.Add(nullptr));
    EXPECT_EQ(table.Size(), 1u);
}

TEST(ResourceTableTest, LightsKeepTheirDescriptionAndConvertWithZNegated)
{
    Rigs::Software rig;
    LightDesc desc;
    desc.myKind = LIGHT_KIND_SPOT;
    desc.myPosition = Vector(1.0f, 2.0f, 3.0f);
    desc.myDirection = Vector(0.0f, 0.6f, -0.8f);
    desc.myDiffuse = Colour(0.5f, 0.25f, 1.0f, 1.0f);
    desc.myRange = 42.0f;
    LightHandle light = rig.myTable.CreateLight(desc);
    // Creation stored a range of 42, so the 7 read back below can only have come from SetLight.
    desc.myRange = 7.0f;
    rig.myTable.SetLight(light, desc);
    ASSERT_TRUE(rig.myTable.FindLight(light));
    EXPECT_EQ(rig.myTable.FindLight(light)->myRange, 7.0f);

    // The conversion works from the description alone, without the table. Only z changes sign, in
    // position (3 to -3) and direction (-0.8 to 0.8); range and colour pass through.
    const auto hardware = HardwareLight(desc);
    EXPECT_EQ(hardware.myType, Platform::D3D8::LIGHT_SPOT);
    EXPECT_EQ(hardware.myPosition.myZ, -3.0f);
    EXPECT_EQ(hardware.myDirection.myZ, 0.8f);
    EXPECT_EQ(hardware.myDiffuse.myGreen, 0.25f);
    EXPECT_EQ(hardware.myRange, 7.0f);
    // A kind that is neither point nor spot, such as 9, falls back to a directional light.
    desc.myKind = 9;
    EXPECT_EQ(SoftwareLight(desc).myType, Platform::DDraw7::LIGHT_DIRECTIONAL);
    desc.myKind = LIGHT_KIND_POINT;
    EXPECT_EQ(SoftwareLight(desc).myType, Platform::DDraw7::LIGHT_POINT);

    rig.myTable.ReleaseLight(light);
    EXPECT_FALSE(light);
}

// The original is given one of each part that a copy must carry: the drawing order flag, a pass, a
// modifier and a running animation with its start time.
TEST(ResourceTableTest, ACopiedMaterialIsCompleteAndIndependent)
{
    Rigs::Hardware rig;
    MaterialDesc desc;
    desc.myDrawInOrder = 1;
    const MaterialHandle original = rig.myTable.CreateMaterialFromDesc(desc);
    DevicePass pass;
    // No texture is created: handles 3 and 4 are only stored and compared, so their values are
    // arbitrary. The pass's texture is read back below from its first stage.
    pass.myTexture = TextureHandle(3);
    rig.myTable.AddMaterialPass(original, pass);
    ModifierDesc animation;
    animation.myFrameCount = 2;
    rig.myTable.AddMaterialModifier(original, animation);
    rig.myTable.SetMaterialAnimation(original, true, 250);

    const MaterialHandle copy = rig.myTable.CreateMaterial(original);
    ASSERT_TRUE(copy);
    // Both changes come after the copying. If the copy shared its passes or colours with the
    // original, it would show texture 4 and red instead of texture 3 and the description's
    // diffuse.
    rig.myTable.SetPassTexture(original, TextureHandle(4), 0);
    rig.myTable.SetDiffuse(original, Colour(1.0f, 0.0f, 0.0f, 1.0f));
    const DeviceMaterial& copied = *rig.myTable.FindMaterial(copy);
    EXPECT_TRUE(copied.IsSubmissionOrdered());
    ASSERT_EQ(copied.myPasses.size(), 1u);
    EXPECT_EQ(copied.myPasses[0].myStages[0].myTexture, TextureHandle(3));
    EXPECT_EQ(copied.myModifiers.size(), 1u);
    EXPECT_TRUE(copied.myAnimationEnabled);
    EXPECT_EQ(copied.myAnimationStart, 250u);
    EXPECT_EQ(copied.myColours.myDiffuse, desc.myDiffuse);
    // A null source gives a null handle, not a material with default settings.
    EXPECT_FALSE(rig.myTable.CreateMaterial(MaterialHandle()));
}

TEST(ResourceTableTest, MaterialSettersReachTheMaterial)
{
    Rigs::Software rig;
    const MaterialHandle material = rig.myTable.CreateMaterialFromDesc(MaterialDesc());
    rig.myTable.SetColourVertex(material, true);
    // The three colours get different values, so a setter that wrote to another's field would be
    // caught below.
    rig.myTable.SetAmbient(material, Colour(0.1f, 0.1f, 0.1f, 1.0f));
    rig.myTable.SetEmissive(material, Colour(0.2f, 0.2f, 0.2f, 1.0f));
    rig.myTable.SetSpecular(material, Colour(0.3f, 0.3f, 0.3f, 1.0f));
    rig.myTable.SetSpecularEnable(material, false);
    rig.myTable.SetPower(material, 12.0f);
    rig.myTable.SetOrthographic(material, OrthographicBlock{true, 2.0f, 1.5f, 1.0f, 10.0f});
    rig.myTable.SetFogOptions(material, FogOptions{1, 2.0f});
    MaterialParams billboard;
    billboard.myEnabled = true;
    rig.myTable.SetBillboard(material, billboard);
    rig.myTable.SetSortBias(material, -4.0f);
    // Called before the values are read, so that any change it made to the fields checked below
    // would show.
    rig.myTable.ReservedMaterialCall(material, 99);
    const DeviceMaterial& m = *rig.myTable.FindMaterial(material);
    EXPECT_TRUE(m.myColours.myColourVertex);
    EXPECT_EQ(m.myColours.myAmbient.r, 0.1f);
    EXPECT_EQ(m.myColours.myEmissive.r, 0.2f);
    EXPECT_EQ(m.myColours.mySpecular.r, 0.3f);
    EXPECT_FALSE(m.myColours.mySpecularEnable);
    EXPECT_EQ(m.myColours.myPower, 12.0f);
    EXPECT_TRUE(m.myOrthographic.myEnabled);
    EXPECT_EQ(m.myOrthographic.myFar, 10.0f);
    EXPECT_EQ(m.myFog.myNoFog, 1);
    EXPECT_TRUE(m.myBillboard.myEnabled);
    EXPECT_EQ(m.GetSortBias(), -4.0f);
    // Setters given no material do nothing.
    rig.myTable.SetPower(MaterialHandle(), 1.0f);
    // This handle is not null, so the lookup itself has to miss. Nothing is checked afterwards:
    // returning without a crash is the test.
    rig.myTable.AddMaterialPass(MaterialHandle(77), DevicePass());
}

TEST(ResourceTableTest, DrawObjectsAreMeshInstancesUnlessAskedForSprites)
{
    Rigs::Hardware rig;
    // Kind 5 stands for an unknown kind, which still makes an object: a mesh instance.
    const DrawObjectHandle odd = rig.myTable.CreateDrawObject(5);
    const DrawObjectHandle sprites = rig.myTable.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
    ASSERT_TRUE(odd);
    EXPECT_EQ(rig.myTable.FindDrawObject(odd)->GetKind(), DRAW_OBJECT_MESH_INSTANCE);
    const MaterialHandle material = rig.myTable.CreateMaterialFromDesc(MaterialDesc());
    // The material goes to mesh instances only; the kind is answered either way.
    EXPECT_EQ(rig.myTable.SetDrawObjectMaterial(odd, material), DRAW_OBJECT_MESH_INSTANCE);
    EXPECT_EQ(rig.myTable.SetDrawObjectMaterial(sprites, material), DRAW_OBJECT_SPRITE_SET);
    // With no object to ask, the answer is 0.
    EXPECT_EQ(rig.myTable.SetDrawObjectMaterial(DrawObjectHandle(), material), 0);
    const MeshHandle mesh = rig.myTable.CreateMesh(MeshDesc());
    rig.myTable.SetDrawObjectMesh(odd, mesh);
    rig.myTable.SetMeshInstanceFrame(odd, 2, 9, 0.5f);
    rig.myTable.SetDrawObjectPalette(sprites, PaletteHandle(4));
    // Taken after the setters have run, so each field below shows what its setter stored.
    const MeshInstance& instance = *rig.myTable.FindDrawObject(odd)->AsMeshInstance();
    EXPECT_EQ(instance.myMaterial, material);
    EXPECT_EQ(instance.myMesh, mesh);
    EXPECT_EQ(instance.myFrame, 2);
    EXPECT_EQ(instance.myValue, 9);
    EXPECT_EQ(instance.myValue2, 0.5f);
    // AsMeshInstance gives null for a sprite set, so its result must be checked wherever the kind
    // is not already known.
    EXPECT_FALSE(rig.myTable.FindDrawObject(sprites)->AsMeshInstance());
    EXPECT_EQ(rig.myTable.FindDrawObject(sprites)->GetPalette(), PaletteHandle(4));
    // A fresh instance: frame 0, values 0 and 1.
    const MeshInstance& fresh = *rig.myTable.FindDrawObject(rig.myTable.CreateDrawObject(0))->AsMeshInstance();
    EXPECT_EQ(fresh.myFrame, 0);
    EXPECT_EQ(fresh.myValue2, 1.0f);
    EXPECT_FALSE(fresh.myMaterial);
}

// The bodies are empty because the test only needs an object whose address can be stored and
// compared.
class Filler : public MeshCallbackHolder {
public:
    void OnDrawMesh(void*, uint32_t, uint32_t, uint32_t) override {}
    void OnDrawIndices(uint16_t*, uint32_t, uint32_t) override {}
};

TEST(ResourceTableTest, MeshesKeepTheirDescriptionAndCallback)
{
    Rigs::Software rig;
    Filler filler;
    MeshDesc desc;
    desc.myVertexFormat = 0x20072;
    desc.myFrameCount = 3;
    desc.myVertexUsage = MESH_USAGE_DYNAMIC;
    desc.myCallbackHolder = &filler;
    MeshHandle mesh = rig.myTable.CreateMesh(desc);
    // Refers to the stored mesh itself, so the setters below show through it. It is not read again
    // once the mesh is released.
    const DeviceMesh& made = *rig.myTable.FindMesh(mesh);
    EXPECT_EQ(made.GetVertexFormat(), 0x20072u);
    // The test gives the description no stride; 60 has to be worked out from the vertex format.
    EXPECT_EQ(made.GetStride(), 60u);
    EXPECT_EQ(made.GetFrameCount(), 3u);
    EXPECT_TRUE(made.HasDynamicVertices());
    EXPECT_FALSE(made.HasDynamicIndices());
    EXPECT_EQ(rig.myTable.GetMeshCallback(mesh), &filler);
    // The two flags are swapped, from dynamic vertices only to dynamic indices only, so a setter
    // that reached the wrong one would show.
    rig.myTable.SetMeshDynamicVertices(mesh, 0);
    rig.myTable.SetMeshDynamicIndices(mesh, 1);
    // The mesh holds only the address of filler, which is destroyed before the rig because it is
    // declared after it; this drops the address first.
    rig.myTable.SetMeshCallback(mesh, nullptr);
    EXPECT_FALSE(made.HasDynamicVertices());
    EXPECT_TRUE(made.HasDynamicIndices());
    EXPECT_FALSE(rig.myTable.GetMeshCallback(mesh));
    // A new mesh has the default format; locks of what a mesh lacks give null.
    const MeshHandle plain = rig.myTable.CreateMesh(MeshDesc());
    EXPECT_EQ(rig.myTable.FindMesh(plain)->GetVertexFormat(), 0x10010u);
    // A non-null marker that is never dereferenced. Had the lock left the pointer alone instead of
    // writing null, the check below would fail.
    uint16_t* indices = reinterpret_cast<uint16_t*>(1);
    rig.myTable.LockMeshIndices(plain, &indices);
    EXPECT_FALSE(indices);
    rig.myTable.ReleaseMesh(mesh);
    EXPECT_FALSE(mesh);
    EXPECT_FALSE(rig.myTable.GetMeshCallback(mesh));
}

} // namespace
