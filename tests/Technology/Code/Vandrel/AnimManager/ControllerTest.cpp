// Controllers: the clock, events with wrap, end notifications, binding by name, the registry's
// order, and the keeper of visuals and callbacks.
#include "Technology/Code/Vandrel/AnimManager/AnimMeshMemory.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"
#include "tests/Support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace AnimSystem;
using Vandrel::RefPtr;

// Records the notifications as "type/param" and who sent them.
class RecordingHandler : public NotificationHandler {
public:
    void Notify(Controller* const controller, const int32_t type, const int32_t param) override
    {
        myCalls.push_back(std::to_string(type) + "/" + std::to_string(param));
        mySender = controller;
    }
    std::vector<std::string> myCalls;
    Controller* mySender = nullptr;
};

// A node that records what the animation writes into its channels.
class ChannelElement : public Support::PosedElement {
public:
    explicit ChannelElement(const std::string& name) { SetName(name); }
    // Each write replaces the last, so the fields show the latest channel state and myWrites how
    // often the animation wrote.
    void SetPositionChannel(const Vector& position, const uint32_t channel, const float weight) override
    {
        myPosition = position;
        myChannel = channel;
        myWeight = weight;
        ++myWrites;
    }
    uint32_t myChannel = 99;
    float myWeight = 0.0f;
    int myWrites = 0;
};

// An element whose one position track runs from x = 0 at time 0 to x = duration at the end.
RefPtr<ControlledElement> Moving(const std::string& name, const float duration)
{
    RefPtr<ControlledElement> element(new ControlledElement(name));
    // A key takes its time first, then x, y and z. As x equals the time at both keys, the sampled
    // x reads as the clock: 1.0 at one second. With duration 0 both keys fall at time 0.
    Track& track = element->AddTrack(Position);
    track.AddKey(AnimKeys::NewVectorKey(0.0f, 0.0f, 0.0f, 0.0f));
    track.AddKey(AnimKeys::NewVectorKey(duration, duration, 0.0f, 0.0f));
    return element;
}

// Each test starts with a controller whose one element lasts two seconds, so an event at fraction
// f falls at 2f seconds. Nothing is bound until a test calls Bind.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest()
    {
        myController->AddElement(Moving("bone", 2.0f).Get());
        myController->SetNotificationHandler(myHandler.Get());
    }
    void AddEvent(const float at, const int32_t type)
    {
        myNtags.push_back(Ntag { 0, 0.0f, type, type * 10 });
        myController->AddEvent(at, &myNtags.back());
    }
    // Runs the clock from one time to the next in one update.
    void Step(const float from, const float to)
    {
        // Setting the clock directly sends nothing for the time skipped; only the span that Update
        // covers counts.
        myController->myTime = from;
        myController->Update(to - from);
    }

    RefPtr<Controller> myController { new Controller };
    RefPtr<RecordingHandler> myHandler { new RecordingHandler };
    // The controller is given the addresses of these marks. A deque keeps its elements in place on
    // push_back, where a growing vector would move them.
    std::deque<Ntag> myNtags;
};

// Events are placed by fraction of the duration: 0.97 is 1.94 s, and 0.02 is 0.04 s, reached again
// at 2.04 s in the second round. The step from 1.9 to 2.1 covers both, but not 0.5, at 1.0 s. The
// end mark, 1.93334 s, is earlier than either event and is still sent last.
TEST_F(ControllerTest, EventsBetweenTheTimesComeInOrderAlsoAcrossTheWrap)
{
    EXPECT_FLOAT_EQ(myController->myDuration, 2.0f);
    AddEvent(0.97f, 1);
    AddEvent(0.02f, 2);
    AddEvent(0.5f, 3);
    // The clock also passes the end mark at 2 - 0.06666: that notification comes after the events.
    Step(1.9f, 2.1f);
    EXPECT_EQ(myHandler->myCalls, (std::vector<std::string> { "1/10", "2/20", "1/0" }));
    EXPECT_EQ(myHandler->mySender, myController.Get());
    myHandler->myCalls.clear();
    Step(0.2f, 1.2f);
    EXPECT_EQ(myHandler->myCalls, (std::vector<std::string> { "3/30" }));
}

// Fractions 0.25 and 0.75 of two seconds are 0.5 and 1.5, exact in floating point, so the step
// starts on one event and ends on the other. Both bounds are exclusive.
TEST_F(ControllerTest, AnEventAtEitherEndOfTheStepIsNotSent)
{
    AddEvent(0.25f, 1);
    AddEvent(0.75f, 2);
    Step(0.5f, 1.5f);
    EXPECT_TRUE(myHandler->myCalls.empty());
}

