// The UI manager's core: the root, paths, the focus and its messages, the highlight, the pending
// list's order, and resetting.
#include "Common/UI/PC/Manager.h"

#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using Ui::MakeMsg;
using UiTest::Received;

// An 800 x 600 display, so that the root's size is seen to come from it.
class ManagerTest : public UiTest::UiFixture {
protected:
    // The highlight test further down relies on this size too: its pixel values are counted from
    // the screen centre (400, 300).
    ManagerTest() : UiFixture(800, 600) { }
};

TEST_F(ManagerTest, TheRootSpansTheDisplayAndNavigatesAcrossWithWrap)
{
    Ui::Compound* const root = myManager->GetRoot();
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetFlags(), 0x300u);
    EXPECT_EQ(root->GetState(), Ui::STATE_ENABLED);
    float w = 0.0f, h = 0.0f, d = 0.0f;
    root->GetSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(800.0f, 600.0f, 1.0f));
    EXPECT_EQ(root->GetPosition(), Vector::ZERO);
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(myManager->GetDisplay(), &myDisplay);
    EXPECT_EQ(myManager->GetFactory(), myFactory.get());
    EXPECT_TRUE(myManager->IsActive());
    EXPECT_EQ(myManager->GetFocus(), nullptr);
    // Both margins start at 3 pixels. The highlight test's rectangle is computed from these
    // defaults, so changing them shifts its expected edges.
    EXPECT_EQ(myManager->GetHighlight()->GetMarginX(), 3);
    EXPECT_EQ(myManager->GetHighlight()->GetMarginY(), 3);
}

