// The installed gallery driven by events injected into SDL: the mouse drags the view and its
// scroll bar follows, drags the slider's thumb to the end of its track and back, and clicks into
// the edit box, where typed text fills the page and the edit box's slider follows.
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Pointer.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Common/UI/PC/Widgets/Edit.h"
#include "Common/UI/PC/Widgets/Page.h"
#include "Common/UI/PC/Widgets/SliderBar.h"
#include "Platform/Win32/WinMessageQueue.h"
#include "tests/Common/UI/PC/InputUiFixture.h"
#include "tests/Common/UI/PC/InstalledFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace Win32 = Platform::Win32;

// Where a move of counts mouse counts takes the pointer.
float Accelerated(const int counts)
{
    return float(std::copysign(std::pow(std::abs(double(counts)), 1.6) * 0.32, double(counts)));
}

// The input manager that the test window hands its characters to, as the game's window does.
Input::Manager* theCharacterSink = nullptr;

Win32::LRESULT ForwardCharacters(const Win32::HWND window, const uint32_t message, const uintptr_t wParam,
    const intptr_t lParam)
{
    if (message == Win32::WM_CHAR && theCharacterSink)
        theCharacterSink->BroadcastMessage(Win32::Message { message, wParam, lParam, window });
    return 0;
}

