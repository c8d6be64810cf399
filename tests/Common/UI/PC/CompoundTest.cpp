// Compounds: children by name, depth and unsigned order, the selection through removals, the
// selectable searches, focus navigation up the tree, hit tests, states and the tree check.
#include "Common/UI/PC/Compound.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using Ui::MakeMsg;

class CompoundTest : public UiTest::UiFixture {
protected:
    // Children named a, b, c, ... in order; '+' in layout makes one selectable.
    std::vector<UiTest::LogWidget*> AddRow(Ui::Compound* parent, const std::string& layout)
    {
        std::vector<UiTest::LogWidget*> row;
        for (size_t i = 0; i < layout.size(); ++i) {
            auto* child = new UiTest::LogWidget(myManager.get(), myLog);
            // Names are counted up from 'a', so a test can tell from the letter which place in the
            // layout a child had.
            child->Init(std::string(1, char('a' + i)), layout[i] == '+' ? Ui::ALLOW_SELECT : 0, Ui::STATE_ENABLED,
                10.0f, 10.0f, 1.0f);
            // The order is set before AddChild, which sorts the child in by the value it has at
            // that moment. Orders start at 1 and rise, so the order list matches the layout.
            child->SetOrder(int32_t(i + 1));
            // The parent owns the child from here on; the returned pointers are dangling once the
            // parent is deleted or cleared.
            parent->AddChild(child);
            row.push_back(child);
        }
        return row;
    }
    static std::string NameOf(const Ui::Widget* widget) { return widget ? widget->GetName() : "-"; }
    static std::string Names(const std::vector<Ui::Widget*>& list)
    {
        std::string out;
        for (const Ui::Widget* widget : list)
            out += widget->GetName();
        return out;
    }
    // Gives the text of a thrown Exception, or a fixed text when nothing is thrown, so that a
    // missing exception fails the comparison too. Exceptions of other types pass through.
    static std::string ExceptionText(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "no exception";
    }
};

// The %s in the name must come out unchanged in the message, which shows that the name is never
// used as a format string itself.
TEST_F(CompoundTest, ADuplicateNameThrowsAndLeavesTheFirstChild)
{
    Ui::Compound* const menu = AddCompound("menu");
    UiTest::LogWidget* const first = AddWidget("a%s", 0, menu);
    // The refused child stays the caller's, so the unique_ptr deletes it; it has no parent and the
    // menu's lists do not know it.
    auto second = std::make_unique<UiTest::LogWidget>(myManager.get(), myLog);
    second->Init("a%s", 0, Ui::STATE_ENABLED, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ExceptionText([&] { menu->AddChild(second.get()); }), "Child widget named 'a%s' already exists.");
    EXPECT_EQ(menu->FindChild("a%s"), first);
    EXPECT_EQ(first->GetParent(), menu);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(menu->GetDepthList().size(), 1u);
    // Adding a child again is no duplicate.
    EXPECT_NO_THROW(menu->AddChild(first));
    EXPECT_EQ(menu->GetOrderList().size(), 1u);
}

TEST_F(CompoundTest, ChildrenAreOrderedByDepthAndByUnsignedOrder)
{
    Ui::Compound* const menu = AddCompound("menu");
    const struct {
        const char* name;
        int32_t order;
        float z;
    } children[] = { { "a", 5, 0.5f }, { "b", -1, 2.0f }, { "c", 0, -1.0f }, { "d", 7, 1.0f } };
    for (const auto& c : children) {
        auto* child = new UiTest::LogWidget(myManager.get(), myLog);
        child->Init(c.name, 0, Ui::STATE_ENABLED, 1.0f, 1.0f, 1.0f);
        child->SetOrder(c.order);
        child->SetPosition(Vector(0.0f, 0.0f, c.z), true);
        menu->AddChild(child);
    }
    // Upwards as unsigned the orders are 0, 5, 7, -1, and z falls from 2 over 1 and 0.5 to -1 in
    // the depth list. The two lists are sorted independently.
    EXPECT_EQ(Names(menu->GetOrderList()), "cadb"); // -1 is the largest unsigned order
    EXPECT_EQ(Names(menu->GetDepthList()), "bdac");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(menu->GetOrderList()[i]->GetOrderCookie(), int32_t(i));
        EXPECT_EQ(menu->GetDepthList()[i]->GetDepthCookie(), int32_t(i));
    }
    // A move in z re-sorts the depth list.
    menu->FindChild("c")->SetPosition(Vector(0.0f, 0.0f, 3.0f), false);
    EXPECT_EQ(Names(menu->GetDepthList()), "cbda");
    EXPECT_EQ(menu->FindChild("c")->GetDepthCookie(), 0);
}

