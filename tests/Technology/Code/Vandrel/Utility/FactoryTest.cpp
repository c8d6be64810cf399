// The resource factory on a recording device: textures, materials, fonts and visuals from files,
// the functors' hand-back, and every error these make.
#include "Technology/Code/Base/Geometry/Random.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/Utility/Functors.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Support/SceneFixtures.h"
#include "tests/Technology/Code/Vandrel/Utility/ErrorText.h"
#include "tests/Technology/Code/Vandrel/Utility/FactoryFixture.h"

#include "Technology/Code/Base/Os/StdioFile.h"

namespace {

using namespace Vandrel;
using UtilityTests::ErrorText;
using Entries = Utility::Factory::TextureEntries;

class FactoryTest : public UtilityTests::FactoryFixture {
protected:
    // Reads the entry with the greatest key, which is the newest texture as long as handles grow.
    // At least one texture must have been created, since an empty map has no last entry.
    const Support::RecordingDevice::Texture& LastTexture() { return Device().myTextures.rbegin()->second; }

    // Saves a box model relative to the current folder. The file object ends with this method,
    // before the factory reads the model.
    void WriteBox(const std::string& name)
    {
        Model box;
        box.MakeBox(1, 1, 1, 1);
        Os::StdioFile file(name, "wb");
        box.Save(file);
    }
};

// A texture file of 8-bit palette indices (a colour-mapped TGA) whose palette entry i is
// red i, green 1, blue 2, alpha 3.
std::string PaletteTga(const uint8_t side)
{
    // A TGA header is 18 bytes. Fields left at zero mean no identification text and a palette
    // starting at entry 0.
    std::string bytes(18, '\0');
    bytes[1] = 1; // colour map
    bytes[2] = 1; // colour-mapped image
    // The palette length is little-endian across bytes 5 and 6: 0 + 1 * 256 = 256 entries. Width
    // and height are stored the same way, so a side that fits one byte needs only bytes 12 and 14.
    bytes[5] = 0;
    bytes[6] = 1; // 256 entries
    bytes[7] = 32;
    bytes[12] = static_cast<char>(side);
    bytes[14] = static_cast<char>(side);
    bytes[16] = 8;
    for (int i = 0; i < 256; ++i)
        bytes += std::string { char(2), char(1), static_cast<char>(i), char(3) }; // blue, green, red, alpha
    // Every pixel is index 7, so row order cannot matter. For side 4 the file is 18 + 256 * 4 + 16
    // = 1058 bytes.
    bytes += std::string(size_t { side } * side, char(7));
    return bytes;
}

TEST_F(FactoryTest, ATextureTakesTheFirstSupportedFormatAndIsSharedByName)
{
    // With a single format on the list, the PNG's pixels have to be converted to it; the unequal
    // sides 16 and 8 would also show up a swapped width and height.
    Device().mySupported = { PIXEL_A4R4G4B4 };
    WritePng("a.png", 16, 8, 0xFF102030);
    const RefPtr<TextureResource> texture = Factory().CreateTexture("a.png", false, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(LastTexture().myDesc.myFormat, PIXEL_A4R4G4B4);
    EXPECT_EQ(LastTexture().myDesc.myWidth, 16u);
    EXPECT_EQ(LastTexture().myDesc.myHeight, 8u);
    EXPECT_EQ(LastTexture().myDesc.myMipLevelCount, 0);
    EXPECT_EQ(Factory().CreateTexture("a.png", false, false), texture);
    // One recorded call shows that the second request was answered from the cache, without another
    // upload.
    EXPECT_EQ(Device().CallsNamed("CreateTexture").size(), 1u);
}

TEST_F(FactoryTest, ASpriteTextureIsKeptUnderItsOwnNameAndTheFlagsComeBack)
{
    WritePng("a.png", 8, 8, 0xFFFFFFFF);
    const RefPtr<TextureResource> plain = Factory().CreateTexture("a.png", false, false);
    const RefPtr<TextureResource> sprite = Factory().CreateTexture("a.png", true, false);
    EXPECT_NE(plain, sprite);
    // The suffix keeps the two cache entries apart; under one shared name the second request would
    // get the plain texture back.
    EXPECT_EQ(sprite->GetName(), "a.png_sprite");
    // The default functor outlives the call, so a flag left set on it would still be there for its
    // next use.
    EXPECT_FALSE(Factory().GetDefaultTextureFunctor().mySprite);
    EXPECT_FALSE(Factory().GetDefaultTextureFunctor().myDisplayFormat);
    EXPECT_EQ(Factory().myTextureFunctor, &Factory().GetDefaultTextureFunctor());
}

TEST_F(FactoryTest, ASpriteInDisplayFormatTakesTheDisplaysSixteenBitLayout)
{
    // The masks take 5, 6 and 5 bits for red, green and blue, 16 in all with none for alpha, which
    // matches R5G6B5.
    Device().myLayout = ChannelMasks { 16, 0, 0xF800, 0x07E0, 0x001F };
    WritePng("a.png", 2, 2, 0xFFFF0000);
    const RefPtr<TextureResource> texture = Factory().CreateTexture("a.png", true, true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(LastTexture().myDesc.myFormat, PIXEL_R5G6B5);
}

TEST_F(FactoryTest, AnImageLargerThanTheDeviceIsShrunkToItsLargestTexture)
{
    // The device's height limit follows its width limit, so both sides of the 256 x 256 image must
    // come down to 64.
    Device().myMaxSide = 64;
    WritePng("big.png", 256, 256, 0xFFFFFFFF);
    const RefPtr<TextureResource> texture = Factory().CreateTexture("big.png", false, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(LastTexture().myDesc.myWidth, 64u);
    EXPECT_EQ(LastTexture().myDesc.myHeight, 64u);
}

TEST_F(FactoryTest, APalettisedImageKeepsItsIndicesAndHandsItsPaletteOverAlphaFirst)
{
    Write("p.tga", PaletteTga(4));
    const RefPtr<TextureResource> texture = Factory().CreateTexture("p.tga", true, true);
    ASSERT_TRUE(texture);
    // Both flags are set, yet the indices stay as they are: a palettised image is not converted to
    // the display's layout.
    EXPECT_EQ(LastTexture().myDesc.myFormat, PIXEL_P8);
    EXPECT_EQ(LastTexture().myDesc.myMipLevelCount, 1);
    ASSERT_TRUE(texture->GetPalette());
    const std::vector<ColourEntry>& palette = Device().myPalettes.rbegin()->second;
    ASSERT_EQ(palette.size(), 256u);
    // Entry 9 is stored in the file as blue 2, green 1, red 9, alpha 3 and arrives as alpha 3, red
    // 9, green 1, blue 2.
    EXPECT_EQ(palette[9], (ColourEntry { 3, 9, 1, 2 }));
}

// Makes textures from an image as given, to reach the format check with any layout.
class ExposedTexture : public Utility::Factory::Fn_VandrelTexture {
public:
    using Fn_VandrelTexture::Fn_VandrelTexture;
    using Fn_VandrelTexture::Make;
};

TEST_F(FactoryTest, EveryTextureErrorNamesItsFile)
{
    // One bad side is enough: 64 is a power of two, 100 is not.
    WritePng("odd.png", 100, 64, 0xFFFFFFFF);
    WritePng("a.png", 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(ErrorText([&] { Factory().CreateTexture("odd.png", false, false); }), "'odd.png' is not a power-of-two size");

    // A 1 x 1 image with its 4 bytes present has a valid size, so only the channel order is left
    // to be refused.
    Image swapped;
    swapped.myFormat = MakePixelFormat(4, PixelFormat::RED_LOW | PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    swapped.myWidth = swapped.myHeight = 1;
    swapped.myPixels.assign(4, 0);
    const ExposedTexture functor(Factory(), "");
    EXPECT_EQ(ErrorText([&] { functor.Make(swapped, "s.png"); }), "Texture 's.png' has an unsupported pixel format.");

    // The refusal stays on for the rest of the test, so the two conversion errors below must arise
    // before the device is asked for a texture. The failed creation leaves nothing cached, as
    // asking for a.png again fails anew.
    Device().myRefuseTextures = true;
    EXPECT_EQ(ErrorText([&] { Factory().CreateTexture("a.png", false, false); }),
        "Display::CreateTexture() failed for 'a.png'");
    Device().mySupported = { PIXEL_P8 };
    EXPECT_EQ(ErrorText([&] { Factory().CreateTexture("a.png", false, false); }),
        "Texture 'a.png' has an unsupported conversion pixel format.");
    // A palette image cannot become A4R4G4B4 pixels through the converter.
    Device().mySupported = { PIXEL_A4R4G4B4 };
    Write("p.tga", PaletteTga(4));
    EXPECT_EQ(ErrorText([&] { Factory().CreateTexture("p.tga", false, false); }), "Unable to convert texture format.");
}

TEST_F(FactoryTest, MaterialPassesTakeTheirTexturesFromTheEntries)
{
    WritePng("a.png", 8, 8, 0xFFFFFFFF);
    WritePng("b.png", 8, 8, 0xFF000000);
    Write("m.material", "material { diffuse 1 0 0 1 pass { texture 1 } pass { colourblend colour } }");
    // An entry pairs a texture name with a texture coordinate index. Pass 0 says texture 1, which
    // selects the second entry: b.png with index 2.
    const Entries entries { { "a.png", 0 }, { "b.png", 2 } };
    const RefPtr<Material> material = Factory().CreateMaterial("m.material", entries, true);
    ASSERT_EQ(material->GetPassCount(), 2);
    EXPECT_EQ(material->GetProperties().myDiffuse.r, 1.0f);
    EXPECT_EQ(material->GetPassTextureName(0), "b.png");
    EXPECT_EQ(material->GetPass(0).myTextureCoordIndex, 2);
    ASSERT_TRUE(material->GetPassTexture(0));
    EXPECT_EQ(material->GetPassTexture(0)->GetName(), "b.png");
    EXPECT_EQ(material->GetPassTextureName(1), "");
    // Unnamed, so a second creation reads the file again and makes another material.
    EXPECT_NE(Factory().CreateMaterial("m.material", entries, false), material);
    // With the last argument false the pass holds no texture object, whereas the first call, with
    // true, held b.png.
    EXPECT_FALSE(Factory().CreateMaterial("m.material", entries, false)->GetPassTexture(0));
}

TEST_F(FactoryTest, ATextureAnimationTakesAtMostItsFramesOfTheEntries)
{
    WritePng("a.png", 8, 8, 0xFFFFFFFF);
    WritePng("b.png", 8, 8, 0xFF000000);
    std::string frames;
    // Forty frame numbers alternating 0 and 1 exceed the limit, so the surplus has to be dropped.
    // Odd positions such as 1 and 31 name b.png.
    for (int i = 0; i < 40; ++i)
        frames += i % 2 ? " 1" : " 0";
    Write("anim.material", "material { pass { texture 0 textureanim { frequency 4 frames {" + frames + " } } } }");
    const RefPtr<Material> material = Factory().CreateMaterial("anim.material", { { "a.png", 0 }, { "b.png", 0 } }, false);
    ASSERT_EQ(material->GetModifierCount(), 1);
    const TextureAnimDesc& animation = material->GetModifier(0);
    EXPECT_EQ(animation.myFrameCount, MAX_ANIMATION_FRAMES);
    EXPECT_FLOAT_EQ(animation.myFrequency, 4.0f);
    // Animation frames hold their textures even though the last argument was false, unlike a
    // pass's own texture.
    EXPECT_EQ(animation.myFrames[1]->GetName(), "b.png");
    EXPECT_EQ(animation.myFrames[31]->GetName(), "b.png");
}

TEST_F(FactoryTest, AMissingMaterialFileGivesTheNextColoursOfOneSequence)
{
    // Both calls use the same name and ask for the same thing, yet the second gets new colours, so
    // a default material is not shared by name. No other default material may be made between
    // them, or the colours would not be consecutive.
    const RefPtr<Material> first = Factory().CreateMaterial("none.material", {}, true);
    const RefPtr<Material> second = Factory().CreateMaterial("none.material", {}, true);
    const MaterialDesc& a = first->GetProperties();
    const MaterialDesc& b = second->GetProperties();
    EXPECT_EQ(first->GetPassCount(), 0);
    EXPECT_EQ(a.myAmbient.r, a.myDiffuse.r);
    EXPECT_EQ(a.myAmbient.b, a.myDiffuse.b);
    EXPECT_EQ(a.myEmissive.g, 0.0f);
    EXPECT_EQ(a.mySharpness, 0.0f);
    EXPECT_FALSE(a.mySpecularEnabled);
    // Earlier tests of this process may have drawn colours already: find where the first one
    // stands in the sequence of seed 1, and the second must follow it.
    Maths::MinStandard_Random reference(1);
    std::vector<float> draws;
    for (int i = 0; i < 3000; ++i)
        draws.push_back(reference.Next());
    size_t at = 0;
    // Looks for three neighbouring draws equal to the first material's red, green and blue. If
    // that material was the process's first, the match is at 0 and the second must hold draws 3 to
    // 5. The bound keeps room for those three, and exact comparison works because both sides come
    // from the same generator.
    while (at + 5 < draws.size() && !(draws[at] == a.myAmbient.r && draws[at + 1] == a.myAmbient.g && draws[at + 2] == a.myAmbient.b))
        ++at;
    ASSERT_LT(at + 5, draws.size());
    EXPECT_EQ(b.myDiffuse.r, draws[at + 3]);
    EXPECT_EQ(b.myDiffuse.g, draws[at + 4]);
    EXPECT_EQ(b.myDiffuse.b, draws[at + 5]);
}

// Gives no material; installed as the current one.
class NoMaterial : public Utility::Factory::Fn_VandrelMaterial {
public:
    using Fn_VandrelMaterial::Fn_VandrelMaterial;
    // Resetting the out parameter leaves the caller with null, which leads into the factory's own
    // error branches.
    void Create(RefPtr<Material>& material, const std::string&, const Entries&, bool) override { material.Reset(); }
};

TEST_F(FactoryTest, EveryMaterialErrorNamesItsFile)
{
    // An empty pass fails just like one that asks for the texture blend, so a pass needs a texture
    // unless it says otherwise.
    Write("t.material", "material { pass { colourblend texture } }");
    Write("m.material", "material { pass { } }");
    Write("f.material", "material { pass { colourblend colour textureanim { frames { 0 1 } } } }");
    WritePng("a.png", 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(ErrorText([&] { Factory().CreateMaterial("t.material", {}, false); }), "Material 't.material' uses invalid textureid");
    EXPECT_EQ(ErrorText([&] { Factory().CreateMaterial("m.material", {}, false); }), "Material 'm.material' uses invalid textureid");
    // A frame past the entries is refused as a pass's texture number is.
    EXPECT_EQ(ErrorText([&] { Factory().CreateMaterial("f.material", { { "a.png", 0 } }, false); }),
        "Material 'f.material' uses invalid textureid");
    NoMaterial none(Factory(), "");
    // The factory keeps a bare pointer to this local, so the defaults are restored before the test
    // ends. The failed call itself leaves the installed functor in place.
    Factory().myMaterialFunctor = &none;
    EXPECT_EQ(ErrorText([&] { Factory().CreateMaterial("x.material", {}, false); }), "Could not create material 'x.material'.");
    EXPECT_EQ(Factory().myMaterialFunctor, &none);
    Factory().RestoreDefaultFunctors();
}

TEST_F(FactoryTest, AVisualIsBuiltFromItsBlocksSurfaces)
{
    // This comes before the model is saved, so that the lvl folder is already there when the box
    // file is opened.
    Write("lvl/box.material", "material { pass { texture 0 } }");
    WriteBox("lvl/box.model");
    WritePng("lvl/a.png", 8, 8, 0xFFFFFFFF);
    // Block 0 is empty and the test asks for block 1. The names inside are relative to the visual
    // file's folder, so a.png is loaded as lvl/a.png.
    Write("lvl/box.visual", "Version 1 0 Visual { } Visual { Surface { Model box.model 0 Material box.material "
                            "Texture a.png 0 } Surface { Model box.model 0 } }");
    Support::PosedElement element;
    Visual* const visual = Factory().CreateVisual("lvl/box.visual", 1, &element);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(element.GetComponent(), visual);
    ASSERT_EQ(visual->GetMeshCount(), 2);
    RefPtr<Material> material;
    EXPECT_EQ(visual->GetMaterial(material, 0)->GetPassTexture(0)->GetName(), "lvl/a.png");
    // The second surface names no material file: a default one.
    EXPECT_EQ(visual->GetMaterial(material, 1)->GetPassCount(), 0);
    RefPtr<Mesh> first;
    RefPtr<Mesh> second;
    int32_t surface = -1;
    // Both surfaces name surface 0 of the same model, so they share one mesh object.
    EXPECT_EQ(visual->GetMesh(first, 0, surface), visual->GetMesh(second, 1, surface));
    visual->Release();
    // Still cached although nobody uses it: the file is not read again.
    std::filesystem::remove("lvl/box.visual");
    Visual* const again = Factory().CreateVisual("lvl/box.visual", 1, &element);
    ASSERT_NE(again, nullptr);
    again->Release();
}

// Makes no visuals.
class NoVisualDisplay : public Display {
public:
    IVisual* CreateVisual(IElement*, int32_t) override { return nullptr; }
};

TEST_F(FactoryTest, EveryVisualErrorLeavesTheElementWithoutAVisual)
{
    WriteBox("box.model");
    Write("empty.visual", "Version 1 0");
    Write("nomodel.visual", "Visual { Surface { Model gone.model 0 } }");
    Write("surface.visual", "Visual { Surface { Model box.model 1 } }");
    Write("material.visual", "Visual { Surface { Model box.model 0 Material m.material } }");
    Support::PosedElement element;
    struct Case {
        const char* myName;
        std::string myError;
    };
    const Case cases[] = {
        { "empty.visual", "Visual resource 'empty.visual' contains insufficient visual blocks." },
        { "surface.visual", "Could not create new mesh in Display." },
        { "material.visual", "Could not create material 'm.material'\n" },
    };
    NoMaterial none(Factory(), "");
    for (const Case& c : cases) {
        // Installed anew for each case, so that no case depends on what the previous exception
        // left behind.
        Factory().myMaterialFunctor = &none;
        EXPECT_EQ(ErrorText([&] { Factory().CreateVisual(c.myName, 0, &element); }), c.myError) << c.myName;
        EXPECT_EQ(element.GetComponent(), nullptr) << c.myName;
    }
    // Only the presence of a message is checked here. ErrorText catches Exception alone, so an
    // error of another type would escape and fail the test.
    EXPECT_NE(ErrorText([&] { Factory().CreateVisual("nomodel.visual", 0, &element); }), "");
    EXPECT_EQ(element.GetComponent(), nullptr);
    EXPECT_NE(ErrorText([&] { Factory().CreateVisual("gone.visual", 0, &element); }), "");

    NoVisualDisplay refusing;
    // Opening a second display makes another device, so Device() refers to that one from here on.
    ASSERT_TRUE(refusing.Open(myWindow, DEVICE_KIND_HARDWARE, false));
    {
        Utility::Factory factory(refusing);
        // This file also asks for a mesh that cannot be made, but the visual's error is the one
        // reported, so the visual is created before its surfaces are built. The inner scope ends
        // the factory before its display is closed.
        EXPECT_EQ(ErrorText([&] { factory.CreateVisual("surface.visual", 0, &element); }), "Could not create visual in Display.");
    }
    refusing.Close();
}

} // namespace
