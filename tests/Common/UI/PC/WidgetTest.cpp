// Widgets: sizes and boxes, half-open hit tests, states and fades, transitions, bounds and the
// default message handling with its bubbling, and links.
#include "Common/UI/PC/Widget.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ui::MakeMsg;
using UiTest::Received;

// Drives widgets through a fixture that supplies the manager, construction helpers and one shared
// log of what the widgets receive. Geometry tests set sizes, positions and turns and read back
// boxes, bounds and hits. Timed tests call Update with the present time and the end of the
// transition, so a move made between two updates is seen part way. Message tests use SendMsg for
// immediate delivery and PostMsg for delivery at an update, then read the order of receivers from
// the log. AddWidget gives its widget a parent, while a widget built on the stack has none.
class WidgetTest : public UiTest::UiFixture { };

// Init halves width and height around the centre but takes the depth whole on both sides: 40 by 20
// by 2 gives x from -20 to 20, y from -10 to 10 and z from -2 to 2.
TEST_F(WidgetTest, InitGivesADeepBoxAndSetSizeAFlatOne)
{
    UiTest::LogWidget widget(myManager.get(), myLog);
    widget.Init("w", Ui::ALLOW_SELECT, Ui::STATE_DISABLED, 40.0f, 20.0f, 2.0f);
    EXPECT_EQ(widget.GetName(), "w");
    EXPECT_EQ(widget.GetFlags(), Ui::ALLOW_SELECT);
    EXPECT_EQ(widget.GetState(), Ui::STATE_DISABLED);
    const Geometry::AABox& deep = widget.GetShape();
    EXPECT_EQ(deep.myMin, Vector(-20.0f, -10.0f, -2.0f));
    EXPECT_EQ(deep.myMax, Vector(20.0f, 10.0f, 2.0f));
    // The new box is flat in z, yet GetSize below still reports the depth of 3 that was passed in.
    // The requested size keeps the values from Init, because SetSize changes the actual size
    // alone.
    widget.SetSize(8.0f, 6.0f, 3.0f);
    EXPECT_EQ(widget.GetShape().myMin, Vector(-4.0f, -3.0f, 0.0f));
    EXPECT_EQ(widget.GetShape().myMax, Vector(4.0f, 3.0f, 0.0f));
    float w = 0.0f, h = 0.0f, d = 0.0f;
    widget.GetRequestedSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(40.0f, 20.0f, 2.0f));
    widget.GetSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(8.0f, 6.0f, 3.0f));
}

TEST_F(WidgetTest, ARequestedSizeIsGrantedWithoutAParentAndByTheParentWithOne)
{
    UiTest::LogWidget loose(myManager.get(), myLog);
    loose.SetRequestedSize(12.0f, 4.0f, 2.0f);
    float w = 0.0f, h = 0.0f, d = 0.0f;
    loose.GetSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(12.0f, 4.0f, 2.0f));

    // The parent grants the width and height asked for but not the depth: 7 is requested and 1
    // comes back.
    UiTest::LogWidget* const child = AddWidget("c");
    child->SetRequestedSize(30.0f, 16.0f, 7.0f);
    child->GetSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(30.0f, 16.0f, 1.0f));
}

TEST_F(WidgetTest, HitsAreHalfOpen)
{
    // A 20 by 10 widget centred on (100, 50) covers x from 90 up to but not including 110, and y
    // from 45 up to but not including 55. Two widgets that share an edge therefore never both
    // claim a point on it.
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 20.0f, 10.0f, 100.0f, 50.0f);
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        { 90.0f, 45.0f, true }, // left and bottom edges
        { 100.0f, 50.0f, true },
        { 109.99f, 54.99f, true },
        { 110.0f, 50.0f, false }, // right edge
        { 100.0f, 55.0f, false }, // top edge
        { 89.99f, 50.0f, false },
        { 100.0f, 44.99f, false },
    };
    for (const auto& c : cases) {
        // Starting from null for every case shows that a miss leaves no widget behind. The z of
        // 123 lies far outside the widget and still hits, so depth plays no part in the test.
        Ui::Widget* out = nullptr;
        EXPECT_EQ(widget->HitTest(c.x, c.y, 123.0f, out), c.hit) << c.x << " " << c.y;
        EXPECT_EQ(out, c.hit ? widget : nullptr);
    }
}

