// Buttons: disabled ones swallow everything, presses that count, what reaches the parent, the
// radio group and its label, check boxes, and the cycling texts with and without texts.
#include "Common/UI/PC/Widgets/Buttons.h"

#include "Common/UI/PC/BaseVisual.h"
#include "tests/Common/UI/PC/Widgets/WidgetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using UiTest::Received;

// Sends messages straight to push, multi, radio and check buttons and watches the effect in three
// places: the button's own state, the log of the parent, and the recorded sounds. Each button is
// made under the one logging parent, so a message in the parent's log is one that the button let
// through. Much of the state carries over from message to message, so the order of the sends
// matters: a release means something different after a press than alone. Tests that loop over
// cases delete each button before making the next.
class ButtonsTest : public UiTest::WidgetFixture {
protected:
    // The base fixture is complete before this body runs, so the manager the parent needs is
    // already there.
    ButtonsTest() { myParent = AddCompound("parent"); }
    bool Send(Ui::Widget* widget, int32_t type)
    {
        // Calling OnMsg directly puts the message to the button's own handler even when it is
        // disabled. The button is also given as the sender.
        return widget->OnMsg(widget, Ui::MakeMsg(type, widget));
    }
    // A button of kind T initialised as a button under the parent.
    template <class T>
    T* Make(const std::string& name, const std::string& style, float w, float h, const std::string& text,
        Ui::Compound* parent)
    {
        // Init comes before AddChild, so the parent receives a child that already has its name,
        // style and size.
        auto* const button = new T(myManager.get());
        button->Init(name, StyleOf(style), w, h, 1.0f, text);
        parent->AddChild(button);
        return button;
    }
    // The messages of type the parent received.
    size_t AtParent(int32_t type) const { return Deliveries(type).size(); }

    // Set once in the constructor. AtParent counts all deliveries of a type, so it stands for this
    // parent only while no other logging widget receives that type.
    UiTest::LogCompound* myParent = nullptr;
};

TEST_F(ButtonsTest, ADisabledButtonOfAnyKindSwallowsEveryMessage)
{
    std::vector<Ui::Widget*> buttons = {
        Make<Ui::PushButton>("push", "img", 40.0f, 20.0f, "", myParent),
        Make<Ui::MultiButton>("multi", "img", 40.0f, 20.0f, "", myParent),
        Make<Ui::RadioButton>("radio", "img", 40.0f, 20.0f, "", myParent),
        Make<Ui::CheckBox>("check", "img", 40.0f, 20.0f, "", myParent),
    };
    for (Ui::Widget* const button : buttons) {
        // Swallowing has two sides: OnMsg returns true for each of the five messages, and the
        // parent's log stays empty. The null focus shows that the press did not reach the usual
        // widget handling either.
        button->SetState(Ui::STATE_DISABLED);
        for (const int32_t type : { Ui::Press1, Ui::Release1, Ui::PointerEnter, Ui::PointerLeave, Ui::KeyDown })
            EXPECT_TRUE(Send(button, type)) << button->GetName() << " " << type;
    }
    EXPECT_TRUE(myLog.empty());
    EXPECT_EQ(myManager->GetFocus(), nullptr);
}

TEST_F(ButtonsTest, APushButtonPassesOnOnlyAStartedPressAndItsEnd)
{
    // A press is open from Press1 until a release or a leave, and only the message that closes it
    // goes on to the parent. In the fourth case the leave closes it, so the parent gets one leave
    // and the later release counts as a release alone.
    const struct {
        const char* myCase;
        std::vector<int32_t> mySent;
        bool myPressed;
        size_t myReleases;
        size_t myLeaves;
    } cases[] = {
        { "press", { Ui::Press1 }, true, 0, 0 },
        { "press, release", { Ui::Press1, Ui::Release1 }, false, 1, 0 },
        { "release alone", { Ui::Release1 }, false, 0, 0 },
        { "press, leave, release", { Ui::Press1, Ui::PointerLeave, Ui::Release1 }, false, 0, 1 },
        { "leave alone", { Ui::PointerLeave }, false, 0, 0 },
    };
    for (const auto& c : cases) {
        auto* const button = Make<Ui::PushButton>("push", "t", 40.0f, 20.0f, "", myParent);
        // Drops the entries of the previous case, since the counts below cover the entire log.
        myLog.clear();
        for (const int32_t type : c.mySent)
            Send(button, type);
        EXPECT_EQ(button->IsPressed(), c.myPressed) << c.myCase;
        EXPECT_EQ(AtParent(Ui::Release1), c.myReleases) << c.myCase;
        EXPECT_EQ(AtParent(Ui::PointerLeave), c.myLeaves) << c.myCase;
        delete button;
    }
}

