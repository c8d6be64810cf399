// What the highlights and frames hand the display to draw: nothing for a dead target or without
// a material, the rectangle a moved highlight left handed to the capture, a frame's background
// only when its style has a material; and the style's material animation.
#include "Common/UI/PC/Anim.h"
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Style.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/PngFiles.h"

namespace {

class HighlightDrawTest : public UiTest::UiFixture {
protected:
    explicit HighlightDrawTest(const int32_t kind = Vandrel::DEVICE_KIND_HARDWARE) : UiFixture(640, 480, kind) { }
    int32_t Collect(Ui::Obj& object)
    {
        Vandrel::ElementList list;
        return object.CollectElements(Vandrel::COMPONENT_VISUAL, list);
    }
    Vandrel::RefPtr<Vandrel::Material> Material() { return myFactory->CreateMaterial("h.material", {}, false); }
    // A frame style named name whose material (when given) shows the listed textures.
    Ui::Style* LoadStyle(const std::string& text)
    {
        myFolder.Write("m.material", "material { pass { texture 0 } }");
        for (const char* const png : { "a.png", "b.png" })
            Support::WriteSolidPng(myFolder / png, 4, 4, 0xFFFFFFFF);
        myManager->LoadStyles(myFolder.Write("styles.ui", text));
        return myManager->FindStyle("S");
    }

    Support::TempDir myFolder;
};

TEST_F(HighlightDrawTest, AHighlightDrawsOnlyWithALiveTargetAndAMaterial)
{
    Ui::Highlight& highlight = *myManager->GetHighlight();
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 20.0f, 10.0f);
    myManager->SetFocus(widget);
    EXPECT_EQ(Collect(highlight), 0);
    highlight.SetMaterial(Material());
    EXPECT_EQ(Collect(highlight), 1);
    // Sized to the target and the margins each side.
    EXPECT_FLOAT_EQ(highlight.GetVisual()->GetWidth(), 26.0f);
    EXPECT_FLOAT_EQ(highlight.GetVisual()->GetHeight(), 16.0f);
    Vandrel::ElementList list;
    highlight.CollectElements(Vandrel::COMPONENT_LIGHT, list);
    EXPECT_TRUE(list.empty());
    delete widget;
    EXPECT_EQ(highlight.GetTarget(), nullptr);
    EXPECT_EQ(Collect(highlight), 0);
}

TEST_F(HighlightDrawTest, AFrameWithoutAStyleMaterialHasNoBackgroundAndDoesNotFade)
{
    Ui::Style* const style = LoadStyle("FrameStyle S { Selection \"m.material\" \"a.png\" }");
    auto* const frame = new Ui::Frame(myManager.get());
    frame->Init("f", dynamic_cast<Ui::FrameStyle*>(style), 0, Ui::STATE_ENABLED, 100.0f, 50.0f, 1.0f);
    myManager->GetRoot()->AddChild(frame);
    EXPECT_EQ(frame->GetElement(), nullptr);
    EXPECT_EQ(frame->GetBackground(), nullptr);
    frame->FadeTo(0.5f, 3);
    EXPECT_FALSE(frame->StepFade());
    EXPECT_EQ(Collect(*frame), 0);
}