TEST_F(ControllerTest, TheEndComesAMarginBeforeEachMultipleOfTheDuration)
{
    RefPtr<Controller> controller(new Controller);
    controller->AddElement(Moving("bone", 1.0f).Get());
    controller->SetNotificationHandler(myHandler.Get());
    // With duration 1 the marks are at 0.93334, 1.86668, ...
    const float times[] = { 0.9f, 0.94f, 1.8f, 1.87f };
    float previous = 0.0f;
    std::vector<size_t> counts;
    for (const float t : times) {
        controller->Update(t - previous);
        previous = t;
        counts.push_back(myHandler->myCalls.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t> { 0, 1, 1, 2 }));
    EXPECT_EQ(myHandler->myCalls[0], "1/0");
    // The end notification's type is the loop mode, so it turns from 1 to 0. The clock goes from
    // 1.87 to 2.87 and crosses the third mark at 2.80002.
    controller->SetLoopMode(0);
    controller->Update(1.0f);
    EXPECT_EQ(myHandler->myCalls.back(), "0/0");
}

// With no length there is no point in time to place an event at, and 0.05 s is shorter than the
// margin of 0.06666, which would put the end mark before the start. Neither case may reach the
// handler.
TEST_F(ControllerTest, AZeroLengthOrVeryShortAnimationSendsNothing)
{
    RefPtr<Controller> controller(new Controller);
    controller->AddElement(Moving("bone", 0.0f).Get());
    controller->SetNotificationHandler(myHandler.Get());
    Ntag ntag { 0, 0.0f, 5, 0 };
    controller->AddEvent(0.5f, &ntag);
    for (int i = 0; i < 4; ++i)
        controller->Update(0.3f);
    RefPtr<Controller> shortOne(new Controller);
    shortOne->AddElement(Moving("bone", 0.05f).Get());
    shortOne->SetNotificationHandler(myHandler.Get());
    shortOne->Update(1.0f);
    EXPECT_TRUE(myHandler->myCalls.empty());
}

TEST_F(ControllerTest, PausedKeepsTheTimeAndNotPlayingOnlyRunsTheClock)
{
    ChannelElement node("bone");
    myController->Bind(&node);
    myController->mySpeed = 2.0f;
    myController->myPaused = 1;
    myController->Update(0.25f);
    EXPECT_EQ(myController->myTime, 0.0f);
    myController->myPaused = 0;
    myController->myPlaying = 0;
    myController->Update(0.25f);
    // Speed 2 turns 0.25 s into 0.5 s of clock, though myPlaying is 0.
    EXPECT_EQ(myController->myTime, 0.5f);
    EXPECT_EQ(node.myWrites, 1);
    myController->myPlaying = 1;
    myController->SetChannelIndex(2);
    myController->SetWeight(0.5f);
    myController->Update(0.25f);
    EXPECT_FLOAT_EQ(node.myPosition.x, 1.0f);
    EXPECT_EQ(node.myChannel, 2u);
    EXPECT_EQ(node.myWeight, 0.5f);
}

// The first step crosses the event at 1.0 s, the second that event and the end mark, so both kinds
// of notification go to the shared handler. A count of 1 shows that the controller let go of the
// old handler.
TEST_F(ControllerTest, ANullHandlerInstallsTheSharedOne)
{
    myController->SetNotificationHandler(nullptr);
    AddEvent(0.5f, 1);
    Step(0.5f, 1.5f);
    Step(0.0f, 2.0f);
    EXPECT_TRUE(myHandler->myCalls.empty());
    EXPECT_EQ(myHandler->GetRefCount(), 1);
}

// The visiting order is root, a, the shallow bone, the deep bone, Bone. Each match replaces the
// one before, so the deep node stays bound; depth-first order would end on the shallow one.
TEST_F(ControllerTest, BindingIsByExactNameBreadthFirstTheLastNodeWinning)
{
    // root -> (a -> deep "bone"), "bone"; the deeper node comes later breadth-first.
    RefPtr<ChannelElement> root(new ChannelElement("root"));
    auto* const a = new ChannelElement("a");
    auto* const shallow = new ChannelElement("bone");
    auto* const deep = new ChannelElement("bone");
    auto* const other = new ChannelElement("Bone");
    root->AddChild(a);
    root->AddChild(shallow);
    a->AddChild(deep);
    a->AddChild(other);
    myController->Bind(root.Get());
    EXPECT_EQ(myController->FindElement("bone")->myTarget, deep);
    EXPECT_EQ(myController->FindElement("Bone"), nullptr);

    RefPtr<Controller> unmatched(new Controller);
    RefPtr<ControlledElement> lonely = Moving("nobody", 1.0f);
    unmatched->AddElement(lonely.Get());
    unmatched->Bind(root.Get());
    // 0.3 serves as a marker: Update passes over an element with no target, so its time stays as
    // set here.
    lonely->myTime = 0.3f;
    unmatched->Update(0.5f);
    EXPECT_EQ(lonely->myTarget, nullptr);
    EXPECT_EQ(lonely->myTime, 0.3f);
}

