// UI objects: message counting, posting with delays, the queue pass, a handler deleting its own
// object, and tick groups with their phases and order.
#include "Common/UI/PC/Obj.h"

#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using Ui::MakeMsg;
using Ui::MsgRef;

// A plain object that logs what it handles and ticks as "name:type" and "name:tick".
class LogObj : public Ui::Obj {
public:
    // The log is held by reference and shared between objects, so it shows the order of calls
    // across them. It must outlive each object that writes to it.
    LogObj(Ui::Manager* manager, std::string name, std::vector<std::string>& log)
        : Obj(manager, 0), myName(std::move(name)), myLog(log)
    {
    }
    // The entry is written before the hook runs, since the hook may delete this object. After the
    // hook only a constant is returned and no member is read.
    bool HandleMsg(const MsgRef& msg) override
    {
        myLog.push_back(myName + ":" + std::to_string(msg->GetType()));
        if (myOnMsg)
            myOnMsg(msg);
        return true;
    }
    // As in HandleMsg, the entry comes first, because the hook may delete objects, including other
    // members of the tick group being served.
    void OnTick() override
    {
        myLog.push_back(myName + ":tick");
        if (myOnTick)
            myOnTick();
    }
    int32_t CollectElements(int32_t, Vandrel::ElementList&) override { return 0; }
    void GetWorldPosition(Vector& out, const Vector&) override { out = Vector::ZERO; }
    void GetWorldOrientation(Quaternion& out) override { out = Quaternion::IDENTITY; }

    std::string myName;
    std::vector<std::string>& myLog;
    std::function<void(const MsgRef&)> myOnMsg;
    std::function<void()> myOnTick;
};

// A message that says when it is deleted.
class CountedMsg : public Ui::Msg {
public:
    // The counter belongs to the test and is held by reference, so it can still be read after the
    // message is gone.
    explicit CountedMsg(int& deletions) : Msg(Ui::KeyDown, nullptr), myDeletions(deletions) { }
    ~CountedMsg() override { ++myDeletions; }
    int& myDeletions;
};

// Objects made here share one manager and one log. Tests post or set ticks, run updates and
// compare the log. Entries hold the numeric message type, so "t:19" is object t handling
// NavigateUp.
class ObjTest : public UiTest::UiFixture {
protected:
    // The caller owns the object. Tests in which a hook deletes an object release it from its
    // unique_ptr first, or it would be deleted twice.
    std::unique_ptr<LogObj> Make(const std::string& name)
    {
        return std::make_unique<LogObj>(myManager.get(), name, myHandled);
    }
    // Runs updates until the tick count is count.
    void UpdateUntil(uint32_t count)
    {
        // The manager must be active: an inactive one doesn't advance its tick count, and this
        // loop would never end. The update that starts at count - 1 is the last one run.
        while (myManager->GetTickCount() < count)
            myManager->Update(0, 0);
    }

    std::vector<std::string> myHandled;
};

using Strings = std::vector<std::string>;

TEST_F(ObjTest, AMessageLivesAsLongAsItsReferences)
{
    int deletions = 0;
    {
        const MsgRef first(new CountedMsg(deletions));
        EXPECT_EQ(first->GetRefCount(), 1);
        {
            const MsgRef second = first;
            EXPECT_EQ(first->GetRefCount(), 2);
        }
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);

    // Queued on an object that dies before its delivery: released with the queue, once.
    {
        // With a delay of 5 and no pass run, the queue holds the only reference when the target
        // dies at the end of the scope. That takes the count from 1 to 2.
        const std::unique_ptr<LogObj> target = Make("t");
        target->PostMsg(MsgRef(new CountedMsg(deletions)), 5);
    }
    EXPECT_EQ(deletions, 2);
    // The manager may still list the dead target as pending; this update has to drop it without
    // delivering anything.
    myManager->Update(0, 0);
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
}

