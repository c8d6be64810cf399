// Icon visuals on the recording device: frames drawn 1:1 at the element's screen position, frames
// from a material's texture, and the alpha test that follows the material.
#include "Technology/Code/Vandrel/IconVisual.h"

#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vandrel;

class PlacedElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = myPosition; }
    // The identity turn keeps orientation out of these tests, so the expected rectangles follow
    // from position, offset and size alone.
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
};

class IconVisualTest : public ::testing::Test {
protected:
    IconVisualTest()
    {
        myIcon = new IconVisual;
        // Init comes first because it gives the icon its device and element. The element's own
        // link to the icon is then set separately, with the type before the component.
        myIcon->Init(&myDevice, &myElement);
        myElement.SetComponentType(COMPONENT_VISUAL);
        myElement.SetComponent(myIcon);
        myTexture = MakeTexture(32, 32, "icon");
    }
    // A destructor's body runs before the members are destroyed, so the icon goes while the device
    // and element it uses still exist.
    ~IconVisualTest() override { myIcon->Release(); }

    RefPtr<TextureResource> MakeTexture(const uint32_t width, const uint32_t height, const std::string& name)
    {
        TextureDesc desc;
        desc.myWidth = width;
        desc.myHeight = height;
        return myManager.CreateTexture(&myDevice, desc, name);
    }
    RefPtr<Material> MakeMaterial(const RefPtr<TextureResource>& texture, const bool blended)
    {
        const RefPtr<Material> material = myManager.GetMaterial(&myDevice, MaterialDesc {}, "");
        PassDesc pass;
        pass.myTexture = texture;
        // The alpha test alone is enough for IsBlended to return true, so the blend factors can
        // keep their defaults. The texture may be empty.
        pass.myAlphaTestEnabled = blended;
        material->AddPass(pass);
        return material;
    }
    // The arguments after the sprite set of every call named name, in order.
    std::vector<std::string> SpriteArguments(const std::string& name) const
    {
        std::vector<std::string> arguments;
        // A call reads "name id arguments". Searching from just past the name's space finds the
        // space after the id, so "SetSpriteDestRect 2 0 319 239 327 247" becomes "0 319 239 327
        // 247".
        for (const std::string& call : myDevice.CallsNamed(name))
            arguments.push_back(call.substr(call.find(' ', name.size() + 1) + 1));
        return arguments;
    }
    // The screen rectangles the last render gave the sprites (sprite index first), in order.
    std::vector<std::string> ScreenRects() const { return SpriteArguments("SetSpriteDestRect"); }

    Support::RecordingDevice myDevice; // 640 x 480
    ResourceManager myManager;
    PlacedElement myElement;
    RefPtr<TextureResource> myTexture;
    IconVisual* myIcon = nullptr;
};

TEST_F(IconVisualTest, FramesAreCentredAtTheElementsPixelsFromTheScreenCentre)
{
    struct Case {
        Vector position;
        int32_t x, y;
        PixelRect texels;
        const char* expected; // the sprite, then its screen rectangle
    };
    // At the origin the left edge is 320 - 16 = 304 and the top is 240 - 16 = 224. A positive
    // element y moves the icon up, since it is subtracted from the screen's centre, while a
    // frame's own y offset moves it down.
    const Case cases[] = {
        { Vector(0, 0, 0), 0, 0, { 0, 0, 32, 32 }, "0 304 224 336 256" },
        // trunc(100 + 320 - 16) + 3 = 407; 4 + trunc(240 - 50 - 16) = 178; 16 x 32 texels.
        { Vector(100, 50, 0), 3, 4, { 8, 8, 24, 40 }, "0 407 178 423 210" },
        // trunc(-0.5 + 304) = 303 and trunc(224 + 0.75) = 224: truncated, not rounded.
        { Vector(-0.5f, -0.75f, 0), 0, 0, { 0, 0, 32, 32 }, "0 303 224 335 256" },
    };
    // These sizes only centre the icon, by half of 32. The drawn size comes from the texels: the
    // second case is 16 wide, from 407 to 423, but is still centred by 16.
    myIcon->SetWidth(32);
    myIcon->SetHeight(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const IconFrame frame { c.x, c.y, myTexture, c.texels };
        // Each call replaces the sprite set, so its id differs from case to case. The comparisons
        // therefore use SpriteArguments, which drops the id.
        myIcon->SetFrames(1, &frame);
        myElement.myPosition = c.position;
        // Setup calls are cleared so that the lists hold only what this one render sent.
        myDevice.myCalls.clear();
        myIcon->Render(RenderInfo {});
        EXPECT_EQ(ScreenRects(), std::vector<std::string> { c.expected });
        const PixelRect& t = c.texels;
        EXPECT_EQ(SpriteArguments("SetSpriteSourceRect"),
            std::vector<std::string> { "0 " + std::to_string(t.myLeft) + " "
                + std::to_string(t.myTop) + " " + std::to_string(t.myRight) + " " + std::to_string(t.myBottom) });
        EXPECT_EQ(myDevice.CallsNamed("SubmitDrawObject").size(), 1u);
    }
}

