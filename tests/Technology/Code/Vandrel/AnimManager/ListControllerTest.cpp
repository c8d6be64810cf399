// The list controller over controllers made in memory: loading and binding its sources, playing
// by id, the fades, the choice of the heaviest anims, their normalised weights and channels.
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include "Code/World/Entity.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/AnimManager/AnimKeys.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "tests/Support/MemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace AnimSystem;
using Vandrel::RefPtr;

std::vector<std::string> theLoadedPaths;

// Every source is a one-second move of "bone" along x, except "still.x", which moves nothing
// and lasts no time, and "empty.x", which holds no animation.
Controller* LoadInMemory(const std::string& path)
{
    theLoadedPaths.push_back(path);
    if (path.ends_with("empty.x"))
        return nullptr;
    // No reference is held here: the list controller must take one, or nothing would own the
    // result.
    auto* const controller = new Controller;
    if (path.ends_with("still.x"))
        return controller;
    auto* const element = new ControlledElement("bone");
    Track& track = element->AddTrack(Position);
    track.AddKey(AnimKeys::NewVectorKey(0.0f, 0.0f, 0.0f, 0.0f));
    track.AddKey(AnimKeys::NewVectorKey(1.0f, 1.0f, 0.0f, 0.0f));
    controller->AddElement(element);
    return controller;
}

// Keeps the type and param of every notification.
class RecordingHandler : public NotificationHandler {
public:
    void Notify(Controller*, const int32_t type, const int32_t param) override { myNotes.emplace_back(type, param); }
    std::vector<std::pair<int32_t, int32_t>> myNotes;
};

AnimList ListOf(const std::string& text)
{
    AnimList list;
    Support::MemoryFile file(text);
    list.Read(file, "animlist.animlist");
    return list;
}

// A list of n anims with ids 10, 11, ...: "a" with one looping source, the others with one that
// plays once.
AnimList Anims(const int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "anim { id " + std::to_string(10 + i) + " name " + std::string(1, static_cast<char>('a' + i)) +
            " source { filename " + std::string(1, static_cast<char>('a' + i)) + ".x repeat " + (i == 0 ? "loop" : "none") +
            " } }\n";
    return ListOf(text);
}

// The source loader and the registry's directory outlive a test, so SetUp saves both before
// replacing them and TearDown puts them back. Each list controller loads through LoadInMemory and
// binds to the tree of root and bone.
class ListControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myLoader = ListController::GetSourceLoader();
        ListController::SetSourceLoader(&LoadInMemory);
        theLoadedPaths.clear();
        myDirectory = AnimRegistry::Instance().myDirectory;
        AnimRegistry::Instance().myDirectory = "models/gub";
        myRoot->SetName("root");
        myBone->SetName("bone");
        myRoot->AddChild(myBone);
    }
    void TearDown() override
    {
        ListController::SetSourceLoader(myLoader);
        AnimRegistry::Instance().myDirectory = myDirectory;
    }

    RefPtr<ListController> Make(const AnimList& list)
    {
        return RefPtr<ListController>(new ListController(list, myRoot.Get()));
    }
    // The id must be in the list, since FindState's result is dereferenced as it comes. The
    // reference follows later updates, so a test can take it once and read it after each.
    static const ListController::State& StateOf(const ListController& lists, const int32_t id)
    {
        return *lists.FindState(id);
    }
    static Controller& ControllerOf(const ListController& lists, const int32_t id)
    {
        return *StateOf(lists, id).myControllers.at(0);
    }
    // Only addresses are compared, so the pointer may belong to a controller that is already gone.
    static bool Registered(const Controller* const controller)
    {
        const auto& all = AnimRegistry::Instance().GetControllers();
        return std::any_of(all.begin(), all.end(), [&](const auto& held) { return held.Get() == controller; });
    }

    ListController::SourceLoader myLoader = nullptr;
    std::string myDirectory;
    RefPtr<Entity> myRoot { new Entity };
    Entity* myBone = new Entity;
};