TEST_F(ObjTest, AMessageHoldsItsSenderHandleNotTheSender)
{
    std::unique_ptr<LogObj> sender = Make("s");
    const MsgRef msg(new Ui::Msg(Ui::Char, sender.get(), Ui::MsgArg::OfInt(65), Ui::MsgArg::OfInt(1)));
    EXPECT_EQ(msg->GetSender(), sender.get());
    EXPECT_EQ(msg->GetArg1().myInt, 65);
    EXPECT_TRUE(msg->GetArg2().AsFlag());
    // An argument that was not given reads as zero.
    EXPECT_EQ(msg->GetArg3().myInt, 0);
    sender.reset();
    // The message outlives its sender here. Looking the sender up through the handle gives null
    // instead of a dangling pointer.
    EXPECT_EQ(msg->GetSender(), nullptr);
}

TEST_F(ObjTest, DelayDIsHandledInPassDPlusOne)
{
    const std::unique_ptr<LogObj> target = Make("t");
    // Posted in the order 0, 2, 1, so delivery has to follow the delay and not the order of
    // posting: type 19 in pass one, 17 in pass two, 20 in pass three.
    target->PostMsg(MakeMsg(Ui::NavigateUp), 0);
    target->PostMsg(MakeMsg(Ui::NavigateDown), 2);
    target->PostMsg(MakeMsg(Ui::NavigateLeft), 1);
    // The result says whether messages are still waiting: true with two left, true with one left,
    // false once the queue is empty.
    EXPECT_TRUE(target->ProcessQueue());
    EXPECT_EQ(myHandled, Strings({ "t:19" }));
    EXPECT_TRUE(target->ProcessQueue());
    EXPECT_EQ(myHandled, Strings({ "t:19", "t:17" }));
    EXPECT_FALSE(target->ProcessQueue());
    EXPECT_EQ(myHandled, Strings({ "t:19", "t:17", "t:20" }));
    EXPECT_TRUE(target->GetQueue().empty());
}

TEST_F(ObjTest, APassVisitsOnlyWhatWasQueuedBeforeIt)
{
    const std::unique_ptr<LogObj> target = Make("t");
    // The handler posts to its own object in the middle of a pass. If the pass also took new
    // messages, a handler that always posts again would keep it from ending.
    target->myOnMsg = [&](const MsgRef& msg) {
        if (msg->GetType() == Ui::Press1)
            target->PostMsg(MakeMsg(Ui::Release1), 0);
    };
    target->PostMsg(MakeMsg(Ui::Press1), 0);
    myManager->Update(0, 0);
    EXPECT_EQ(myHandled, Strings({ "t:1" }));
    // The object stays pending because the message posted by its handler is still queued.
    EXPECT_EQ(myManager->GetPendingCount(), 1u);
    myManager->Update(0, 0);
    EXPECT_EQ(myHandled, Strings({ "t:1", "t:2" }));
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
}

TEST_F(ObjTest, AHandlerDeletingItsOwnObjectEndsThePassClean)
{
    // Under the address sanitizer any touch of the dead object or its queue fails the run.
    LogObj* const target = Make("t").release();
    std::unique_ptr<LogObj> other = Make("o");
    target->myOnMsg = [target](const MsgRef&) { delete target; };
    // The target gets two messages, so the pass still has one to visit when the first handler
    // deletes the object. It must stop there without going back to the queue.
    target->PostMsg(MakeMsg(Ui::Press1), 0);
    target->PostMsg(MakeMsg(Ui::Press2), 0);
    other->PostMsg(MakeMsg(Ui::Release1), 0);
    myManager->Update(0, 0);
    // Newest pending first: other, then the target, whose second message dies with it.
    EXPECT_EQ(myHandled, Strings({ "o:2", "t:1" }));
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
    myManager->Update(0, 0);
    EXPECT_EQ(myHandled.size(), 2u);
}

TEST_F(ObjTest, APendingObjectThatDiesIsDroppedAtTheNextUpdate)
{
    std::unique_ptr<LogObj> target = Make("t");
    target->PostMsg(MakeMsg(Ui::Press1), 3);
    EXPECT_EQ(myManager->GetPendingCount(), 1u);
    target.reset();
    // Dying doesn't take the object off the pending list at once; the entry stays counted until
    // the next update finds its object gone.
    EXPECT_EQ(myManager->GetPendingCount(), 1u);
    myManager->Update(0, 0);
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
    EXPECT_TRUE(myHandled.empty());
}