TEST_F(ButtonsTest, ASecondPressIsIgnoredAndSoIsAPressWhileFramesAreQueued)
{
    auto* const button = Make<Ui::PushButton>("push", "t", 40.0f, 20.0f, "", myParent);
    Send(button, Ui::Press1);
    // The first press selects the button. The selection is then cleared so that a second handled
    // press would show by setting it again.
    EXPECT_EQ(myParent->GetSelected(), button);
    myParent->Select(nullptr);
    Send(button, Ui::Press1);
    // Ignored: the widget's handling would have selected the button again.
    EXPECT_EQ(myParent->GetSelected(), nullptr);

    auto* const pictured = Make<Ui::PushButton>("pictured", "img", 40.0f, 20.0f, "", myParent);
    // The frames counted below belong to the image visual, so without one the rest of the test
    // would have nothing to check.
    ASSERT_NE(pictured->GetImageVisual(), nullptr);
    Send(pictured, Ui::Press1);
    Send(pictured, Ui::Release1);
    // Three pressed frames, then three at rest.
    EXPECT_EQ(pictured->GetQueuedFrameCount(), 6);
    // All six frames are still waiting here, so this press is dropped although the button has
    // already been released.
    Send(pictured, Ui::Press1);
    EXPECT_FALSE(pictured->IsPressed());
    // Once the rest frames have shown, a press counts again.
    while (pictured->StepVisualAnim()) { }
    Send(pictured, Ui::Press1);
    EXPECT_TRUE(pictured->IsPressed());
}

TEST_F(ButtonsTest, TheReleaseOfALinkedButtonPostsTheLinksActivation)
{
    auto* const button = Make<Ui::PushButton>("push", "t", 40.0f, 20.0f, "", myParent);
    button->SetLink("", "next.ui");
    // The press is needed first, because a push button ignores a release that no press came
    // before.
    Send(button, Ui::Press1);
    Send(button, Ui::Release1);
    // Nothing runs an update here, so the posted activation is still in the queue to be looked at.
    ASSERT_EQ(button->GetQueue().size(), 1u);
    EXPECT_EQ(button->GetQueue().front().myMsg->GetType(), Ui::ActivateLink);
}

TEST_F(ButtonsTest, ARadioButtonUnchecksItsNeighboursUpToALabel)
{
    // Depth order r1, r2, label, r3: z from large to small.
    const char* const names[] = { "r1", "r2", "label", "r3" };
    std::vector<Ui::Static*> widgets;
    for (int i = 0; i < 4; ++i) {
        // The Make template of this class hides the one in the base, so the label's helper has to
        // be named with its class.
        Ui::Static* const widget = i == 2 ? WidgetFixture::Make("label", "t", 40.0f, 20.0f, "", myParent)
                                          : Make<Ui::RadioButton>(names[i], "t", 40.0f, 20.0f, "", myParent);
        widget->SetPosition(Vector(0.0f, 0.0f, float(10 - i)), true);
        widgets.push_back(widget);
    }
    // The group is read from the depth order, so this makes sure the label really stands between
    // r2 and r3 before the steps rely on it.
    ASSERT_EQ(myParent->GetDepthList()[2], widgets[2]);
    // The cast holds for 0, 1 and 3 only; index 2 is the label and no radio button.
    const auto checked = [&](int i) { return static_cast<Ui::RadioButton*>(widgets[size_t(i)])->IsChecked(); };
    const struct {
        int myReleased;
        bool myR1;
        bool myR2;
        bool myR3;
    } steps[] = {
        { 0, true, false, false },
        { 1, false, true, false },
        // Beyond the label: r2 stays checked.
        { 3, false, true, true },
        // Releasing a checked one again changes nothing.
        { 3, false, true, true },
        { 0, true, false, true },
    };
    // The steps share one set of buttons and each starts from the state the last one left. In the
    // final step r1 unchecks r2, then the search stops at the label and r3 stays checked.
    for (const auto& step : steps) {
        // No press is sent, so a release alone is enough to check a radio button.
        Send(widgets[size_t(step.myReleased)], Ui::Release1);
        EXPECT_EQ(checked(0), step.myR1) << step.myReleased;
        EXPECT_EQ(checked(1), step.myR2) << step.myReleased;
        EXPECT_EQ(checked(3), step.myR3) << step.myReleased;
    }
    // Every release reached the parent, drags none.
    EXPECT_EQ(AtParent(Ui::Release1), 5u);
    // A drag is reported as handled and goes no further, unlike the releases, which the parent
    // counts even when the button was already checked.
    EXPECT_TRUE(Send(widgets[0], Ui::DragStart));
    EXPECT_EQ(AtParent(Ui::DragStart), 0u);
}

