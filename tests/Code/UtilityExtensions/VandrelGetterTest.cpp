// The game's texture loaders and functors over the global display, factory and getter.
#include <filesystem>

#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/UtilityExtensions/VandrelGetter.h"

#include "Code/Preferences/SetupInfo.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Technology/Code/Vandrel/Utility/ErrorText.h"
#include "tests/Technology/Code/Vandrel/Utility/FactoryFixture.h"

namespace {

using namespace Vandrel;
using UtilityTests::ErrorText;

class VandrelGetterTest : public UtilityTests::FactoryFixture {
protected:
    void SetUp() override
    {
        FactoryFixture::SetUp();
        // The display has to be set before the globals are made, because the factory is built over
        // it. TearDown() undoes the steps in the opposite order.
        theDisplay = &myDisplay;
        CreateResourceGlobals();
    }
    void TearDown() override
    {
        DestroyResourceGlobals();
        theDisplay = nullptr;
        // The depth lives in a SetupInfo singleton that outlasts the test, so 16 is put back for
        // the tests that follow. The 32-bit case would otherwise leak into them.
        SetDepth(16);
        FactoryFixture::TearDown();
    }
    void SetDepth(const uint32_t depth)
    {
        ASSERT_TRUE(SetupInfo::Instance().ReadFile(Write("setup.txt", "{ Depth " + std::to_string(depth) + " }")));
    }
    const TextureDesc& DescOf(const RefPtr<TextureResource>& texture)
    {
        // at() throws for a handle the fake device has no texture for, so a wrong handle fails the
        // test instead of adding an empty entry.
        return Device().myTextures.at(texture->GetHandle().Id()).myDesc;
    }
};

TEST_F(VandrelGetterTest, TheGlobalsAreMadeAndUnmadeInOrder)
{
    ASSERT_NE(theFactory, nullptr);
    ASSERT_NE(theGetter, nullptr);
    EXPECT_EQ(&theFactory->GetDisplay(), &myDisplay);
    EXPECT_EQ(&theGetter->GetTextureFunctor().GetFactory(), theFactory);
    DestroyResourceGlobals();
    EXPECT_EQ(theFactory, nullptr);
    EXPECT_EQ(theGetter, nullptr);
    // Made again so that TearDown() finds the globals in the state SetUp() left them.
    CreateResourceGlobals();
}

TEST_F(VandrelGetterTest, TheGetterTakesAnySizeWhileTheNoMipMapFunctorWantsPowersOfTwo)
{
    WritePng("wide.png", 300, 200, 0xFF808080);
    const RefPtr<TextureResource> texture = theGetter->LoadTexture("wide.png", false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(DescOf(texture).myWidth, 300u);
    EXPECT_EQ(DescOf(texture).myFormat, PIXEL_A8R8G8B8);
    // Passing false asks for a single level; with true the count handed to the device is 0, as the
    // next test shows.
    EXPECT_EQ(DescOf(texture).myMipLevelCount, 1);
    RefPtr<TextureResource> refused;
    // A functor of its own is needed here: the getter's functor would hand back the texture that
    // is already held and never look at the size.
    Fn_VandrelTextureNoMipMap fresh(*theFactory, "_fresh");
    EXPECT_EQ(ErrorText([&] { fresh.Create(refused, "wide.png"); }), "'wide.png' is not a power-of-two size");
}

TEST_F(VandrelGetterTest, WithoutA8R8G8B8TheGetterConvertsToA4R4G4B4AndFits)
{
    // The list names the formats the device accepts. Left empty, as in the other tests, it refuses
    // none.
    Device().mySupported = { PIXEL_A4R4G4B4 };
    Device().myMaxSide = 128;
    WritePng("big.png", 300, 100, 0xFF808080);
    const RefPtr<TextureResource> texture = theGetter->LoadTexture("big.png", true);
    ASSERT_TRUE(texture);
    // Each side is limited on its own: 300 is cut to 128, while 100 already fits and is kept,
    // though it is no power of two.
    EXPECT_EQ(DescOf(texture).myWidth, 128u);
    EXPECT_EQ(DescOf(texture).myHeight, 100u);
    EXPECT_EQ(DescOf(texture).myFormat, PIXEL_A4R4G4B4);
    EXPECT_EQ(DescOf(texture).myMipLevelCount, 0);
}

TEST_F(VandrelGetterTest, AHeldTextureIsReturnedWhateverTheNewCallWouldChoose)
{
    WritePng("a.png", 8, 8, 0xFF808080);
    const RefPtr<TextureResource> first = theGetter->LoadTexture("a.png", true);
    // False would have given one level instead of 0, yet the held texture comes back unchanged.
    // The free loader and the functor below find the same one.
    EXPECT_EQ(theGetter->LoadTexture("a.png", false), first);
    EXPECT_EQ(LoadTexture("a.png"), first);
    RefPtr<TextureResource> viaFunctor;
    theGetter->GetTextureFunctor().Create(viaFunctor, "a.png");
    EXPECT_EQ(viaFunctor, first);
}

TEST_F(VandrelGetterTest, AHeldTextureIsNotReadFromItsFileAgain)
{
    WritePng("pellet.png", 8, 8, 0xFF808080);
    const RefPtr<TextureResource> first = theGetter->LoadTexture("pellet.png", true);
    ASSERT_TRUE(first);
    // With the file gone, a second read would have to fail, so success below proves that the held
    // texture was used. `first` keeps it held.
    std::filesystem::remove(myDir.Path() / "pellet.png");
    EXPECT_EQ(theGetter->LoadTexture("pellet.png", true), first);
    EXPECT_EQ(LoadTexture("pellet.png"), first);
}

TEST_F(VandrelGetterTest, TheFreeLoaderPicksASixteenBitFormatForTheDevice)
{
    WritePng("a.png", 4, 4, 0xFF808080);
    struct Case {
        std::vector<int32_t> mySupported;
        int32_t myCode;
    };
    // The cases walk down the order of preference: A1R5G5B5, then A4R4G4B4, then R5G6B5. The
    // second case offers both of the lower two to show which one wins.
    const Case cases[] = {
        { {}, PIXEL_A1R5G5B5 },
        { { PIXEL_A4R4G4B4, PIXEL_R5G6B5 }, PIXEL_A4R4G4B4 },
        { { PIXEL_R5G6B5 }, PIXEL_R5G6B5 },
    };
    for (const Case& c : cases) {
        Device().mySupported = c.mySupported;
        // Declared inside the loop so that the reference is released after each pass. A texture
        // still held would be returned for the same name in the previous pass's format.
        const RefPtr<TextureResource> texture = LoadTexture("a.png");
        ASSERT_TRUE(texture);
        EXPECT_EQ(DescOf(texture).myFormat, c.myCode);
        EXPECT_EQ(DescOf(texture).myMipLevelCount, 0);
    }
}

TEST_F(VandrelGetterTest, TheFreeLoaderKeepsTheImageAtOtherDepthsAndOnTheSoftwareDevice)
{
    WritePng("a.png", 4, 4, 0xFF808080);
    SetDepth(32);
    // The temporary reference ends with this statement, so the later load of the same file starts
    // afresh.
    EXPECT_EQ(DescOf(LoadTexture("a.png")).myFormat, PIXEL_A8R8G8B8);
    SetDepth(16);
    // The globals stand on the display that Open() sets up anew, so they are taken down before it
    // and made again after it.
    DestroyResourceGlobals();
    Open(DEVICE_KIND_SOFTWARE);
    CreateResourceGlobals();
    EXPECT_EQ(DescOf(LoadTexture("a.png")).myFormat, PIXEL_R5G6B5);
}

TEST_F(VandrelGetterTest, TheNoMipMapFunctorsErrorsNameTheFile)
{
    WritePng("a.png", 8, 8, 0xFF808080);
    Fn_VandrelTextureNoMipMap& functor = theGetter->GetTextureFunctor();
    RefPtr<TextureResource> texture;
    // The functor does not convert: a device that takes only R5G6B5 makes it fail on the format,
    // before it tries to create a texture.
    Device().mySupported = { PIXEL_R5G6B5 };
    EXPECT_EQ(ErrorText([&] { functor.Create(texture, "a.png"); }), "Texture 'a.png' has an unsupported pixel format.");
    Device().mySupported = {};
    Device().myRefuseTextures = true;
    EXPECT_EQ(ErrorText([&] { functor.Create(texture, "a.png"); }), "Display::CreateTexture() failed for 'a.png'");
    Device().myRefuseTextures = false;
    // The same functor and name succeed after two failures, so a failed Create() leaves nothing
    // behind that blocks a retry.
    functor.Create(texture, "a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(DescOf(texture).myMipLevelCount, 0);
}

TEST_F(VandrelGetterTest, TheModelFunctorAppliesItsTransformsBeforeTheMesh)
{
    Model box;
    box.MakeBox(1, 1, 1, 1);
    {
        // The inner block closes the file, so everything is written out before the functors read
        // it.
        Os::StdioFile file("box.model", "wb");
        box.Save(file);
    }
    RefPtr<Mesh> plain;
    theFactory->GetDefaultModelFunctor().Create(plain, "box.model");
    RefPtr<Mesh> same;
    theGetter->GetModelFunctor().Create(same, "box.model");
    EXPECT_EQ(same, plain);

    // A separate functor with its own suffix gets a mesh of its own; the transforms must be in
    // place before Create() runs.
    Fn_VandrelModelScale scaled(*theFactory, "_big");
    Matrix4 doubling;
    doubling.m[0][0] = doubling.m[1][1] = doubling.m[2][2] = 2.0f;
    scaled.myTransforms.push_back(doubling);
    RefPtr<Mesh> big;
    scaled.Create(big, "box.model");
    ASSERT_TRUE(big);
    EXPECT_NE(big, plain);
    const auto& frames = Device().myMeshes.rbegin()->second.myFrames;
    ASSERT_FALSE(frames.empty());
    float x = 0.0f;
    std::memcpy(&x, frames[0].data(), sizeof x);
    // The box has a side of 1, so a corner at x = -0.5 doubles to -1. The frame is raw bytes,
    // hence the copy into a float.
    EXPECT_FLOAT_EQ(x, -1.0f);
}

} // namespace
