// The pointer driver: the acceleration curve and the screen edge, presses over widgets and over
// nothing, hover order, drags and their end, the wheel, the reader's Pointer line, and mouse
// events injected through the input layer.
#include "Common/UI/PC/Pointer.h"

#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Technology/Code/Input/Exception.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/PngFiles.h"
#include "tests/Technology/Code/Input/FakeDirectInput.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// A test queues input on the pointer with OnMove, ButtonDown or ButtonUp, and nothing is checked
// until Deliver has let the manager handle it. What the widgets received is then read from myLog,
// which the base fixture's widgets fill.
class PointerTest : public UiTest::UiFixture {
protected:
    PointerTest()
    {
        // Both files must exist before MakePointer names them; the folder lives as long as the
        // fixture.
        Support::WriteSolidPng(myFolder / "ptr.png", 16, 16, 0xFFFFFFFF);
        myFolder.Write("ptr.material", "material { emissive 1 1 1 1 pass { texture 0 } }");
    }
    Ui::Pointer* MakePointer(float hotX = 0.0f, float hotY = 0.0f)
    {
        // The manager takes the pointer as its own as soon as it is built, so tests use the plain
        // pointer and do not delete it. A later call makes the newer pointer the manager's.
        return new Ui::Pointer(myManager.get(), myFolder / "ptr.material", myFolder / "ptr.png", "", 32.0f, 32.0f,
            hotX, hotY);
    }
    // Queues the moves and buttons as the mouse would, then lets the manager handle them.
    void Deliver() { myManager->Update(0, 0); }
    // From the origin to (x, y) with no acceleration left to guess: placed directly.
    void PlaceAt(Ui::Pointer* pointer, float x, float y)
    {
        // SetPosition goes round the acceleration curve. The move of zero counts adds no distance
        // but gives the manager an event to handle at the new place, so hover is brought up to
        // date.
        pointer->SetPosition(x, y);
        pointer->OnMove(0, 0, 0);
        Deliver();
    }
    // The messages of the given types, in the order they arrived.
    std::vector<std::string> Sequence(std::initializer_list<int32_t> types) const
    {
        // Walking the log on the outside keeps the order of arrival, whatever order the types are
        // given in. An entry joins the receiver and the type's number, so PointerEnter received by
        // a reads "a:5".
        std::vector<std::string> out;
        for (const UiTest::Received& received : myLog)
            for (const int32_t type : types)
                if (received.myType == type)
                    out.push_back(received.myWidget + ":" + std::to_string(type));
        return out;
    }

    Support::TempDir myFolder;
};

TEST_F(PointerTest, ALargeMoveStopsTheHotSpotAtTheScreenEdge)
{
    // The hot spot is held at the edge, not the position. With a hot spot of (10, -10) the
    // position stops at (310, 250), because 310 + 10 = 320 and 250 - 10 = 240.
    const struct {
        float myHotX;
        float myHotY;
        float myX;
        float myY;
    } cases[] = { { 0.0f, 0.0f, 320.0f, 240.0f }, { 10.0f, -10.0f, 310.0f, 250.0f } };
    for (const auto& c : cases) {
        Ui::Pointer* const pointer = MakePointer(c.myHotX, c.myHotY);
        EXPECT_EQ(myManager->GetPointer(), pointer);
        pointer->OnMove(1000, 1000, 0);
        Deliver();
        EXPECT_EQ(pointer->GetPosition().x, c.myX) << c.myHotX;
        EXPECT_EQ(pointer->GetPosition().y, c.myY) << c.myHotX;
    }
}

TEST_F(PointerTest, MovesFollowTheCurveForAnyCount)
{
    // The distance is 0.32 * counts^1.6 with the sign of the counts: 10 counts give about 12.74
    // and -3 give about -1.86. INT_MIN has no positive counterpart in an int, so it shows that the
    // sign is handled without overflow, and both extremes end at the edge.
    const struct {
        int32_t myCounts;
        float myX;
    } cases[] = {
        { -3, float(-0.32 * std::pow(3.0, 1.6)) },
        { 1, 0.32f },
        { 10, float(0.32 * std::pow(10.0, 1.6)) },
        { INT_MIN, -320.0f },
        { INT_MAX, 320.0f },
    };
    for (const auto& c : cases) {
        // A new pointer starts at the origin, so its position after one move is the curve's value
        // alone.
        Ui::Pointer* const pointer = MakePointer();
        pointer->OnMove(c.myCounts, 0, 0);
        Deliver();
        EXPECT_FLOAT_EQ(pointer->GetPosition().x, c.myX) << c.myCounts;
    }
}