TEST_F(IconVisualTest, SetFramesGivesEachFrameItsOwnSpriteSetAndKeepsTheIconAttached)
{
    // The second frame takes texels 8 to 16 and is offset by 10, so it lands at 319 + 10 = 329 and
    // is 8 pixels wide.
    const IconFrame frames[2] = { { 0, 0, myTexture, { 0, 0, 8, 8 } }, { 10, 0, myTexture, { 8, 0, 16, 8 } } };
    myIcon->SetFrames(2, frames);
    // The sprite set made at Init went back; each frame has a new one.
    EXPECT_EQ(myDevice.CallsNamed("ReleaseDrawObject"), std::vector<std::string> { "ReleaseDrawObject 1" });
    EXPECT_EQ(myDevice.myDrawObjects.size(), 2u);
    // Replacing the sprite sets must not detach the icon from its element on the way.
    EXPECT_EQ(myElement.GetComponent(), myIcon);
    EXPECT_EQ(myElement.GetComponentType(), COMPONENT_VISUAL);
    myDevice.myCalls.clear();
    myIcon->Render(RenderInfo {});
    // Width and height 1: trunc(320 - 0.5) = 319, trunc(240 - 0.5) = 239.
    EXPECT_EQ(myDevice.CallsNamed("SetSpriteDestRect"), (std::vector<std::string> { "SetSpriteDestRect 2 0 319 239 327 247",
        "SetSpriteDestRect 3 0 329 239 337 247" }));
}

TEST_F(IconVisualTest, AMaterialsTextureBecomesTheOneWholeFrame)
{
    const RefPtr<TextureResource> picture = MakeTexture(64, 16, "picture");
    const IconFrame frames[2] = { { 5, 6, myTexture, { 0, 0, 8, 8 } }, { 0, 0, myTexture, { 0, 0, 8, 8 } } };
    // Two frames go in so that the material has something to collapse: the single frame left keeps
    // the offsets 5 and 6 but not the 8 x 8 texels.
    myIcon->SetFrames(2, frames);
    myIcon->SetMaterial(MakeMaterial(picture, false));
    EXPECT_EQ(myElement.GetComponent(), myIcon);
    // Init used id 1 and the two frames 2 and 3. All three are gone, and the new set has id 4.
    EXPECT_EQ(myDevice.myDrawObjects.size(), 1u);
    myDevice.myCalls.clear();
    myIcon->Render(RenderInfo {});
    // The first frame's offsets stay: 319 + 5 and 6 + 239, with the whole 64 x 16 texture.
    EXPECT_EQ(myDevice.CallsNamed("SetSpriteDestRect"), std::vector<std::string> { "SetSpriteDestRect 4 0 324 245 388 261" });
    EXPECT_EQ(myDevice.CallsNamed("SetSpriteTexture"),
        std::vector<std::string> { "SetSpriteTexture 4 " + std::to_string(picture->GetHandle().Id()) });
}

TEST_F(IconVisualTest, AMaterialWithoutATextureChangesOnlyTheStoredMaterial)
{
    const IconFrame frame { 0, 0, myTexture, { 0, 0, 32, 32 } };
    myIcon->SetFrames(1, &frame);
    const RefPtr<Material> plain = myManager.GetMaterial(&myDevice, MaterialDesc {}, "");
    // Clearing here lets the next check prove that SetMaterial sent nothing at all, neither a
    // release nor a new sprite set.
    myDevice.myCalls.clear();
    myIcon->SetMaterial(plain);
    EXPECT_TRUE(myDevice.myCalls.empty());
    RefPtr<Material> kept;
    // GetMaterial fills the reference it is given and also returns it, so the result can be
    // compared directly.
    EXPECT_EQ(myIcon->GetMaterial(kept), plain);
    // The render still uses sprite set 2 with the frame's own texture, which shows that the frame
    // survived the new material.
    myIcon->Render(RenderInfo {});
    EXPECT_EQ(myDevice.CallsNamed("SetSpriteTexture"),
        std::vector<std::string> { "SetSpriteTexture 2 " + std::to_string(myTexture->GetHandle().Id()) });
}

TEST_F(IconVisualTest, TheFrameTextureIsAlphaTestedExactlyWhenTheMaterialBlends)
{
    const std::string texture = std::to_string(myTexture->GetHandle().Id());
    const IconFrame frame { 0, 0, myTexture, { 0, 0, 32, 32 } };
    // Both rounds use the same texture, so the second has to send an explicit off. Leaving the
    // call out would keep the first round's setting on the texture.
    for (const bool blended : { true, false }) {
        SCOPED_TRACE(blended);
        // The material has no texture of its own, so it changes the alpha test without replacing
        // the frame.
        myIcon->SetMaterial(MakeMaterial(RefPtr<TextureResource>(), blended));
        myIcon->SetFrames(1, &frame);
        myDevice.myCalls.clear();
        myIcon->Render(RenderInfo {});
        EXPECT_EQ(myDevice.CallsNamed("SetTextureColourKey"),
            std::vector<std::string> { "SetTextureColourKey " + texture + (blended ? " 1 1" : " 0 0") });
    }
}

TEST_F(IconVisualTest, TheFirstFrameHasNoTextureAndDrawsNothing)
{
    // Init leaves a frame without a texture. Rendering before SetFrames or SetMaterial is allowed
    // and must submit nothing.
    myIcon->Render(RenderInfo {});
    EXPECT_TRUE(myDevice.CallsNamed("SubmitDrawObject").empty());
    EXPECT_EQ(myIcon->GetShadowMeshCount(), 0);
}

} // namespace