// The sources load in list order, each path being the registry's directory, a slash and the file
// name. A source without a repeat gets loop mode 0, and repeat loop gives 1.
TEST_F(ListControllerTest, EverySourceIsLoadedFromTheModelsFolderBoundAndRegistered)
{
    const AnimList list = ListOf("anim { id 0 name idle source { filename idle.x repeat loop } }\n"
                                 "anim { id 1 name wave source { filename arm.x } source { filename hand.x repeat loop } }");
    RefPtr<ListController> lists = Make(list);
    EXPECT_EQ(theLoadedPaths, (std::vector<std::string> { "models/gub/idle.x", "models/gub/arm.x", "models/gub/hand.x" }));
    const ListController::State& wave = StateOf(*lists, 1);
    ASSERT_EQ(wave.myControllers.size(), 2u);
    EXPECT_EQ(wave.myControllers[0]->GetLoopMode(), 0);
    EXPECT_EQ(wave.myControllers[1]->GetLoopMode(), 1);
    for (const ListController::State& state : lists->GetStates()) {
        EXPECT_EQ(state.myWeight, 0.0f);
        EXPECT_EQ(state.myActive, 0);
        for (const auto& controller : state.myControllers) {
            EXPECT_TRUE(Registered(controller.Get()));
            EXPECT_EQ(controller->FindElement("bone")->myTarget, myBone);
            EXPECT_EQ(controller->myTime, 0.0f);
        }
    }
    // The first anim is posed at its start and plays until the next update stops it.
    EXPECT_EQ(ControllerOf(*lists, 0).myPlaying, 1);
    EXPECT_EQ(wave.myControllers[0]->myPlaying, 0);
    EXPECT_EQ(myBone->GetUsedChannelCount(), 1u);
    lists->Update(0.1f);
    EXPECT_EQ(ControllerOf(*lists, 0).myPlaying, 0);

    // The state goes with the list controller, so the address is taken before Reset.
    Controller* const idle = &ControllerOf(*lists, 0);
    lists.Reset();
    EXPECT_FALSE(Registered(idle));
}

// Marks end up as fractions of the animation: frame 15 is 15 / 30 = 0.5 s of one second, so 0.5,
// while time 0.25 is taken as it is. still.x has length 0, so its frame 6, at 0.2 s, has nothing
// to be divided by and becomes 0.
TEST_F(ListControllerTest, MarksGivenAsFramesCountThirtyToTheSecondOfTheAnimation)
{
    const AnimList list = ListOf("anim { id 0 name jump source { filename jump.x ntag { frame 15 type 1 param 5 } "
                                 "ntag { time 0.25 type 2 } } source { filename still.x ntag { frame 6 type 3 } } }");
    RefPtr<ListController> lists = Make(list);
    const AnimList::Source& jump = StateOf(*lists, 0).myAnim.mySources[0];
    EXPECT_FLOAT_EQ(jump.myNtags.front().myTime, 0.5f);
    EXPECT_EQ(jump.myNtags.back().myTime, 0.25f);
    // An animation of no length has its marks at its start.
    EXPECT_EQ(StateOf(*lists, 0).myAnim.mySources[1].myNtags.front().myTime, 0.0f);

    // The controller's events are the state's marks: crossing them notifies their type and param.
    RefPtr<RecordingHandler> handler(new RecordingHandler);
    Controller& controller = ControllerOf(*lists, 0);
    controller.SetNotificationHandler(handler.Get());
    // Without Play the list's update would stop this controller. Its own updates then move the
    // clock: the first, to 0.3, crosses the mark at 0.25, whose param defaults to 0; the second,
    // to 0.6, crosses the one at 0.5.
    lists->Play(0, true, 0.0f, 1.0f, 1.0f);
    lists->Update(0.0f);
    controller.Update(0.3f);
    controller.Update(0.3f);
    EXPECT_EQ(handler->myNotes, (std::vector<std::pair<int32_t, int32_t>> { { 2, 0 }, { 1, 5 } }));
}