TEST_F(PointerTest, APressGoesToTheWidgetUnderTheHotSpotOnly)
{
    AddWidget("button", Ui::ALLOW_SELECT, nullptr, 40.0f, 40.0f, 100.0f, 0.0f);
    Ui::Pointer* const pointer = MakePointer();
    // The hot spot is still at the origin, away from the button, so this press reaches no widget.
    // It is released before the second press so that the button state starts afresh.
    pointer->ButtonDown(0, 0);
    pointer->ButtonUp(0, 10);
    Deliver();
    EXPECT_TRUE(Deliveries(Ui::Press1).empty());
    PlaceAt(pointer, 100.0f, 0.0f);
    pointer->ButtonDown(0, 0);
    Deliver();
    EXPECT_EQ(Deliveries(Ui::Press1), std::vector<std::string>({ "button<-button" }));
}

TEST_F(PointerTest, HoverLeavesTheOldWidgetBeforeEnteringTheNewAndRestsWhileDragging)
{
    AddWidget("a", 0, nullptr, 40.0f, 40.0f, -100.0f, 0.0f);
    AddWidget("b", 0, nullptr, 40.0f, 40.0f, 100.0f, 0.0f);
    Ui::Pointer* const pointer = MakePointer();
    PlaceAt(pointer, -100.0f, 0.0f);
    PlaceAt(pointer, 100.0f, 0.0f);
    // 5 is PointerEnter and 6 is PointerLeave: a must be left before b is entered.
    EXPECT_EQ(Sequence({ Ui::PointerEnter, Ui::PointerLeave }),
        std::vector<std::string>({ "a:5", "a:6", "b:5" }));
    // Clearing the log leaves only what arrives after the press to be checked.
    myLog.clear();
    pointer->ButtonDown(0, 0);
    // 100 counts are worth about 507 units, so the pointer runs from 100 to the left edge at -320.
    // PlaceAt then puts it over a with the button still down, and even there no enter or leave may
    // arrive.
    pointer->OnMove(-100, 0, 0);
    Deliver();
    PlaceAt(pointer, -100.0f, 0.0f);
    EXPECT_TRUE(Sequence({ Ui::PointerEnter, Ui::PointerLeave }).empty());
}

TEST_F(PointerTest, ADragStartsMovesAndEndsBeforeTheRelease)
{
    AddWidget("item", Ui::ALLOW_SELECT, nullptr, 100.0f, 100.0f);
    Ui::Pointer* const pointer = MakePointer();
    PlaceAt(pointer, 0.0f, 0.0f);
    pointer->ButtonDown(0, 0);
    Deliver();
    // Two counts move the pointer by about 0.97, which is enough to start the drag and give the
    // item the capture. The next move is the one reported as DragMove.
    pointer->OnMove(2, 0, 0);
    Deliver();
    EXPECT_EQ(pointer->GetCapture(), myManager->FindWidget("item"));
    pointer->OnMove(2, 0, 0);
    Deliver();
    // The log is read only after two updates, so that messages still waiting after the first are
    // in it.
    pointer->ButtonUp(0, 100);
    Deliver();
    Deliver();
    // The numbers read press 1, drag start 7, drag move 8, drag end 9 and release 2. The item
    // hears that the drag is over before it hears of the release.
    EXPECT_EQ(Sequence({ Ui::Press1, Ui::DragStart, Ui::DragMove, Ui::DragEnd, Ui::Release1 }),
        std::vector<std::string>({ "item:1", "item:7", "item:8", "item:9", "item:2" }));
    EXPECT_FALSE(pointer->IsDragging());
    EXPECT_EQ(pointer->GetCapture(), nullptr);
}

TEST_F(PointerTest, AWheelTurnForwardMovesTheFocusUp)
{
    auto* const menu = new Ui::Frame(myManager.get());
    menu->Init("menu", nullptr, Ui::ALLOW_SELECT, Ui::STATE_ENABLED, 200.0f, 300.0f, 1.0f);
    myManager->GetRoot()->AddChild(menu);
    std::vector<Ui::Widget*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(AddWidget("item" + std::to_string(i), Ui::ALLOW_SELECT, menu));
        // Orders 1 to 3 put item0 first, so moving up from item1 must reach item0.
        items.back()->SetOrder(i + 1);
    }
    Ui::Pointer* const pointer = MakePointer();
    // The third argument is the wheel; a positive value is a turn forward.
    pointer->OnMove(0, 0, 1);
    Deliver();
    // Nothing was focused: the turn focuses the first selectable widget.
    ASSERT_NE(myManager->GetFocus(), nullptr);
    myManager->SetFocus(items[1]);
    pointer->OnMove(0, 0, 1);
    Deliver();
    Deliver();
    EXPECT_EQ(myManager->GetFocus(), items[0]);
}

TEST_F(PointerTest, APointerLineReplacesThePointer)
{
    // After the two file names come the size, 32 by 16, and the hot spot, (10, -10). The names are
    // relative and the page is written to the same folder as the files.
    const std::string line = "Pointer \"ptr.material\" \"ptr.png\" 32 16 10 -10\n";
    myManager->LoadUi(myFolder.Write("page.ui", line), nullptr);
    Ui::Pointer* const first = myManager->GetPointer();
    ASSERT_NE(first, nullptr);
    float x = 0.0f;
    float y = 0.0f;
    first->GetHotspot(x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, -10.0f);
    first->GetSize(x, y);
    EXPECT_EQ(x, 32.0f);
    EXPECT_EQ(y, 16.0f);
    // Loading the page again while a pointer exists must succeed and leave a pointer in place;
    // first is not used after this.
    myManager->LoadUi(myFolder.Write("page.ui", line), nullptr);
    ASSERT_NE(myManager->GetPointer(), nullptr);
    myManager->Reset();
    EXPECT_EQ(myManager->GetPointer(), nullptr);
}

