// A UI tree built in code drawn on both devices through the manager: icons, a packed icon of
// two frames, a model, a text faded to 0.5 and the focus highlight, each where the screen
// conventions put it (left = W/2 + x - w/2, top = H/2 - y - h/2); on the software device a moved
// highlight leaves no trace once the capture has repaired its old place.
#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/ModelVisual.h"
#include "Common/UI/PC/TextStyle.h"
#include "tests/Common/UI/PC/UiDrawFixture.h"

namespace {

using HwFrames::Frame;
using HwFrames::Near;

constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t MAGENTA = 0xFFFF00FF;
constexpr uint32_t CYAN = 0xFF00FFFF;
constexpr uint32_t HALF_YELLOW = 0xFF808000;

// Every pixel of left..right x top..bottom (inclusive) within tolerance of colour.
void ExpectFilled(const Frame& frame, const char* what, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
    uint32_t colour, int tolerance = 2)
{
    int wrong = 0;
    for (uint32_t y = top; y <= bottom; ++y)
        for (uint32_t x = left; x <= right; ++x)
            if (!Near(frame.At(x, y), colour, tolerance) && ++wrong == 1)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << frame.At(x, y);
    EXPECT_EQ(wrong, 0) << what;
}

class UiDrawTest : public UiTest::UiDrawFixture {
protected:
    // Two 8 x 8 frames side by side on a 16 x 8 page, green then blue, named "two.png"; a later
    // file names a white picture so.
    void AddPackedFiles()
    {
        std::vector<uint32_t> page(16 * 8, GREEN);
        for (uint32_t y = 0; y < 8; ++y)
            std::fill_n(page.begin() + y * 16 + 8, 8, BLUE);
        auto first = Ui::PackedImageFileInfo::Read(myFolder.Write("packed.txt",
            "Packed { Image { Name \"two.png\" Position 0 0 TPage 1 0 0 8 8 Position 8 0 TPage 1 8 0 8 8 } }"));
        first->SetPageFiles({ Support::WriteArgbPng(myFolder / "page.png", 16, 8, page) });
        myManager->AddPackedImageFile(std::move(first));
        auto second = Ui::PackedImageFileInfo::Read(
            myFolder.Write("later.txt", "Packed { Image { Name \"two.png\" Position 0 0 TPage 1 0 0 16 8 } }"));
        second->SetPageFiles({ Support::WriteSolidPng(myFolder / "white.png", 16, 8, 0xFFFFFFFF) });
        myManager->AddPackedImageFile(std::move(second));
    }
    // "hi" in yellow in a 100 x 40 box at (x, y), from a font whose 10 x 16 glyphs fill their cells.
    UiTest::TextWidget* AddText(float x, float y)
    {
        auto* const widget = new UiTest::TextWidget(myManager.get());
        widget->Init("text", 0, Ui::STATE_ENABLED, 100.0f, 40.0f, 1.0f);
        widget->SetPosition(Vector(x, y, 0.0f), true);
        Ui::AnimTextVisual& text = *widget->myText;
        text.SetFont(myFactory->CreateFont(Support::WriteSolidPng(myFolder / "font.png", 64, 64, 0xFFFFFFFF),
            Vandrel::FontMetrics { 10.0f, 16.0f, 0.5f, 0.3f }, false));
        const Vandrel::RefPtr<Vandrel::Material> blended = myDisplay.GetMaterial(Vandrel::MaterialDesc {}, "blended");
        Vandrel::PassDesc over;
        over.mySrcBlend = 4; // SRCALPHA
        over.myDestBlend = 5; // INVSRCALPHA
        blended->AddPass(over);
        text.SetMaterial(blended);
        text.SetWidth(100.0f);
        text.SetHeight(40.0f);
        text.AddStyle(Ui::AnimTextVisual::MakeAttribute(Ui::TextStyle({ 1, 1, 0, 1 }, { 1, 1, 0, 1 }, 0)));
        Vandrel::Paragraph hi;
        hi.Append("hi", 0);
        text.AddParagraph(hi, 0, 0);
        myManager->GetRoot()->AddChild(widget);
        return widget;
    }
    // A box model of size 480 each way at the origin, in cyan light of its own.
    std::unique_ptr<Ui::BaseVisual> AddModel(UiTest::ElementWidget& owner)
    {
        Vandrel::Model box;
        box.MakeBox(1, 1, 1, 1);
        auto visual = std::make_unique<Ui::BaseVisual>(myManager.get(),
            new Ui::ModelVisual(myDisplay, &owner.myElement, box));
        Vandrel::MaterialDesc glowing;
        glowing.myEmissive = Vandrel::Colour { 0.0f, 1.0f, 1.0f, 1.0f };
        glowing.myDiffuse = glowing.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
        const Vandrel::RefPtr<Vandrel::Material> cyan = myDisplay.GetMaterial(glowing, "cyan");
        Vandrel::PassDesc white;
        white.myTexture = myFactory->CreateTexture(Support::WriteSolidPng(myFolder / "w.png", 4, 4, 0xFFFFFFFF), false, false);
        white.myCullMode = 0;
        cyan->AddPass(white);
        cyan->SetOrthographic(Ui::UI_PROJECTION);
        visual->SetMaterial(cyan, 0);
        visual->SetWidth(480.0f);
        visual->SetHeight(480.0f);
        visual->SetDepth(480.0f);
        return visual;
    }
};

TEST_P(UiDrawTest, EveryElementDrawsWhereItBelongs)
{
    AddPackedFiles();
    // A 32 x 32 icon at (-200, 150): 104..135 x 74..105.
    AddIcon("red", 32.0f, 32.0f, -200.0f, 150.0f, Solid("red", 32, 32, RED));
    // The packed icon, 16 x 8 at (100, 100): from 412, 136; its frames green then blue.
    const auto packed = Ui::MakeUiMaterial(*myFactory, WriteMaterial("two.material"), myFolder / "two.png", true,
        Ui::SkipsMipMaps(*myManager), false);
    AddIcon("packed", 16.0f, 8.0f, 100.0f, 100.0f, packed);
    // The text at (-200, -100): its box from 70, 320; 'h' on 70..79 and 'i' on 80..89, rows 320..335.
    UiTest::TextWidget* const text = AddText(-200.0f, -100.0f);
    text->myText->FadeTo(0.5f, 3);
    while (text->myText->StepFade()) { }
    // The model at the origin: one tenth of the orthographic view's width and 0.1 / 0.75 of its
    // height: 64 x 64 pixels about the centre, 288..351 x 208..271.
    auto* const modelOwner = new UiTest::ElementWidget(myManager.get(), 0.0f);
    modelOwner->Init("model", 0, Ui::STATE_ENABLED, 480.0f, 480.0f, 480.0f);
    modelOwner->SetPosition(Vector::ZERO, true);
    const std::unique_ptr<Ui::BaseVisual> model = AddModel(*modelOwner);
    myManager->GetRoot()->AddChild(modelOwner);
    // The focus on a 32 x 32 grey icon at (200, -150); with margins of 16 the highlight is 64 x 64
    // over it: 488..551 x 358..421.
    Ui::Widget* const target = AddIcon("target", 32.0f, 32.0f, 200.0f, -150.0f, Solid("grey", 32, 32, GREY));
    myManager->SetHighlightMarginX(16);
    myManager->SetHighlightMarginY(16);
    myManager->SetFocus(target);
    myManager->GetHighlight()->SetMaterial(Solid("magenta", 64, 64, MAGENTA));

    Frame frame = UpdateAndDraw();
    if (IsSoftware())
        frame = UpdateAndDraw();
    Save(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    ExpectFilled(frame, "icon", 104, 74, 135, 105, RED, 0);
    ExpectFilled(frame, "packed frame 0", 412, 136, 419, 143, GREEN, 0);
    ExpectFilled(frame, "packed frame 1", 420, 136, 427, 143, BLUE, 0);
    // Faded to half its opacity over black: half of yellow, on both devices alike.
    ExpectFilled(frame, "text", 71, 321, 88, 334, HALF_YELLOW, 2);
    ExpectFilled(frame, "model", 290, 210, 349, 269, CYAN, 2);
    ExpectFilled(frame, "highlight", 488, 358, 551, 421, MAGENTA, 0);
    for (const auto& [x, y] : { std::pair { 103u, 90u }, { 136u, 90u }, { 120u, 73u }, { 120u, 106u }, { 411u, 140u },
             { 428u, 140u }, { 80u, 340u }, { 286u, 240u }, { 353u, 240u }, { 487u, 390u }, { 552u, 390u } })
        EXPECT_EQ(frame.At(x, y), BLACK) << x << ", " << y;
}

TEST_P(UiDrawTest, AMovedHighlightLeavesNoTrace)
{
    // The focus moves from a 32 x 32 icon at (200, -150) to one at (-100, -150), the highlight 64
    // x 64 around each: the old highlight's ring (488..551 x 358..421 but for the icon's 504..535
    // x 374..405) returns to the background, the icon it framed stays.
    Ui::Widget* const first = AddIcon("first", 32.0f, 32.0f, 200.0f, -150.0f, Solid("grey", 32, 32, GREY));
    Ui::Widget* const second = AddIcon("second", 32.0f, 32.0f, -100.0f, -150.0f, Solid("grey", 32, 32, GREY));
    myManager->SetHighlightMarginX(16);
    myManager->SetHighlightMarginY(16);
    const auto magenta = Solid("magenta", 64, 64, MAGENTA);
    myManager->SetFocus(first);
    myManager->GetHighlight()->SetMaterial(magenta);
    for (int draw = 0; draw < 3; ++draw)
        UpdateAndDraw();
    myManager->SetFocus(second);
    myManager->GetHighlight()->SetMaterial(magenta);
    Save(UpdateAndDraw(), "1");
    const Frame frame = UpdateAndDraw();
    Save(frame, "2");
    ASSERT_EQ(frame.myWidth, 640u);
    ExpectFilled(frame, "new highlight", 188, 358, 251, 421, MAGENTA, 0);
    ExpectFilled(frame, "old icon", 504, 374, 535, 405, GREY, 0);
    ExpectFilled(frame, "old ring, top", 488, 358, 551, 373, BLACK, 0);
    ExpectFilled(frame, "old ring, left", 488, 358, 503, 421, BLACK, 0);
    ExpectFilled(frame, "old ring, bottom", 488, 406, 551, 421, BLACK, 0);
    ExpectFilled(frame, "old ring, right", 536, 358, 551, 421, BLACK, 0);
}

TEST_P(UiDrawTest, AHighlightReachingOffScreenIsRepairedWhereItShowed)
{
    // A 32 x 32 icon in the top left corner at (-304, 224): 0..31 x 0..31; its 64 x 64
    // highlight reaches 16 pixels off the left and top edges (-16..47). The device clips the
    // repair to the screen.
    Ui::Widget* const corner = AddIcon("corner", 32.0f, 32.0f, -304.0f, 224.0f, Solid("grey", 32, 32, GREY));
    Ui::Widget* const middle = AddIcon("middle", 32.0f, 32.0f, 0.0f, 0.0f, Solid("grey", 32, 32, GREY));
    myManager->SetHighlightMarginX(16);
    myManager->SetHighlightMarginY(16);
    const auto magenta = Solid("magenta", 64, 64, MAGENTA);
    myManager->SetFocus(corner);
    myManager->GetHighlight()->SetMaterial(magenta);
    const Frame before = UpdateAndDraw();
    ExpectFilled(before, "corner highlight", 0, 0, 47, 47, MAGENTA, 0);
    UpdateAndDraw();
    myManager->SetFocus(middle);
    myManager->GetHighlight()->SetMaterial(magenta);
    UpdateAndDraw();
    const Frame frame = UpdateAndDraw();
    Save(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    ExpectFilled(frame, "corner icon", 0, 0, 31, 31, GREY, 0);
    ExpectFilled(frame, "old ring, right", 32, 0, 47, 47, BLACK, 0);
    ExpectFilled(frame, "old ring, bottom", 0, 32, 47, 47, BLACK, 0);
    ExpectFilled(frame, "new highlight", 288, 208, 351, 271, MAGENTA, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, UiDrawTest,
    ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE), UiTest::DeviceName);

} // namespace
