// The option rows' common part: cycling a row's text through its values, filling rows from the
// owning screen's side, and leaving the top row upwards to the page's way out.
#include "Code/FrontEnd/OptionRowsFrame.h"
#include "Code/FrontEnd/ScreenWidgets.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "tests/Code/FrontEnd/ScreenFixture.h"

#include <array>

namespace {

constexpr std::array<OptionRowsFrame::Row, 2> ROWS = {{{"topSettings", "topOption"}, {"lowSettings", "lowOption"}}};

// A row class of two rows that notes leaving its top row, as every row class but one does.
class TwoRows : public OptionRowsFrame {
public:
    explicit TwoRows(Ui::Manager* manager) : OptionRowsFrame(manager, ROWS) {}
    bool OnMsg(Ui::Widget* origin, const Ui::MsgRef& msg) override
    {
        NoteLeavingUp(origin, msg->GetType());
        return OptionRowsFrame::OnMsg(origin, msg);
    }
};

class OptionRowsTest : public ScreenTest {
protected:
    // pf_ROOT%holder% holding both rows, each with its left arrow and its text, and a way out.
    OptionRowsTest()
    {
        Ui::Manager* const manager = myGame->GetUi();
        manager->GetRoot()->ClearChildren();
        auto* const page = Add<Ui::Frame>(manager->GetRoot(), "pf_ROOT");
        auto* const holder = Add<Ui::Frame>(page, "holder");
        for (const OptionRowsFrame::Row& row : ROWS) {
            auto* const rows = new TwoRows(manager);
            rows->Init(row.myName, nullptr, 0, Ui::STATE_ENABLED, 200, 32, 1);
            holder->AddChild(rows);
            Add<Ui::PushButton>(rows, OptionRowsFrame::LEFT_ARROW);
            auto* const text = new Ui::Static(manager);
            // A text keeps what it is given only with a font.
            text->Init(row.myTextName, dynamic_cast<Ui::StaticStyle*>(manager->FindStyle("Text")), 0, 100, 32, 1, "");
            rows->AddChild(text);
        }
        // After the rows, so that no row's own moves reach it.
        Add<Ui::PushButton>(holder, "btnExit");
    }

    template <class T>
    T* Add(Ui::Compound* const parent, const std::string& name)
    {
        auto* const widget = new T(myGame->GetUi());
        if constexpr (std::is_base_of_v<Ui::Frame, T>)
            widget->Init(name, nullptr, Ui::ALLOW_SELECT, Ui::STATE_ENABLED, 256, 256, 1);
        else
            widget->Init(name, nullptr, 100, 32, 1, "");
        parent->AddChild(widget);
        return widget;
    }
    TwoRows& Row(const std::string& name) const
    {
        return *dynamic_cast<TwoRows*>(myGame->GetUi()->FindWidget(PREFIX + name));
    }
    Ui::Static& Text(const std::string& path) const
    {
        return *dynamic_cast<Ui::Static*>(myGame->GetUi()->FindWidget(PREFIX + path));
    }