class GalleryInputTest : public UiTest::InputUiFixture {
protected:
    GalleryInputTest()
    {
        myManager->LoadStyles("assets/Ui/Styles/styles.ui");
        myManager->LoadUi("assets/Ui/PackFile.ui", nullptr);
        myManager->LoadUi("assets/Ui/gallery.ui", nullptr);
        myPointer = myManager->GetPointer();
        EXPECT_NE(myPointer, nullptr);
    }
    template <class T>
    T* Find(const std::string& name)
    {
        T* const widget = dynamic_cast<T*>(myManager->FindWidget("pf_ROOT%" + name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Waits until the pointer holds the injected events, then lets the manager handle them and
    // serve what they posted.
    void Deliver(const size_t events)
    {
        ASSERT_TRUE(myPointer->WaitForEvents(events, InputTest::DELIVERY_LIMIT));
        myManager->Update(0, 0);
        myManager->Update(0, 0);
    }
    // The pointer put at (x, y), then moved one count right so that it hovers what lies there.
    void HoverAt(const float x, const float y)
    {
        myPointer->SetPosition(x, y);
        InputTest::InjectMotion(1, 0);
        Deliver(1);
    }
    // SDL's y runs down the screen; counts up are negative.
    void Move(const int right, const int up)
    {
        InputTest::InjectMotion(right, -up);
        Deliver(1);
    }
    void Button(const bool down)
    {
        InputTest::InjectButton(SDL_BUTTON_LEFT, down);
        Deliver(1);
    }

    UiTest::InstalledFolder myFolder;
    Ui::Pointer* myPointer = nullptr;
};

TEST_F(GalleryInputTest, DraggingTheViewScrollsItsTextAndMovesItsScrollBar)
{
    auto* const view = Find<Ui::Frame>("f_view");
    auto* const bar = Find<Ui::ScrollBar>("s_scroll");
    ASSERT_TRUE(view && bar);
    // The view (64 x 48 at (72, -70)) clear of its text (48 x 20 in its middle).
    HoverAt(44.0f, -50.0f);
    Button(true);
    Move(0, 5);
    Move(0, 5);
    Button(false);
    EXPECT_EQ(myPointer->GetCapture(), nullptr);
    // Both moves scrolled the view: its extent is its size, so the offset is far from its limit
    // of half the height.
    const float up = 2 * Accelerated(5);
    EXPECT_FLOAT_EQ(view->GetChildOrigin().y, up);
    EXPECT_FLOAT_EQ(view->GetChildOrigin().x, 0.0f);
    // The bar shows half the extent from 1 - (48 / 2 + offset) / 48, its 24-unit thumb placed on
    // the 48-unit track by that value.
    const float value = 1.0f - (24.0f + up) / 48.0f;
    EXPECT_FLOAT_EQ(bar->GetThumbSize(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), value);
    EXPECT_FLOAT_EQ(bar->GetThumb()->GetPosition().y, (value - 0.5f) * 24.0f);
}

TEST_F(GalleryInputTest, TheSlidersThumbDragsToTheEndOfItsTrackAndBack)
{
    auto* const slider = Find<Ui::SliderBar>("s_slider");
    ASSERT_NE(slider, nullptr);
    Ui::PushButton* const thumb = slider->GetThumb();
    // The 160-unit slider at (-40, -36) with its 16-unit thumb at value 0: x = -40 - (160 - 16) / 2.
    HoverAt(-112.0f, -36.0f);
    Button(true);
    EXPECT_TRUE(thumb->IsPressed());
    Move(100, 0);
    // Far past the end: the thumb stops at the end and the value is exactly 1.
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(thumb->GetPosition().x, 72.0f);
    Move(-10, 0);
    const float x = 72.0f - Accelerated(10);
    EXPECT_FLOAT_EQ(thumb->GetPosition().x, x);
    EXPECT_FLOAT_EQ(slider->GetValue(), x / 144.0f + 0.5f);
    Button(false);
    // Without the button nothing drags.
    Move(-10, 0);
    EXPECT_FLOAT_EQ(thumb->GetPosition().x, x);
}

// A window whose characters go to the input manager, as the game's window sends them on.
class TypingTest : public GalleryInputTest {
protected:
    TypingTest()
    {
        Win32::RegisterClass(Win32::WndClass { 0, &ForwardCharacters, CLASS_NAME });
        myTypingWindow = Win32::CreateWindowEx(0, CLASS_NAME, "Typing", Win32::WS_OVERLAPPED, 0, 0, 64, 64);
        EXPECT_NE(myTypingWindow, nullptr);
        theCharacterSink = myInput.get();
    }
    ~TypingTest() override
    {
        theCharacterSink = nullptr;
        Win32::DestroyWindow(myTypingWindow);
        Win32::UnregisterClass(CLASS_NAME);
    }
    // Text input of up to 31 bytes, through the window's messages to the UI's keyboard driver.
    void Type(const std::string& text)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(myTypingWindow));
        SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Win32::Message message;
        while (Win32::PeekMessage(message, nullptr, 0, 0, Win32::PM_REMOVE))
            Win32::DispatchMessage(message);
        ASSERT_TRUE(myManager->GetKeyboard().WaitForEvents(text.size(), InputTest::DELIVERY_LIMIT));
        myManager->Update(0, 0);
    }

    static constexpr const char* CLASS_NAME = "GalleryTyping";
    Win32::HWND myTypingWindow = nullptr;
};

TEST_F(TypingTest, TypedTextFillsTheEditBoxAndItsSliderFollows)
{
    auto* const edit = Find<Ui::Edit>("e_edit");
    ASSERT_NE(edit, nullptr);
    Ui::Page* const page = edit->GetPage();
    Ui::SliderBar* const slider = edit->GetSlider();
    // "Edit me" fits: the slider is at the top.
    EXPECT_EQ(slider->GetValue(), 1.0f);
    // A click on the page (102 wide from the edit box's left edge at x = 0) focuses it.
    HoverAt(40.0f, -4.0f);
    Button(true);
    Button(false);
    ASSERT_EQ(myManager->GetFocus(), page);
    const std::string typed[] = { " and more words", " than its two lines", " can show" };
    for (const std::string& text : typed)
        Type(text);
    std::string shown;
    page->GetText(shown);
    EXPECT_EQ(shown, "Edit me and more words than its two lines can show");
    // The cursor stays at the end of the text on the last line shown: the page is scrolled to
    // the bottom and its slider with it, its thumb the visible share of the lines.
    EXPECT_GT(page->GetTotalLines(), 2u);
    EXPECT_EQ(page->GetFirstVisibleLine(), page->GetTotalLines() - 2);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->GetThumbSize(), 2.0f / float(page->GetTotalLines()));
}

} // namespace
