// The UI's visuals: fades in steps + 1 steps, queued materials, the text's alpha-scaled table,
// the model's size as scale, and the base visual's forwarding.
#include "Common/UI/PC/AnimTextVisual.h"
#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/ModelVisual.h"
#include "Common/UI/PC/TextStyle.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Common/UI/PC/UiFixture.h"

namespace {

// Gives each test one element, tied to a widget under the root, for its visuals to hang on. The
// visuals are stepped by hand and nothing is drawn, so every expectation is about the state a step
// leaves behind.
class VisualsTest : public UiTest::UiFixture {
protected:
    // The base has already built the manager that AddWidget needs. The root owns the widget, so it
    // is not deleted here.
    VisualsTest() : myWidget(AddWidget("w")), myElement(myWidget, 0.0f) { }
    Vandrel::RefPtr<Vandrel::Material> Material(const std::string& name)
    {
        return myFactory->CreateMaterial(name, {}, false);
    }

    UiTest::LogWidget* myWidget;
    // Must stay declared after myWidget, since it is constructed from that pointer.
    Ui::IElement myElement;
};

TEST_F(VisualsTest, AFadeTakesStepsPlusOneEqualSteps)
{
    const std::unique_ptr<Ui::BaseVisual> visual = myManager->CreateVisual(&myElement, "");
    auto* const icon = dynamic_cast<Ui::AnimIconVisual*>(visual->GetIcon());
    ASSERT_NE(icon, nullptr);
    // From 1 to 0.5 in 3 + 1 steps is 0.125 a step. StepFade tells whether more steps remain, so
    // the fourth returns false in the same call that reaches 0.5.
    visual->FadeTo(0.5f, 3);
    const std::pair<bool, float> steps[] = { { true, 0.875f }, { true, 0.75f }, { true, 0.625f }, { false, 0.5f } };
    for (const auto& [more, alpha] : steps) {
        EXPECT_TRUE(visual->IsFading());
        EXPECT_EQ(visual->StepFade(), more);
        EXPECT_FLOAT_EQ(icon->GetAlpha(), alpha);
    }
    EXPECT_FALSE(visual->IsFading());
}

TEST_F(VisualsTest, QueuedFramesShowOnePerStepAndTheLastStays)
{
    const std::unique_ptr<Ui::BaseVisual> visual = myManager->CreateVisual(&myElement, "");
    const auto first = Material("first.material");
    const auto second = Material("second.material");
    // The number counts extra steps: first with 1 shows for two steps and second with 0 for one,
    // three in all. StepFrame returns false on the step that shows the last of them, and that
    // material then stays.
    visual->QueueFrame(first, 1);
    visual->QueueFrame(second, 0);
    EXPECT_EQ(visual->GetQueuedFrameCount(), 3);
    Vandrel::RefPtr<Vandrel::Material> shown;
    const std::pair<bool, Vandrel::Material*> steps[] = { { true, first.Get() }, { true, first.Get() },
        { false, second.Get() } };
    for (const auto& [more, material] : steps) {
        EXPECT_EQ(visual->StepFrame(), more);
        visual->GetMaterial(shown, 0);
        EXPECT_EQ(shown.Get(), material);
    }
    visual->QueueFrame(first, 4);
    visual->ClearFrames();
    EXPECT_EQ(visual->GetQueuedFrameCount(), 0);
}

TEST_F(VisualsTest, ATextFadeScalesTheDrawnAlphaOfEveryCornerAndKeepsTheMaster)
{
    auto* const text = new Ui::AnimTextVisual(*myManager->GetDisplay(), &myElement);
    const Ui::TextStyle style({ 1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 1.0f, 0.6f }, 1);
    // Equal styles are not merged; each call gets an index of its own, and the fade has to reach
    // both entries.
    EXPECT_EQ(text->AddStyle(Ui::AnimTextVisual::MakeAttribute(style)), 0);
    EXPECT_EQ(text->AddStyle(Ui::AnimTextVisual::MakeAttribute(style)), 1);
    text->FadeTo(0.5f, 1);
    while (text->IsFading())
        text->StepFade();
    for (int32_t index = 0; index < 2; ++index) {
        const auto master = Ui::AnimTextVisual::GetCorners(*text->GetStyle(index));
        const auto drawn = Ui::AnimTextVisual::GetCorners(text->GetDrawnStyle(index));
        // The two top corners come first, then the two bottom ones. At a fade of 0.5 they are
        // drawn at 0.5 and 0.3, while the master keeps 1 and 0.6 so that a later fade starts from
        // unscaled values. The tolerance is one step of an 8-bit channel.
        const float alphas[] = { 1.0f, 1.0f, 0.6f, 0.6f };
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_NEAR(master[corner].a, alphas[corner], 1.0f / 255);
            EXPECT_NEAR(drawn[corner].a, alphas[corner] / 2, 1.0f / 255);
            EXPECT_FLOAT_EQ(drawn[corner].r, master[corner].r);
        }
        EXPECT_EQ(text->GetStyle(index)->myCarried[Ui::AnimTextVisual::ITALIC_WORD], 1u);
    }
    // A style set while faded is drawn at the faded alpha.
    text->SetStyle(0, Ui::AnimTextVisual::MakeAttribute(style));
    EXPECT_NEAR(Ui::AnimTextVisual::GetCorners(text->GetDrawnStyle(0))[0].a, 0.5f, 1.0f / 255);
    // No BaseVisual holds this text, so the test gives up the reference itself.
    text->Release();
}

