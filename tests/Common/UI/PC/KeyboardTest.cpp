// The UI keyboard driver: the repeat schedule of held keys, stale notifications, Return's
// release, Shift, characters and arrows, and keys injected through the input layer moving the
// focus in a menu.
#include "Common/UI/PC/Keyboard.h"

#include "Common/UI/PC/Frame.h"
#include "Platform/DInput8/DInput8Types.h"
#include "Platform/Win32/WinTime.h"
#include "tests/Common/UI/PC/InputUiFixture.h"

#include <gtest/gtest.h>

namespace {

using UiTest::Received;

// A focused widget in a menu whose navigation is off, so arrows move nothing.
class UiKeyboardTest : public UiTest::UiFixture {
protected:
    UiKeyboardTest()
    {
        myMenu = AddCompound("menu", Ui::ALLOW_SELECT);
        myMenu->SetNavigationEnabled(0);
        myItem = AddWidget("item", Ui::ALLOW_SELECT, myMenu);
        myManager->SetFocus(myItem);
        myLog.clear();
    }
    Ui::Keyboard& Driver() { return myManager->GetKeyboard(); }
    // Turns what the driver queued into messages and delivers them.
    void Deliver() { myManager->Update(0, 0); }

    Ui::Compound* myMenu = nullptr;
    UiTest::LogWidget* myItem = nullptr;
};

TEST_F(UiKeyboardTest, AHeldKeyFiresAtThePressThenAfter250ThenEvery150Milliseconds)
{
    std::vector<uint32_t> fired;
    for (uint32_t held = 0; held <= 1000; held += 10) {
        Driver().KeyDown(30, 0, held);
        Deliver();
        if (!Deliveries(Ui::KeyDown).empty())
            fired.push_back(held);
        myLog.clear();
    }
    EXPECT_EQ(fired, std::vector<uint32_t>({ 0, 260, 420, 580, 740, 900 }));
}

TEST_F(UiKeyboardTest, ANotificationNoNewerThanTheLastIsIgnored)
{
    Driver().KeyDown(30, 0, 0);
    Driver().KeyDown(30, 0, 300); // fires: held more than 250 ms
    Driver().KeyDown(30, 0, 300);
    Driver().KeyDown(30, 0, 200);
    Driver().KeyDown(30, 0, 460); // fires: 160 ms after the last
    Deliver();
    // Each press reaches the item and bubbles to the menu.
    const std::vector<std::string> pressed = { "item<-item", "menu<-item" };
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), pressed.begin(), pressed.end());
    EXPECT_EQ(Deliveries(Ui::KeyDown), expected);
}

TEST_F(UiKeyboardTest, OnlyReturnsReleasePostsAndEveryKeyDownNamesItsKey)
{
    std::vector<int32_t> keys;
    myItem->myOnMsg = [&](const Ui::MsgRef& msg) {
        if (msg->GetType() == Ui::KeyDown)
            keys.push_back(msg->GetArg1().myInt);
        return true;
    };
    Driver().KeyDown(28, Ui::Keyboard::ACTION_RETURN, 0);
    Driver().KeyUp(28, Ui::Keyboard::ACTION_RETURN, 40);
    Driver().KeyDown(57, 0, 0);
    Driver().KeyUp(57, 0, 30);
    Driver().KeyDown(28, Ui::Keyboard::ACTION_RETURN, 0);
    Driver().KeyUp(28, Ui::Keyboard::ACTION_RETURN, 10);
    Deliver();
    EXPECT_EQ(keys, std::vector<int32_t>({ 28, 57, 28 }));
    EXPECT_EQ(Deliveries(Ui::Press1).size(), 2u);
    EXPECT_EQ(Deliveries(Ui::Release1).size(), 2u);
    EXPECT_TRUE(Deliveries(Ui::Press2).empty());
}

// A page takes no key pressed before it opened, however late the keyboard's thread hands the
// press over: not the press, its repeats or Return's release; a key pressed after as ever.
TEST_F(UiKeyboardTest, AKeyPressedBeforeThePageOpenedDoesNothingOnIt)
{
    constexpr uint32_t RETURN = 28;
    constexpr uint32_t DOWN = Platform::DInput8::KEY_DOWN;
    enum class When { WELL_BEFORE, AS_IT_OPENS, AFTER };
    // When the press was made, against the page's opening; whether the keyboard's thread had
    // handed it over (queued it) before the page opened. Each press held 300 ms (a repeat), then
    // let go.
    const struct {
        When myPressed;
        bool myHandedOverBefore;
        size_t myPresses;
        size_t myReleases;
    } cases[] = {
        { When::WELL_BEFORE, false, 0, 0 },
        { When::AS_IT_OPENS, false, 0, 0 },
        { When::AS_IT_OPENS, true, 0, 0 },
        { When::AFTER, false, 2, 1 },
    };
    myItem->myOnMsg = [](const Ui::MsgRef&) { return true; };
    for (const auto& c : cases) {
        const uint32_t before = Platform::Win32::GetTickCount();
        if (c.myHandedOverBefore)
            Driver().OnDeviceData({ RETURN, DOWN, before }, 0);
        Driver().NotePageOpened();
        const uint32_t opened = Platform::Win32::GetTickCount();
        const uint32_t at = c.myPressed == When::WELL_BEFORE ? before - 500 : c.myPressed == When::AS_IT_OPENS ? before : opened + 1;
        if (!c.myHandedOverBefore)
            Driver().OnDeviceData({ RETURN, DOWN, at }, 0);
        Driver().OnDeviceData({ RETURN, DOWN, at + 300 }, 300);
        Driver().OnDeviceData({ RETURN, 0, at + 320 }, 320);
        Deliver();
        EXPECT_EQ(Deliveries(Ui::Press1).size(), c.myPresses) << static_cast<int>(c.myPressed);
        EXPECT_EQ(Deliveries(Ui::Release1).size(), c.myReleases) << static_cast<int>(c.myPressed);
        myLog.clear();
    }
}