TEST_F(ButtonsTest, ACheckBoxTogglesAndItsPressAndReleaseReachNobody)
{
    auto* const box = Make<Ui::CheckBox>("box", "img", 40.0f, 20.0f, "", myParent);
    // The box starts unchecked, so three clicks take it to checked, unchecked and checked again.
    const bool expected[] = { true, false, true };
    for (const bool checked : expected) {
        EXPECT_TRUE(Send(box, Ui::Press1));
        EXPECT_TRUE(Send(box, Ui::Release1));
        EXPECT_EQ(box->IsChecked(), checked);
    }
    // A press the widget handled would have focused the box.
    EXPECT_EQ(myManager->GetFocus(), nullptr);
    EXPECT_TRUE(myLog.empty());
    // Only the press and the release are held back; a pointer entering still goes on to the
    // parent.
    Send(box, Ui::PointerEnter);
    EXPECT_EQ(AtParent(Ui::PointerEnter), 1u);
}

TEST_F(ButtonsTest, AMultiButtonCyclesItsTextsOnEachRelease)
{
    myManager->LoadUi(myFolder.Write("multi.ui", "MultiButton t mb \"Off\" \"On\" mb 0 0"), nullptr);
    // The cast gives null when the page made another kind of widget or none, and the assertion
    // then ends the test before the pointer is used.
    auto* const button = dynamic_cast<Ui::MultiButton*>(myManager->FindWidget("mb"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTexts(), (std::vector<std::string> { "Off", "On" }));
    // "Off" at index 0 is shown at first, so the first release brings "On". Three releases over
    // two texts end at index 1.
    const char* const shown[] = { "On", "Off", "On" };
    for (const char* text : shown) {
        Send(button, Ui::Release1);
        std::string out;
        button->GetText(out);
        EXPECT_EQ(out, text);
    }
    EXPECT_EQ(button->GetIndex(), 0u + 1u);
    // An index past the texts wraps round.
    button->SetIndex(2);
    EXPECT_EQ(button->GetIndex(), 0u);
    // With two texts an index of 3 leaves 1, just as 2 leaves 0 above.
    button->SetIndex(3);
    EXPECT_EQ(button->GetIndex(), 1u);
}

TEST_F(ButtonsTest, AMultiButtonWithoutTextsHasNothingToCycle)
{
    auto* const button = Make<Ui::MultiButton>("mb", "t", 40.0f, 20.0f, "", myParent);
    // Wrapping by the number of texts would divide by zero here, so the index has to stay at 0
    // when there are none.
    button->SetIndex(3);
    EXPECT_EQ(button->GetIndex(), 0u);
    // The release still counts as handled although there is no text to move to.
    EXPECT_TRUE(Send(button, Ui::Release1));
    EXPECT_EQ(button->GetIndex(), 0u);
    std::string out;
    button->GetText(out);
    EXPECT_EQ(out, "");
}

} // namespace