TEST_F(HighlightDrawTest, AFramesBackgroundIsItsStylesFirstFrameAtItsSize)
{
    Ui::Style* const style = LoadStyle("FrameStyle S { Material \"m.material\" Textures \"a.png\" \"b.png\" }");
    auto* const frame = new Ui::Frame(myManager.get());
    frame->Init("f", dynamic_cast<Ui::FrameStyle*>(style), 0, Ui::STATE_ENABLED, 100.0f, 50.0f, 1.0f);
    myManager->GetRoot()->AddChild(frame);
    ASSERT_NE(frame->GetBackground(), nullptr);
    Vandrel::RefPtr<Vandrel::Material> shown;
    frame->GetBackground()->GetMaterial(shown, 0);
    EXPECT_EQ(shown.Get(), style->GetAnim()->GetFrame(0).Get());
    EXPECT_FLOAT_EQ(frame->GetBackground()->GetWidth(), 100.0f);
    frame->SetSize(120.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(frame->GetBackground()->GetWidth(), 120.0f);
    EXPECT_FLOAT_EQ(frame->GetBackground()->GetHeight(), 50.0f);
    EXPECT_EQ(Collect(*frame), 1);
    frame->SetState(Ui::STATE_HIDDEN);
    EXPECT_EQ(Collect(*frame), 0);
}

TEST_F(HighlightDrawTest, AMaterialAnimationHasAFramePerTextureAndTheLastPastItsEnd)
{
    Ui::Style* const style = LoadStyle("Style S { Material \"m.material\" Textures \"a.png\" \"b.png\" }");
    Ui::Anim* const anim = style->GetAnim();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(style->GetAnim(), anim);
    ASSERT_EQ(anim->GetFrameCount(), 2);
    EXPECT_EQ(anim->GetFrame(0)->GetPassTextureName(0), myFolder / "a.png");
    EXPECT_EQ(anim->GetFrame(1)->GetPassTextureName(0), myFolder / "b.png");
    EXPECT_TRUE(anim->GetFrame(1)->GetPassTexture(0));
    EXPECT_EQ(anim->GetFrame(7).Get(), anim->GetFrame(1).Get());
    EXPECT_TRUE(anim->GetFrame(0)->GetProperties().myOrthographic.myEnabled);
    // Nobody uses the style: a refresh drops the animation, the next request builds it again.
    EXPECT_TRUE(style->Refresh());
    EXPECT_NE(style->GetAnim(), nullptr);
    // Without a material there is none.
    EXPECT_EQ(LoadStyle("Style S2 { }"), style);
    EXPECT_EQ(myManager->FindStyle("S2")->GetAnim(), nullptr);
}

TEST_F(HighlightDrawTest, APackedTextureIsNotLoaded)
{
    auto packed = Ui::PackedImageFileInfo::Read(myFolder.Write("p.txt", "Packed { Image { Name \"b.png\" } }"));
    myManager->AddPackedImageFile(std::move(packed));
    Ui::Style* const style = LoadStyle("Style S { Material \"m.material\" Textures \"b.png\" \"a.png\" \"b.png\" }");
    Ui::Anim* const anim = style->GetAnim();
    ASSERT_EQ(anim->GetFrameCount(), 3);
    EXPECT_FALSE(anim->GetFrame(0)->GetPassTexture(0));
    EXPECT_TRUE(anim->GetFrame(1)->GetPassTexture(0));
    EXPECT_FALSE(anim->GetFrame(2)->GetPassTexture(0));
}

class SoftwareHighlightDrawTest : public HighlightDrawTest {
protected:
    SoftwareHighlightDrawTest() : HighlightDrawTest(Vandrel::DEVICE_KIND_SOFTWARE) { }
};

TEST_F(SoftwareHighlightDrawTest, AMovedHighlightHandsTheCaptureTheRectangleItLeftOnce)
{
    Ui::Highlight& highlight = *myManager->GetHighlight();
    UiTest::LogWidget* const first = AddWidget("a", 0, nullptr, 20.0f, 10.0f, 100.0f, 50.0f);
    UiTest::LogWidget* const second = AddWidget("b", 0, nullptr, 20.0f, 10.0f, -100.0f, 0.0f);
    Ui::BackgroundCapture& capture = myManager->GetCapture();
    // While a capture draws, the highlight (dynamic) stays out of it.
    // The root answers no focus material: the test gives one after each move.
    myManager->SetFocus(first);
    highlight.SetMaterial(Material());
    EXPECT_EQ(Collect(highlight), 0);
    myManager->Update(0, 0);
    myManager->SetFocus(second);
    highlight.SetMaterial(Material());
    const size_t before = capture.GetRects().size();
    EXPECT_EQ(Collect(highlight), 1);
    ASSERT_EQ(capture.GetRects().size(), before + 1);
    // The first target's 26 x 16 pixels about (100, 50), 407..433 x 182..198, joined to the
    // second's about (-100, 0), 207..233 x 232..248, where the root's empty focus material hid it
    // before the test gave it one: 207..433 x 182..248, right and bottom exclusive.
    const Ui::BackgroundCapture::RectNode& left = capture.GetRects().front();
    EXPECT_EQ(std::tie(left.myLeft, left.myTop, left.myRight, left.myBottom, left.myFrames),
        std::make_tuple(207, 182, 433, 248, 2));
    EXPECT_EQ(Collect(highlight), 1);
    EXPECT_EQ(capture.GetRects().size(), before + 1);
    // Hidden in place, it hands over where it was: the second target's rectangle.
    highlight.SetMaterial(Vandrel::RefPtr<Vandrel::Material>());
    EXPECT_EQ(Collect(highlight), 0);
    ASSERT_EQ(capture.GetRects().size(), before + 2);
    const Ui::BackgroundCapture::RectNode& hidden = capture.GetRects().front();
    EXPECT_EQ(std::tie(hidden.myLeft, hidden.myTop, hidden.myRight, hidden.myBottom), std::make_tuple(207, 232, 233, 248));
}

} // namespace