// A removed selection passes to the next child in order, or to the new last one if it stood at the
// end, and becomes null when no child is left.
TEST_F(CompoundTest, TheSelectionMovesOnWhenTheSelectedChildIsRemoved)
{
    Ui::Compound* const menu = AddCompound("menu");
    const std::vector<UiTest::LogWidget*> row = AddRow(menu, "+++");
    EXPECT_EQ(menu->GetSelected(), row[0]); // the first selectable child added

    menu->Select(row[2]);
    // RemoveChild hands the child back to the caller, without a parent and with both cookies
    // cleared, so the test has to delete it.
    menu->RemoveChild(row[2]);
    EXPECT_EQ(menu->GetSelected(), row[1]); // the new last
    EXPECT_EQ(row[2]->GetParent(), nullptr);
    EXPECT_EQ(row[2]->GetDepthCookie(), Ui::NO_COOKIE);
    EXPECT_EQ(row[2]->GetOrderCookie(), Ui::NO_COOKIE);
    delete row[2];

    menu->Select(row[0]);
    menu->RemoveChild(row[0]);
    EXPECT_EQ(menu->GetSelected(), row[1]); // the next in order
    delete row[0];

    menu->RemoveChild(row[1]);
    EXPECT_EQ(menu->GetSelected(), nullptr);
    EXPECT_TRUE(menu->GetOrderList().empty());
    delete row[1];

    // Removing a child that is not selected leaves the selection.
    const std::vector<UiTest::LogWidget*> again = AddRow(menu, "++");
    // Deleting a child directly unlinks it from its parent just as RemoveChild would.
    delete again[1];
    EXPECT_EQ(menu->GetSelected(), again[0]);
}

TEST_F(CompoundTest, SelectTakesOnlySelectableChildren)
{
    Ui::Compound* const menu = AddCompound("menu");
    const std::vector<UiTest::LogWidget*> row = AddRow(menu, "-+");
    EXPECT_EQ(menu->GetSelected(), row[1]);
    // Select returns the selection that holds after the call. A child without ALLOW_SELECT and a
    // selectable widget of another parent are both refused and leave the old one; null clears it.
    EXPECT_EQ(menu->Select(row[0]), row[1]);
    UiTest::LogWidget* const elsewhere = AddWidget("elsewhere", Ui::ALLOW_SELECT);
    EXPECT_EQ(menu->Select(elsewhere), row[1]);
    EXPECT_EQ(menu->Select(nullptr), nullptr);
}

// The search starts beside the given child and skips unselectable ones: next from a in "+-++"
// passes b and finds c. Starting from nothing, next begins at the first child and prev at the
// last. Even with wrap the search does not come back to the child it started from.
TEST_F(CompoundTest, SelectableSearchesWrapOnlyWithWrap)
{
    const struct {
        const char* layout;
        bool wrap;
        bool next;
        int from; // -1: nothing
        const char* expected;
    } cases[] = {
        { "+-++", false, true, 0, "c" },
        { "+-++", false, true, 2, "d" },
        { "+-++", false, true, 3, "-" },
        { "+-++", true, true, 3, "a" },
        { "+-++", false, false, 0, "-" },
        { "+-++", true, false, 0, "d" },
        { "+-++", false, false, 2, "a" },
        { "+-++", false, true, 1, "c" },
        { "+-++", false, true, -1, "a" },
        { "+-++", false, false, -1, "d" },
        { "-++", true, false, 1, "c" }, // unselectable first child: round to the last selectable
        { "-+-", true, true, 1, "-" }, // the only selectable child
        { "-+-", true, false, 1, "-" },
        { "+", false, true, 0, "-" },
        { "", true, true, -1, "-" },
    };
    for (const auto& c : cases) {
        Ui::Compound* const menu = AddCompound("menu", c.wrap ? Ui::WRAP : 0);
        const std::vector<UiTest::LogWidget*> row = AddRow(menu, c.layout);
        Ui::Widget* const from = c.from < 0 ? nullptr : row[c.from];
        Ui::Widget* const found
            = c.next ? menu->NextSelectable(from, Ui::ALLOW_SELECT) : menu->PrevSelectable(from, Ui::ALLOW_SELECT);
        EXPECT_EQ(NameOf(found), c.expected) << c.layout << (c.wrap ? " wrap " : " ") << (c.next ? "next " : "prev ")
                                             << c.from;
        // Deleting the menu takes its row along and frees the name, so the next case can add a
        // menu called the same.
        delete menu;
    }
}