    static constexpr const char* PREFIX = "pf_ROOT%holder%";
};

TEST_F(OptionRowsTest, CyclingStepsToTheNextOrPreviousValueAndWrapsAtTheEnds)
{
    using List = std::vector<std::string>;
    const struct {
        const char* myShown;
        List myOptions;
        bool myLeft;
        const char* myExpected;
    } cases[] = {
        {"A", {"A", "B", "C"}, false, "B"},
        {"A", {"A", "B", "C"}, true, "C"},
        {"C", {"A", "B", "C"}, false, "A"},
        {"B", {"A", "B", "C"}, true, "A"},
        {"A", {"A"}, false, "A"},
        // The values filled twice cycle as once.
        {"B", {"A", "B", "A", "B"}, false, "A"},
        {"A", {"A", "B", "A", "B"}, true, "B"},
        // A text not among the values stays; no values empty the row.
        {"X", {"A", "B"}, false, "X"},
        {"a", {"A", "B"}, true, "a"},
        {"A", {}, false, ""},
    };
    Ui::Static& row = Text("topSettings%topOption");
    for (const auto& c : cases) {
        row.ClearText();
        row.AppendText(c.myShown, 0);
        EXPECT_EQ(OptionRowsFrame::CycleOption(row, c.myOptions, c.myLeft), c.myExpected) << c.myShown;
        std::string shown;
        row.GetText(shown);
        EXPECT_EQ(shown, c.myExpected) << c.myShown;
    }
}

TEST_F(OptionRowsTest, FillingGivesEachRowThePrefixAndOnlyItsOwnRowsValues)
{
    const std::array<std::string, 2> top = {"One", "Two"};
    const std::array<std::string, 3> low = {"1", "3", "5"};
    OptionRowsFrame::FillRow(*myGame->GetUi(), PREFIX, "topSettings", 1, top);
    OptionRowsFrame::FillRow(*myGame->GetUi(), PREFIX, "lowSettings", 2, low);
    // No such row on the page, and a row number past the class's: nothing, and no failure.
    OptionRowsFrame::FillRow(*myGame->GetUi(), PREFIX, "map9Settings", 1, top);
    OptionRowsFrame::FillRow(*myGame->GetUi(), PREFIX, "lowSettings", 7, top);
    TwoRows& first = Row("topSettings");
    TwoRows& second = Row("lowSettings");
    EXPECT_EQ(first.GetPathPrefix(), PREFIX);
    EXPECT_EQ(first.GetOptions(1), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(first.GetOptions(2).empty());
    EXPECT_TRUE(second.GetOptions(1).empty());
    EXPECT_EQ(second.GetOptions(2), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_TRUE(second.GetOptions(0).empty());
    EXPECT_TRUE(second.GetOptions(8).empty());
    EXPECT_EQ(first.RowNumber("lowSettings"), 2);
    EXPECT_EQ(first.RowNumber("lowsettings"), 0);
    EXPECT_EQ(second.TextPath(2), std::string(PREFIX) + "lowSettings%lowOption");
    std::string shown;
    Text("lowSettings%lowOption").AppendText("3", 0);
    ASSERT_TRUE(second.CycleRow(2, false, shown));
    EXPECT_EQ(shown, "5");
    // The row's text widget is looked up under the prefix: a wrong one finds nothing.
    second.SetPathPrefix("pf_ROOT%elsewhere%");
    EXPECT_FALSE(second.CycleRow(2, false, shown));
}

TEST_F(OptionRowsTest, UpOnTheTopRowsLeftArrowHandsTheFocusToTheWayOut)
{
    Ui::Manager& manager = *myGame->GetUi();
    const std::string exit = std::string(PREFIX) + "btnExit";
    const struct {
        const char* myRow;
        const char* myFocus;
        bool myLeaves;
    } cases[] = {
        {"topSettings", "btnLeft", true},
        // Another row, or the top row without its arrow focused, keeps the focus in the rows.
        {"lowSettings", "btnLeft", false},
        {"topSettings", "topOption", false},
    };
    for (const auto& c : cases) {
        myGame->myLeaveRows = 0;
        Screens::Focus(manager, std::string(PREFIX) + c.myRow + "%" + c.myFocus);
        TwoRows& row = Row(c.myRow);
        row.SendMsg(Ui::MakeMsg(Ui::MsgType::NavigateUp));
        EXPECT_EQ(myGame->myLeaveRows, c.myLeaves ? 1 : 0) << c.myRow << " " << c.myFocus;
        Screens::TakeLeaveRows(manager, exit);
        EXPECT_EQ(myGame->myLeaveRows, 0);
        EXPECT_EQ(manager.GetFocus() == manager.FindWidget(exit), c.myLeaves) << c.myRow << " " << c.myFocus;
    }
}

} // namespace
