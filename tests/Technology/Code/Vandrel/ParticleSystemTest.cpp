// The particle framework: elapsed time across a wrap, pause, controllers, emitter links and
// emitters' switches, and the default blocks.
#include "Technology/Code/Vandrel/ParticleBlocks.h"
#include "Technology/Code/Vandrel/ParticleEmitter.h"
#include "Technology/Code/Vandrel/ParticleEmitterLink.h"
#include "Technology/Code/Vandrel/ParticleSystemManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// One recorded Emit call. The pose is held by value, so a test can still read it after the owner
// has moved, and the field order matches the braces used in Emit.
struct Emission {
    float myDuration;
    Vector myPosition;
    Quaternion myOrientation;
};

class RecordingEmitter : public ParticleEmitter {
public:
    // Advance and Finalise end up here once they have decided how long the emitter was on. The
    // list therefore shows what the switching logic let through, in call order, with zero
    // durations included.
    void Emit(const float duration, const Vector& position, const Quaternion& orientation) override
    {
        myEmissions.push_back({ duration, position, orientation });
    }
    std::vector<Emission> myEmissions;
};

// Logs its ticks, syncs and death into a shared log.
class LoggingController : public ParticleController {
public:
    // The log is borrowed and must outlive the controller, whose destructor still writes to it.
    // The tests declare the log before the manager for this reason, as locals are destroyed in
    // reverse order.
    LoggingController(std::vector<std::string>* log, std::string name) : myLog(log), myName(std::move(name)) {}
    ~LoggingController() override { myLog->push_back(myName + " deleted"); }
    // std::to_string prints a float with six decimals, so the expected entries are built with the
    // same call instead of being spelled out.
    void Tick(const float elapsed) override { myLog->push_back(myName + " tick " + std::to_string(elapsed)); }
    void Sync(const uint32_t time) override { myLog->push_back(myName + " sync " + std::to_string(time)); }

private:
    std::vector<std::string>* myLog;
    std::string myName;
};

class LoggingLink : public ParticleEmitterLink {
public:
    // The base gets no switch on finish and a final duration of zero, so finalising such a link
    // adds no emission that could blur a test about list order.
    LoggingLink(std::vector<std::string>* log, std::string name, ParticleEmitter* emitter, ParticleOwner* owner)
        : ParticleEmitterLink(emitter, owner, false, 0.0f), myLog(log), myName(std::move(name))
    {
    }
    ~LoggingLink() override { myLog->push_back(myName + " deleted"); }

private:
    std::vector<std::string>* myLog;
    std::string myName;
};

// Only the time is filled in; the other fields keep whatever RenderInfo gives them by default.
RenderInfo At(const uint32_t time)
{
    RenderInfo info;
    info.myTime = time;
    return info;
}

TEST(ParticleSystem, ElapsedTimeIsTheForwardDifferenceAcrossAWrap)
{
    std::vector<std::string> log;
    ParticleSystemManager manager;
    manager.AddController(std::make_unique<LoggingController>(&log, "c"));
    // The start time is 0xFFFFFF00, or 4294967040. The first update has no earlier time to measure
    // from, so its tick is 0.
    manager.Update(At(0xFFFFFFFFu - 255u));
    // In unsigned 32-bit arithmetic 256 - 4294967040 wraps to 512: 256 steps up to the wrap and
    // 256 after it. A signed or widened difference would give a huge negative step.
    manager.Update(At(256));
    // The order within a frame matters too: each controller ticks with the elapsed time before it
    // is synced to the absolute time.
    EXPECT_EQ(log, (std::vector<std::string> { "c tick " + std::to_string(0.0f), "c sync 4294967040",
                       "c tick " + std::to_string(512.0f), "c sync 256" }));
}