TEST_F(ObjTest, AnObjectFirstQueuedDuringTheServingWaitsForTheNextUpdate)
{
    const std::unique_ptr<LogObj> first = Make("a");
    const std::unique_ptr<LogObj> second = Make("b");
    // The second object is not pending when the update starts; its first message arrives while the
    // first object is being served. It may not join the round already under way, so "b:3" appears
    // one update later.
    first->myOnMsg = [&](const MsgRef&) { second->PostMsg(MakeMsg(Ui::Press2), 0); };
    first->PostMsg(MakeMsg(Ui::Press1), 0);
    myManager->Update(0, 0);
    EXPECT_EQ(myHandled, Strings({ "a:1" }));
    myManager->Update(0, 0);
    EXPECT_EQ(myHandled, Strings({ "a:1", "b:3" }));
}

TEST_F(ObjTest, SendHandlesAtOnceAndAnswersTheHandler)
{
    const std::unique_ptr<LogObj> target = Make("t");
    // The true returned here is the handler's own result, passed back through SendMsg. The queue
    // is bypassed, so nothing becomes pending.
    EXPECT_TRUE(target->SendMsg(MakeMsg(Ui::KeyDown, nullptr, 200)));
    EXPECT_EQ(myHandled, Strings({ "t:22" }));
    EXPECT_EQ(myManager->GetPendingCount(), 0u);
}

TEST_F(ObjTest, AlignedTicksTakeTheirPhaseFromTheTickCount)
{
    // A group fires when (count + phase) mod period is period - 1. Aligning picks the phase that
    // brings count + phase to a multiple of the period: at count 12 with period 5, 12 mod 5 is 2,
    // so the phase is 3 and the first call comes at 12 + 4 = 16.
    const struct {
        uint32_t count;
        uint16_t period;
        uint16_t phase;
        uint32_t firstFire;
    } cases[] = {
        { 12, 5, 3, 16 }, // (16 + 3) mod 5 = 4
        { 8, 4, 0, 11 }, // a multiple of the period: phase 0, not 4
        { 3, 1, 0, 3 }, // period 1 ticks on every update
        { 7, 3, 2, 9 }, // first call period - 1 updates after SetTick
    };
    for (const auto& c : cases) {
        // Each case needs a tick count that starts from 0, hence a new manager. The ticker of the
        // previous round died at the end of its loop body, before its manager is replaced.
        myManager = MakeManager();
        myHandled.clear();
        UpdateUntil(c.count);
        const std::unique_ptr<LogObj> ticker = Make("t");
        ticker->SetTick(c.period, Ui::Obj::TICK_ALIGN);
        uint16_t period = 0;
        uint16_t phase = 0;
        ticker->GetTick(period, phase);
        EXPECT_EQ(period, c.period) << c.count;
        EXPECT_EQ(phase, c.phase) << c.count;
        while (myHandled.empty())
            myManager->Update(0, 0);
        // The tick count grows after the groups fire.
        EXPECT_EQ(myManager->GetTickCount() - 1, c.firstFire) << c.count;
    }
}

TEST_F(ObjTest, GroupsFireInAscendingKeyOrder)
{
    const std::unique_ptr<LogObj> slow = Make("slow");
    const std::unique_ptr<LogObj> late = Make("late");
    const std::unique_ptr<LogObj> fast = Make("fast");
    // The key has the period in its upper 16 bits and the phase in the lower 16. The group with
    // the largest key is set first and the smallest last, so the expected order can't come from
    // the order of the SetTick calls.
    slow->SetTick(2, 1); // key 0x20001
    late->SetTick(1, 3); // key 0x10003
    fast->SetTick(1, 0); // key 0x10000
    myManager->Update(0, 0); // count 0: (0 + 1) mod 2 = 1 fires the period-2 group too
    EXPECT_EQ(myHandled, Strings({ "fast:tick", "late:tick", "slow:tick" }));
}