TEST_F(ListControllerTest, AnEmptyListAnUnknownIdAndASourceWithoutAnimationAreRefused)
{
    EXPECT_EQ(
        [&] {
            try {
                Make(AnimList());
            } catch (const Exception& error) {
                return error.GetMessage();
            }
            return std::string();
        }(),
        "Animation list empty");

    RefPtr<ListController> lists = Make(Anims(1));
    try {
        lists->Play(7, false, 0.0f, 1.0f, 1.0f);
        ADD_FAILURE() << "no fault";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "Invalid animation Id");
    }

    // The count is not 0: the list controller above is still alive and its controller registered.
    // The new one loads a.x before empty.x returns null, and the throw must leave no trace of it.
    const size_t before = AnimRegistry::Instance().GetControllers().size();
    try {
        Make(ListOf("anim { id 0 name a source { filename a.x } }\nanim { id 1 name b source { filename empty.x } }"));
        ADD_FAILURE() << "no fault";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "AnimSystem::ListController - animation source 'models/gub/empty.x' holds no animation\n");
    }
    // What was loaded before the fault left the registry with it.
    EXPECT_EQ(AnimRegistry::Instance().GetControllers().size(), before);
}

// A new list controller blends up to four anims. Values outside 1 to 4 are brought to the nearer
// bound: 0 becomes 1 and 7 becomes 4.
TEST_F(ListControllerTest, BlendCountsStayBetweenOneAndFour)
{
    RefPtr<ListController> lists = Make(Anims(1));
    EXPECT_EQ(lists->GetBlendCount(), 4u);
    const uint32_t cases[][2] = { { 0, 1 }, { 1, 1 }, { 3, 3 }, { 4, 4 }, { 7, 4 } };
    for (const auto& blend : cases) {
        lists->SetBlendCount(blend[0]);
        EXPECT_EQ(lists->GetBlendCount(), blend[1]) << blend[0];
    }
}

// After 0.3 s of a one-second fade the state's own weight is 0.3, but weights are divided by the
// sum of those selected: 0.3 / 0.3 = 1 reaches the bone. The list's update moves only the fade, so
// x is 0.5 from the controller's update and not 0.8.
TEST_F(ListControllerTest, ASingleAnimPlaysAtFullWeightFromItsFirstUpdate)
{
    RefPtr<ListController> lists = Make(Anims(2));
    lists->Play(11, false, 1.0f, 1.0f, 1.0f);
    lists->Update(0.3f);
    const ListController::State& b = StateOf(*lists, 11);
    EXPECT_FLOAT_EQ(b.myWeight, 0.3f);
    EXPECT_EQ(b.mySelected, 1);
    EXPECT_EQ(b.myChannel, 0);
    EXPECT_EQ(lists->GetChannelCount(), 1);
    Controller& controller = ControllerOf(*lists, 11);
    EXPECT_EQ(controller.myPlaying, 1);
    controller.Update(0.5f);
    // Channel 0 of the bone at weight 1.
    ASSERT_EQ(myBone->GetChannels().size(), 1u);
    EXPECT_FLOAT_EQ(myBone->GetChannels()[0].myWeight, 1.0f);
    EXPECT_FLOAT_EQ(myBone->GetChannels()[0].myPosition.x, 0.5f);
}

// Both weights are 1 and there is room for one; id 10, listed and played first, gets it. The other
// stays active while its controller stops, so being active and being selected are separate states.
TEST_F(ListControllerTest, WithOneBlendOnlyTheFirstOfEqualWeightsPlays)
{
    RefPtr<ListController> lists = Make(Anims(2));
    lists->SetBlendCount(1);
    lists->Play(10, false, 0.0f, 1.0f, 1.0f);
    lists->Play(11, false, 0.0f, 1.0f, 1.0f);
    lists->Update(0.1f);
    EXPECT_EQ(ControllerOf(*lists, 10).myPlaying, 1);
    EXPECT_EQ(ControllerOf(*lists, 11).myPlaying, 0);
    EXPECT_EQ(StateOf(*lists, 11).myActive, 1);
    EXPECT_EQ(StateOf(*lists, 11).mySelected, 0);
    EXPECT_EQ(lists->GetChannelCount(), 1);
}