// A list controller that records when it ran.
class RecordingListController : public ListController {
public:
    explicit RecordingListController(std::vector<std::string>& log) : myLog(log) {}
    void Update(float) override { myLog.push_back("list"); }
    std::vector<std::string>& myLog;
};

class LoggingHandler : public NotificationHandler {
public:
    explicit LoggingHandler(std::vector<std::string>& log) : myLog(log) {}
    void Notify(Controller*, int32_t, int32_t) override { myLog.push_back("controller"); }
    std::vector<std::string>& myLog;
};

// The registry is one shared instance, so the test takes out what it put in, and its indices and
// counts rely on an empty start.
TEST(AnimRegistryTest, ListControllersRunBeforeControllers)
{
    std::vector<std::string> log;
    AnimRegistry& registry = AnimRegistry::Instance();
    RefPtr<Controller> controllers[2] = { RefPtr<Controller>(new Controller), RefPtr<Controller>(new Controller) };
    RefPtr<LoggingHandler> handler(new LoggingHandler(log));
    Ntag ntag;
    for (const auto& controller : controllers) {
        controller->AddElement(Moving("bone", 1.0f).Get());
        controller->AddEvent(0.5f, &ntag);
        controller->SetNotificationHandler(handler.Get());
        registry.AddController(controller.Get());
    }
    RefPtr<RecordingListController> lists[2] = { RefPtr<RecordingListController>(new RecordingListController(log)),
        RefPtr<RecordingListController>(new RecordingListController(log)) };
    for (const auto& list : lists)
        registry.AddListController(list.Get());
    // The controllers are held in ascending order of address, whichever was added first.
    EXPECT_LT(registry.GetControllers()[0].Get(), registry.GetControllers()[1].Get());
    // 0.6 s crosses each event, at half of one second, and stops short of the end mark at 0.93334,
    // so each controller logs once.
    registry.Update(0.6f);
    EXPECT_EQ(log, (std::vector<std::string> { "list", "list", "controller", "controller" }));
    EXPECT_EQ(controllers[0]->GetRefCount(), 2);

    RefPtr<Controller> stranger(new Controller);
    registry.RemoveController(stranger.Get());
    EXPECT_EQ(registry.GetControllers().size(), 2u);
    for (const auto& controller : controllers)
        registry.RemoveController(controller.Get());
    for (const auto& list : lists)
        registry.RemoveListController(list.Get());
    EXPECT_TRUE(registry.GetControllers().empty());
    EXPECT_TRUE(registry.GetListControllers().empty());
    EXPECT_EQ(controllers[0]->GetRefCount(), 1);
}

// A visual that counts its releases instead of deleting itself.
class CountedVisual : public Vandrel::IVisual {
public:
    void Release() override { ++myReleases; }
    void Render(const Vandrel::RenderInfo&) override {}
    int myReleases = 0;
};

TEST(AnimMeshMemoryTest, ReleasingTwiceDoesNothingTheSecondTimeAndNullsAreSkipped)
{
    CountedVisual visual;
    AnimMeshMemory memory;
    memory.KeepObject(&visual);
    memory.KeepObject(nullptr);
    const uint32_t format = 0;
    memory.KeepMeshCallback(new Vandrel::SkinnedMeshCallback({}, &format));
    memory.KeepMeshCallback(nullptr);
    memory.ReleaseMeshCallbacks();
    memory.ReleaseObjects();
    memory.ReleaseMeshCallbacks();
    memory.ReleaseObjects();
    EXPECT_EQ(visual.myReleases, 1);
    EXPECT_EQ(memory.GetObjectCount(), 0u);
    {
        // Destroying the memory does not release what it keeps: the count is still 1 afterwards,
        // so an owner has to call ReleaseObjects first.
        AnimMeshMemory dying;
        dying.KeepObject(&visual);
    }
    EXPECT_EQ(visual.myReleases, 1);
}

} // namespace