// Mouse events injected through the SDL layer reach the pointer on the device's thread.
class PointerDeviceTest : public PointerTest {
protected:
    PointerDeviceTest()
    {
        // The input manager comes first because the UI manager is given its plain pointer. The
        // assignment below also destroys the manager the base fixture made.
        myInput = std::make_unique<Input::Manager>(nullptr);
        Platform::DInput8::PumpEvents();
        myManager = std::make_unique<Ui::Manager>(myFactory.get(), myInput.get(), false);
    }
    ~PointerDeviceTest() override
    {
        // The UI manager must go before the input manager it refers to. Left to the members' own
        // order, myInput would be destroyed first, since it belongs to the derived class and
        // myManager to the base.
        myManager.reset();
        myInput.reset();
    }
    void Await(Ui::Pointer* pointer, size_t events)
    {
        // Events arrive on another thread, so the update must wait until the given number is
        // there. A failed assertion leaves only this helper, and the test goes on.
        ASSERT_TRUE(pointer->WaitForEvents(events, InputTest::DELIVERY_LIMIT));
        Deliver();
    }

    std::unique_ptr<Input::Manager> myInput;
};

TEST_F(PointerDeviceTest, InjectedMovesStopAtTheEdgeAndClickAButton)
{
    Ui::Pointer* const pointer = MakePointer(10.0f, -10.0f);
    // 1000 counts would carry the pointer far past the edge, so the hot spot stops at 320 and the
    // position at 320 - 10 = 310.
    InputTest::InjectMotion(1000, 0);
    Await(pointer, 1);
    EXPECT_EQ(pointer->GetPosition().x, 310.0f);

    AddWidget("button", Ui::ALLOW_SELECT, nullptr, 40.0f, 40.0f, 300.0f, 10.0f);
    // The button was added after the pointer had come to rest. One count left, to 309.68, makes
    // the manager look again at what lies under the hot spot.
    InputTest::InjectMotion(-1, 0);
    Await(pointer, 1);
    InputTest::InjectButton(SDL_BUTTON_LEFT, true);
    InputTest::InjectButton(SDL_BUTTON_LEFT, false);
    // The press and the release are handled in one update, and neither may be lost.
    Await(pointer, 2);
    EXPECT_EQ(Deliveries(Ui::PointerEnter), std::vector<std::string>({ "button<-button" }));
    EXPECT_EQ(Deliveries(Ui::Press1), std::vector<std::string>({ "button<-button" }));
    EXPECT_EQ(Deliveries(Ui::Release1), std::vector<std::string>({ "button<-button" }));
}

} // namespace

namespace {

TEST_F(PointerTest, AWidgetLeftBehindMayDeleteTheOneThePointerEnters)
{
    UiTest::LogWidget* const a = AddWidget("a", 0, nullptr, 40.0f, 40.0f, -100.0f, 0.0f);
    UiTest::LogWidget* const b = AddWidget("b", 0, nullptr, 40.0f, 40.0f, 100.0f, 0.0f);
    // The handler runs in the middle of the change from a to b, when b may already have been
    // picked as the next hover. Taking b out of the root before deleting it keeps the root from
    // holding a dead child.
    a->myOnMsg = [this, b](const Ui::MsgRef& msg) {
        if (msg->GetType() == Ui::PointerLeave) {
            myManager->GetRoot()->RemoveChild(b);
            delete b;
        }
        return true;
    };
    Ui::Pointer* const pointer = MakePointer();
    PlaceAt(pointer, -100.0f, 0.0f);
    PlaceAt(pointer, 100.0f, 0.0f);
    EXPECT_EQ(Sequence({ Ui::PointerEnter, Ui::PointerLeave }), std::vector<std::string>({ "a:5", "a:6" }));
    // Hover must end up null, not at the deleted widget.
    EXPECT_EQ(pointer->GetHover(), nullptr);
}

// A pointer whose mouse cannot be opened is never the manager's.
TEST_F(PointerTest, APointerWhoseMouseCannotOpenIsNotKept)
{
    // The UI manager made next keeps the address of this local, so it is reset at the end of the
    // test, before input goes out of scope.
    Input::Manager input(nullptr, std::make_unique<InputTest::FakeDirectInput>());
    myManager = std::make_unique<Ui::Manager>(myFactory.get(), &input, true);
    // The exception comes out of the pointer's constructor, so no object is left for the manager
    // to refer to.
    EXPECT_THROW(MakePointer(), Input::Exception);
    EXPECT_EQ(myManager->GetPointer(), nullptr);
    myManager.reset();
}

} // namespace