// The search goes down into a compound only if that compound is selectable. The closed one comes
// first by order and holds a selectable child, yet it is passed over.
TEST_F(CompoundTest, FindFirstWithFlagsSearchesSelectableCompoundsInOrder)
{
    Ui::Compound* const outer = AddCompound("outer", Ui::ALLOW_SELECT);
    Ui::Compound* const closed = AddCompound("closed", 0, outer);
    closed->SetOrder(1);
    AddRow(closed, "+");
    Ui::Compound* const open = AddCompound("open", Ui::ALLOW_SELECT, outer);
    open->SetOrder(2);
    outer->AddChild(open); // re-sort with the new order
    EXPECT_EQ(outer->FindFirstWithFlags(Ui::ALLOW_SELECT), open); // an empty selectable compound answers itself
    const std::vector<UiTest::LogWidget*> row = AddRow(open, "-+");
    // Now that the open compound has a selectable child, the answer is that child and no longer
    // the compound itself.
    EXPECT_EQ(outer->FindFirstWithFlags(Ui::ALLOW_SELECT), row[1]);
    EXPECT_EQ(closed->FindFirstWithFlags(Ui::WRAP), nullptr);
}

// The selected leaf follows the selections downwards and ends at the compound that has none. The
// default focus normally takes the first selectable child instead.
TEST_F(CompoundTest, TheDefaultFocusAndTheSelectedLeaf)
{
    Ui::Compound* const outer = AddCompound("outer");
    EXPECT_EQ(outer->GetSelectedLeaf(), outer);
    EXPECT_EQ(outer->GetDefaultFocus(), nullptr);
    Ui::Compound* const inner = AddCompound("inner", Ui::ALLOW_SELECT, outer);
    const std::vector<UiTest::LogWidget*> row = AddRow(inner, "-++");
    EXPECT_EQ(outer->GetSelectedLeaf(), row[1]);
    EXPECT_EQ(outer->GetDefaultFocus(), row[1]);
    inner->Select(row[2]);
    // With SELECT_FOCUSED the default focus becomes the selected child, c instead of b, and with
    // nothing selected it is the compound itself. The old flags are kept so that the outer
    // compound can still go down into this one.
    inner->SetFlags(inner->GetFlags() | Ui::SELECT_FOCUSED);
    EXPECT_EQ(outer->GetDefaultFocus(), row[2]);
    inner->Select(nullptr);
    EXPECT_EQ(inner->GetDefaultFocus(), inner);
}

TEST_F(CompoundTest, NavigationMovesTheFocusInTheMatchingCompoundAndPassesUpTheOthers)
{
    // A vertical menu whose first item is a row of two items across.
    Ui::Compound* const menu = AddCompound("menu", Ui::ALLOW_SELECT);
    Ui::Compound* const row = AddCompound("row", Ui::ALLOW_SELECT | Ui::LEFT_RIGHT, menu);
    row->SetOrder(1);
    const std::vector<UiTest::LogWidget*> across = AddRow(row, "++");
    UiTest::LogWidget* const below = AddWidget("below", Ui::ALLOW_SELECT, menu);
    below->SetOrder(2);
    // The order was changed after the widget had been added, so adding it again puts it behind the
    // row.
    menu->AddChild(below);
    myManager->SetFocus(across[0]);

    // Posts to the parent of the focused widget and lets an Update deliver the message, so a focus
    // must be set before each call.
    const auto navigate = [&](const int32_t type) {
        myManager->GetFocus()->GetParent()->PostMsg(MakeMsg(type), 0);
        myManager->Update(0, 0);
        return NameOf(myManager->GetFocus());
    };
    EXPECT_EQ(navigate(Ui::NavigateRight), "b");
    EXPECT_EQ(navigate(Ui::NavigateRight), "b"); // no Wrap: passed up, nobody moves across
    EXPECT_EQ(navigate(Ui::NavigateLeft), "a");
    myLog.clear();
    EXPECT_EQ(navigate(Ui::NavigateDown), "below");
    // The row runs across and cannot use a downward move, so it passes the message to its parent
    // with itself as the sender. The menu then moves on from the row and not from the focused
    // item.
    EXPECT_EQ(Deliveries(Ui::NavigateDown), std::vector<std::string>({ "row<-row", "menu<-row" }));
    EXPECT_EQ(navigate(Ui::NavigateUp), "a"); // the row's default focus
    EXPECT_EQ(menu->GetSelected(), row); // the selection does not follow without SelectFocused

    // With navigation off the row answers false and nothing goes up.
    row->SetNavigationEnabled(0);
    myLog.clear();
    EXPECT_FALSE(row->SendMsg(MakeMsg(Ui::NavigateDown)));
    EXPECT_EQ(Deliveries(Ui::NavigateDown), std::vector<std::string>({ "row<-row" }));
    EXPECT_EQ(NameOf(myManager->GetFocus()), "a");
}

