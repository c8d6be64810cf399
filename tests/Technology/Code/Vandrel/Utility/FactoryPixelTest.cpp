// The installation's sample visual and fonts made by the factory and drawn on the hardware and
// the software device: read back, written to HwFrames/ and checked where they land.
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/TextVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <string>

namespace {

using namespace Vandrel;
using namespace HwFrames;

const std::string INSTALL = SORVANTO_INSTALL;
// The sample texture's halves.
constexpr uint32_t LEFT_ARGB = 0xFFFF0000;
constexpr uint32_t RIGHT_ARGB = 0xFF0000FF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t YELLOW = 0xFFFFFF00;

// Frames of one device kind with the factory over its display; each frame's PNG is named after
// the test.
class FactoryPixelTest : public EngineFrames::DeviceFrameTest {
protected:
    using DeviceFrameTest::DeviceFrameTest;
    void SetUp() override
    {
        DeviceFrameTest::SetUp();
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
    }
    void TearDown() override
    {
        myFactory.reset();
        DeviceFrameTest::TearDown();
    }
    Frame DrawAndSave(Support::ListEnvirons& scene)
    {
        Frame frame = Draw(scene);
        SavePng(frame);
        EXPECT_EQ(frame.myWidth, 640u);
        return frame;
    }

    void DrawSample();
    void DrawTexts();