TEST_F(WidgetTest, ARotatedWidgetIsHitInItsOwnAxes)
{
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 40.0f, 10.0f);
    // After a quarter turn the 40 by 10 widget reaches 20 up and down but 5 to each side. A test
    // against the unturned box would give the opposite answer for both points below.
    widget->SetOrientation(Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), float(M_PI / 2)), true);
    Ui::Widget* out = nullptr;
    EXPECT_TRUE(widget->HitTest(0.0f, 15.0f, 0.0f, out));
    EXPECT_FALSE(widget->HitTest(15.0f, 0.0f, 0.0f, out));
}

TEST_F(WidgetTest, OnlyEnabledWidgetsAreHitAndHandleMessages)
{
    UiTest::LogWidget* const widget = AddWidget("w");
    for (const int32_t state : { Ui::STATE_HIDDEN, Ui::STATE_DISABLED }) {
        widget->SetState(state);
        Ui::Widget* out = nullptr;
        EXPECT_FALSE(widget->HitTest(0.0f, 0.0f, 0.0f, out));
        // PostMsg only queues, so the update has to run before the log can show that a posted
        // message was dropped. SendMsg covers the direct path.
        widget->PostMsg(MakeMsg(Ui::KeyDown), 0);
        myManager->Update(0, 0);
        EXPECT_FALSE(widget->SendMsg(MakeMsg(Ui::ActivateLink)));
    }
    EXPECT_TRUE(Deliveries(Ui::KeyDown).empty());
    EXPECT_TRUE(Deliveries(Ui::ActivateLink).empty());
    // The same message now gets through, which shows that the state alone held it back. The count
    // of one also shows that the earlier sends were not kept for later.
    widget->SetState(Ui::STATE_ENABLED);
    EXPECT_TRUE(widget->SendMsg(MakeMsg(Ui::ActivateLink)));
    EXPECT_EQ(Deliveries(Ui::ActivateLink).size(), 1u);
}

// Counts the fades a widget starts.
class FadeWidget : public UiTest::LogWidget {
public:
    using LogWidget::LogWidget;
    // Records the request and then lets the base class run the real fade, so the widget behaves as
    // it would without the override.
    void FadeTo(const float level, const int32_t steps) override
    {
        myFades.push_back({ level, steps });
        LogWidget::FadeTo(level, steps);
    }
    // One level and step count for each call, in call order.
    std::vector<std::pair<float, int32_t>> myFades;
};

TEST_F(WidgetTest, StateChangesFadeOnceEach)
{
    FadeWidget widget(myManager.get(), myLog);
    widget.Init("w", 0, Ui::STATE_ENABLED, 1.0f, 1.0f, 1.0f);
    widget.SetState(Ui::STATE_DISABLED);
    widget.SetState(Ui::STATE_DISABLED);
    widget.SetState(Ui::STATE_HIDDEN);
    widget.SetState(Ui::STATE_ENABLED);
    // Disabling fades to half and enabling to full, each in three steps. Repeating a state adds no
    // entry, hiding adds none, and neither does Init.
    const std::vector<std::pair<float, int32_t>> expected = { { 0.5f, 3 }, { 1.0f, 3 } };
    EXPECT_EQ(widget.myFades, expected);
}

TEST_F(WidgetTest, AWidgetDeletedWhileFadingIsNeverSteppedAgain)
{
    // Disabling puts both in the fade set; one dies before the update steps the set.
    UiTest::LogWidget* const doomed = AddWidget("doomed");
    UiTest::LogWidget* const kept = AddWidget("kept");
    doomed->SetState(Ui::STATE_DISABLED);
    kept->SetState(Ui::STATE_DISABLED);
    // Gives the manager a second reason to step doomed, so the delete must end this as well as the
    // fade.
    doomed->StartVisualAnim();
    delete doomed;
    EXPECT_EQ(myManager->FindWidget("doomed"), nullptr);
    myManager->Update(0, 0);
    // The whole log is compared: a single fade step of kept is accepted, and an extra entry from
    // doomed would fail.
    EXPECT_EQ(myLog, UiTest::Log({ Received { "kept", -2, "fade" } }));
}

TEST_F(WidgetTest, MovesCompleteAtOnceWhileNowIsTheTransitionEnd)
{
    UiTest::LogWidget* const widget = AddWidget("w");
    // Present time and transition end are both 50, so no time is left to glide in and the moves
    // below show without another update.
    myManager->Update(50, 50);
    widget->SetPosition(Vector(10.0f, 20.0f, 0.0f), false);
    EXPECT_EQ(widget->GetPosition(), Vector(10.0f, 20.0f, 0.0f));
    const Quaternion turn = Quaternion().FromAxisAngle(Vector(0.0f, 1.0f, 0.0f), 1.0f);
    widget->SetOrientation(turn, false);
    EXPECT_EQ(widget->GetOrientation(), turn);
}