TEST_F(ObjTest, SetTickMovesTheObjectAndClearTickLeaves)
{
    const std::unique_ptr<LogObj> ticker = Make("t");
    // Clearing an object that has no tick must be harmless.
    ticker->ClearTick();
    ticker->SetTick(3, 0);
    ticker->SetTick(4, 1);
    // Moving to period 4 leaves the period-3 group empty, but it stays listed until an update
    // removes it.
    EXPECT_TRUE(myManager->HasTickGroup(3, 0));
    UpdateUntil(10);
    // Only the period-4 group fires: at counts 2, 6 (the period-3 group emptied and went).
    EXPECT_EQ(myHandled.size(), 2u);
    EXPECT_FALSE(myManager->HasTickGroup(3, 0));
    EXPECT_EQ(myManager->TicksUntil(4, 1), 1); // 4 - ((10 + 1) mod 4)
    // (10 + 2) mod 4 is 0, and the answer is then 0, not a full period of 4.
    EXPECT_EQ(myManager->TicksUntil(4, 2), 0);
    ticker->ClearTick();
    // Starting from 9 shows that GetTick writes zeros for an object without a tick, and doesn't
    // leave its outputs alone.
    uint16_t period = 9;
    uint16_t phase = 9;
    ticker->GetTick(period, phase);
    EXPECT_EQ(period, 0);
    EXPECT_EQ(phase, 0);
    // This update runs at count 10, where (10 + 1) mod 4 = 3 would fire the group. The log staying
    // at two entries shows that ClearTick took effect at once, while the empty group goes only
    // now.
    myManager->Update(0, 0);
    EXPECT_FALSE(myManager->HasTickGroup(4, 1));
    EXPECT_EQ(myHandled.size(), 2u);
}

TEST_F(ObjTest, PeriodZeroOnlyClearsTheTick)
{
    const std::unique_ptr<LogObj> ticker = Make("t");
    ticker->SetTick(2, 0);
    // Period 0 must be caught before any alignment, since a remainder by zero is undefined. The
    // call still clears the period-2 tick set above.
    ticker->SetTick(0, Ui::Obj::TICK_ALIGN);
    ticker->SetTick(0, 5);
    uint16_t period = 9;
    uint16_t phase = 9;
    ticker->GetTick(period, phase);
    EXPECT_EQ(period, 0);
    EXPECT_EQ(phase, 0);
    EXPECT_FALSE(myManager->HasTickGroup(0, 0));
    EXPECT_FALSE(myManager->HasTickGroup(0, 5));
    // Four updates cover counts 0 to 3. The old period-2 group would have fired at 1 and 3, so an
    // empty log shows it was really cleared.
    UpdateUntil(4);
    EXPECT_TRUE(myHandled.empty());
    EXPECT_EQ(myManager->TicksUntil(0, 0), 0);
}

TEST_F(ObjTest, ATickerDeletingAnotherMemberOfItsGroupSkipsIt)
{
    LogObj* const second = Make("b").release();
    LogObj* const first = Make("a").release();
    // Whichever is called first deletes the other; only one of them ticks.
    first->myOnTick = [&] { delete second; };
    second->myOnTick = [&] { delete first; };
    first->SetTick(1, 0);
    second->SetTick(1, 0);
    myManager->Update(0, 0);
    ASSERT_EQ(myHandled.size(), 1u);
    // The one that ticked deleted the other and is the only one left to free. The ASSERT above
    // must come first, as this line reads the first log entry.
    delete (myHandled[0] == "a:tick" ? first : second);
}

TEST_F(ObjTest, WhileInactiveNothingIsDeliveredAndNothingTicks)
{
    const std::unique_ptr<LogObj> target = Make("t");
    target->SetTick(1, 0);
    target->PostMsg(MakeMsg(Ui::Press1), 0);
    myManager->SetActive(false);
    // The time and the transition end are taken over even while inactive; the tick count, the
    // queue and the tick groups stand still.
    myManager->Update(7, 9);
    EXPECT_EQ(myManager->GetTime(), 7u);
    EXPECT_EQ(myManager->GetTransitionEnd(), 9u);
    EXPECT_EQ(myManager->GetTickCount(), 0u);
    EXPECT_TRUE(myHandled.empty());
    EXPECT_EQ(target->GetQueue().size(), 1u);
    myManager->SetActive(true);
    myManager->Update(0, 0);
    // Once active again, the kept message is delivered, and messages go before ticks within one
    // update.
    EXPECT_EQ(myHandled, Strings({ "t:1", "t:tick" }));
}

} // namespace