TEST(ParticleSystem, PausedManagerOnlySyncsAndKeepsCountingTime)
{
    std::vector<std::string> log;
    ParticleSystemManager manager;
    EXPECT_TRUE(manager.SetDevice(nullptr));
    EXPECT_FALSE(manager.IsPaused());
    RecordingEmitter emitter;
    emitter.SetActive(true);
    ParticleOwner owner;
    // The default progress lies below this limit, which keeps the link unfinished and in the list
    // for the whole test.
    owner.myLimit = 1.0f;
    manager.AddController(std::make_unique<LoggingController>(&log, "c"));
    manager.AddEmitterLink(std::make_unique<ParticleEmitterLink>(&emitter, &owner, false, 0.0f));
    manager.Update(At(100));
    manager.SetPaused(true);
    // A paused update sends only the sync: no tick and no emission. It still stores 150 as the
    // last time.
    manager.Update(At(150));
    manager.SetPaused(false);
    // The step is 160 - 150 = 10, not 160 - 100 = 60, so the paused stretch is never made up in
    // one jump.
    manager.Update(At(160));
    EXPECT_EQ(log, (std::vector<std::string> { "c tick " + std::to_string(0.0f), "c sync 100", "c sync 150",
                       "c tick " + std::to_string(10.0f), "c sync 160" }));
    // The two emissions are the zero step at 100 and the 10 at 160. The size is asserted, not
    // merely expected, because the next line indexes the list.
    ASSERT_EQ(emitter.myEmissions.size(), 2u);
    EXPECT_EQ(emitter.myEmissions[1].myDuration, 10.0f);
}

TEST(ParticleSystem, FinishedLinkGivesItsPlaceToTheLastWhichAdvancesTheSameFrame)
{
    std::vector<std::string> log;
    RecordingEmitter first, middle, last;
    for (RecordingEmitter* e : { &first, &middle, &last })
        e->SetActive(true);
    ParticleOwner alive, ended;
    // Progress 1 of 2 keeps the first and last links running, while the middle one's owner has
    // already reached its limit of 1.
    alive.myLimit = 2.0f;
    alive.myProgress = 1.0f;
    ended.myLimit = 1.0f;
    ended.myProgress = 1.0f;
    // The count is set by hand, and adding a link does not raise it. Starting at 3 and ending at 2
    // shows that the middle link was finalised exactly once.
    ended.myLinkCount = 3;
    ParticleSystemManager manager;
    manager.AddEmitterLink(std::make_unique<LoggingLink>(&log, "first", &first, &alive));
    manager.AddEmitterLink(std::make_unique<LoggingLink>(&log, "middle", &middle, &ended));
    manager.AddEmitterLink(std::make_unique<LoggingLink>(&log, "last", &last, &alive));
    // The middle link is removed here and the last one moves into its slot. The loop has to visit
    // that slot again, or the moved link would miss this frame and have one emission after the
    // second update instead of two.
    manager.Update(At(10));
    manager.Update(At(30));

    EXPECT_EQ(log, (std::vector<std::string> { "middle deleted" }));
    EXPECT_EQ(ended.myLinkCount, 2);
    EXPECT_EQ(manager.GetEmitterLinkCount(), 2);
    EXPECT_TRUE(middle.myEmissions.empty());
    ASSERT_EQ(last.myEmissions.size(), 2u);
    EXPECT_EQ(last.myEmissions[1].myDuration, 20.0f);
    EXPECT_EQ(first.myEmissions.size(), 2u);
}

TEST(ParticleSystem, ClearDeletesControllersThenLinksFrontToBack)
{
    std::vector<std::string> log;
    ParticleSystemManager manager;
    manager.AddController(std::make_unique<LoggingController>(&log, "c1"));
    manager.AddController(std::make_unique<LoggingController>(&log, "c2"));
    // Null emitter and owner are enough here, because the links are never advanced and only the
    // order of their destructors is looked at.
    manager.AddEmitterLink(std::make_unique<LoggingLink>(&log, "l1", nullptr, nullptr));
    manager.AddEmitterLink(std::make_unique<LoggingLink>(&log, "l2", nullptr, nullptr));
    manager.Clear();
    // The order is part of the contract: controllers go before links, and each list goes from
    // front to back.
    EXPECT_EQ(log, (std::vector<std::string> { "c1 deleted", "c2 deleted", "l1 deleted", "l2 deleted" }));
    EXPECT_EQ(manager.GetControllerCount(), 0);
    EXPECT_EQ(manager.GetEmitterLinkCount(), 0);
}