TEST_F(WidgetTest, ASecondMoveInsideATransitionOnlyMovesItsTarget)
{
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 10.0f, 10.0f, 100.0f, 0.0f);
    // Opens a transition from 0 to 100. Both moves fall inside it, so the start stays at 100 and
    // only the target changes, from 200 to 300.
    myManager->Update(0, 100);
    widget->SetPosition(Vector(200.0f, 0.0f, 0.0f), false);
    widget->SetPosition(Vector(300.0f, 0.0f, 0.0f), false);
    myManager->Update(50, 100);
    EXPECT_EQ(widget->GetPosition(), Vector(200.0f, 0.0f, 0.0f)); // halfway from 100 to 300
    myManager->Update(100, 100);
    EXPECT_EQ(widget->GetPosition(), Vector(300.0f, 0.0f, 0.0f));
    // A later change with a new end glides from the old target.
    myManager->Update(100, 200);
    // The last target, 300, is the new start. At time 150, halfway from 100 to 200, the widget has
    // covered half the way to 0 and stands at 150.
    widget->SetPosition(Vector(0.0f, 0.0f, 0.0f), false);
    myManager->Update(150, 200);
    EXPECT_EQ(widget->GetPosition(), Vector(150.0f, 0.0f, 0.0f));
    // Passing true places the widget at once, even though the transition still has 50 to run.
    widget->SetPosition(Vector(5.0f, 6.0f, 0.0f), true);
    EXPECT_EQ(widget->GetPosition(), Vector(5.0f, 6.0f, 0.0f));
}

TEST_F(WidgetTest, BoundsAreInTheParentsChildSpaceAndFlat)
{
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 40.0f, 10.0f, 100.0f, 50.0f);
    Geometry::AABox bounds;
    // The bounds are the box moved to the widget's position: 100 plus or minus 20 and 50 plus or
    // minus 5, with z held at 0.
    widget->GetBounds(bounds);
    EXPECT_EQ(bounds.myMin, Vector(80.0f, 45.0f, 0.0f));
    EXPECT_EQ(bounds.myMax, Vector(120.0f, 55.0f, 0.0f));
    widget->SetOrientation(Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), float(M_PI / 2)), true);
    widget->GetBounds(bounds);
    // The turn swaps the extents, giving 100 plus or minus 5 and 50 plus or minus 20. Rotation
    // brings float rounding, hence the tolerance, while z is still exactly 0.
    EXPECT_NEAR(bounds.myMin.x, 95.0f, 1e-3f);
    EXPECT_NEAR(bounds.myMax.x, 105.0f, 1e-3f);
    EXPECT_NEAR(bounds.myMin.y, 30.0f, 1e-3f);
    EXPECT_NEAR(bounds.myMax.y, 70.0f, 1e-3f);
    EXPECT_EQ(bounds.myMin.z, 0.0f);
    EXPECT_EQ(bounds.myMax.z, 0.0f);
}

TEST_F(WidgetTest, WorldPlacementFollowsTheParents)
{
    Ui::Compound* const outer = AddCompound("outer");
    outer->SetPosition(Vector(10.0f, 20.0f, 0.0f), true);
    UiTest::LogWidget* const widget = AddWidget("w", 0, outer, 4.0f, 4.0f, 1.0f, 2.0f);
    Vector world;
    // The offset is added in the widget's own space: 10 + 1 + 0.5 in x and 20 + 2 in y.
    widget->GetWorldPosition(world, Vector(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(world, Vector(11.5f, 22.0f, 0.0f));
    outer->SetOrientation(Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), float(M_PI / 2)), true);
    // The parent's quarter turn carries the widget's offset (1, 2) to (-2, 1), and adding (10, 20)
    // gives (8, 21).
    widget->GetWorldPosition(world, Vector::ZERO);
    EXPECT_NEAR(world.x, 8.0f, 1e-3f);
    EXPECT_NEAR(world.y, 21.0f, 1e-3f);
    Quaternion orientation;
    widget->GetWorldOrientation(orientation);
    // A quaternion holds half the angle, so a quarter turn shows as the cosine and sine of 45
    // degrees. The widget has no turn of its own and takes the parent's.
    EXPECT_NEAR(orientation.w, std::cos(float(M_PI / 4)), 1e-4f);
    EXPECT_NEAR(orientation.z, std::sin(float(M_PI / 4)), 1e-4f);
}