    std::unique_ptr<Utility::Factory> myFactory;
};

void FactoryPixelTest::DrawSample()
{
    // The box at (0, 0, 3): its face at z = 2.5 covers pixels 256..384 x 176..304, with texture
    // coordinate u = 0 at x = +0.5, which shows on the left.
    Support::PosedElement element(Vector { 0.0f, 0.0f, 3.0f });
    Visual* const visual = myFactory->CreateVisual(INSTALL + "/assets/samples/crate.visual", 0, &element);
    ASSERT_NE(visual, nullptr);
    Support::ListEnvirons scene;
    scene.myVisuals.push_back(&element);
    const Frame frame = DrawAndSave(scene);
    ASSERT_EQ(frame.myHeight, 480u);
    for (const uint32_t y : { 180u, 240u, 300u }) {
        EXPECT_TRUE(Near(frame.At(262, y), LEFT_ARGB, 2)) << std::hex << frame.At(262, y);
        EXPECT_TRUE(Near(frame.At(314, y), LEFT_ARGB, 2)) << std::hex << frame.At(314, y);
        EXPECT_TRUE(Near(frame.At(326, y), RIGHT_ARGB, 2)) << std::hex << frame.At(326, y);
        EXPECT_TRUE(Near(frame.At(378, y), RIGHT_ARGB, 2)) << std::hex << frame.At(378, y);
    }
    EXPECT_EQ(frame.At(250, 240), BLACK);
    EXPECT_EQ(frame.At(390, 240), BLACK);
    EXPECT_EQ(frame.At(320, 170), BLACK);
    EXPECT_EQ(frame.At(320, 310), BLACK);
    visual->Release();
}

// Where the text of the 32-pixel font lands: its box's top left.
constexpr uint32_t TEXT_LEFT = 120;
constexpr uint32_t TEXT_TOP = 40;

void FactoryPixelTest::DrawTexts()
{
    const RefPtr<Font> font =
        myFactory->CreateFont(INSTALL + "/assets/fonts/Font32.png", FontMetrics { 32, 32, 0.5f, 0.3f }, true);
    ASSERT_TRUE(font);
    const RefPtr<Font> small =
        myFactory->CreateFont(INSTALL + "/assets/fonts/Font16.png", FontMetrics { 16, 16, 0.5f, 0.3f }, true);
    ASSERT_TRUE(small);
    MaterialDesc plain;
    const RefPtr<Material> blended = myDisplay.GetMaterial(plain, "blended");
    PassDesc overFrame;
    overFrame.mySrcBlend = 4; // SRCALPHA
    overFrame.myDestBlend = 5; // INVSRCALPHA
    blended->AddPass(overFrame);

    // A 400 x 100 box centred 150 above the screen centre: its top left at (120, 40).
    Support::PosedElement element(Vector { 0.0f, 150.0f, 0.0f });
    auto* const text = dynamic_cast<TextVisual*>(myDisplay.CreateVisual(&element, VISUAL_TEXT));
    ASSERT_NE(text, nullptr);
    text->SetFont(font);
    text->SetMaterial(blended);
    text->SetWidth(400);
    text->SetHeight(100);
    text->AddStyle(TextStyle { 1.0f, 1.0f, 0.0f });
    Paragraph words;
    words.Append("Hi, Sorvanto!", 0);
    text->AddParagraph(words, 0, 0);

    // The small font's text below, centred 150 below the centre.
    Support::PosedElement smallElement(Vector { 0.0f, -150.0f, 0.0f });
    auto* const smallText = dynamic_cast<TextVisual*>(myDisplay.CreateVisual(&smallElement, VISUAL_TEXT));
    ASSERT_NE(smallText, nullptr);
    smallText->SetFont(small);
    smallText->SetMaterial(blended);
    smallText->SetWidth(400);
    smallText->SetHeight(40);
    smallText->AddStyle(TextStyle { 1.0f, 1.0f, 0.0f });
    Paragraph line;
    line.Append("The quick brown fox 0123456789", 0);
    smallText->AddParagraph(line, 0, 0);

    Support::ListEnvirons scene;
    scene.myVisuals.push_back(&element);
    scene.myVisuals.push_back(&smallElement);
    const Frame frame = DrawAndSave(scene);
    ASSERT_EQ(frame.myHeight, 480u);

    // Each glyph of "Hi," has ink inside its own advance, in the style's yellow; nothing is drawn
    // past the text's end or above its line.
    uint32_t x = TEXT_LEFT;
    for (const char c : std::string("Hi,")) {
        const uint32_t advance = static_cast<uint32_t>(std::lround(font->GetGlyphs()[static_cast<uint8_t>(c)].myWidth * 32));
        EXPECT_TRUE(frame.Holds(x, TEXT_TOP, x + advance, TEXT_TOP + 32, YELLOW, 24)) << c;
        x += advance;
    }
    float width = 0.0f;
    for (const char c : std::string("Hi, Sorvanto!"))
        width += font->GetGlyphs()[static_cast<uint8_t>(c)].myWidth * 32;
    const uint32_t end = TEXT_LEFT + static_cast<uint32_t>(std::ceil(width)) + 1;
    EXPECT_FALSE(frame.Holds(end, TEXT_TOP, end + 40, TEXT_TOP + 32, YELLOW, 100));
    EXPECT_FALSE(frame.Holds(TEXT_LEFT, TEXT_TOP - 20, TEXT_LEFT + 100, TEXT_TOP, YELLOW, 100));
    // The small text's line: the box's top left at (120, 370).
    EXPECT_TRUE(frame.Holds(TEXT_LEFT, 370, TEXT_LEFT + 12, 386, YELLOW, 24));
    text->Release();
    smallText->Release();
}

class HwFactoryPixelTest : public FactoryPixelTest {
protected:
    HwFactoryPixelTest() : FactoryPixelTest(DEVICE_KIND_HARDWARE) {}
};

class SwFactoryPixelTest : public FactoryPixelTest {
protected:
    SwFactoryPixelTest() : FactoryPixelTest(DEVICE_KIND_SOFTWARE) {}
};

TEST_F(HwFactoryPixelTest, TheSampleVisualShowsItsTextureOnTheBoxsFace)
{
    DrawSample();
}

TEST_F(SwFactoryPixelTest, TheSampleVisualShowsItsTextureOnTheBoxsFace)
{
    DrawSample();
}

TEST_F(HwFactoryPixelTest, TextsOfTheInstallationsFontsShowTheirGlyphs)
{
    DrawTexts();
}

TEST_F(SwFactoryPixelTest, TextsOfTheInstallationsFontsShowTheirGlyphs)
{
    DrawTexts();
}

} // namespace
