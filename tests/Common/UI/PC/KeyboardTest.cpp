// The UI keyboard driver: the repeat schedule of held keys, stale notifications, Return's
// release, Shift, characters and arrows, and keys injected through the input layer moving the
// focus in a menu.
#include "Common/UI/PC/Keyboard.h"

#include "Common/UI/PC/Frame.h"
#include "tests/Common/UI/PC/InputUiFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// A Return whose press changed the page, however late the device hands it over: the new page
// takes none of its press, repeats or release, and the next press of it as usual. Seen before
// and after the swallow, press by press ("d" down, "u" up, "s" swallowed, "w" the hold lapses).
TEST_F(UiKeyboardTest, APressThatChangedThePageReachesTheNewPageNeitherLateNorWhenHeld)
{
    const struct {
        const char* mySteps;
        size_t myPresses;
        size_t myReleases;
    } cases[] = {
        { "sdud", 1, 0 },  // the device sees the press after the page changed
        { "dsud", 1, 0 },  // the press queued but not yet taken
        { "dsdud", 1, 0 }, // held on: its repeat is the old press's too
        { "dusd", 0, 0 },  // the device had it all before: the hold waits for the lapse...
        { "duswd", 1, 0 }, // ...then the next press fires
        { "sdudu", 1, 1 }, // the next press and its release as usual
    };
    constexpr uint32_t RETURN = 28;
    // The item takes what it gets: nothing goes on to the menu.
    myItem->myOnMsg = [](const Ui::MsgRef&) { return true; };
    for (const auto& c : cases) {
        uint32_t held = 0;
        for (const char* step = c.mySteps; *step != '\0'; ++step) {
            if (*step == 'd') {
                held += 300;
                Driver().KeyDown(RETURN, Ui::Keyboard::ACTION_RETURN, held);
            } else if (*step == 'u') {
                Driver().KeyUp(RETURN, Ui::Keyboard::ACTION_RETURN, held);
                held = 0;
            } else if (*step == 's') {
                Driver().SwallowUntilReleased(RETURN);
            } else {
                std::this_thread::sleep_for(Ui::Keyboard::SWALLOW_LAPSE + std::chrono::milliseconds(100));
                Deliver();
            }
        }
        Deliver();
        EXPECT_EQ(Deliveries(Ui::Press1).size(), c.myPresses) << c.mySteps;
        EXPECT_EQ(Deliveries(Ui::Release1).size(), c.myReleases) << c.mySteps;
        // Let go, so that the next case starts with the key up and nothing swallowed.
        Driver().KeyUp(RETURN, Ui::Keyboard::ACTION_RETURN, held);
        Deliver();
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