// From a the first move skips the unselectable b and reaches c; the second runs off the end and
// wraps to a. The selection goes along each time because of SELECT_FOCUSED.
TEST_F(CompoundTest, SelectFocusedNavigationMovesTheSelectionWithTheFocus)
{
    Ui::Compound* const menu = AddCompound("menu", Ui::ALLOW_SELECT | Ui::SELECT_FOCUSED | Ui::WRAP);
    const std::vector<UiTest::LogWidget*> items = AddRow(menu, "+-+");
    myManager->SetFocus(items[0]);
    EXPECT_TRUE(menu->SendMsg(MakeMsg(Ui::NavigateDown)));
    EXPECT_EQ(myManager->GetFocus(), items[2]);
    EXPECT_EQ(menu->GetSelected(), items[2]);
    EXPECT_TRUE(menu->SendMsg(MakeMsg(Ui::NavigateDown)));
    EXPECT_EQ(menu->GetSelected(), items[0]);
}

TEST_F(CompoundTest, FocusSomethingFocusesTheFirstSelectableOnlyWithoutAFocus)
{
    Ui::Compound* const menu = AddCompound("menu", Ui::ALLOW_SELECT);
    const std::vector<UiTest::LogWidget*> items = AddRow(menu, "-++");
    // The posted message acts at the Update, and the root looks down through the selectable menu
    // to b. With a focus already set, the later message is still answered true but moves nothing.
    myManager->GetRoot()->PostMsg(MakeMsg(Ui::FocusSomething), 0);
    myManager->Update(0, 0);
    EXPECT_EQ(myManager->GetFocus(), items[1]);
    myManager->SetFocus(items[2]);
    EXPECT_TRUE(myManager->GetRoot()->SendMsg(MakeMsg(Ui::FocusSomething)));
    EXPECT_EQ(myManager->GetFocus(), items[2]);
}

// A box is centred on its position and leaves out its far edge: the menu at x 100, 100 wide, is
// hit at 149 but not at 150. The item's own position of 20, 20 is relative to the menu, which puts
// it at 120, 20.
TEST_F(CompoundTest, AHitOnNoChildIsTheCompound)
{
    Ui::Compound* const menu = AddCompound("menu", 0, nullptr, 100.0f, 100.0f);
    menu->SetPosition(Vector(100.0f, 0.0f, 0.0f), true);
    UiTest::LogWidget* const item = AddWidget("item", 0, menu, 10.0f, 10.0f, 20.0f, 20.0f);
    const struct {
        float x, y;
        const char* hit;
    } cases[] = { { 120.0f, 20.0f, "item" }, { 100.0f, 0.0f, "menu" }, { 149.0f, 49.0f, "menu" },
        { 150.0f, 0.0f, "root" }, { 320.0f, 0.0f, "-" } };
    for (const auto& c : cases) {
        Ui::Widget* out = nullptr;
        myManager->HitTest(c.x, c.y, out);
        EXPECT_EQ(NameOf(out), c.hit) << c.x << " " << c.y;
    }
    // A disabled child is passed over, so the same point now falls to the menu behind it.
    item->SetState(Ui::STATE_DISABLED);
    Ui::Widget* out = nullptr;
    EXPECT_TRUE(menu->HitTest(120.0f, 20.0f, 0.0f, out));
    EXPECT_EQ(out, menu);
}