TEST_F(VisualsTest, AModelsSizeIsItsScaleAndItsFadesAndFramesDoNothingThroughTheBase)
{
    Vandrel::Model box;
    box.MakeBox(1, 1, 1, 1);
    auto* const model = new Ui::ModelVisual(*myManager->GetDisplay(), &myElement, box);
    Ui::BaseVisual visual(myManager.get(), model);
    // Scale is size times 0.1 / 480, and a new model has size 1. So 480 gives 0.1, 240 gives 0.05
    // and 4.8 gives 0.001, and the getters turn the scale back into the size.
    EXPECT_FLOAT_EQ(model->GetScale().x, 0.1f / 480);
    visual.SetWidth(480.0f);
    visual.SetHeight(240.0f);
    visual.SetDepth(4.8f);
    EXPECT_FLOAT_EQ(model->GetScale().x, 0.1f);
    EXPECT_FLOAT_EQ(model->GetScale().y, 0.05f);
    EXPECT_FLOAT_EQ(model->GetScale().z, 0.001f);
    EXPECT_FLOAT_EQ(visual.GetWidth(), 480.0f);
    EXPECT_FLOAT_EQ(visual.GetDepth(), 4.8f);
    // Both calls are ignored for a model: no fade starts and the queue count stays 0. SetMaterial
    // below does get through, to entry 0.
    visual.FadeTo(0.0f, 2);
    visual.QueueFrame(Material("m.material"), 2);
    EXPECT_FALSE(visual.IsFading());
    EXPECT_FALSE(visual.StepFade());
    EXPECT_EQ(visual.GetQueuedFrameCount(), 0);
    const auto material = Material("entry.material");
    visual.SetMaterial(material, 0);
    Vandrel::RefPtr<Vandrel::Material> shown;
    visual.GetMaterial(shown, 0);
    EXPECT_EQ(shown.Get(), material.Get());
    // Its own queue steps onto entry 0.
    model->QueueFrame(Material("q.material"), 0);
    // One material queued with 0 extra steps is used up by this step, hence false.
    EXPECT_FALSE(model->StepFrame());
}

TEST_F(VisualsTest, AnIconIsOneDeepAndIgnoresColourAndTextureWindow)
{
    const std::unique_ptr<Ui::BaseVisual> visual = myManager->CreateVisual(&myElement, "");
    visual->SetWidth(32.0f);
    visual->SetHeight(16.0f);
    // The depth of 9 is dropped and reads back as 1, while width and height are kept.
    visual->SetDepth(9.0f);
    visual->SetColour(0.0f, 0.0f, 0.0f, 0.0f);
    visual->SetTextureWindow(0.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(visual->GetWidth(), 32.0f);
    EXPECT_FLOAT_EQ(visual->GetHeight(), 16.0f);
    EXPECT_FLOAT_EQ(visual->GetDepth(), 1.0f);
    EXPECT_EQ(myElement.GetComponentType(), Vandrel::COMPONENT_VISUAL);
}

} // namespace

namespace {

TEST_F(VisualsTest, SteppingAnEmptyQueueShowsNothingNewAndKeepsTheLastMaterial)
{
    const std::unique_ptr<Ui::BaseVisual> icon = myManager->CreateVisual(&myElement, "");
    const auto rest = Material("rest.material");
    icon->SetMaterial(rest, 0);
    Vandrel::Model box;
    box.MakeBox(1, 1, 1, 1);
    auto* const model = new Ui::ModelVisual(*myManager->GetDisplay(), &myElement, box);
    Ui::BaseVisual modelled(myManager.get(), model);
    modelled.SetMaterial(rest, 0);
    Vandrel::RefPtr<Vandrel::Material> shown;
    EXPECT_FALSE(icon->StepFrame());
    icon->GetMaterial(shown, 0);
    EXPECT_EQ(shown.Get(), rest.Get());
    // Stepped on the model itself, because frames queued through the base never reach its queue.
    // As with the icon, an empty queue returns false and must not clear the material.
    EXPECT_FALSE(model->StepFrame());
    modelled.GetMaterial(shown, 0);
    EXPECT_EQ(shown.Get(), rest.Get());
}

TEST_F(VisualsTest, ATextFadeReachesTheOpacityTheEngineDraws)
{
    auto* const text = new Ui::AnimTextVisual(*myManager->GetDisplay(), &myElement);
    const Ui::TextStyle style({ 1.0f, 0.0f, 0.0f, 0.8f }, { 0.0f, 0.0f, 1.0f, 0.6f }, 0);
    text->AddStyle(Ui::AnimTextVisual::MakeAttribute(style));
    // The drawn colour is the top one: its opacity first, then faded with the visual.
    EXPECT_FLOAT_EQ(text->GetDrawnStyle(0).myAlpha, 0.8f);
    text->FadeTo(0.5f, 1);
    while (text->IsFading())
        text->StepFade();
    EXPECT_FLOAT_EQ(text->GetDrawnStyle(0).myAlpha, 0.4f);
    EXPECT_FLOAT_EQ(text->GetStyle(0)->myAlpha, 0.8f);
    text->Release();
}

} // namespace