TEST_F(WidgetTest, PressSelectsAndFocusesOnlyWithAllowSelect)
{
    Ui::Compound* const menu = AddCompound("menu");
    UiTest::LogWidget* const plain = AddWidget("plain", 0, menu);
    UiTest::LogWidget* const button = AddWidget("button", Ui::ALLOW_SELECT, menu);
    // Clears the selection so that the one found below can only come from the press.
    menu->Select(nullptr);

    // The unhandled press climbs to the menu and comes back false. The name after the arrow stays
    // that of the widget it was sent to.
    EXPECT_FALSE(plain->SendMsg(MakeMsg(Ui::Press1)));
    EXPECT_EQ(Deliveries(Ui::Press1), std::vector<std::string>({ "plain<-plain", "menu<-plain" }));
    EXPECT_EQ(myManager->GetFocus(), nullptr);

    // Handling the press ends the climb, so the menu never sees it.
    EXPECT_TRUE(button->SendMsg(MakeMsg(Ui::Press2)));
    EXPECT_EQ(Deliveries(Ui::Press2), std::vector<std::string>({ "button<-button" }));
    EXPECT_EQ(menu->GetSelected(), button);
    EXPECT_EQ(myManager->GetFocus(), button);
    EXPECT_TRUE(button->HasFlags(Ui::FOCUSED));
}

TEST_F(WidgetTest, ReleaseWithALinkPostsActivateLinkAndStillBubbles)
{
    Ui::Compound* const menu = AddCompound("menu");
    UiTest::LogWidget* const button = AddWidget("button", 0, menu);
    button->SetLink("menu", "next.ui");
    EXPECT_FALSE(button->SendMsg(MakeMsg(Ui::Release1)));
    EXPECT_EQ(Deliveries(Ui::Release1), std::vector<std::string>({ "button<-button", "menu<-button" }));
    // The activation waits in the queue and does not run inside the release. The assertion stops
    // the test before front() is called on an empty queue.
    ASSERT_EQ(button->GetQueue().size(), 1u);
    const Ui::MsgRef& posted = button->GetQueue().front().myMsg;
    EXPECT_EQ(posted->GetType(), Ui::ActivateLink);
    EXPECT_EQ(posted->GetSender(), button);

    // Without a link nothing is posted.
    UiTest::LogWidget* const plain = AddWidget("plain", 0, menu);
    plain->SendMsg(MakeMsg(Ui::Release2));
    EXPECT_TRUE(plain->GetQueue().empty());
}

TEST_F(WidgetTest, ALinkToNoCompoundThrowsWithThePathAsData)
{
    AddWidget("leaf");
    // The first target exists but is not a compound, and is reported just like a missing one. The
    // second holds percent signs that must come out unchanged, which fails if the name is ever
    // used as a format string.
    const struct {
        const char* target;
        const char* message;
    } cases[] = {
        { "leaf", "Widget 'leaf' does not exist." },
        { "pf_ROOT%pf_%s%d", "Widget 'pf_ROOT%pf_%s%d' does not exist." },
    };
    for (const auto& c : cases) {
        UiTest::LogWidget widget(myManager.get(), myLog);
        widget.SetLink(c.target, "x.ui");
        try {
            widget.ActivateLink();
            ADD_FAILURE() << c.target;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
    // No link file: nothing to do.
    UiTest::LogWidget unlinked(myManager.get(), myLog);
    unlinked.SetLink("missing", "");
    EXPECT_NO_THROW(unlinked.ActivateLink());
}

TEST_F(WidgetTest, FocusMessagesKeepTheFocusedFlagOfTheirTargetOnly)
{
    // The menu may be selected too, so its missing FOCUSED flag cannot be put down to a lack of
    // ALLOW_SELECT. It sees the message bubble past but is not its target.
    Ui::Compound* const menu = AddCompound("menu", Ui::ALLOW_SELECT);
    UiTest::LogWidget* const item = AddWidget("item", Ui::ALLOW_SELECT, menu);
    item->SendMsg(MakeMsg(Ui::FocusGained));
    EXPECT_TRUE(item->HasFlags(Ui::FOCUSED));
    EXPECT_FALSE(menu->HasFlags(Ui::FOCUSED));
    EXPECT_EQ(Deliveries(Ui::FocusGained), std::vector<std::string>({ "item<-item", "menu<-item" }));
    item->SendMsg(MakeMsg(Ui::FocusLost));
    EXPECT_FALSE(item->HasFlags(Ui::FOCUSED));
}

} // namespace
