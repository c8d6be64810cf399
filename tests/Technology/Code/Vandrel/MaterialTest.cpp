// Materials on the recording device: settings mirrored call by call, passes, animations and copies.
#include "Technology/Code/Vandrel/Material.h"

#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vandrel;

class MaterialTest : public ::testing::Test {
protected:
    RefPtr<Material> MakeMaterial(const std::string& name = "")
    {
        return myManager.GetMaterial(&myDevice, MaterialDesc(), name);
    }
    RefPtr<TextureResource> MakeTexture(const std::string& name)
    {
        // No pixels are given, since these tests look only at handles and reference counts.
        TextureDesc desc;
        desc.myWidth = 4;
        desc.myHeight = 4;
        return myManager.CreateTexture(&myDevice, desc, name);
    }
    PassDesc Pass(const std::string& name, const RefPtr<TextureResource>& texture)
    {
        PassDesc pass;
        // Name and texture are set independently; the name is not looked up, so a pass can have
        // either without the other.
        pass.myTextureName = name;
        pass.myTexture = texture;
        return pass;
    }
    const Support::RecordingDevice::Material& OnDevice(const Material& material) const
    {
        // A missing id makes at() throw, so a material that was never made or is already released
        // fails the test at once.
        return myDevice.myMaterials.at(material.GetHandle().Id());
    }

    // Members are destroyed in reverse order, so the manager goes before the device its resources
    // were made on.
    Support::RecordingDevice myDevice;
    ResourceManager myManager;
};

TEST_F(MaterialTest, PropertiesMakeTheDeviceMaterial)
{
    MaterialDesc properties;
    properties.myAmbient = Colour(0.5f, 0.5f, 0.5f, 1.0f);
    properties.mySharpness = 8.0f;
    // Properties go in at creation, so the device record already holds them without any setter
    // call.
    const RefPtr<Material> material = myManager.GetMaterial(&myDevice, properties, "");
    ASSERT_TRUE(material->GetHandle());
    EXPECT_EQ(OnDevice(*material).myDesc.myAmbient, properties.myAmbient);
    EXPECT_EQ(OnDevice(*material).myDesc.mySharpness, 8.0f);
    EXPECT_TRUE(OnDevice(*material).myPasses.empty());
    EXPECT_EQ(material->GetProperties().mySharpness, 8.0f);
}

