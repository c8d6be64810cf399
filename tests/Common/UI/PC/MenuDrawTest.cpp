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
    // 32 rows at y 64, 0 and -64 (rows 160..191, 224..255 and 288..319, columns 304..335); the
    // selection highlight 64 x 64 (margins of 16), the focus highlight the row's size (margins 0,
    // as the game sets them).
    Ui::Frame* MakeMenu()
    {
        Support::WriteSolidPng(myFolder / "bg.png", 256, 256, NAVY);
        Support::WriteSolidPng(myFolder / "focus.png", 32, 32, MAGENTA);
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
        menu->GetSelectionHighlight()->SetMarginX(16);
        menu->GetSelectionHighlight()->SetMarginY(16);
        myManager->SetHighlightMarginX(0);
        myManager->SetHighlightMarginY(0);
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
        { 305, 161, MAGENTA, "focus over the first row, top left" },
        { 334, 190, MAGENTA, "focus over the first row, bottom right" },
        { 320, 158, NAVY, "above the focus" },
        { 290, 240, GREEN, "selection, left margin" },
        { 349, 266, GREEN, "selection, bottom right" },
        { 320, 240, GREY, "the selected row over its highlight" },
        { 320, 304, GREY, "the last row" },
    };
    for (const auto& [x, y, colour, what] : expected)
        EXPECT_TRUE(Near(frame.At(x, y), colour, 2)) << what << ": " << std::hex << frame.At(x, y);

    // Focus on the selected row: its selection highlight hides (on the software device its
    // place is repaired), the focus shows there instead.
    myManager->SetFocus(myRows[1]);
    frame = UpdateAndDraw();
    if (IsSoftware())
        frame = UpdateAndDraw();
    Save(frame, "focused");
    const std::tuple<uint32_t, uint32_t, uint32_t, const char*> focused[] = {
        { 320, 240, MAGENTA, "focus over the selected row" },
        { 290, 240, NAVY, "the selection's ring gone" },
        { 349, 266, NAVY, "the selection's ring gone, bottom right" },
        { 320, 176, GREY, "the first row again" },
    };
    for (const auto& [x, y, colour, what] : focused)
        EXPECT_TRUE(Near(frame.At(x, y), colour, 2)) << what << ": " << std::hex << frame.At(x, y);
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuDrawTest,
    ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE), UiTest::DeviceName);

} // namespace