// Id 10 starts at weight 1. Halfway through the fades it is at 1 - 0.25 / 0.5 = 0.5 and id 11 at
// 0.5, on channels 0 and 1. When id 10 reaches 0 it turns inactive and id 11 moves to channel 0,
// so an anim does not keep its channel number for as long as it plays.
TEST_F(ListControllerTest, ACrossFadeSharesTheChannelsUntilTheOldAnimFadesOut)
{
    RefPtr<ListController> lists = Make(Anims(2));
    lists->Play(10, false, 0.0f, 1.0f, 1.0f);
    lists->Update(0.1f);
    lists->Play(11, true, 0.5f, 1.0f, 1.0f);
    lists->Play(10, false, 0.5f, 0.0f, 1.0f);
    lists->Update(0.25f);
    const ListController::State& a = StateOf(*lists, 10);
    const ListController::State& b = StateOf(*lists, 11);
    EXPECT_FLOAT_EQ(a.myWeight, 0.5f);
    EXPECT_FLOAT_EQ(b.myWeight, 0.5f);
    EXPECT_EQ(a.myChannel, 0);
    EXPECT_EQ(b.myChannel, 1);
    EXPECT_EQ(lists->GetChannelCount(), 2);

    lists->Update(0.25f);
    EXPECT_EQ(a.myWeight, 0.0f);
    EXPECT_EQ(a.myActive, 0);
    EXPECT_EQ(a.myAtTarget, 1);
    EXPECT_EQ(b.myWeight, 1.0f);
    EXPECT_EQ(b.myChannel, 0);
    EXPECT_EQ(lists->GetChannelCount(), 1);
    EXPECT_EQ(ControllerOf(*lists, 10).myPlaying, 0);
}

// Four of the five fit. Without 0.1 the sum is 0.4 + 0.2 + 0.8 + 0.6 = 2.0, so the bone gets 0.2,
// 0.1, 0.4 and 0.3. Weight decides who is chosen but not the channel: id 13, the heaviest, gets
// channel 2 by its place in the list.
TEST_F(ListControllerTest, TheFourHeaviestBlendWithWeightsNormalisedOnChannelsInListOrder)
{
    RefPtr<ListController> lists = Make(Anims(5));
    const float weights[] = { 0.1f, 0.4f, 0.2f, 0.8f, 0.6f };
    for (int i = 0; i < 5; ++i)
        lists->Play(10 + i, false, 0.0f, weights[i], 1.0f);
    lists->Update(0.1f);
    // The lightest (id 10) falls out; the others share 2.0.
    EXPECT_EQ(ControllerOf(*lists, 10).myPlaying, 0);
    EXPECT_EQ(StateOf(*lists, 10).mySelected, 0);
    const struct {
        int32_t myId;
        int32_t myChannel;
    } blended[] = { { 11, 0 }, { 12, 1 }, { 13, 2 }, { 14, 3 } };
    for (const auto& expected : blended) {
        const ListController::State& state = StateOf(*lists, expected.myId);
        EXPECT_EQ(state.mySelected, 1) << expected.myId;
        EXPECT_EQ(state.myChannel, expected.myChannel) << expected.myId;
    }
    EXPECT_EQ(lists->GetChannelCount(), 4);
    // An update of 0 s writes the weights without moving the clock; id 10, not playing, adds no
    // channel.
    for (int i = 0; i < 5; ++i)
        ControllerOf(*lists, 10 + i).Update(0.0f);
    // The bone's channels carry the normalised weights in channel order.
    ASSERT_EQ(myBone->GetChannels().size(), 4u);
    const float normalised[] = { 0.2f, 0.1f, 0.4f, 0.3f };
    for (size_t channel = 0; channel < 4; ++channel)
        EXPECT_FLOAT_EQ(myBone->GetChannels()[channel].myWeight, normalised[channel]) << channel;
}

// Play only sets the target, so even a fade of 0 s waits for an update, which completes it however
// small the step. The weight is then exactly 0.7, and the speed arrives with it.
TEST_F(ListControllerTest, FadesOfNoTimeReachTheirTargetAtTheNextUpdate)
{
    RefPtr<ListController> lists = Make(Anims(1));
    lists->Play(10, false, 0.0f, 0.7f, 2.0f);
    EXPECT_EQ(StateOf(*lists, 10).myAtTarget, 0);
    lists->Update(0.01f);
    EXPECT_EQ(StateOf(*lists, 10).myWeight, 0.7f);
    EXPECT_EQ(StateOf(*lists, 10).mySpeed, 2.0f);
    EXPECT_EQ(ControllerOf(*lists, 10).mySpeed, 2.0f);
}

