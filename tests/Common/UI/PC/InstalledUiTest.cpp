// The installation's UI files: they load as the game loads them, Return on the main menu's
// linked button brings up the head-to-head menu and its way back returns, no page's widgets
// overlap, and the page draws on both devices with the focus outlining its button.
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "tests/Common/UI/PC/InputUiFixture.h"
#include "tests/Common/UI/PC/InstalledFolder.h"
#include "tests/Common/UI/PC/UiDrawFixture.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

using UiTest::InstalledFolder;

// What the game loads when the front end starts.
void LoadFrontEnd(Ui::Manager& manager)
{
    manager.LoadStyles("assets/Ui/Styles/styles.ui");
    manager.LoadUi("assets/Ui/PackFile.ui", nullptr);
    manager.LoadUi("assets/Ui/mainmenu.ui", nullptr);
}

std::string TextOf(Ui::Widget* widget)
{
    std::string text;
    if (auto* const text_widget = dynamic_cast<Ui::Static*>(widget))
        text_widget->GetText(text);
    return text;
}

// A manager over the recording device with a keyboard of the input layer.
class InstalledUiTest : public UiTest::InputUiFixture {
protected:
    InstalledFolder myFolder;
};

TEST_F(InstalledUiTest, TheFrontEndsFilesLoadWithTheirStylesPackedPicturesAndLink)
{
    ASSERT_NO_THROW(LoadFrontEnd(*myManager));
    for (const char* name : { "Menu", "Text", "Title", "Button", "MenuButton", "Options", "Plain" })
        EXPECT_NE(myManager->FindStyle(name), nullptr) << name;
    EXPECT_TRUE(myManager->HasPackedImage("star.png"));
    ASSERT_NE(dynamic_cast<Ui::Frame*>(myManager->FindWidget("pf_ROOT")), nullptr);
    EXPECT_EQ(TextOf(myManager->FindWidget("pf_ROOT%menuFrame%s_title")), "Sorvanto");
    std::string target;
    std::string file;
    Ui::Widget* const story = myManager->FindWidget("pf_ROOT%menuFrame%menuOptions%btnStory");
    ASSERT_NE(dynamic_cast<Ui::PushButton*>(story), nullptr);
    story->GetLink(target, file);
    EXPECT_EQ(target, "");
    EXPECT_EQ(file, "storyjoin.ui");
}

TEST_F(InstalledUiTest, ReturnOnTheLinkedButtonLoadsTheModeMenuAndItsWayBackTheMainMenu)
{
    ASSERT_NO_THROW(LoadFrontEnd(*myManager));
    const struct {
        const char* myButton;
        const char* myTitle;
    } steps[] = {
        { "pf_ROOT%menuFrame%menuOptions%btnHeadToHead", "pf_ROOT%multiheadtoheadFrame%s_title" },
        { "pf_ROOT%multiheadtoheadFrame%menuOptions%btnExit", "pf_ROOT%menuFrame%s_title" },
    };
    const char* const titles[] = { "Head to Head", "Sorvanto" };
    for (size_t i = 0; i < 2; ++i) {
        myManager->SetFocus(myManager->FindWidget(steps[i].myButton));
        Tap(SDL_SCANCODE_RETURN);
        // The release posted the link's activation, served by the next update.
        myManager->Update(0, 0);
        EXPECT_EQ(TextOf(myManager->FindWidget(steps[i].myTitle)), titles[i]);
    }
}

TEST_F(InstalledUiTest, AButtonWithoutALinkLeavesThePageAsItIs)
{
    ASSERT_NO_THROW(LoadFrontEnd(*myManager));
    myManager->LoadUi("assets/Ui/gallery.ui", nullptr);
    Ui::Widget* const page = myManager->FindWidget("pf_ROOT");
    myManager->SetFocus(myManager->FindWidget("pf_ROOT%b_back"));
    Tap(SDL_SCANCODE_RETURN);
    myManager->Update(0, 0);
    EXPECT_EQ(myManager->FindWidget("pf_ROOT"), page);
    EXPECT_EQ(TextOf(myManager->FindWidget("pf_ROOT%s_title")), "Gallery");
}

// An installed page loaded over the front end's styles.
class InstalledPageTest : public UiTest::UiFixture, public ::testing::WithParamInterface<const char*> {
protected:
    InstalledFolder myFolder;
};