TEST_F(UiKeyboardTest, ArrowsGoToTheFocusParentOrAskTheRootForAFocus)
{
    Driver().KeyDown(208, Ui::Keyboard::ACTION_DOWN, 0);
    Deliver();
    EXPECT_EQ(Deliveries(Ui::NavigateDown), std::vector<std::string>({ "menu<-menu" }));

    myManager->SetFocus(nullptr);
    myLog.clear();
    Driver().KeyDown(203, Ui::Keyboard::ACTION_LEFT, 0);
    Deliver();
    // The KeyDown went nowhere; the root focused the first selectable widget.
    EXPECT_TRUE(Deliveries(Ui::KeyDown).empty());
    EXPECT_EQ(myManager->GetFocus(), myItem);
}

TEST_F(UiKeyboardTest, CharactersGoToTheFocusAsBytes)
{
    std::vector<std::pair<int32_t, bool>> characters;
    myItem->myOnMsg = [&](const Ui::MsgRef& msg) {
        characters.emplace_back(msg->GetArg1().myInt, msg->GetArg2().AsFlag());
        return true;
    };
    Driver().KeyChar('a');
    Driver().KeyChar(char(0xE9));
    Deliver();
    const std::vector<std::pair<int32_t, bool>> expected = { { 97, false }, { 0xE9, false } };
    EXPECT_EQ(characters, expected);
}

TEST_F(UiKeyboardTest, RecordsOfKeyCodesPast255AreDropped)
{
    Input::Record record;
    record.myOffset = 300;
    record.myData = Platform::DInput8::KEY_DOWN;
    // Pressed after the page opened.
    record.myTimeStamp = Platform::Win32::GetTickCount() + 1;
    Driver().OnDeviceData(record, 0);
    record.myOffset = 30;
    Driver().OnDeviceData(record, 0);
    Deliver();
    EXPECT_EQ(Deliveries(Ui::KeyDown), std::vector<std::string>({ "item<-item", "menu<-item" }));
}

TEST_F(UiKeyboardTest, WhileInactiveQueuedKeysAreDropped)
{
    Driver().KeyDown(30, 0, 0);
    myManager->SetActive(false);
    Deliver();
    myManager->SetActive(true);
    Deliver();
    EXPECT_TRUE(myLog.empty());
}

// The driver attached to a keyboard of the input layer, fed with injected SDL key events.
using UiKeyboardDeviceTest = UiTest::InputUiFixture;

TEST_F(UiKeyboardDeviceTest, KeysMoveTheFocusInAFramedVerticalMenu)
{
    auto* const menu = new Ui::Frame(myManager.get());
    menu->Init("menu", nullptr, Ui::ALLOW_SELECT, Ui::STATE_ENABLED, 200.0f, 300.0f, 1.0f);
    myManager->GetRoot()->AddChild(menu);
    std::vector<Ui::Widget*> items;
    for (const char* name : { "story", "adventure", "quit" })
        items.push_back(AddWidget(name, Ui::ALLOW_SELECT, menu));
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->SetOrder(int32_t(i + 1));
        menu->AddChild(items[i]);
    }
    ASSERT_EQ(myManager->GetKeyboard().GetDevice(), myInput->GetKeyboard());

    Tap(SDL_SCANCODE_DOWN, 1); // nothing focused yet: the root focuses the first item
    EXPECT_EQ(myManager->GetFocus(), items[0]);
    Tap(SDL_SCANCODE_DOWN, 1);
    EXPECT_EQ(myManager->GetFocus(), items[1]);
    Tap(SDL_SCANCODE_DOWN, 1);
    EXPECT_EQ(myManager->GetFocus(), items[2]);
    Tap(SDL_SCANCODE_UP, 1);
    EXPECT_EQ(myManager->GetFocus(), items[1]);
    EXPECT_EQ(menu->GetSelected(), items[0]); // focus moves without SelectFocused, the selection stays
}

TEST_F(UiKeyboardDeviceTest, ShiftReturnPressesAndReleasesTheSecondWay)
{
    AddWidget("button", Ui::ALLOW_SELECT);
    myManager->SetFocus(myManager->FindWidget("button"));
    myLog.clear();
    InputTest::InjectKey(SDL_SCANCODE_LSHIFT, true);
    ASSERT_TRUE(myManager->GetKeyboard().WaitForEvents(1, InputTest::DELIVERY_LIMIT));
    Tap(SDL_SCANCODE_RETURN, 3);
    InputTest::InjectKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(Deliveries(Ui::Press2), std::vector<std::string>({ "button<-button" }));
    EXPECT_EQ(Deliveries(Ui::Release2), std::vector<std::string>({ "button<-button" }));
    EXPECT_TRUE(Deliveries(Ui::Press1).empty());
    EXPECT_EQ(Deliveries(Ui::KeyDown).size(), 2u); // Shift and Return
}

TEST_F(UiKeyboardDeviceTest, KeyboardOffLeavesTheDriverUnattached)
{
    const Ui::Manager off(myFactory.get(), myInput.get(), true);
    Ui::Manager& offManager = const_cast<Ui::Manager&>(off);
    EXPECT_EQ(offManager.GetKeyboard().GetDevice(), nullptr);
}

} // namespace