// A path is followed from the root one child name at a time, so "pf_ROOT%pf_x%b_a" goes root,
// page, inner, leaf. An empty path is the root itself, and a trailing percent stays at the widget
// already reached, while a leading one finds nothing.
TEST_F(ManagerTest, FindWidgetFollowsPercentPaths)
{
    Ui::Compound* const page = AddCompound("pf_ROOT");
    Ui::Compound* const inner = AddCompound("pf_x", 0, page);
    UiTest::LogWidget* const leaf = AddWidget("b_a", 0, inner);
    UiTest::LogWidget* const text = AddWidget("s_text", 0, page);
    const struct {
        const char* path;
        Ui::Widget* expected;
    } cases[] = {
        { "", myManager->GetRoot() },
        { "pf_ROOT", page },
        { "pf_ROOT%pf_x", inner },
        { "pf_ROOT%pf_x%b_a", leaf },
        { "pf_ROOT%s_text", text },
        { "pf_ROOT%s_text%b_a", nullptr }, // through a widget that is no compound
        { "pf_ROOT%missing", nullptr },
        { "PF_ROOT", nullptr }, // case counts
        { "b_a", nullptr }, // children only, not descendants
        { "pf_ROOT%", page },
        { "%pf_ROOT", nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(myManager->FindWidget(c.path), c.expected) << c.path;
}

TEST_F(ManagerTest, SetFocusSendsFocusLostThenFocusGainedAtOnce)
{
    UiTest::LogWidget* const first = AddWidget("first", Ui::ALLOW_SELECT);
    UiTest::LogWidget* const second = AddWidget("second", Ui::ALLOW_SELECT);
    myManager->SetFocus(first);
    // The log is read without a call to Update, so the message must have arrived inside SetFocus.
    EXPECT_EQ(myLog, UiTest::Log({ Received { "first", Ui::FocusGained, "first" } }));
    myLog.clear();

    myManager->SetFocus(second);
    EXPECT_EQ(myLog,
        UiTest::Log(
            { Received { "first", Ui::FocusLost, "first" }, Received { "second", Ui::FocusGained, "second" } }));
    EXPECT_EQ(myManager->GetFocus(), second);
    EXPECT_EQ(myManager->GetHighlight()->GetTarget(), second);
    EXPECT_FALSE(first->HasFlags(Ui::FOCUSED));
    EXPECT_TRUE(second->HasFlags(Ui::FOCUSED));
    // Focus messages bypass the pending list. Had they been posted, the widgets would still be
    // waiting here for the next Update.
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
    myLog.clear();

    // Focusing the widget that already has the focus is a no-op: it gets neither a FocusLost nor a
    // second FocusGained.
    myManager->SetFocus(second);
    EXPECT_TRUE(myLog.empty());

    myManager->SetFocus(nullptr);
    EXPECT_EQ(myLog, UiTest::Log({ Received { "second", Ui::FocusLost, "second" } }));
    EXPECT_EQ(myManager->GetFocus(), nullptr);
}

TEST_F(ManagerTest, TheFocusGoesWithItsWidget)
{
    UiTest::LogWidget* const widget = AddWidget("w", Ui::ALLOW_SELECT);
    myManager->SetFocus(widget);
    // The widget is deleted while focused, so the manager and the highlight must both drop their
    // pointers to it; either one left behind would dangle.
    delete widget;
    EXPECT_EQ(myManager->GetFocus(), nullptr);
    EXPECT_EQ(myManager->GetHighlight()->GetTarget(), nullptr);
    myLog.clear();
    UiTest::LogWidget* const next = AddWidget("next", Ui::ALLOW_SELECT);
    myManager->SetFocus(next);
    // The single entry shows that the next focus change sends no FocusLost on behalf of the
    // deleted widget.
    EXPECT_EQ(myLog, UiTest::Log({ Received { "next", Ui::FocusGained, "next" } }));
}

TEST_F(ManagerTest, AFocusLostHandlerDeletingTheNewFocusLeavesNoFocus)
{
    UiTest::LogWidget* const first = AddWidget("first", Ui::ALLOW_SELECT);
    UiTest::LogWidget* const second = AddWidget("second", Ui::ALLOW_SELECT);
    myManager->SetFocus(first);
    // This handler runs in the middle of SetFocus(second), after the old focus is told and before
    // the new one is. SetFocus therefore has to notice that its own argument has died before it
    // sends FocusGained or stores the pointer as the focus.
    first->myOnMsg = [&](const Ui::MsgRef& msg) {
        if (msg->GetType() == Ui::FocusLost)
            delete second;
        return true;
    };
    myManager->SetFocus(second);
    EXPECT_EQ(myManager->GetFocus(), nullptr);
}

TEST_F(ManagerTest, TheHighlightLeavesTheOldTargetsRectangleAndKeepsItsMargins)
{
    UiTest::LogWidget* const old = AddWidget("old", Ui::ALLOW_SELECT, nullptr, 20.0f, 10.0f, 100.0f, 50.0f);
    myManager->SetFocus(old);
    myManager->SetFocus(nullptr);
    // Nothing is focused any more, yet the rectangle still covers the place where the highlight
    // last stood. It is the 20 x 10 widget grown by the default margin of 3 on each side.
    const Ui::DirtyRect& rect = myManager->GetHighlight()->GetDirtyRectRef();
    // 26 x 16 pixels about (400 + 100, 300 - 50).
    EXPECT_EQ(rect.myLeft, 487);
    // The widget's y points up and the pixel rows count down, so y 50 lands on row 250. Half of 16
    // either way gives 242 and 258, as half of 26 about column 500 gives 487 and 513; right and
    // bottom lie one past the last pixel.
    EXPECT_EQ(rect.myTop, 242);
    EXPECT_EQ(rect.myRight, 513);
    EXPECT_EQ(rect.myBottom, 258);
    myManager->SetHighlightMarginX(0);
    myManager->SetHighlightMarginY(7);
    EXPECT_EQ(myManager->GetHighlight()->GetMarginX(), 0);
    EXPECT_EQ(myManager->GetHighlight()->GetMarginY(), 7);
    Vector position;
    // Without a target the highlight reports the origin, not the old widget's place at (100, 50).
    myManager->GetHighlight()->GetWorldPosition(position, Vector::ZERO);
    EXPECT_EQ(position, Vector::ZERO);
}

// A compound whose children's focus shows in its own material.
class MaterialCompound : public Ui::Compound {
public:
    using Compound::Compound;
    // A null material means that this compound gives none, which is the state until a test assigns
    // one.
    Vandrel::RefPtr<Vandrel::Material> GetFocusMaterial() override { return myMaterial; }
    Vandrel::RefPtr<Vandrel::Material> myMaterial;
};

TEST_F(ManagerTest, TheHighlightTakesTheFocusMaterialOfTheNearestCompoundThatGivesOne)
{
    auto* const page = new MaterialCompound(myManager.get());
    page->Init("page", 0, Ui::STATE_ENABLED, 100.0f, 100.0f, 1.0f);
    myManager->GetRoot()->AddChild(page);
    page->myMaterial = myFactory->CreateMaterial("none.material", {}, false);
    // The row is a plain compound between the item and the page. It gives no material, so the
    // search has to carry on upwards to the page.
    Ui::Compound* const row = AddCompound("row", Ui::ALLOW_SELECT, page);
    UiTest::LogWidget* const item = AddWidget("item", Ui::ALLOW_SELECT, row);
    myManager->SetFocus(item);
    Vandrel::RefPtr<Vandrel::Material> material;
    myManager->GetHighlight()->GetMaterial(material);
    EXPECT_EQ(material, page->myMaterial);
    // At the root nothing is drawn.
    UiTest::LogWidget* const top = AddWidget("top", Ui::ALLOW_SELECT);
    myManager->SetFocus(top);
    // The variable still holds the page's material from the check above, so GetMaterial has to
    // clear it and not merely leave it alone when no compound gives one.
    myManager->GetHighlight()->GetMaterial(material);
    EXPECT_FALSE(material);
}

TEST_F(ManagerTest, PendingObjectsAreServedNewestFirst)
{
    UiTest::LogWidget* const first = AddWidget("first");
    UiTest::LogWidget* const second = AddWidget("second");
    UiTest::LogWidget* const third = AddWidget("third");
    first->PostMsg(MakeMsg(Ui::KeyDown), 0);
    second->PostMsg(MakeMsg(Ui::KeyDown), 0);
    third->PostMsg(MakeMsg(Ui::KeyDown), 0);
    // The count stays at 3 because a widget is listed once however many messages it holds. Its
    // place does not change either: first is still served last, and then delivers both its
    // messages in a row.
    first->PostMsg(MakeMsg(Ui::KeyDown), 0); // already pending: no second entry
    EXPECT_EQ(myManager->GetPendingCount(), 3u);
    myManager->Update(0, 0);
    EXPECT_EQ(Deliveries(Ui::KeyDown),
        std::vector<std::string>({ "third<-third", "second<-second", "first<-first", "first<-first" }));
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
}

TEST_F(ManagerTest, RemovePendingDropsTheEntryWithoutDelivering)
{
    UiTest::LogWidget* const widget = AddWidget("w");
    widget->PostMsg(MakeMsg(Ui::KeyDown), 0);
    // Update serves only widgets on the pending list, so taking the entry off is enough to keep
    // the posted message from arriving.
    myManager->RemovePending(widget);
    myManager->Update(0, 0);
    EXPECT_TRUE(Deliveries(Ui::KeyDown).empty());
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
}

TEST_F(ManagerTest, ResetDeletesTheTreeAndKeepsTheHighlight)
{
    UiTest::LogWidget* const widget = AddWidget("w", Ui::ALLOW_SELECT);
    widget->SetState(Ui::STATE_DISABLED);
    myManager->SetFocus(widget);
    // A value other than the default 3 lets the check after Reset tell a kept highlight from a
    // newly made one.
    myManager->SetHighlightMarginX(0);
    // Reset deletes the widget along with the tree, so the local pointer must not be used from
    // here on. The root itself survives, empty.
    myManager->Reset();
    EXPECT_TRUE(myManager->GetRoot()->GetDepthList().empty());
    EXPECT_EQ(myManager->GetFocus(), nullptr);
    EXPECT_EQ(myManager->GetHighlight()->GetMarginX(), 0);
    myLog.clear();
    myManager->Update(0, 0);
    EXPECT_TRUE(myLog.empty());
    // Shutdown goes further than Reset: the root is gone as well, and GetRoot returns null.
    myManager->Shutdown();
    EXPECT_EQ(myManager->GetRoot(), nullptr);
    EXPECT_EQ(myManager->GetFocus(), nullptr);
}

} // namespace

namespace {

// Removes and deletes itself when it gains the focus, as a page whose focus loads another would.
class VanishesOnFocus : public Ui::Widget {
public:
    using Widget::Widget;
    void ReadFromFile(Ui::UiFile&) override { }
    // Messages other than FocusGained take the base class's usual path. The widget needs a parent
    // when the focus arrives, so it must be added to the tree before it is focused.
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override
    {
        if (msg->GetType() != Ui::FocusGained)
            return Widget::OnMsg(origin, msg);
        // Detaching comes before the delete, since the parent is reached through this object and
        // must not keep a pointer to it in its child list.
        GetParent()->RemoveChild(this);
        delete this;
        // The object no longer exists here, so only a constant may be returned and no member
        // touched.
        return true;
    }
};

// Here the new focus dies while handling its own FocusGained, later than in the test where the old
// focus deletes it. SetFocus must not touch the widget or keep it as the focus once that message
// returns.
TEST_F(ManagerTest, AFocusThatDeletesItselfOnArrivalLeavesNoFocus)
{
    UiTest::LogWidget* const first = AddWidget("first", Ui::ALLOW_SELECT);
    myManager->SetFocus(first);
    auto* const vanishing = new VanishesOnFocus(myManager.get());
    vanishing->Init("vanishing", Ui::ALLOW_SELECT, Ui::STATE_ENABLED, 10.0f, 10.0f, 1.0f);
    myManager->GetRoot()->AddChild(vanishing);
    myManager->SetFocus(vanishing);
    EXPECT_EQ(myManager->GetFocus(), nullptr);
    EXPECT_EQ(myManager->FindWidget("vanishing"), nullptr);
    // The old focus has still lost its flag, and the focus does not fall back to it when the new
    // one vanishes.
    EXPECT_FALSE(first->HasFlags(Ui::FOCUSED));
}

} // namespace