namespace {

TEST_F(ButtonsTest, EachKindPlaysItsPressReleaseAndEnterSoundsWhenItsTableSays)
{
    using Sounds = std::vector<std::string>;
    // The last number is the pan, which is 0 for a button in the middle.
    const std::string press = "press.wav 0.5 0";
    const std::string release = "release.wav 0.5 0";
    const std::string enter = "enter.wav 0.5 0";
    // A leave that ends a press sounds like a release, and the release after it is silent. A multi
    // button plays its own sound and then the push button's, but a release alone gets only the
    // first of the two, because the push button ignores it. A radio button is silent once checked,
    // while a check box sounds on every release.
    const struct {
        const char* myCase;
        // A function and not a finished button, so that each case makes its own only when its turn
        // comes. The buttons share one name and would otherwise all sit under the parent together.
        std::function<Ui::Widget*()> myMake;
        std::vector<int32_t> mySent;
        Sounds myHeard;
    } cases[] = {
        { "push: press, release", [this] { return Make<Ui::PushButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::Release1 }, { press, release } },
        { "push: a second press", [this] { return Make<Ui::PushButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::Press1 }, { press } },
        { "push: release alone", [this] { return Make<Ui::PushButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Release1 }, {} },
        { "push: press, leave", [this] { return Make<Ui::PushButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::PointerLeave, Ui::Release1 }, { press, release } },
        { "push: enter", [this] { return Make<Ui::PushButton>("b", "three", 40, 20, "", myParent); },
            { Ui::PointerEnter }, { enter } },
        // Its own sounds, then the push button's.
        { "multi: press, release", [this] { return Make<Ui::MultiButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::Release1 }, { press, press, release, release } },
        { "multi: release alone", [this] { return Make<Ui::MultiButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Release1 }, { release } },
        { "multi: enter", [this] { return Make<Ui::MultiButton>("b", "three", 40, 20, "", myParent); },
            { Ui::PointerEnter }, { enter, enter } },
        { "radio: checked by the first click only",
            [this] { return Make<Ui::RadioButton>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::Release1, Ui::Press1, Ui::Release1 }, { press, release } },
        { "radio: enter", [this] { return Make<Ui::RadioButton>("b", "three", 40, 20, "", myParent); },
            { Ui::PointerEnter }, { enter } },
        { "check: every click", [this] { return Make<Ui::CheckBox>("b", "three", 40, 20, "", myParent); },
            { Ui::Press1, Ui::Release1, Ui::Release1 }, { press, release, release } },
        { "check: enter", [this] { return Make<Ui::CheckBox>("b", "three", 40, 20, "", myParent); },
            { Ui::PointerEnter }, { enter } },
    };
    for (const auto& c : cases) {
        Ui::Widget* const button = c.myMake();
        // Take hands over the sounds so far and empties the record, so anything played while the
        // button was made is left out of the comparison.
        mySound.Take();
        for (const int32_t type : c.mySent)
            Send(button, type);
        EXPECT_EQ(mySound.Take(), c.myHeard) << c.myCase;
        // Disabled, nothing sounds.
        button->SetState(Ui::STATE_DISABLED);
        for (const int32_t type : c.mySent)
            Send(button, type);
        EXPECT_EQ(mySound.Take(), Sounds {}) << c.myCase;
        delete button;
    }
}

TEST_F(ButtonsTest, AButtonsSoundsArePannedByItsWorldX)
{
    auto* const button = Make<Ui::PushButton>("b", "three", 40.0f, 20.0f, "", myParent);
    // The pan matches x divided by 320: 160 gives 0.5, and -400 would give -1.25 but is held at
    // -1.
    button->SetPosition(Vector(160.0f, 0.0f, 0.0f), true);
    Send(button, Ui::PointerEnter);
    button->SetPosition(Vector(-400.0f, 0.0f, 0.0f), true);
    Send(button, Ui::PointerEnter);
    EXPECT_EQ(mySound.Take(), (std::vector<std::string> { "enter.wav 0.5 0.5", "enter.wav 0.5 -1" }));
}

} // namespace