TEST(ParticleSystem, LinkFollowsItsOwnerAndEndsWithTheFinalEmission)
{
    RecordingEmitter emitter;
    ParticleOwner owner;
    owner.myLimit = 1.0f;
    // Finalise takes one off this count, so it starts at 1 to end at 0.
    owner.myLinkCount = 1;
    ParticleEmitterLink link(&emitter, &owner, true, 0.25f);
    EXPECT_FALSE(link.IsFinished());

    // No blocks: the default pose.
    emitter.SetActive(true);
    link.Advance(5.0f);
    ASSERT_EQ(emitter.myEmissions.size(), 1u);
    EXPECT_EQ(emitter.myEmissions[0].myPosition, Vector::ZERO);
    EXPECT_EQ(emitter.myEmissions[0].myOrientation, Quaternion::IDENTITY);

    ParticlePosition position;
    position.myPosition.Set(1, 2, 3);
    ParticleRotation rotation;
    // Quaternions are written w first, so this is a half turn about x.
    rotation.myOrientation = Quaternion(0, 1, 0, 0);
    owner.myPosition = &position;
    owner.myRotation = &rotation;
    // Reaching the limit is enough to finish; progress does not have to pass it.
    owner.myProgress = 1.0f;
    EXPECT_TRUE(link.IsFinished());
    // Switch on finish: the active emitter turns off, so its final duration emits nothing.
    link.Finalise();
    EXPECT_FALSE(emitter.IsActive());
    EXPECT_EQ(emitter.myEmissions.size(), 1u);
    EXPECT_EQ(owner.myLinkCount, 0);

    // An inactive one turns on and emits its final duration at the owner's pose.
    owner.myLinkCount = 1;
    link.Finalise();
    EXPECT_TRUE(emitter.IsActive());
    ASSERT_EQ(emitter.myEmissions.size(), 2u);
    EXPECT_EQ(emitter.myEmissions[1].myDuration, 0.25f);
    EXPECT_EQ(emitter.myEmissions[1].myPosition, Vector(1, 2, 3));
    EXPECT_EQ(emitter.myEmissions[1].myOrientation, Quaternion(0, 1, 0, 0));

    // Without an owner a link is finished and advances nothing.
    ParticleEmitterLink orphan(&emitter, nullptr, true, 1.0f);
    EXPECT_TRUE(orphan.IsFinished());
    orphan.Advance(1.0f);
    // The switch on finish works without an owner: the emitter was left on above, so it goes off
    // and the final duration of 1 is not emitted.
    orphan.Finalise();
    EXPECT_EQ(emitter.myEmissions.size(), 2u);
    EXPECT_FALSE(emitter.IsActive());
}

// One row of the switch table: the state before a single Advance, the durations that call should
// emit, and the state after it. The delay counts only when a switch is pending.
struct SwitchCase {
    const char* myLabel;
    bool myActive;
    bool myPending;
    float myDelay;
    float myElapsed;
    std::vector<float> myEmitted;
    bool myActiveAfter;
    bool myPendingAfter;
};