TEST_F(MaterialTest, EverySettingIsStoredAndMirroredByOneDeviceCall)
{
    // Each case ties a setter to the one device call it must make and to the stored property that
    // must agree with it.
    struct Case {
        std::function<void(Material&)> change;
        std::string call;
        std::function<bool(const MaterialDesc&)> stored;
    };
    // These fractions are exact in binary, so both the printed text and the equality tests hold
    // without a tolerance.
    const Colour colour(0.25f, 0.5f, 0.75f, 1.0f);
    // Device calls do not share the setters' names: SetSharpness arrives as SetPower and
    // SetDepthOffset as SetSortBias. The last case checks only the call and accepts any stored
    // properties.
    const Case cases[] = {
        { [](Material& m) { m.SetUseVertexColours(true); }, "SetColourVertex 1 1",
            [](const MaterialDesc& d) { return d.myUseVertexColours; } },
        { [&](Material& m) { m.SetAmbient(colour); }, "SetAmbient 1 (0.25,0.5,0.75,1)",
            [&](const MaterialDesc& d) { return d.myAmbient == colour; } },
        { [&](Material& m) { m.SetDiffuse(colour); }, "SetDiffuse 1 (0.25,0.5,0.75,1)",
            [&](const MaterialDesc& d) { return d.myDiffuse == colour; } },
        { [&](Material& m) { m.SetSpecular(colour); }, "SetSpecular 1 (0.25,0.5,0.75,1)",
            [&](const MaterialDesc& d) { return d.mySpecular == colour; } },
        { [&](Material& m) { m.SetEmissive(colour); }, "SetEmissive 1 (0.25,0.5,0.75,1)",
            [&](const MaterialDesc& d) { return d.myEmissive == colour; } },
        { [](Material& m) { m.SetSpecularEnabled(true); }, "SetSpecularEnable 1 1",
            [](const MaterialDesc& d) { return d.mySpecularEnabled; } },
        { [](Material& m) { m.SetSharpness(12.0f); }, "SetPower 1 12",
            [](const MaterialDesc& d) { return d.mySharpness == 12.0f; } },
        { [](Material& m) { m.SetOrthographic(OrthographicBlock { true, 2.0f, 1.5f, 0.5f, 50.0f }); },
            "SetOrthographic 1 1 2 1.5 0.5 50",
            [](const MaterialDesc& d) { return d.myOrthographic.myEnabled && d.myOrthographic.myFar == 50.0f; } },
        { [](Material& m) { m.SetFog(true, 0.5f); }, "SetFogOptions 1 1 0.5",
            [](const MaterialDesc& d) { return d.myFogEnabled == 1 && d.myFogFactor == 0.5f; } },
        { [](Material& m) { m.SetBillboard(MaterialParams { true, true, Vector(1, 0, 0) }); },
            "SetBillboard 1 1 1 (1,0,0)",
            [](const MaterialDesc& d) { return d.myBillboard.myAxisLocked && d.myBillboard.myAxis == Vector(1, 0, 0); } },
        { [](Material& m) { m.SetDepthOffset(0.25f); }, "SetSortBias 1 0.25",
            [](const MaterialDesc& d) { return d.myDepthOffset == 0.25f; } },
        { [](Material& m) { m.SetTextureAnimation(true, 0); }, "SetMaterialAnimation 1 1 0",
            [](const MaterialDesc&) { return true; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A new device and manager for each case make the material number 1 every time, which the
        // expected strings rely on.
        Support::RecordingDevice device;
        ResourceManager manager;
        const RefPtr<Material> material = manager.GetMaterial(&device, MaterialDesc(), "");
        // Removes the creation call, so the comparison below proves that the setter made exactly
        // one call and no other.
        device.myCalls.clear();
        c.change(*material);
        EXPECT_EQ(device.myCalls, std::vector<std::string> { c.call });
        EXPECT_TRUE(c.stored(material->GetProperties()));
    }
}

TEST_F(MaterialTest, AMaterialWithoutADeviceOnlyStores)
{
    // Built directly instead of through the manager, this material has neither device nor handle.
    // Each setter has to store its value and skip the mirroring.
    Material material;
    material.SetSharpness(3.0f);
    material.AddPass(PassDesc());
    EXPECT_EQ(material.GetProperties().mySharpness, 3.0f);
    EXPECT_EQ(material.GetPassCount(), 1);
}

TEST_F(MaterialTest, PassesAreCopiedAndSentWithTheirTextureHandle)
{
    const RefPtr<TextureResource> stone = MakeTexture("stone.png");
    const RefPtr<Material> material = MakeMaterial();
    PassDesc base = Pass("stone.png", stone);
    base.myZBias = 0.5f;
    // Row three is where this code keeps a matrix's translation. A value there shows that the
    // matrix itself is sent, not just the scalar settings.
    base.myTextureMatrix.m[3][0] = 2.0f;
    PassDesc stage = Pass("", RefPtr<TextureResource>());
    stage.myPassType = PASS_TYPE_SECOND_STAGE;
    material->AddPass(base);
    material->AddPass(stage);

    EXPECT_EQ(material->GetPassCount(), 2);
    // Ours, the local pass and the material's copy.
    EXPECT_EQ(stone->GetRefCount(), 3);
    // Passes keep the order in which they were added, so index 0 is the base and 1 the second
    // stage on the device as well.
    const auto& devicePasses = OnDevice(*material).myPasses;
    ASSERT_EQ(devicePasses.size(), 2u);
    EXPECT_EQ(devicePasses[0].myTexture, stone->GetHandle());
    EXPECT_EQ(devicePasses[0].myZBias, 0.5f);
    EXPECT_EQ(devicePasses[0].myTextureMatrix.m[3][0], 2.0f);
    // A pass without a texture is still sent, with an empty handle, so the device's pass numbers
    // stay in step with the material's.
    EXPECT_EQ(devicePasses[1].myTexture, TextureHandle());
    EXPECT_EQ(devicePasses[1].myPassType, PASS_TYPE_SECOND_STAGE);
}

TEST_F(MaterialTest, PassIndicesOutsideTheListFallBackOrAreIgnored)
{
    const RefPtr<Material> material = MakeMaterial();
    // Without passes there is no first pass: a default one and an empty name.
    EXPECT_EQ(material->GetPass(0).mySrcBlend, BLEND_ONE);
    EXPECT_EQ(material->GetPassTextureName(3), "");
    // The texture getter has no fallback: an empty reference is the answer for a pass that does
    // not exist.
    EXPECT_FALSE(material->GetPassTexture(0));

    const RefPtr<TextureResource> first = MakeTexture("first.png");
    material->AddPass(Pass("first.png", first));
    material->AddPass(Pass("second.png", MakeTexture("second.png")));
    // Index 2 is one past the end and -1 is before the start; both give the first pass.
    // GetPassTexture(2) below stays empty, so the two getters must not be swapped for each other
    // on an unchecked index.
    EXPECT_EQ(material->GetPass(2).myTextureName, "first.png");
    EXPECT_EQ(material->GetPass(-1).myTextureName, "first.png");
    EXPECT_EQ(material->GetPassTextureName(1), "second.png");
    EXPECT_EQ(material->GetPassTexture(0), first);
    EXPECT_FALSE(material->GetPassTexture(2));

    myDevice.myCalls.clear();
    // Setters do not fall back to the first pass as GetPass does. An index equal to the count
    // neither overwrites pass 0 nor appends a pass, and nothing is sent.
    material->SetPass(2, Pass("x", first));
    material->SetPassTexture(first, 2);
    EXPECT_TRUE(myDevice.myCalls.empty());
}

TEST_F(MaterialTest, SetPassAndSetPassTextureReplaceAndMirror)
{
    const RefPtr<TextureResource> old = MakeTexture("old.png");
    const RefPtr<TextureResource> fresh = MakeTexture("new.png");
    const RefPtr<Material> material = MakeMaterial();
    material->AddPass(Pass("old.png", old));
    myDevice.myCalls.clear();

    PassDesc replacement = Pass("new.png", fresh);
    replacement.mySrcBlend = 4;
    material->SetPass(0, replacement);
    EXPECT_EQ(material->GetPass(0).myTextureName, "new.png");
    // Replacing the pass dropped the material's reference to the old texture, so only the test's
    // own is left.
    EXPECT_EQ(old->GetRefCount(), 1);
    material->SetPassTexture(old, 0);
    EXPECT_EQ(material->GetPassTexture(0), old);
    // An empty reference is a valid argument and clears the texture; the device gets texture 0 for
    // it.
    material->SetPassTexture(RefPtr<TextureResource>(), 0);
    EXPECT_FALSE(material->GetPassTexture(0));
    // SetMaterialPass names material 1, pass 0 and texture 2, the second one made, with the source
    // blend 4 near the end. SetPassTexture lists the material, then the texture, then the pass.
    const std::vector<std::string> expected = {
        "SetMaterialPass 1 0 2 0 4 0",
        "SetPassTexture 1 1 0",
        "SetPassTexture 1 0 0",
    };
    EXPECT_EQ(myDevice.myCalls, expected);
}

TEST_F(MaterialTest, BlendedOrNot)
{
    struct Case {
        const char* name;
        int32_t passes;
        int32_t srcBlend;
        int32_t destBlend;
        bool alphaTest;
        bool blended;
    };
    // The defaults, one and zero, count as opaque. Changing either factor, or turning on the alpha
    // test, makes the material blended, and so each row below alters one thing at a time.
    const Case cases[] = {
        { "no passes", 0, BLEND_ONE, BLEND_ZERO, false, false },
        { "one and zero", 1, BLEND_ONE, BLEND_ZERO, false, false },
        { "source alpha", 1, 4, BLEND_ZERO, false, true },
        { "destination one", 1, BLEND_ONE, BLEND_ONE, false, true },
        { "source zero", 1, BLEND_ZERO, BLEND_ZERO, false, true },
        { "alpha test only", 1, BLEND_ONE, BLEND_ZERO, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefPtr<Material> material = MakeMaterial();
        PassDesc pass;
        pass.mySrcBlend = c.srcBlend;
        pass.myDestBlend = c.destBlend;
        pass.myAlphaTestEnabled = c.alphaTest;
        // With a count of 0 the material stays empty. IsBlended must then answer false without
        // reading a first pass.
        for (int32_t i = 0; i < c.passes; ++i)
            material->AddPass(pass);
        EXPECT_EQ(material->IsBlended(), c.blended);
    }
    // Only the first pass counts.
    const RefPtr<Material> material = MakeMaterial();
    PassDesc blending;
    blending.mySrcBlend = 4;
    material->AddPass(PassDesc());
    // The blending pass comes second, so a check that looked through all passes would wrongly
    // answer true here.
    material->AddPass(blending);
    EXPECT_FALSE(material->IsBlended());
}

TEST_F(MaterialTest, TextureAnimationsAreKeptAndSentWithTheirFrameHandles)
{
    const RefPtr<Material> material = MakeMaterial();
    TextureAnimDesc animation;
    // The material has no passes yet. AddModifier accepts a pass number without checking it
    // against the list.
    animation.myPass = 1;
    animation.myStyle = ANIMATION_PING_PONG;
    animation.myFrequency = 2.0f;
    animation.myFrameCount = 2;
    animation.myFrames[0] = MakeTexture("a.png");
    animation.myFrames[1] = MakeTexture("b.png");
    // Making the textures has already produced device calls, so the list is cleared only now.
    myDevice.myCalls.clear();
    material->AddModifier(animation);

    ASSERT_EQ(material->GetModifierCount(), 1);
    EXPECT_EQ(material->GetModifier(0).myFrames[1], animation.myFrames[1]);
    // One reference is held by the local description and one by the material's copy, so the
    // animation stays valid after the description is gone.
    EXPECT_EQ(animation.myFrames[0]->GetRefCount(), 2);
    EXPECT_EQ(myDevice.myCalls, std::vector<std::string> { "AddMaterialModifier 1 4 1 2 2 2" });
    const ModifierDesc& record = OnDevice(*material).myModifiers.at(0);
    EXPECT_EQ(record.myFrames[0], animation.myFrames[0]->GetHandle());
    EXPECT_EQ(record.myFrames[1], animation.myFrames[1]->GetHandle());
    // Slots past the frame count are sent as empty handles.
    EXPECT_EQ(record.myFrames[2], TextureHandle());
    EXPECT_TRUE(record.myEnabled);
}

TEST_F(MaterialTest, OtherModifierKindsAreIgnoredAndFrameCountsBounded)
{
    const RefPtr<Material> material = MakeMaterial();
    TextureAnimDesc other;
    // AddModifier keeps the kind that TextureAnimDesc has by default. Any other is dropped before
    // it is stored or sent, so both lists stay empty.
    other.myKind = 3;
    myDevice.myCalls.clear();
    material->AddModifier(other);
    EXPECT_EQ(material->GetModifierCount(), 0);
    EXPECT_TRUE(myDevice.myCalls.empty());

    TextureAnimDesc tooMany;
    // A count that is too high is cut to MAX_ANIMATION_FRAMES and the animation is still kept. The
    // stored copy and the device record must agree on the reduced count.
    tooMany.myFrameCount = 40;
    material->AddModifier(tooMany);
    ASSERT_EQ(material->GetModifierCount(), 1);
    EXPECT_EQ(material->GetModifier(0).myFrameCount, MAX_ANIMATION_FRAMES);
    EXPECT_EQ(OnDevice(*material).myModifiers.at(0).myFrameCount, MAX_ANIMATION_FRAMES);
}

TEST_F(MaterialTest, ACopyDuplicatesTheDeviceMaterialAndSharesTheTextures)
{
    const RefPtr<TextureResource> frame = MakeTexture("frame.png");
    const RefPtr<Material> source = MakeMaterial("source");
    source->SetSharpness(7.0f);
    source->AddPass(Pass("frame.png", frame));
    // Two animations that differ only in their pass number let the test check that a copy keeps
    // their order.
    for (const int32_t pass : { 0, 1 }) {
        TextureAnimDesc animation;
        animation.myPass = pass;
        animation.myFrameCount = 1;
        animation.myFrames[0] = frame;
        source->AddModifier(animation);
    }
    // The test's own reference, one from the pass and one from each of the two animations make 4.
    EXPECT_EQ(frame->GetRefCount(), 4);
    myDevice.myCalls.clear();

    {
        const RefPtr<Material> copy = myManager.CreateMaterial(source);
        // One call makes material 2 from material 1. Passes and animations are not sent again,
        // because the device duplicates its own record, and a second sending would double them.
        EXPECT_EQ(myDevice.myCalls, std::vector<std::string> { "CreateMaterial 2 1" });
        EXPECT_EQ(copy->GetProperties().mySharpness, 7.0f);
        EXPECT_EQ(copy->GetPassCount(), 1);
        ASSERT_EQ(copy->GetModifierCount(), 2);
        EXPECT_EQ(copy->GetModifier(0).myPass, 0);
        EXPECT_EQ(copy->GetModifier(1).myPass, 1);
        EXPECT_EQ(copy->GetModifier(1).myFrames[0], frame);
        // The copy adds three references, for its pass and its two animations: 4 + 3 = 7. The
        // texture itself is shared, not duplicated.
        EXPECT_EQ(frame->GetRefCount(), 7);
        EXPECT_EQ(OnDevice(*copy).myModifiers.size(), 2u);
        // The copy must not take the source's place in the cache, or a later lookup by name would
        // return the wrong material.
        EXPECT_EQ(myManager.FindMaterial("source"), source);
    }
    // The copy's release returns its device material and its references, and leaves the cache.
    EXPECT_EQ(frame->GetRefCount(), 4);
    // Only the source's device material is left, so the copy released its own and not the one it
    // was made from.
    EXPECT_EQ(myDevice.myMaterials.size(), 1u);
    EXPECT_EQ(myManager.FindMaterial("source"), source);
}

} // namespace
