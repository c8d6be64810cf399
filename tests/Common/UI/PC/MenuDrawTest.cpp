// A framed vertical menu drawn on both devices: the frame's background from its style, the
// frame's selection highlight around the selected row and the focus highlight over the focused
// one, written to UiFrames/.
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/StyleKinds.h"
#include "tests/Common/UI/PC/UiDrawFixture.h"

namespace {

using HwFrames::Frame;
using HwFrames::Near;

constexpr uint32_t NAVY = 0xFF000080;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t MAGENTA = 0xFFFF00FF;

class MenuDrawTest : public UiTest::UiDrawFixture {
protected:
    // A 256 x 256 frame at the origin (192..447 x 112..367) in a navy background with three 32 x
    // 32 rows at y 64, 0 and -64 (rows 160..191, 224..255 and 288..319, columns 304..335); both
    // highlights 64 x 64 (margins of 16).
    Ui::Frame* MakeMenu()
    {
        Support::WriteSolidPng(myFolder / "bg.png", 256, 256, NAVY);
        Support::WriteSolidPng(myFolder / "focus.png", 64, 64, MAGENTA);
        Support::WriteSolidPng(myFolder / "sel.png", 64, 64, GREEN);
        for (const char* const material : { "menu.material", "focus.material", "sel.material" })
            WriteMaterial(material);
        myManager->LoadStyles(myFolder.Write("styles.ui",
            "FrameStyle Menu { Material \"menu.material\" Textures \"bg.png\" Focus \"focus.material\" \"focus.png\" "
            "Selection \"sel.material\" \"sel.png\" }"));
        auto* const style = dynamic_cast<Ui::FrameStyle*>(myManager->FindStyleOfKind("Menu", Ui::STYLE_FRAME));
        EXPECT_NE(style, nullptr);
        auto* const menu = new Ui::Frame(myManager.get());
        menu->Init("menu", style, 0, Ui::STATE_ENABLED, 256.0f, 256.0f, 1.0f);
        menu->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(menu);
        const auto grey = Solid("grey", 32, 32, GREY);
        for (const float y : { 64.0f, 0.0f, -64.0f })
            myRows.push_back(AddIcon("row" + std::to_string(myRows.size()), 32.0f, 32.0f, 0.0f, y, grey, menu,
                Ui::ALLOW_SELECT));
        for (Ui::Highlight* const highlight : { menu->GetSelectionHighlight(), myManager->GetHighlight() }) {
            highlight->SetMarginX(16);
            highlight->SetMarginY(16);
        }
        return menu;
    }

    std::vector<Ui::Widget*> myRows;
};

TEST_P(MenuDrawTest, BackgroundSelectionAndFocusShowWhereExpected)
{
    Ui::Frame* const menu = MakeMenu();
    ASSERT_NE(menu->GetBackground(), nullptr);
    ASSERT_NE(menu->GetSelectionHighlight(), nullptr);
    menu->Select(myRows[1]);
    myManager->SetFocus(myRows[0]);
    Frame frame = UpdateAndDraw();
    if (IsSoftware())
        frame = UpdateAndDraw();
    Save(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    // pixel, colour, what
    const std::tuple<uint32_t, uint32_t, uint32_t, const char*> expected[] = {
        { 193, 113, NAVY, "background, top left" },
        { 446, 366, NAVY, "background, bottom right" },
        { 300, 304, NAVY, "background beside the last row" },
        { 191, 240, 0xFF000000, "outside the frame" },
        { 320, 150, MAGENTA, "focus over the first row" },
        { 290, 176, MAGENTA, "focus, left margin" },
        { 320, 176, MAGENTA, "focus covers its row" },
        { 290, 240, GREEN, "selection, left margin" },
        { 349, 266, GREEN, "selection, bottom right" },
        { 320, 240, GREY, "the selected row over its highlight" },
        { 320, 304, GREY, "the last row" },
    };
    for (const auto& [x, y, colour, what] : expected)
        EXPECT_TRUE(Near(frame.At(x, y), colour, 2)) << what << ": " << std::hex << frame.At(x, y);

    // Focus on the selected row: its selection highlight hides, the focus shows there instead.
    myManager->SetFocus(myRows[1]);
    frame = UpdateAndDraw();
    if (IsSoftware())
        frame = UpdateAndDraw();
    Save(frame, "focused");
    EXPECT_TRUE(Near(frame.At(290, 240), MAGENTA, 2)) << std::hex << frame.At(290, 240);
    EXPECT_TRUE(Near(frame.At(290, 176), NAVY, 2)) << std::hex << frame.At(290, 176);
    EXPECT_TRUE(Near(frame.At(320, 176), GREY, 2)) << std::hex << frame.At(320, 176);
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuDrawTest,
    ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE), UiTest::DeviceName);

} // namespace