// Each child's box about its place, in the page's units: none overlaps another, so that no
// button covers a text, and each lies inside the page, whatever the screen's size.
TEST_P(InstalledPageTest, NoWidgetOverlapsAnotherOrLeavesThePage)
{
    myManager->LoadStyles("assets/Ui/Styles/styles.ui");
    myManager->LoadUi("assets/Ui/PackFile.ui", nullptr);
    ASSERT_NO_THROW(myManager->LoadUi(std::string("assets/Ui/") + GetParam(), nullptr));
    auto* const page = dynamic_cast<Ui::Frame*>(myManager->FindWidget("pf_ROOT"));
    ASSERT_NE(page, nullptr);
    float pageW = 0.0f;
    float pageH = 0.0f;
    page->GetSize(pageW, pageH);
    struct Box {
        std::string myName;
        float myLeft, myRight, myBottom, myTop;
    };
    // A screen's page holds the screen's frame alone, as large as the page, and that may hold the
    // frame of its rows alone: the innermost one's children are the page's widgets.
    Ui::Compound* holder = page;
    while (holder->GetDepthList().size() == 1)
        if (auto* const inner = dynamic_cast<Ui::Frame*>(holder->GetDepthList().front()))
            holder = inner;
        else
            break;
    std::vector<Box> boxes;
    for (Ui::Widget* const child : holder->GetDepthList()) {
        // A row a page keeps for its screen off the screen, right of its 320 units.
        if (child->GetPosition().x > 320.0f)
            continue;
        float w = 0.0f;
        float h = 0.0f;
        child->GetSize(w, h);
        const Vector at = child->GetPosition();
        EXPECT_GT(w, 0.0f) << child->GetName();
        EXPECT_GT(h, 0.0f) << child->GetName();
        boxes.push_back({ child->GetName(), at.x - w / 2, at.x + w / 2, at.y - h / 2, at.y + h / 2 });
    }
    ASSERT_GE(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.myLeft >= -pageW / 2 && a.myRight <= pageW / 2 && a.myBottom >= -pageH / 2 && a.myTop <= pageH / 2)
            << a.myName << " " << a.myLeft << ".." << a.myRight << " x " << a.myBottom << ".." << a.myTop;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            const bool overlap = a.myLeft < b.myRight && b.myLeft < a.myRight && a.myBottom < b.myTop && b.myBottom < a.myTop;
            EXPECT_FALSE(overlap) << a.myName << " (" << a.myBottom << ".." << a.myTop << ") and " << b.myName << " ("
                                  << b.myBottom << ".." << b.myTop << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, InstalledPageTest, ::testing::Values("mainmenu.ui", "headtohead.ui", "multiadventure.ui", "quit.ui",
                                                    "storyjoin.ui", "adventurejoin.ui", "headtoheadjoin.ui", "worldselect.ui",
                                                    "gamesetup.ui", "networkheadtohead.ui",
                                                    "networkmultiadventure.ui", "highscore.ui", "highscorename.ui",
                                                    "gallery.ui", "serverh2hjoin.ui", "clienth2haddplayers.ui",
                                                    "clienth2hwaiting.ui", "clientadvjoining.ui",
                                                    "clienth2hshowservers.ui", "clientadvserverfull.ui",
                                                    "clienth2hserverinprogress.ui", "h2hwronggametype.ui",
                                                    "networkh2hgamesetup.ui"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

class InstalledUiDrawTest : public UiTest::UiDrawFixture {
protected:
    InstalledFolder myFolder;
};

TEST_P(InstalledUiDrawTest, TheMainMenuDraws)
{
    ASSERT_NO_THROW(LoadFrontEnd(*myManager));
    HwFrames::Frame frame = UpdateAndDraw();
    // The software device shows the page once its background capture has been taken.
    for (int i = 0; i < 2; ++i)
        frame = UpdateAndDraw();
    HwFrames::SavePng(frame, (myFolder.myTestDir / "UiFrames").string());
    // Inside the 256 x 256 page about the centre (192..447 x 112..367), clear of its texts and
    // buttons: the frame's picture.
    EXPECT_TRUE(HwFrames::Near(frame.At(200, 360), 0xFF102040, 8)) << std::hex << frame.At(200, 360);
    // Outside the page the screen stays black.
    EXPECT_TRUE(HwFrames::Near(frame.At(20, 20), 0xFF000000, 8)) << std::hex << frame.At(20, 20);
}

TEST_P(InstalledUiDrawTest, TheFocusOutlinesTheFocusedButton)
{
    ASSERT_NO_THROW(LoadFrontEnd(*myManager));
    // As the game sets it: the focus highlight has no margins.
    myManager->SetHighlightMarginX(0);
    myManager->SetHighlightMarginY(0);
    myManager->SetFocus(myManager->FindWidget("pf_ROOT%menuFrame%menuOptions%btnStory"));
    HwFrames::Frame frame = UpdateAndDraw();
    for (int i = 0; i < 2; ++i)
        frame = UpdateAndDraw();
    HwFrames::SavePng(frame, (myFolder.myTestDir / "UiFrames").string());
    // The 176 x 26 story button tops its column of seven, one on another, about y -10: it stands
    // at (0, 68), so left = 320 - 88, top = 240 - 68 - 13; the focus's yellow on its four
    // corners, its inside the button's own colour.
    constexpr uint32_t FOCUS = 0xFFFFE040;
    for (const auto& [x, y] : { std::pair { 232, 159 }, std::pair { 407, 159 }, std::pair { 232, 184 }, std::pair { 407, 184 } })
        EXPECT_TRUE(HwFrames::Near(frame.At(x, y), FOCUS, 8)) << x << ", " << y << std::hex << " " << frame.At(x, y);
    EXPECT_TRUE(HwFrames::Near(frame.At(238, 171), 0xFF203060, 8)) << std::hex << frame.At(238, 171);
}

TEST_P(InstalledUiDrawTest, TheGalleryOfEveryWidgetDraws)
{
    myManager->LoadStyles("assets/Ui/Styles/styles.ui");
    myManager->LoadUi("assets/Ui/PackFile.ui", nullptr);
    ASSERT_NO_THROW(myManager->LoadUi("assets/Ui/gallery.ui", nullptr));
    std::set<int32_t> kinds;
    const std::function<void(Ui::Widget*)> visit = [&](Ui::Widget* widget) {
        kinds.insert(widget->GetType().GetId());
        if (auto* const compound = dynamic_cast<Ui::Compound*>(widget))
            for (Ui::Widget* const child : compound->GetDepthList())
                visit(child);
    };
    visit(myManager->FindWidget("pf_ROOT"));
    for (int32_t kind = 3; kind <= 14; ++kind)
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_NE(myManager->GetPointer(), nullptr);
    HwFrames::Frame frame = UpdateAndDraw();
    for (int i = 0; i < 2; ++i)
        frame = UpdateAndDraw();
    HwFrames::SavePng(frame, (myFolder.myTestDir / "UiFrames").string());
    // Outside the page the screen stays black.
    EXPECT_TRUE(HwFrames::Near(frame.At(20, 20), 0xFF000000, 8)) << std::hex << frame.At(20, 20);
    // Each picture ends where its widget's box ends (left = 320 + x - w / 2, top = 240 - y - h / 2):
    // its border on the box's last pixel, the page's fill just past it.
    const struct {
        const char* myName;
        int32_t myLeft, myTop, myWidth, myHeight;
        uint32_t myBorder;
    } boxes[] = {
        { "b_back", 208, 152, 96, 24, 0xFF8090C0 },
        { "r_two", 388, 152, 48, 24, 0xFF8090C0 },
        { "f_view", 360, 286, 64, 48, 0xFF6080C0 },
        { "k_packed", 226, 326, 60, 28, 0xFF6080C0 },
        { "s_slider", 200, 268, 160, 16, 0xFF606060 },
        { "s_scroll", 428, 286, 16, 48, 0xFF606060 },
        { "g_progress", 200, 298, 112, 12, 0xFF80E080 },
    };
    for (const auto& box : boxes) {
        const int32_t right = box.myLeft + box.myWidth - 1;
        const int32_t bottom = box.myTop + box.myHeight - 1;
        EXPECT_TRUE(HwFrames::Near(frame.At(right, bottom), box.myBorder, 8)) << box.myName << std::hex << " "
                                                                               << frame.At(right, bottom);
        EXPECT_TRUE(HwFrames::Near(frame.At(right + 1, bottom + 1), 0xFF102040, 8))
            << box.myName << std::hex << " " << frame.At(right + 1, bottom + 1);
    }
    // The thumbs lie on their tracks: the slider's at value 0 centred at x = -40 - (160 - 16) / 2,
    // the scroll bar's in the middle of its track, as the view has not scrolled.
    for (const auto& [x, y] : { std::pair { 208, 276 }, std::pair { 436, 310 } })
        EXPECT_TRUE(HwFrames::Near(frame.At(x, y), 0xFFC0C0C0, 8)) << x << std::hex << " " << frame.At(x, y);
}

TEST_P(InstalledUiDrawTest, TheGallerysFocusMarksItsWidgetWithinTheWidgetsBox)
{
    myManager->LoadStyles("assets/Ui/Styles/styles.ui");
    myManager->LoadUi("assets/Ui/PackFile.ui", nullptr);
    ASSERT_NO_THROW(myManager->LoadUi("assets/Ui/gallery.ui", nullptr));
    myManager->SetHighlightMarginX(0);
    myManager->SetHighlightMarginY(0);
    myManager->SetFocus(myManager->FindWidget("pf_ROOT%b_back"));
    HwFrames::Frame frame = UpdateAndDraw();
    for (int i = 0; i < 2; ++i)
        frame = UpdateAndDraw();
    // The 96 x 24 button at (-64, 76): its top left corner (208, 152) bears the focus's yellow;
    // where an outline of the start page's 128 x 32 buttons would end, (335, 183), the page's fill.
    EXPECT_TRUE(HwFrames::Near(frame.At(208, 152), 0xFFFFE040, 8)) << std::hex << frame.At(208, 152);
    EXPECT_TRUE(HwFrames::Near(frame.At(335, 183), 0xFF102040, 8)) << std::hex << frame.At(335, 183);
}

INSTANTIATE_TEST_SUITE_P(Devices, InstalledUiDrawTest,
    ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE), UiTest::DeviceName);

} // namespace