// There is nothing to fade, so Play ignores the one-second time and acts without an update: it
// stops the controller, which the constructor had left playing for the first anim, and gives it
// the new speed. The later update does not bring the anim back.
TEST_F(ListControllerTest, WeightZeroOnAnInactiveAnimStopsItAtOnce)
{
    RefPtr<ListController> lists = Make(Anims(1));
    lists->Play(10, false, 1.0f, 0.0f, 3.0f);
    const ListController::State& a = StateOf(*lists, 10);
    EXPECT_EQ(a.myActive, 0);
    EXPECT_EQ(a.myTargetSpeed, 3.0f);
    EXPECT_EQ(ControllerOf(*lists, 10).myPlaying, 0);
    EXPECT_EQ(ControllerOf(*lists, 10).mySpeed, 3.0f);
    lists->Update(0.5f);
    EXPECT_EQ(a.myWeight, 0.0f);
    EXPECT_EQ(lists->GetChannelCount(), 0);
}

// A quarter of the way from speed 1 to 2 is 1 + 0.25 = 1.25. With myImmediateSpeed set the
// controller already has 2, while the weight still fades.
TEST_F(ListControllerTest, SpeedsFadeWithTheWeightUnlessImmediate)
{
    for (const uint8_t immediate : { 0, 1 }) {
        RefPtr<ListController> lists = Make(Anims(1));
        lists->myImmediateSpeed = immediate;
        lists->Play(10, false, 1.0f, 1.0f, 2.0f);
        lists->Update(0.25f);
        EXPECT_FLOAT_EQ(StateOf(*lists, 10).myWeight, 0.25f);
        EXPECT_FLOAT_EQ(ControllerOf(*lists, 10).mySpeed, immediate ? 2.0f : 1.25f);
    }
}

// Pause is a switch and not a counter, so one resume undoes two pauses. While it is on, the list's
// update leaves the fades alone: even one of 0 s does not reach its target. The clock ends at 0.2,
// from the controller's own update alone.
TEST_F(ListControllerTest, PauseTwiceAndResumeOnceRunsAgain)
{
    RefPtr<ListController> lists = Make(Anims(1));
    lists->Play(10, false, 0.0f, 1.0f, 1.0f);
    lists->Pause(true);
    lists->Pause(true);
    EXPECT_TRUE(lists->IsPaused());
    EXPECT_EQ(ControllerOf(*lists, 10).myPaused, 1);
    lists->Update(0.1f);
    EXPECT_EQ(StateOf(*lists, 10).myAtTarget, 0);
    lists->Pause(false);
    EXPECT_FALSE(lists->IsPaused());
    EXPECT_EQ(ControllerOf(*lists, 10).myPaused, 0);
    lists->Update(0.1f);
    EXPECT_EQ(StateOf(*lists, 10).myAtTarget, 1);
    Controller& controller = ControllerOf(*lists, 10);
    controller.Update(0.2f);
    EXPECT_FLOAT_EQ(controller.myTime, 0.2f);
}

// A sum of 0 cannot be divided by, so the weight goes to the bone as 0. The controller plays all
// the same.
TEST_F(ListControllerTest, AFadeThatHasNotMovedYetLeavesTheWeightsAtZero)
{
    RefPtr<ListController> lists = Make(Anims(1));
    lists->Play(10, false, 1.0f, 1.0f, 1.0f);
    // No time has passed: the only weight is 0, which nothing normalises.
    lists->Update(0.0f);
    Controller& controller = ControllerOf(*lists, 10);
    EXPECT_EQ(controller.myPlaying, 1);
    controller.Update(0.0f);
    ASSERT_FALSE(myBone->GetChannels().empty());
    EXPECT_EQ(myBone->GetChannels()[0].myWeight, 0.0f);
}

// The second argument of Play decides whether the clocks restart. It takes effect inside Play,
// with no update between, and false leaves the time at 0.75.
TEST_F(ListControllerTest, RestartPutsTheClocksBackToTheStart)
{
    RefPtr<ListController> lists = Make(Anims(1));
    ControllerOf(*lists, 10).myTime = 0.75f;
    lists->Play(10, false, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(ControllerOf(*lists, 10).myTime, 0.75f);
    lists->Play(10, true, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(ControllerOf(*lists, 10).myTime, 0.0f);
}

} // namespace