TEST_F(CompoundTest, SetStateRepeatsOnEveryChild)
{
    Ui::Compound* const menu = AddCompound("menu");
    const std::vector<UiTest::LogWidget*> items = AddRow(menu, "++");
    menu->SetState(Ui::STATE_DISABLED);
    items[0]->SetState(Ui::STATE_ENABLED);
    // The menu is already disabled, but the state must still go down to the children; skipping an
    // unchanged state would leave the first item enabled.
    menu->SetState(Ui::STATE_DISABLED);
    EXPECT_EQ(items[0]->GetState(), Ui::STATE_DISABLED);
    EXPECT_EQ(items[1]->GetState(), Ui::STATE_DISABLED);
}

// Inside means that the boxes meet. Half of 100 and half of 10 make 55, so a child at 55 touches
// and counts, while one at 56 starts at 51 and does not. Widening the menu to 120 moves its edge
// to 60 and marks the child afresh.
TEST_F(CompoundTest, ChildrenOutsideTheBoxAreMarked)
{
    Ui::Compound* const menu = AddCompound("menu", 0, nullptr, 100.0f, 100.0f);
    UiTest::LogWidget* const inside = AddWidget("in", 0, menu, 10.0f, 10.0f);
    UiTest::LogWidget* const outside = AddWidget("out", 0, menu, 10.0f, 10.0f);
    inside->SetPosition(Vector(55.0f, 0.0f, 0.0f), true); // touches
    outside->SetPosition(Vector(56.0f, 0.0f, 0.0f), true);
    EXPECT_TRUE(inside->IsInsideParent());
    EXPECT_FALSE(outside->IsInsideParent());
    menu->SetSize(120.0f, 100.0f, 0.0f);
    EXPECT_TRUE(outside->IsInsideParent());
}

TEST_F(CompoundTest, TheTreeCheckNamesTheBrokenLink)
{
    Ui::Compound* const outer = AddCompound("outer");
    Ui::Compound* const inner = AddCompound("in%s", 0, outer);
    AddCompound("other", 0, outer);
    EXPECT_NO_THROW(myManager->GetRoot()->ValidateTree());

    // The check starts at the root and has to find the bad link one level further down. The cookie
    // no longer equals the child's place in the depth list.
    inner->SetDepthCookie(1);
    EXPECT_EQ(ExceptionText([&] { myManager->GetRoot()->ValidateTree(); }),
        "Invalid parent cookie, child:in%s -> parent:outer link - Tobb");
    // Refreshing writes the cookies anew from the places in the list, so the next break is the
    // only one when the check runs again.
    outer->RefreshDepthCookies();
    inner->SetOrderCookie(5);
    EXPECT_EQ(ExceptionText([&] { outer->ValidateTree(); }),
        "Invalid parent cookie, child:in%s -> parent:outer link - Tobb");
    outer->RefreshOrderCookies();

    // SetParent changes just the child's pointer. The outer compound still lists the child, so the
    // two sides disagree, which is reported with a text of its own.
    inner->SetParent(myManager->GetRoot());
    EXPECT_EQ(ExceptionText([&] { outer->ValidateTree(); }), "Invalid link, child:in%s -> parent:outer link - Tobb");
    // The link is put back so that the tree is whole again when the fixture takes it down.
    inner->SetParent(outer);
}

TEST_F(CompoundTest, APlainCompoundCannotBeReadFromAFile)
{
    Ui::Compound compound(myManager.get());
    EXPECT_EQ(ExceptionText([&] { compound.ReadFromFile(*reinterpret_cast<Ui::UiFile*>(&compound)); }),
        "Compound creation not supported");
}

TEST_F(CompoundTest, ClearChildrenDeletesTheWholeBranch)
{
    Ui::Compound* const menu = AddCompound("menu");
    Ui::Compound* const inner = AddCompound("inner", Ui::ALLOW_SELECT, menu);
    const std::vector<UiTest::LogWidget*> items = AddRow(inner, "++");
    // The focus sits two levels below the cleared menu, so the manager must let go of a widget
    // that dies with its parent. Afterwards the inner compound and its items are dangling, hence
    // the lookup by name.
    myManager->SetFocus(items[1]);
    menu->ClearChildren();
    EXPECT_TRUE(menu->GetDepthList().empty());
    EXPECT_EQ(menu->GetSelected(), nullptr);
    EXPECT_EQ(menu->FindChild("inner"), nullptr);
    EXPECT_EQ(myManager->GetFocus(), nullptr);
}

} // namespace