TEST(ParticleSystem, EmitterSwitchTable)
{
    // A step is split at the moment of the switch. With a delay of 0.3 in a step of 1.0, an
    // emitter going on emits the remaining 0.7, and one going off emits the first 0.3. A switch
    // due exactly at the end still fires in this step, so going on then emits a duration of 0
    // instead of waiting a frame.
    const std::vector<SwitchCase> cases = {
        { "off, switching on at 0.3", false, true, 0.3f, 1.0f, { 0.7f }, true, false },
        { "on, switching off at 0.3", true, true, 0.3f, 1.0f, { 0.3f }, false, false },
        { "on, switch not yet due", true, true, 2.0f, 0.5f, { 0.5f }, true, true },
        { "off, switch not yet due", false, true, 2.0f, 0.5f, {}, false, true },
        { "on, no switch", true, false, 0.0f, 0.5f, { 0.5f }, true, false },
        { "off, no switch", false, false, 0.0f, 0.5f, {}, false, false },
        { "switch due exactly now", false, true, 0.5f, 0.5f, { 0.0f }, true, false },
    };
    for (const SwitchCase& c : cases) {
        RecordingEmitter emitter;
        emitter.SetActive(c.myActive);
        // SwitchAfter is skipped for rows without a switch, since a call with delay 0 would itself
        // ask for one.
        if (c.myPending)
            emitter.SwitchAfter(c.myDelay);
        emitter.Advance(c.myElapsed, Vector(), Quaternion());
        std::vector<float> emitted;
        for (const Emission& e : emitter.myEmissions)
            emitted.push_back(e.myDuration);
        ASSERT_EQ(emitted.size(), c.myEmitted.size()) << c.myLabel;
        // The comparison allows a tolerance because 1.0f - 0.3f need not equal 0.7f to the last
        // bit.
        for (size_t i = 0; i < emitted.size(); ++i)
            EXPECT_NEAR(emitted[i], c.myEmitted[i], 1e-6f) << c.myLabel;
        EXPECT_EQ(emitter.IsActive(), c.myActiveAfter) << c.myLabel;
        EXPECT_EQ(emitter.HasPendingSwitch(), c.myPendingAfter) << c.myLabel;
    }
    RecordingEmitter waiting;
    waiting.SwitchAfter(2.0f);
    waiting.Advance(0.5f, Vector(), Quaternion());
    // A switch that is not yet due keeps the rest of its delay for later steps: 2.0 - 0.5 = 1.5,
    // which floats hold exactly.
    EXPECT_EQ(waiting.GetDelay(), 1.5f);
}

TEST(ParticleSystem, EmitterPoseIsTheOwnersMovedByTheLocalOffset)
{
    RecordingEmitter emitter;
    emitter.SetActive(true);
    // Local: one unit along x, a quarter turn about x. Owner: at (0, 0, 5), a quarter turn about z.
    const float h = std::sqrt(0.5f);
    // The square root of one half is both the cosine and the sine of 45 degrees, half of the
    // quarter turn, and w comes first.
    const Quaternion aboutX(h, h, 0, 0), aboutZ(h, 0, 0, h);
    emitter.SetLocalPose(Vector(1, 0, 0), aboutX);
    // The local offset is turned by the owner and then added to its position: (1, 0, 0) becomes
    // (0, 1, 0), giving (0, 1, 5). The local turn about x takes no part in the position.
    emitter.Advance(1.0f, Vector(0, 0, 5), aboutZ);
    ASSERT_EQ(emitter.myEmissions.size(), 1u);
    const Emission& e = emitter.myEmissions[0];
    // x turned a quarter about z is y.
    EXPECT_NEAR(e.myPosition.x, 0.0f, 1e-6f);
    EXPECT_NEAR(e.myPosition.y, 1.0f, 1e-6f);
    EXPECT_NEAR(e.myPosition.z, 5.0f, 1e-6f);
    // About x first, then about z: the product aboutZ * aboutX = (1/2, 1/2, 1/2, 1/2).
    EXPECT_NEAR(e.myOrientation.w, 0.5f, 1e-6f);
    EXPECT_NEAR(e.myOrientation.x, 0.5f, 1e-6f);
    // The sign of y tells the two orders apart: aboutX * aboutZ would give (1/2, 1/2, -1/2, 1/2).
    EXPECT_NEAR(e.myOrientation.y, 0.5f, 1e-6f);
    EXPECT_NEAR(e.myOrientation.z, 0.5f, 1e-6f);
}

TEST(ParticleSystem, DefaultBlocks)
{
    EXPECT_EQ(ParticlePosition::Default().myPosition, Vector::ZERO);
    EXPECT_EQ(ParticlePosition::Default().mySecond, Vector::ZERO);
    EXPECT_EQ(ParticleRotation::Default().myOrientation, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(ParticleRotation::Default().mySecond, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(ParticleFrame::Default().myFrame, 0u);
    EXPECT_EQ(ParticleAngle::Default().myAngle, 0u);
    EXPECT_EQ(ParticleSize::Default().mySize, 0u);
    for (const uint32_t word : ParticleColour::Default().myWords)
        EXPECT_EQ(word, 0xFFFFFFFFu);
    // Addresses are compared here, not values: repeated calls must return the same shared object.
    EXPECT_EQ(&ParticleEvent::Default(), &ParticleEvent::Default());
}

} // namespace
